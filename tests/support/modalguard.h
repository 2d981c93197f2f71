#pragma once
#include <chrono>

// Keeps a screen test from hanging on a modal dialog, a message box or a menu
// that nobody will ever close: a nested event loop waits for it, so the test
// would wait for ctest's time limit instead of failing.
//
// Once installed, the guard looks at the open modal windows whenever an event
// loop runs (so also inside the dialog's own exec()) and
// - closes them (and any popup) at once when the running test has failed;
// - fails the test and closes a real message box at once: a test meets the
//   program's messages through ScriptedMessages, never on the screen;
// - fails the test and closes a dialog still open after the patience;
// - closes, with a warning, a dialog left open by an earlier test function or
//   data row.
// TestFolder, ScriptedMessages and ScreenDriver::show() install it, so every
// screen test has it; without a widget application it does nothing.
namespace ModalGuard {

void install();

// How long a dialog may stay open while the test has not failed; 10 s unless
// set. A dialog a test drives closes within milliseconds.
void setPatience(std::chrono::milliseconds patience);

} // namespace ModalGuard
