// quellora-cli migrate: a folder's tarv.mdb moved to the database tarv on a
// PostgreSQL server, every row with its key and values, or nothing at all.
// Runs against the cluster that scripts/pg-cluster.sh starts; without one
// every case is skipped. Every case drops and recreates the database tarv, so
// it refuses any server but such a throw-away cluster.
#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "schema/schema.h"
#include "support/storerows.h"
#include "support/testcluster.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

using StoreRows::Rows;
using StoreRows::everyRow;
using StoreRows::everyRowOfFile;

// Returns the store's tables that are present on the server, compared in lower case because
// PostgreSQL folds unquoted names, so Tvqep_CompanyDetails appears as tvqep_companydetails. An
// empty set means no store table is left.
QSet<QString> ourTablesOn(const QSqlDatabase &db)
{
    QSet<QString> ours;
    for (const Schema::Table &t : Schema::mainStoreTables())
        ours.insert(t.name.toLower());
    QSet<QString> out;
    for (const QString &t : Dialect(db).tables(db))
        if (ours.contains(t.toLower()))
            out.insert(t.toLower());
    return out;
}

// Hidden files are included so that a stray dot-file breaks the comparison. Sorting by name lets
// the result compare with sorted literals.
QStringList filesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_migration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void demoFolderMovesWhole();
    void newRowsGetFreshKeys();
    void reportsReadTheSame();
    void refusesAServerHoldingOurTables_data();
    void refusesAServerHoldingOurTables();
    void failureLeavesEverythingAsItWas_data();
    void failureLeavesEverythingAsItWas();
    void refusesWhileTheFileIsInUse();
    void stoppedWhileCommittingLeavesTheFolderWhole();

private:
    int cli(const QStringList &args, const QByteArray &stdinText, QString *output = nullptr);
    QString demoFolder();
    // The password goes on standard input followed by a newline, not on the command line. The
    // cases then check that the output never echoes it.
    int migrate(const QString &dir, QString *output = nullptr)
    {
        return cli({QStringLiteral("migrate"), dir, QStringLiteral("--to-server"), TestCluster::server(),
                    QStringLiteral("--user"), TestCluster::user()},
                   TestCluster::password().toUtf8() + '\n', output);
    }

    // m_tmp holds every folder, the pgpass file and the CSV files of the run. m_folders numbers
    // the folders, so each case gets a new folder within the shared directory.
    QTemporaryDir m_tmp;
    int m_folders = 0;
};

void tst_migration::initTestCase()
{
    // Without a cluster, QSKIP in initTestCase skips every case.
    if (const QString why = TestCluster::missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    // The program path is fixed at build time; a missing program fails the run here rather than in
    // every case.
    QVERIFY2(QFile::exists(QStringLiteral(QUELLORA_CLI_PROGRAM)), QUELLORA_CLI_PROGRAM);
    // The folder's later connections take the password from this file.
    QVERIFY(TestCluster::usePasswordFile(m_tmp.filePath(QStringLiteral("pgpass"))));
}

void tst_migration::init()
{
    // The drop and create run from the postgres database because a database cannot be dropped
    // while connected to it.
    const TestCluster::Connection admin(QStringLiteral("postgres"));
    QVERIFY2(admin.db().isOpen(), qPrintable(admin.db().lastError().text()));
    // WITH (FORCE) ends sessions still attached from an earlier case, so each case starts with an
    // empty tarv.
    Db::execPlain(admin.db(), QStringLiteral("DROP DATABASE IF EXISTS tarv WITH (FORCE)"));
    Db::execPlain(admin.db(), TestCluster::createDatabaseSql(QStringLiteral("tarv")));
}

// Returns the exit code, or -1 if the program did not start, -2 if it ran past 120 seconds, or -3
// if it crashed.
int tst_migration::cli(const QStringList &args, const QByteArray &stdinText, QString *output)
{
    QProcess p;
    // Merging the output channels lets the checks find messages written to either stdout or
    // stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
    if (!p.waitForStarted())
        return -1;
    p.write(stdinText);
    // Closing the write channel gives the program end of input after the password line.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -2;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

// The demonstration firm, with a few values that are easy to get wrong on the
// way: quotes and characters beyond ASCII, Nulls, a fraction that decimal
// text would round, a date.
QString tst_migration::demoFolder()
{
    // ++m_folders yields folder1, folder2 and so on, a new folder for each call.
    const QString dir = m_tmp.filePath(QStringLiteral("folder%1").arg(++m_folders));
    QString output;
    // On failure the program's output is printed and an empty path returned; each caller's QVERIFY
    // on the path stops the case.
    if (cli({QStringLiteral("init"), dir, QStringLiteral("--demo")}, QByteArray(), &output) != 0) {
        qWarning("%s", qPrintable(output));
        return QString();
    }
    QSqlDatabase db;
    if (!Connections::openFile(db, QStringLiteral("demo_extra"), dir + QStringLiteral("/tarv.mdb")).isEmpty())
        return QString();
    Db::insert(db, QStringLiteral("master_matl"),
               {{QStringLiteral("ferm_mat_code"), QStringLiteral("O'NEIL-½")},
                {QStringLiteral("ferm_matl_desc"), QStringLiteral("Seal “round” — Ø 12, it's ölig")},
                {QStringLiteral("ferm_reord_lvl"), 0.1},
                {QStringLiteral("ferm_ord_qty"), 1.0 / 3.0},
                {QStringLiteral("ferm_units"), QVariant()}});
    Db::insert(db, QStringLiteral("fmrp_prod_pgm"),
               {{QStringLiteral("fmrp_product"), QStringLiteral("P-EXTRA")},
                {QStringLiteral("fmrp_prod_dt"), QDate(2026, 2, 28)},
                {QStringLiteral("fmrp_end_dt"), QVariant()}});
    // The file must be closed before migrating: refusesWhileTheFileIsInUse shows that an open
    // connection makes migrate refuse.
    Connections::close(db);
    return dir;
}

void tst_migration::demoFolderMovesWhole()
{
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    const Rows before = everyRowOfFile(dir + QStringLiteral("/tarv.mdb"));
    // The demo firm holds more than 10 receipts, so copying many rows per table is exercised.
    QVERIFY(before.value(QStringLiteral("matl_receipts")).size() > 10);

    QString output;
    QCOMPARE(migrate(dir, &output), 0);
    QVERIFY2(!output.contains(TestCluster::password()), qPrintable(output));
    int total = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        total += it.value().size();
        // Each table gets a line "  name: count". For two tables of 12 and 3 rows, the summary
        // expected below is "2 tables, 15 rows".
        QVERIFY2(output.contains(QStringLiteral("  %1: %2\n").arg(it.key()).arg(it.value().size())), qPrintable(output));
    }
    QVERIFY2(output.contains(QStringLiteral("%1 tables, %2 rows").arg(before.size()).arg(total)), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Renamed tarv.mdb to tarv.mdb.migrated")), qPrintable(output));

    // Every row arrived, with its key and values.
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    const Rows after = everyRow(tarv.db());
    // Only the tables read from the file are compared, each with its keys and values.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());

    // The folder now opens the server; the file is kept as it was.
    QCOMPARE(filesOf(dir), QStringList({"servername.cfg", "tarv.mdb.migrated", "tarvreps.mdb"}));
    QFile cfg(dir + QStringLiteral("/servername.cfg"));
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    // servername.cfg holds the user, two commas and the server, ending with a newline.
    QCOMPARE(QString::fromUtf8(cfg.readAll()), TestCluster::user() + QStringLiteral(",,") + TestCluster::server() + QLatin1Char('\n'));
    const auto server = Db::mainStoreServer(dir);
    QVERIFY(server.has_value());
    QCOMPARE(server->server, TestCluster::server());
    QCOMPARE(everyRowOfFile(dir + QStringLiteral("/tarv.mdb.migrated")), before);

    // A folder that is on the server already has nothing to move.
    QCOMPARE(migrate(dir, &output), 1);
    QVERIFY2(output.contains(QStringLiteral("keeps its main store on the server")), qPrintable(output));
}

void tst_migration::newRowsGetFreshKeys()
{
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    QSqlDatabase file;
    QCOMPARE(Connections::openFile(file, QStringLiteral("keys_file"), dir + QStringLiteral("/tarv.mdb")), QString());
    QMap<QString, qint64> largest;
    for (const Schema::Table &t : Schema::mainStoreTables())
        largest[t.name] = Db::scalar(file, QStringLiteral("SELECT COALESCE(max(id), 0) FROM %1").arg(t.name)).toLongLong();
    Connections::close(file);
    QCOMPARE(migrate(dir), 0);

    // Through the folder, as the program opens it: a new row in any table
    // gets a key above every copied one.
    QSqlDatabase db;
    // openMain goes through the folder, which now names the server, just as the program opens it.
    QCOMPARE(Connections::openMain(db, QStringLiteral("keys_server"), dir), QString());
    {
        Transaction tx(db);
        for (const Schema::Table &t : Schema::mainStoreTables()) {
            const qint64 id = Db::scalar(db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING id").arg(t.name)).toLongLong();
            // Each new key must lie above the largest copied one. If the file's largest id was 42,
            // the new one must be 43 or more.
            QVERIFY2(id > largest.value(t.name), qPrintable(QStringLiteral("%1: %2 after %3").arg(t.name).arg(id).arg(largest.value(t.name))));
        }
    }
    Connections::close(db);
}

void tst_migration::reportsReadTheSame()
{
    // Layouts that run on both engines: a materials list by category, the
    // whole category list, and a register between two dates.
    const QList<QStringList> reports{
        {QStringLiteral("rpt_catwise.rpt"), QStringLiteral("--param"), QStringLiteral("Fasteners")},
        {QStringLiteral("rpt_matcat.rpt")},
        {QStringLiteral("rpt_grr.rpt"), QStringLiteral("--param"), QStringLiteral("2020-01-01"), QStringLiteral("--param"),
         QStringLiteral("2030-12-31")},
    };
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    // The lambda returns the CSV text, or a "failed: ..." or "no file" string, so that a mismatch
    // shows why.
    const auto csv = [&](const QStringList &report, const QString &name) {
        const QString file = m_tmp.filePath(name);
        QString output;
        if (cli(QStringList{QStringLiteral("report"), dir} + report + QStringList{QStringLiteral("--csv"), file}, QByteArray(), &output) != 0)
            return QStringLiteral("failed: ") + output;
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("no file");
    };
    QStringList before;
    for (const QStringList &r : reports)
        before << csv(r, r.first() + QStringLiteral(".before.csv"));
    QCOMPARE(migrate(dir), 0);
    QVERIFY(Db::mainStoreServer(dir).has_value());
    for (int i = 0; i < reports.size(); ++i) {
        // More than 3 lines before the move keeps an empty report from passing by matching an
        // empty one.
        QVERIFY2(before.at(i).count(QLatin1Char('\n')) > 3, qPrintable(before.at(i)));
        QCOMPARE(csv(reports.at(i), reports.at(i).first() + QStringLiteral(".after.csv")), before.at(i));
    }
}

void tst_migration::refusesAServerHoldingOurTables_data()
{
    QTest::addColumn<bool>("wholeStore");
    // True means another folder was set up on the server with init --server and holds a row
    // THEIRS. False means only two hand-made tables stand there.
    QTest::newRow("another folder's store") << true;
    QTest::newRow("one of its tables") << false;
}

void tst_migration::refusesAServerHoldingOurTables()
{
    QFETCH(bool, wholeStore);
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    if (wholeStore) {
        const QString other = m_tmp.filePath(QStringLiteral("other%1").arg(++m_folders));
        QCOMPARE(cli({QStringLiteral("init"), other, QStringLiteral("--server"), TestCluster::server(), QStringLiteral("--user"), TestCluster::user()},
                     TestCluster::password().toUtf8() + '\n'),
                 0);
        Db::insert(tarv.db(), QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("THEIRS")}});
    } else {
        Db::execPlain(tarv.db(), QStringLiteral("CREATE TABLE pbook (fvq_pb_name text)"));
        Db::execPlain(tarv.db(), QStringLiteral("CREATE TABLE master_matl (ferm_mat_code text)"));
        Db::execPlain(tarv.db(), QStringLiteral("INSERT INTO master_matl VALUES ('THEIRS')"));
    }
    // The server's table list before the move is compared afterwards, to show that nothing was
    // created or dropped.
    const QStringList tablesBefore = Dialect(tarv.db()).tables(tarv.db());
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    const Rows before = everyRowOfFile(dir + QStringLiteral("/tarv.mdb"));

    QString output;
    QCOMPARE(migrate(dir, &output), 1);
    QVERIFY2(output.contains(QStringLiteral("already holds the tables of a main store")), qPrintable(output));
    QCOMPARE(Dialect(tarv.db()).tables(tarv.db()), tablesBefore);
    QCOMPARE(Db::column(tarv.db(), QStringLiteral("SELECT ferm_mat_code FROM master_matl")), QStringList{"THEIRS"});
    // The folder is unchanged: there is no servername.cfg, and tarv.mdb is neither renamed nor
    // altered.
    QCOMPARE(filesOf(dir), QStringList({"tarv.mdb", "tarvreps.mdb"}));
    QCOMPARE(everyRowOfFile(dir + QStringLiteral("/tarv.mdb")), before);
}

void tst_migration::failureLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    // matl_receipts comes about a third of the way through the tables, so
    // earlier tables have been created and filled when it fails.
    QTest::newRow("the server refuses a row") << "server" << "Copying the rows of matl_receipts: The row with id 1: ERROR:  refused";
    // These three faults are placed in the file before the move: date text the server cannot read,
    // 2.5 in a whole-number column, and an extra column added to pbook.
    QTest::newRow("a date the server cannot read") << "date" << "Copying the rows of fmrp_prod_pgm: The row with id";
    QTest::newRow("a fraction in a whole-number column") << "fraction" << "holds 2.5 in the column";
    QTest::newRow("a column the program does not know") << "column" << "its column ferm_extra is not one of this program's";
}

void tst_migration::failureLeavesEverythingAsItWas()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    if (fault == QLatin1String("server")) {
        // The table does not exist before the move creates it: an event
        // trigger gives it a trigger that refuses every row as it is made.
        for (const char *sql : {
                 "CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN RAISE EXCEPTION 'refused'; END $$",
                 "CREATE FUNCTION arm_refusal() RETURNS event_trigger LANGUAGE plpgsql AS $$ "
                 "DECLARE r record; BEGIN FOR r IN SELECT * FROM pg_event_trigger_ddl_commands() LOOP "
                 "IF r.object_identity LIKE '%.matl_receipts' THEN "
                 "EXECUTE 'CREATE TRIGGER refuse BEFORE INSERT ON matl_receipts FOR EACH ROW EXECUTE FUNCTION refuse_row()'; "
                 "END IF; END LOOP; END $$",
                 "CREATE EVENT TRIGGER arm_refusal ON ddl_command_end WHEN TAG IN ('CREATE TABLE') "
                 "EXECUTE FUNCTION arm_refusal()"})
            Db::execPlain(tarv.db(), QString::fromLatin1(sql));
    } else {
        QSqlDatabase db;
        QCOMPARE(Connections::openFile(db, QStringLiteral("fault"), dir + QStringLiteral("/tarv.mdb")), QString());
        if (fault == QLatin1String("date"))
            Db::exec(db, QStringLiteral("UPDATE fmrp_prod_pgm SET fmrp_prod_dt = 'next Tuesday' WHERE fmrp_product = 'P-EXTRA'"));
        else if (fault == QLatin1String("fraction"))
            Db::exec(db, QStringLiteral("UPDATE tarv_workflow SET tarv_qty = 2.5 WHERE id = (SELECT max(id) FROM tarv_workflow)"));
        else
            Db::execPlain(db, QStringLiteral("ALTER TABLE pbook ADD COLUMN ferm_extra TEXT"));
        Connections::close(db);
    }
    const Rows before = everyRowOfFile(dir + QStringLiteral("/tarv.mdb"));
    const QStringList filesBefore = filesOf(dir);

    QString output;
    QCOMPARE(migrate(dir, &output), 1);
    QVERIFY2(output.contains(message), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("Nothing was moved")), qPrintable(output));
    QVERIFY2(!output.contains(TestCluster::password()), qPrintable(output));
    // No store table is left on the server, so the tables created before the failure were also
    // undone.
    QCOMPARE(ourTablesOn(tarv.db()), QSet<QString>());
    QCOMPARE(filesOf(dir), filesBefore);
    QCOMPARE(everyRowOfFile(dir + QStringLiteral("/tarv.mdb")), before);
    // The folder still keeps its store in the file and names no server.
    QVERIFY(!Db::mainStoreServer(dir).has_value());
}

void tst_migration::refusesWhileTheFileIsInUse()
{
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    // A window of the program still working on the file.
    QSqlDatabase window;
    // This connection stays open while migrate runs, as a window of the program would.
    QCOMPARE(Connections::openFile(window, QStringLiteral("window"), dir + QStringLiteral("/tarv.mdb")), QString());
    QVERIFY(Db::scalar(window, QStringLiteral("SELECT count(*) FROM master_matl")).toInt() > 0);

    QString output;
    QCOMPARE(migrate(dir, &output), 1);
    QVERIFY2(output.contains(QStringLiteral("is open in another window or program")), qPrintable(output));
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    QCOMPARE(ourTablesOn(tarv.db()), QSet<QString>());
    QCOMPARE(filesOf(dir).filter(QStringLiteral("servername")), QStringList());
    // The window goes on working on its store.
    Db::insert(window, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("STILL-HERE")}});
    Connections::close(window);
    QCOMPARE(migrate(dir, &output), 0);
}

// The move is stopped while the server commits: the machine loses power, the
// server's connection drops, and the commit never happens. The folder must
// still open a store holding every row: tarv.mdb, since the server has none.
void tst_migration::stoppedWhileCommittingLeavesTheFolderWhole()
{
    const QString dir = demoFolder();
    QVERIFY(!dir.isEmpty());
    const Rows before = everyRowOfFile(dir + QStringLiteral("/tarv.mdb"));
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    // The company details get a check that the server runs only as the
    // transaction commits, and that takes its time: the moment to stop it.
    for (const char *sql : {
             "CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN PERFORM pg_sleep(30); RETURN NULL; END $$",
             "CREATE FUNCTION arm_slow_commit() RETURNS event_trigger LANGUAGE plpgsql AS $$ "
             "DECLARE r record; BEGIN FOR r IN SELECT * FROM pg_event_trigger_ddl_commands() LOOP "
             "IF r.object_identity LIKE '%.tvqep_companydetails' THEN "
             "EXECUTE 'CREATE CONSTRAINT TRIGGER slow AFTER INSERT ON tvqep_companydetails DEFERRABLE "
             "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit()'; "
             "END IF; END LOOP; END $$",
             "CREATE EVENT TRIGGER arm_slow_commit ON ddl_command_end WHEN TAG IN ('CREATE TABLE') "
             "EXECUTE FUNCTION arm_slow_commit()"})
        Db::execPlain(tarv.db(), QString::fromLatin1(sql));

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), {QStringLiteral("migrate"), dir, QStringLiteral("--to-server"),
                                                   TestCluster::server(), QStringLiteral("--user"), TestCluster::user()});
    QVERIFY(p.waitForStarted());
    p.write(TestCluster::password().toUtf8() + '\n');
    QVERIFY(p.waitForBytesWritten(10000));
    p.closeWriteChannel();
    // This finds the server process that is sleeping in pg_sleep, which is the one committing the
    // move.
    const QString committing = QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = 'tarv' "
                                              "AND wait_event = 'PgSleep'");
    QVariant backend;
    // The loop polls every 20 ms for up to 60 s and stops early if the program has exited.
    for (int waited = 0; waited < 60000 && backend.isNull() && !p.waitForFinished(20); waited += 20)
        backend = Db::scalar(tarv.db(), committing);
    QVERIFY2(!backend.isNull(), qPrintable(QString::fromUtf8(p.readAll())));
    // The program is killed, then its server process is ended mid-commit, so the commit never
    // completes.
    p.kill();
    QVERIFY(p.waitForFinished(10000));
    Db::scalar(tarv.db(), QStringLiteral("SELECT pg_terminate_backend(?)"), {backend});
    // The loop waits up to 10 s for that process to be gone before checking.
    for (int waited = 0; waited < 10000 && !Db::scalar(tarv.db(), committing).isNull(); waited += 20)
        QThread::msleep(20);

    // Either outcome passes as long as it is whole: a folder naming the server needs every row
    // there, and otherwise tarv.mdb must be intact.
    if (Db::mainStoreServer(dir)) {
        QVERIFY2(!ourTablesOn(tarv.db()).isEmpty(), "the folder names a server that holds no store");
        QCOMPARE(everyRow(tarv.db()), before);
    } else {
        QCOMPARE(everyRowOfFile(dir + QStringLiteral("/tarv.mdb")), before);
    }
}

// A core application object is enough here, since this file builds no widgets.
QTEST_GUILESS_MAIN(tst_migration)
#include "tst_migration.moc"
