// quellora: the desktop program.
#include "admin/frm_login.h"
#include "app/areas.h"
#include "base/messages.h"
#include "base/session.h"
#include "schema/rowkeyupgrade.h"
#include "shell/application.h"
#include "shell/mdi_pet.h"
#include "today/todayscreens.h"
#include "widgets/storeguard.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quellora"));
    QApplication::setApplicationName(QStringLiteral("Quellora"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                            .arg(QUELLORA_VERSION_MAJOR)
                                            .arg(QUELLORA_VERSION_MINOR)
                                            .arg(QUELLORA_VERSION_PATCH));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quellora: stores, material planning and estimation"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"),
                               QStringLiteral("The data folder holding tarv.mdb and tarvreps.mdb."),
                               QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.process(app);
    if (parser.isSet(dataDir))
        Session::setDataDir(parser.value(dataDir));

    registerAreas();
    StoreGuard::installForScreens();

    // A data folder made by an older version is converted before any window
    // opens its store; the user hears once what happened and where the copy is.
    const RowKeyUpgrade::Outcome upgraded = RowKeyUpgrade::run(Session::mainStorePath());
    if (!upgraded.ok) {
        Messages::inform(upgraded.message, QString(), MsgIcon::Critical);
        return 1;
    }
    if (!upgraded.message.isEmpty())
        Messages::inform(upgraded.message);

    // The main window, not the login window, keeps the program alive.
    QApplication::setQuitOnLastWindowClosed(false);
    frm_login login;
    login.load();
    login.show();
    login.raise();
    login.activateWindow();
    QTimer::singleShot(0, &login, &frm_login::offerFirstAdministrator);
    // What needs attention first, unless the user turned it off.
    QObject::connect(&login, &frm_login::signedIn, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<mdi_pet *>(w); main && main->isVisible())
                openTodayAfterSignIn(main);
    });
    return app.exec();
}
