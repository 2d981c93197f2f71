// Backup and restore of a main store on a PostgreSQL server: with pg_dump and
// pg_restore, and with the program's own copy where they are missing (the
// test hides them by emptying PATH). Runs against the cluster that
// scripts/pg-cluster.sh starts; without one every case is skipped. Every case
// drops and recreates the database tarv, so it refuses any server but such a
// throw-away cluster.
#include "storecopy/backuplogic.h"
#include "admin/frm_backup.h"
#include "storecopy/serverbackup.h"
#include "base/session.h"
#include "base/storeevents.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"
#include "schema/schema.h"
#include "setup/storesetup.h"
#include "support/scriptedmessages.h"
#include "support/storerows.h"
#include "support/testcluster.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

using StoreRows::everyRow;

// What the group and everyone else may do with a file.
const QFile::Permissions othersMay = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
    | QFile::WriteOther | QFile::ExeOther;

} // namespace

// Each case gets its own folder under m_tmp and its own freshly recreated database, plus one
// connection to it that is opened on first use and closed again in cleanup.
class tst_serverbackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void backupThenRestoreGivesTheRowsBack_data();
    void backupThenRestoreGivesTheRowsBack();
    void refusesWhatIsNoBackup_data();
    void refusesWhatIsNoBackup();
    void screenSaysHowItCopied();

private:
    QSqlDatabase &store();
    void change();
    // Lists the copies a restore leaves in the folder of what it replaced; a successful restore
    // should leave exactly one, and a refused one none.
    QStringList safetyCopies() const
    {
        return QDir(m_dir).entryList({QStringLiteral("tarv-server.before-restore-*")}, QDir::Files);
    }

    // PATH as the test run found it; init and cleanup put it back because the own-copy cases point
    // PATH at an empty folder.
    QByteArray m_path;
    // Holds the no-tools folder, the password file, every case's folder and the backup files, and
    // removes them all when the fixture is destroyed.
    QTemporaryDir m_tmp;
    QString m_dir;
    // Numbers the folder and file names so no case reuses another's: the third case to run works
    // in folder3 and backs up to backup3/tarv.mdb.
    int m_folders = 0;
    QSqlDatabase m_db;
};

void tst_serverbackup::initTestCase()
{
    // Skipping here skips every case, so nothing below runs without a throw-away cluster.
    if (const QString why = TestCluster::missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    m_path = qgetenv("PATH");
    // An empty folder: with PATH set to it alone, looking up pg_dump or pg_restore finds nothing.
    QVERIFY(QDir().mkpath(m_tmp.filePath(QStringLiteral("no-tools"))));
}

void tst_serverbackup::init()
{
    // PATH is put back here as well as in cleanup, so each case starts with the tools visible.
    qputenv("PATH", m_path);
    // The folder's connections take the password from this file, unless a
    // case writes it into servername.cfg.
    QVERIFY(TestCluster::usePasswordFile(m_tmp.filePath(QStringLiteral("pgpass"))));

    // An empty string means tarv was dropped and recreated; any text is the reason it was not.
    QCOMPARE(TestCluster::freshDatabase(), QString());
    // Pre-increment, so the first case's folder is folder1 and matches the numbers used for its
    // files.
    m_dir = m_tmp.filePath(QStringLiteral("folder%1").arg(++m_folders));
    ServerConfig server;
    server.userId = TestCluster::user();
    server.server = TestCluster::host() + QLatin1Char(':') + QString::number(TestCluster::port());
    // The config written here carries the user and server but no password, which is why init sets
    // up the password file first.
    QCOMPARE(StoreSetup::createServerFolder(m_dir, server), QString());
    // Points the session at the new folder, so the backup and restore below and the backup screen
    // act on this case's store.
    Session::setDataDir(m_dir);

    // A few rows with what is easy to lose on the way: quotes, characters
    // beyond ASCII, Nulls, fractions, dates.
    QSqlDatabase &db = store();
    QVERIFY(db.isOpen());
    Db::insert(db, QStringLiteral("master_matl"),
               {{QStringLiteral("ferm_mat_code"), QStringLiteral("O'NEIL-½")},
                {QStringLiteral("ferm_matl_desc"), QStringLiteral("Seal “round” Ø 12")},
                {QStringLiteral("ferm_reord_lvl"), 1.0 / 3.0},
                {QStringLiteral("ferm_units"), QVariant()}});
    Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-002")},
                                                   {QStringLiteral("ferm_reord_lvl"), 12.5}});
    Db::insert(db, QStringLiteral("fmrp_prod_pgm"), {{QStringLiteral("fmrp_product"), QStringLiteral("P-1")},
                                                     {QStringLiteral("fmrp_prod_dt"), QDate(2026, 2, 28)}});
    Db::exec(db, QStringLiteral("UPDATE Tvqep_CompanyDetails SET fvq_ep_companyname = ?"), {QStringLiteral("Before & Co")});
    // When the table is empty the UPDATE above changes nothing, so a row is added; either way the
    // company name reads Before & Co.
    if (Db::scalar(db, QStringLiteral("SELECT count(*) FROM Tvqep_CompanyDetails")).toInt() == 0)
        Db::insert(db, QStringLiteral("Tvqep_CompanyDetails"), {{QStringLiteral("fvq_ep_companyname"), QStringLiteral("Before & Co")}});
}

void tst_serverbackup::cleanup()
{
    // Closing the connection lets the next case open one to its own folder instead of reusing this
    // one.
    Connections::close(m_db);
    qputenv("PATH", m_path);
}

// Opens the connection lazily under the name check_store; on failure it only warns and hands back
// the closed handle, so the caller's check or query is what fails.
QSqlDatabase &tst_serverbackup::store()
{
    if (!m_db.isOpen()) {
        const QString why = Connections::openMain(m_db, QStringLiteral("check_store"), m_dir);
        if (!why.isEmpty())
            qWarning("%s", qPrintable(why));
    }
    return m_db;
}

// What users do between a backup and a restore.
void tst_serverbackup::change()
{
    // One update, one delete of every row, one insert and one change of the company name: a
    // restore that misses any of them shows up when all rows are compared.
    QSqlDatabase &db = store();
    Db::exec(db, QStringLiteral("UPDATE master_matl SET ferm_reord_lvl = 99 WHERE ferm_mat_code = 'MAT-002'"));
    Db::exec(db, QStringLiteral("DELETE FROM fmrp_prod_pgm"));
    Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-NEW")}});
    Db::exec(db, QStringLiteral("UPDATE Tvqep_CompanyDetails SET fvq_ep_companyname = 'After Ltd'"));
}

void tst_serverbackup::backupThenRestoreGivesTheRowsBack_data()
{
    // Both ways of copying, each with the password taken from the password file and from
    // servername.cfg.
    QTest::addColumn<bool>("pgDump");
    QTest::addColumn<bool>("passwordInConfig");
    QTest::newRow("pg_dump, password file") << true << false;
    QTest::newRow("pg_dump, password in servername.cfg") << true << true;
    QTest::newRow("own copy, password file") << false << false;
    QTest::newRow("own copy, password in servername.cfg") << false << true;
}

void tst_serverbackup::backupThenRestoreGivesTheRowsBack()
{
    QFETCH(bool, pgDump);
    QFETCH(bool, passwordInConfig);
    // Only the pg_dump rows need the client tools; the own-copy rows run without them.
    if (pgDump && (ServerBackup::tool(QStringLiteral("pg_dump")).isEmpty() || ServerBackup::tool(QStringLiteral("pg_restore")).isEmpty()))
        QSKIP("pg_dump and pg_restore are not on this machine (postgresql-client)");
    if (!pgDump)
        qputenv("PATH", m_tmp.filePath(QStringLiteral("no-tools")).toLocal8Bit());
    if (passwordInConfig) {
        QFile cfg(QDir(m_dir).filePath(ServerConfig::fileName()));
        QVERIFY(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes one line of user,password,host:port, overwriting the config that init created
        // without a password.
        cfg.write(QStringLiteral("%1,%2,%3:%4\n").arg(TestCluster::user(), TestCluster::password(), TestCluster::host()).arg(TestCluster::port()).toUtf8());
        cfg.close();
        // PGPASSFILE points at a file that does not exist, so the password can only come from the
        // config; closing m_db makes the next store() reconnect that way.
        qputenv("PGPASSFILE", m_tmp.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
        Connections::close(m_db);
    }
    const auto before = everyRow(store());
    // The two master_matl rows inserted by init.
    QVERIFY(before.value(QStringLiteral("master_matl")).size() == 2);
    // Kept to check that keys handed out after the restore do not collide with restored ones.
    const qint64 largest = Db::scalar(store(), QStringLiteral("SELECT max(id) FROM master_matl")).toLongLong();

    // The backup gets a folder of its own, so the listing below sees only what the backup wrote.
    const QString file = m_tmp.filePath(QStringLiteral("backup%1/tarv.mdb").arg(m_folders));
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    const BackupLogic::Result b = BackupLogic::backup(file);
    QVERIFY2(b.ok, qPrintable(b.error));
    QCOMPARE(b.method, pgDump ? QStringLiteral("pg_dump") : QStringLiteral("the program's own copy (pg_dump is not on this machine)"));
    // Checked on success as well: the error text must never carry the password.
    QVERIFY(!b.error.contains(TestCluster::password()));
    // Hidden files are listed too, so no temporary or partial file may be left beside the backup.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"tarv.mdb"});
    // It holds the password hashes: nobody but its owner reads it.
    QCOMPARE(QFile::permissions(file) & othersMay, QFile::Permissions());

    change();
    const auto changed = everyRow(store());
    QVERIFY(changed != before);

    // Counts storeReplaced signals from here on: one for a restore that replaced the store.
    QSignalSpy replaced(StoreEvents::instance(), &StoreEvents::storeReplaced);
    const BackupLogic::Result r = BackupLogic::restore(file);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.method, pgDump ? QStringLiteral("pg_restore") : QStringLiteral("the program's own copy"));
    // No table of the store may be left as it was instead of being replaced.
    QCOMPARE(r.keptTables, QStringList());
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(everyRow(store()), before);

    // New rows get keys past the restored ones, and past the row added and
    // thrown away in between.
    const qint64 id = Db::scalar(store(), QStringLiteral("INSERT INTO master_matl (ferm_mat_code) VALUES ('LATER') RETURNING id")).toLongLong();
    QVERIFY2(id > largest, qPrintable(QString::number(id)));
    // Removes the LATER row again, so the store matches the restored backup before the next
    // restore makes its own safety copy.
    Db::exec(store(), QStringLiteral("DELETE FROM master_matl WHERE id = ?"), {id});

    // What the restore replaced is kept, and is itself a backup restore takes.
    QCOMPARE(safetyCopies().size(), 1);
    // r.safetyCopy is the full path of that one file in the folder.
    QCOMPARE(QDir(m_dir).filePath(safetyCopies().first()), r.safetyCopy);
    QCOMPARE(QFile::permissions(r.safetyCopy) & othersMay, QFile::Permissions());
    // The safety copy was taken from the store as change() left it, so restoring it must bring
    // back exactly those rows.
    const BackupLogic::Result undo = BackupLogic::restore(r.safetyCopy);
    QVERIFY2(undo.ok, qPrintable(undo.error));
    QCOMPARE(everyRow(store()), changed);
}

void tst_serverbackup::refusesWhatIsNoBackup_data()
{
    // kind picks how the bad file is made; message is a piece that the refusal's error text must
    // contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a text file") << "text" << "is not a backup of this program's database";
    QTest::newRow("an empty file") << "empty" << "is not a backup of this program's database";
    QTest::newRow("another program's database file") << "sqlite" << "Tables of this program are missing";
    QTest::newRow("a pg_dump archive of another database") << "otherdump" << "Tables of this program are missing";
    // The damaged archive is refused with the broken keyword named in the error.
    QTest::newRow("a damaged pg_dump archive") << "damaged" << "\"INDEY\"";
    // Another firm's program, whose tables bear our tables' names.
    QTest::newRow("a pg_dump archive of tables named as ours")
        << "foreigndump" << "emp_table has columns this program does not know (login, secret)";
    QTest::newRow("a database file of tables named as ours")
        << "foreignfile" << "emp_table has columns this program does not know (login, secret)";
}

void tst_serverbackup::refusesWhatIsNoBackup()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The two dump kinds and the damaged archive are written by pg_dump, so they cannot be made
    // without it.
    const bool needsTools = kind.contains(QLatin1String("dump")) || kind == QLatin1String("damaged");
    if (needsTools && ServerBackup::tool(QStringLiteral("pg_dump")).isEmpty())
        QSKIP("pg_dump is not on this machine (postgresql-client)");
    // The file is named after the folder number, like every other file the cases write.
    const QString file = m_tmp.filePath(QStringLiteral("bad%1.mdb").arg(m_folders));
    if (kind == QLatin1String("text") || kind == QLatin1String("empty")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("text"))
            f.write("ferm_mat_code,ferm_matl_desc\nMAT-001,Bolt\n");
    } else if (kind == QLatin1String("sqlite")) {
        // A database file that has a master_matl table but with a different column and none of the
        // program's other tables.
        QSqlDatabase other = Connections::createFile(QStringLiteral("other_program"), file);
        Db::execPlain(other, QStringLiteral("CREATE TABLE master_matl (code TEXT)"));
        Connections::close(other);
    } else if (kind.startsWith(QLatin1String("foreign"))) {
        // Names of the program's tables with different columns, plus one row in emp_table.
        const QStringList tables = {
            QStringLiteral("CREATE TABLE emp_table (id INTEGER PRIMARY KEY, login TEXT, secret TEXT)"),
            QStringLiteral("CREATE TABLE fmrp_lables (id INTEGER PRIMARY KEY, caption TEXT)"),
            QStringLiteral("CREATE TABLE Tvqep_CompanyDetails (id INTEGER PRIMARY KEY, firm TEXT)"),
            QStringLiteral("CREATE TABLE master_matl (id INTEGER PRIMARY KEY, sku TEXT)"),
            QStringLiteral("CREATE TABLE matl_receipts (id INTEGER PRIMARY KEY, sku TEXT, qty REAL)"),
            QStringLiteral("INSERT INTO emp_table (id, login, secret) VALUES (1, 'boss', 'x')")};
        if (kind == QLatin1String("foreignfile")) {
            QSqlDatabase other = Connections::createFile(QStringLiteral("other_firm"), file);
            for (const QString &sql : tables)
                Db::execPlain(other, sql);
            Connections::close(other);
        } else {
            ServerConfig cluster;
            cluster.userId = TestCluster::user();
            cluster.password = TestCluster::password();
            cluster.server = QStringLiteral("%1:%2").arg(TestCluster::host()).arg(TestCluster::port());
            QSqlDatabase admin, other;
            QCOMPARE(Connections::openServer(admin, QStringLiteral("admin"), cluster, QStringLiteral("postgres")), QString());
            // Dropped first in case an earlier run stopped before the drop at the end of this
            // branch.
            Db::execPlain(admin, QStringLiteral("DROP DATABASE IF EXISTS other_firm WITH (FORCE)"));
            Db::execPlain(admin, TestCluster::createDatabaseSql(QStringLiteral("other_firm")));
            QCOMPARE(Connections::openServer(other, QStringLiteral("other_firm"), cluster, QStringLiteral("other_firm")), QString());
            // Taken by value so the copy can be edited: INTEGER PRIMARY KEY becomes bigint PRIMARY
            // KEY for PostgreSQL.
            for (QString sql : tables)
                Db::execPlain(other, sql.replace(QStringLiteral("INTEGER PRIMARY KEY"), QStringLiteral("bigint PRIMARY KEY")));
            Connections::close(other);
            // --no-password keeps pg_dump from asking for a password; it has to find it in the
            // password file that init set up.
            QProcess p;
            p.setProgram(ServerBackup::tool(QStringLiteral("pg_dump")));
            p.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--file"), file, QStringLiteral("--host"),
                            TestCluster::host(), QStringLiteral("--port"), QString::number(TestCluster::port()), QStringLiteral("--username"),
                            TestCluster::user(), QStringLiteral("--no-password"), QStringLiteral("other_firm")});
            p.start();
            // Waits up to 60 seconds; a pg_dump that fails or hangs stops the case here.
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            // The other firm's database exists only long enough to be dumped.
            Db::execPlain(admin, QStringLiteral("DROP DATABASE other_firm WITH (FORCE)"));
            Connections::close(admin);
        }
    } else if (kind == QLatin1String("otherdump")) {
        QProcess p;
        p.setProgram(ServerBackup::tool(QStringLiteral("pg_dump")));
        // Dumps the postgres database, a real archive that holds none of the program's tables.
        p.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--file"), file, QStringLiteral("--host"), TestCluster::host(),
                        QStringLiteral("--port"), QString::number(TestCluster::port()), QStringLiteral("--username"), TestCluster::user(),
                        QStringLiteral("--no-password"), QStringLiteral("postgres")});
        p.start();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
    } else {
        // The archive reads as one, but its last index cannot be built: the
        // restore has replaced the tables by then and must undo it all.
        const QString whole = m_tmp.filePath(QStringLiteral("whole%1.mdb").arg(m_folders));
        const BackupLogic::Result b = BackupLogic::backup(whole);
        QVERIFY2(b.ok, qPrintable(b.error));
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        const qsizetype at = bytes.lastIndexOf("CREATE INDEX");
        QVERIFY(at > 0);
        // CREATE INDEX has 12 characters, so at + 11 is its final X, and the keyword becomes
        // CREATE INDEY.
        bytes[at + 11] = 'Y';
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The store is changed first, so an accidental restore would show in the comparison below
    // instead of matching the initial rows.
    change();
    const auto before = everyRow(store());

    QSignalSpy replaced(StoreEvents::instance(), &StoreEvents::storeReplaced);
    const BackupLogic::Result r = BackupLogic::restore(file);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    // A refused file must leave no signal, the rows as they were and no safety copy behind.
    QCOMPARE(replaced.count(), 0);
    QCOMPARE(everyRow(store()), before);
    QCOMPARE(safetyCopies(), QStringList());
}

void tst_serverbackup::screenSaysHowItCopied()
{
    // The expected message depends on whether this machine has pg_dump.
    const bool pgDump = !ServerBackup::tool(QStringLiteral("pg_dump")).isEmpty();
    // Catches the message boxes the screen raises, so their texts can be compared instead of
    // waiting for a click.
    ScriptedMessages messages;
    frm_backup screen;
    screen.show();
    const QString file = m_tmp.filePath(QStringLiteral("screen%1.mdb").arg(m_folders));
    // Types the destination path into the box and clicks the backup button, as a user would.
    QTest::keyClicks(screen.txt_destname, file);
    QTest::mouseClick(screen.cmd_backup, Qt::LeftButton);
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("The database on the server was backed up to %1 with %2.")
                             .arg(QDir::toNativeSeparators(file),
                                  pgDump ? QStringLiteral("pg_dump")
                                         : QStringLiteral("the program's own copy (pg_dump is not on this machine)"))});
    // A successful backup empties the destination box.
    QVERIFY(screen.txt_destname->text().isEmpty());
    // An empty string from check means the file written through the screen is accepted as a
    // backup.
    QCOMPARE(ServerBackup::check(file), QString());
}

QTEST_MAIN(tst_serverbackup)
#include "tst_serverbackup.moc"
