/*
 * run turns only a DbError into a critical message and a false result, and lets any other
 * exception pass on. installForScreens registers a handler that shows a failed open's message as
 * information and then ends the program with status 1.
 */
#include "widgets/storeguard.h"

#include "base/messages.h"
#include "base/session.h"
#include "db/dberror.h"
#include "db/storefailure.h"

namespace StoreGuard {

bool run(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const DbError &e) {
        Messages::inform(e.message(), QStringLiteral("Store error"), MsgIcon::Critical);
        return false;
    }
}

void installForScreens()
{
    StoreFailure::setHandler([](const QString &message) {
        Messages::inform(message, QStringLiteral("Information"), MsgIcon::Information);
        Session::endProgram(1);
    });
}

} // namespace StoreGuard
