// quellora-cli: set up data folders, add users and render reports without a
// window.
#include "cli/clitool.h"
#include "shell/application.h"

int main(int argc, char **argv)
{
    // Reports render fonts, so a GUI application object is needed; the
    // offscreen platform keeps it headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv, Application::Errors::LeftToCaller);
    QApplication::setApplicationName(QStringLiteral("quellora-cli"));
    return Cli::run(QApplication::arguments());
}
