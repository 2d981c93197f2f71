// A screen test that fails while a dialog or message box waits ends at once
// instead of waiting for ctest's time limit. The stuck tests run in a child
// process (this program started again with the argument "stuck"), whose
// report is read back.
#include "base/messages.h"
#include "support/modalguard.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

using namespace std::chrono_literals;

// Fails on purpose: run only as the child.
class Stuck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { ModalGuard::setPatience(500ms); }

    void checkFailsOverADialog_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("fails") << true;
        QTest::newRow("next row") << false;
    }
    // The check that fails leaves the lambda before the dialog is closed:
    // exec() would wait for good.
    void checkFailsOverADialog()
    {
        QFETCH(bool, fails);
        TestFolder folder;
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Driven"));
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY2(!fails, "the check that fails");
            dialog.accept();
        });
        const int result = dialog.exec();
        if (!fails)
            QCOMPARE(result, int(QDialog::Accepted));
    }

    // No ScriptedMessages: the program's message box comes up on the screen.
    void messageOnTheScreen()
    {
        TestFolder folder;
        Messages::inform(QStringLiteral("Nobody reads this"), QStringLiteral("Stuck"), MsgIcon::Information);
    }

    void dialogNobodyCloses()
    {
        TestFolder folder;
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Forgotten"));
        dialog.exec();
    }

    void afterwardsNothingIsOpen() { QVERIFY(!QApplication::activeModalWidget()); }
};

class tst_modalguard : public QObject
{
    Q_OBJECT
private slots:
    void stuckTestsFailAndEndAtOnce()
    {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("stuck")});
        QElapsedTimer clock;
        clock.start();
        child.start();
        QVERIFY(child.waitForFinished(120000));
        const QString report = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));

        QStringList outcomes;
        const QRegularExpression line(QStringLiteral("^(PASS|FAIL!) +: Stuck::(\\w+\\([^)]*\\))(.*)$"),
                                      QRegularExpression::MultilineOption);
        for (auto m = line.globalMatch(report); m.hasNext();) {
            const auto match = m.next();
            outcomes << match.captured(1) + QLatin1Char(' ') + match.captured(2);
        }
        QCOMPARE(outcomes, (QStringList{"PASS initTestCase()", "FAIL! checkFailsOverADialog(fails)",
                                        "PASS checkFailsOverADialog(next row)", "FAIL! messageOnTheScreen()",
                                        "FAIL! dialogNobodyCloses()", "PASS afterwardsNothingIsOpen()",
                                        "PASS cleanupTestCase()"}));
        QVERIFY2(report.contains(QStringLiteral("the check that fails")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("The message box \"Nobody reads this\" came up on the screen")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("The QDialog \"Forgotten\" was still open after 500 ms")),
                 qPrintable(report));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "stuck") == 0) {
        Stuck stuck;
        return QTest::qExec(&stuck, QStringList{QString::fromLocal8Bit(argv[0])});
    }
    tst_modalguard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_modalguard.moc"
