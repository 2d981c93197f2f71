// scripts/pg-cluster.sh removes only a folder that its own start made: a
// mistyped folder given to stop (a home folder, a data folder) keeps every
// file, and start will not move into a folder holding files of its own.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

// Resolved as text: the data folder named here need not exist.
const QString kScript = QDir::cleanPath(QStringLiteral(QUELLORA_TEST_DATA "/../../../scripts/pg-cluster.sh"));

int script(const QString &action, const QString &dir, QString *said)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {kScript, action, dir});
    if (!p.waitForFinished(30000))
        return -1;
    *said = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

void put(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class tst_pgclusterscript : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(kScript), qPrintable(kScript));
        if (!QFileInfo(QStringLiteral("/usr/lib/postgresql")).isDir())
            QSKIP("No PostgreSQL server under /usr/lib/postgresql: the script stops at once");
    }

    // What the folder holds before stop, and whether stop removes it.
    void stopRemovesOnlyItsOwnFolder_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("message");
        QTest::newRow("someone's folder") << false << 1 << "was not made by";
        QTest::newRow("a folder start made") << true << 0 << "";
    }
    void stopRemovesOnlyItsOwnFolder()
    {
        QFETCH(bool, marked);
        QFETCH(int, rc);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("cluster"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/data")));
        put(dir + QStringLiteral("/data/notes.txt"), "kept\n");
        if (marked)
            put(dir + QStringLiteral("/.quellora-test-cluster"), "marker\n");
        QString said;
        QCOMPARE(script(QStringLiteral("stop"), dir, &said), rc);
        QVERIFY2(said.contains(message), qPrintable(said));
        QCOMPARE(QFileInfo::exists(dir + QStringLiteral("/data/notes.txt")), !marked);
        QCOMPARE(QFileInfo::exists(dir), !marked);
        // A folder that is not there is stopped already.
        QCOMPARE(script(QStringLiteral("stop"), tmp.filePath(QStringLiteral("none")), &said), 0);
    }

    void startRefusesAFolderHoldingFiles()
    {
        QTemporaryDir tmp;
        put(tmp.filePath(QStringLiteral("report.txt")), "mine\n");
        QString said;
        QCOMPARE(script(QStringLiteral("start"), tmp.path(), &said), 1);
        QVERIFY2(said.contains(QStringLiteral("holds files of its own")), qPrintable(said));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"report.txt"});
    }
};

QTEST_GUILESS_MAIN(tst_pgclusterscript)
#include "tst_pgclusterscript.moc"
