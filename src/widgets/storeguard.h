#pragma once
#include <functional>

// How screens meet store failures: an error inside a handler becomes a message
// naming what failed, and a store that cannot be opened shows its message and
// ends the program.
namespace StoreGuard {

// Runs `fn`; a DbError it throws is shown as a message naming what failed, and
// false is returned. Screens wrap their handlers with it so a store error never
// ends the program.
bool run(const std::function<void()> &fn);

// Makes a failed Conopen/rConopen show its message and end the program, as the
// desktop program does. Called once by the program and the test helper.
void installForScreens();

} // namespace StoreGuard
