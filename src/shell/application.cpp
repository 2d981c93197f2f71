#include "shell/application.h"

#include "db/dberror.h"
#include "base/messages.h"

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        Messages::inform(e.message(), QStringLiteral("Store error"), MsgIcon::Critical);
    } catch (const std::exception &e) {
        Messages::inform(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"), MsgIcon::Critical);
    }
    return false;
}
