#pragma once
#include <QString>
#include <functional>

// What happens when a store cannot be opened. The data layer only reports the
// message its users know; the program decides what follows. The desktop
// program shows it and ends; without a handler (the set-up tool, a server
// job) it is thrown as a DbError for the caller to print.
namespace StoreFailure {
using Handler = std::function<void(const QString &message)>;
void setHandler(Handler handler); // an empty handler restores throwing
void report(const QString &message);
} // namespace StoreFailure
