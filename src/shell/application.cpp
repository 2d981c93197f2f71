/*
 * A QApplication that forces the C numeric locale. Unless errors are left to the caller, it also
 * catches exceptions escaping event delivery and shows them as critical messages.
 */
#include "shell/application.h"

#include "db/dberror.h"
#include "base/messages.h"

#include <clocale>

Application::Application(int &argc, char **argv, Errors errors)
    : QApplication(argc, argv), m_errors(errors)
{
    // Keeps C library number formatting and parsing on the period decimal point, whatever the
    // user's locale.
    std::setlocale(LC_NUMERIC, "C");
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (m_errors == Errors::LeftToCaller)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        Messages::inform(e.message(), QStringLiteral("Store error"), MsgIcon::Critical);
    } catch (const std::exception &e) {
        Messages::inform(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"), MsgIcon::Critical);
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}
