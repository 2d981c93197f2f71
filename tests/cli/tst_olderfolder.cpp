// The set-up tool on a data folder made by an older version (main-store
// tables without their key column): the first command that opens the folder
// converts it and says so once on standard error; init never touches it; a
// folder that cannot be converted stops the command before it runs.
#include "db/connections.h"
#include "db/db.h"
#include "schema/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

struct Run
{
    int rc = -1;
    QString out;
    QString err;
};

Run cli(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A folder as an older version left it; with `blocked`, its last table
// already has a column named id, so it cannot get the key.
void oldFolder(const QString &dir, bool blocked = false)
{
    QSqlDatabase db = Connections::createFile(QStringLiteral("older_main"), QDir(dir).filePath(QStringLiteral("tarv.mdb")));
    for (Schema::Table t : Schema::mainStoreTables()) {
        t.rowKey = false;
        if (blocked && t.name == QLatin1String("tarv_workflow"))
            t.columns.append({QStringLiteral("id"), Schema::Type::Text});
        for (const QString &sql : Schema::createStatements(t))
            Db::exec(db, sql);
    }
    Db::exec(db, QStringLiteral("INSERT INTO emp_table (ferm_empid, ferm_emp_name, ferm_userid) VALUES (7, 'Old Hand', 'old')"));
    Connections::close(db);
    QSqlDatabase rep = Connections::createFile(QStringLiteral("older_rep"), QDir(dir).filePath(QStringLiteral("tarvreps.mdb")));
    Schema::createReportStore(rep);
    Connections::close(rep);
}

bool keyed(const QString &dir)
{
    QSqlDatabase db;
    if (!Connections::openFile(db, QStringLiteral("older_check"), QDir(dir).filePath(QStringLiteral("tarv.mdb"))).isEmpty())
        return false;
    bool has = false;
    for (const QSqlRecord &r : Db::rows(db, QStringLiteral("PRAGMA table_info(emp_table)")))
        has = has || r.value(QStringLiteral("name")).toString() == QLatin1String("id");
    Connections::close(db);
    return has;
}

const QString kCopy = QStringLiteral("tarv.mdb.before-row-keys");
const QString kNotice = QStringLiteral("has been converted once");

} // namespace

class tst_olderfolder : public QObject
{
    Q_OBJECT
private slots:
    void firstCommandConverts_data()
    {
        QTest::addColumn<QStringList>("args"); // after the program; DIR is the folder
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("rc");
        QTest::addColumn<bool>("converts");
        QTest::newRow("mrp") << QStringList{"mrp", "DIR"} << QByteArray() << 0 << true;
        QTest::newRow("add-user")
            << QStringList{"add-user", "DIR", "--empid", "1", "--name", "Admin", "--userid", "admin", "--role",
                           "Administrator"}
            << QByteArray("secret123\n") << 0 << true;
        // init refuses a folder that has a store, and leaves it as it is.
        QTest::newRow("init") << QStringList{"init", "DIR"} << QByteArray() << 1 << false;
    }
    void firstCommandConverts()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, rc);
        QFETCH(bool, converts);
        QTemporaryDir dir;
        oldFolder(dir.path());
        args.replace(args.indexOf(QStringLiteral("DIR")), dir.path());

        const Run first = cli(args, input);
        QCOMPARE(first.rc, rc);
        QCOMPARE(keyed(dir.path()), converts);
        QCOMPARE(QFileInfo::exists(QDir(dir.path()).filePath(kCopy)), converts);
        QCOMPARE(first.err.contains(kNotice), converts);
        // Told on standard error only: what a command prints stays its own.
        QVERIFY(!first.out.contains(kNotice));
        if (converts)
            QVERIFY2(first.err.contains(QDir::toNativeSeparators(QDir(dir.path()).filePath(kCopy))), qPrintable(first.err));

        // Told once: the next command finds nothing to do.
        const Run again = cli(args, input);
        QCOMPARE(again.rc, rc);
        QVERIFY2(!again.err.contains(kNotice), qPrintable(again.err));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("tarv.mdb.*")}, QDir::Files).size(), converts ? 1 : 0);
    }

    void unconvertibleFolderStopsTheCommand()
    {
        QTemporaryDir dir;
        oldFolder(dir.path(), true);
        const Run r = cli({QStringLiteral("add-user"), dir.path(), QStringLiteral("--empid"), QStringLiteral("1"),
                           QStringLiteral("--name"), QStringLiteral("Admin"), QStringLiteral("--userid"),
                           QStringLiteral("admin"), QStringLiteral("--role"), QStringLiteral("Administrator")},
                          "secret123\n");
        QCOMPARE(r.rc, 1);
        QVERIFY2(r.err.contains(QStringLiteral("left exactly as it was")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("tarv_workflow")), qPrintable(r.err));
        // The command itself never ran: no user was added, no copy was kept.
        QVERIFY(!r.out.contains(QStringLiteral("Saved user")));
        QVERIFY(!keyed(dir.path()));
        QSqlDatabase db;
        QCOMPARE(Connections::openFile(db, QStringLiteral("older_users"), QDir(dir.path()).filePath(QStringLiteral("tarv.mdb"))), QString());
        QCOMPARE(Db::column(db, QStringLiteral("SELECT ferm_userid FROM emp_table")), QStringList{QStringLiteral("old")});
        Connections::close(db);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("tarv.mdb.*")}, QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_olderfolder)
#include "tst_olderfolder.moc"
