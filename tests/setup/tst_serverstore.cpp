// The main store on a PostgreSQL server: init --server, opening a folder that
// names a server, text compared without letter case, transactions, and
// failures whose messages never show the password. Runs against the cluster
// that scripts/pg-cluster.sh starts (QUELLORA_PG_HOST/PORT/USER/PASSWORD);
// without one every case is skipped. Every case drops and recreates the
// database tarv, so it refuses any server but such a throw-away cluster.
#include "admin/labelseed.h"
#include "base/session.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "db/mrpclass.h"
#include "db/storefailure.h"
#include "schema/schema.h"
#include "support/testcluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

QSet<QString> lowered(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(n.toLower());
    return out;
}

} // namespace

class tst_serverstore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initCreatesEveryTable();
    void folderOpensTheServerStore();
    void textIgnoresLetterCase_data();
    void textIgnoresLetterCase();
    void failedTransactionLeavesNothing_data();
    void failedTransactionLeavesNothing();
    void connectionFailuresNeverShowThePassword_data();
    void connectionFailuresNeverShowThePassword();
    void windowConnectionFailureHidesThePassword();
    void refusesADatabaseHoldingOurTables_data();
    void refusesADatabaseHoldingOurTables();
    void failedInitLeavesNoFolder();

private:
    // quellora-cli with `stdinText` on standard input; returns the exit code.
    int cli(const QStringList &args, const QByteArray &stdinText, QString *output = nullptr);
    int initServerFolder(const QString &dir, const QByteArray &password, QString *output = nullptr)
    {
        return cli({QStringLiteral("init"), dir, QStringLiteral("--server"), TestCluster::server(),
                    QStringLiteral("--user"), TestCluster::user()},
                   password + '\n', output);
    }
    void writePasswordFile(const QString &password);

    QTemporaryDir m_tmp;
    int m_folders = 0;
    QString nextFolder() { return m_tmp.filePath(QStringLiteral("folder%1").arg(++m_folders)); }
};

void tst_serverstore::initTestCase()
{
    if (const QString why = TestCluster::missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFile::exists(QStringLiteral(QUELLORA_CLI_PROGRAM)), QUELLORA_CLI_PROGRAM);
    const TestCluster::Connection probe(QStringLiteral("postgres"));
    QVERIFY2(probe.db().isOpen(), qPrintable(probe.db().lastError().text()));
}

void tst_serverstore::init()
{
    // A fresh, empty database tarv for every case; no password file unless a
    // case writes one (the machine's own ~/.pgpass stays out of it).
    qputenv("PGPASSFILE", m_tmp.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
    QFile::remove(m_tmp.filePath(QStringLiteral("pgpass")));
    const TestCluster::Connection admin(QStringLiteral("postgres"));
    QVERIFY(admin.db().isOpen());
    Db::execPlain(admin.db(), QStringLiteral("DROP DATABASE IF EXISTS tarv WITH (FORCE)"));
    Db::execPlain(admin.db(), TestCluster::createDatabaseSql(QStringLiteral("tarv")));
}

void tst_serverstore::cleanup()
{
    StoreFailure::setHandler({});
}

int tst_serverstore::cli(const QStringList &args, const QByteArray &stdinText, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
    if (!p.waitForStarted()) {
        qWarning("%s", qPrintable(p.errorString()));
        return -1;
    }
    p.write(stdinText);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return -2;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

void tst_serverstore::writePasswordFile(const QString &password)
{
    const QString path = m_tmp.filePath(QStringLiteral("pgpass"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("%1:%2:*:%3:%4\n").arg(TestCluster::host()).arg(TestCluster::port()).arg(TestCluster::user(), password).toUtf8());
    f.close();
    // libpq ignores a password file that others may read.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    qputenv("PGPASSFILE", path.toLocal8Bit());
}

void tst_serverstore::initCreatesEveryTable()
{
    const QString dir = nextFolder();
    QString output;
    QCOMPARE(initServerFolder(dir, TestCluster::password().toUtf8(), &output), 0);
    QVERIFY2(!output.contains(TestCluster::password()), qPrintable(output));

    // The folder: the report store and the server's address, no password and
    // no main store file.
    QFile cfg(dir + QStringLiteral("/servername.cfg"));
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(cfg.readAll()), TestCluster::user() + QStringLiteral(",,") + TestCluster::server() + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/tarv.mdb")));
    QVERIFY(QFile::exists(dir + QStringLiteral("/tarvreps.mdb")));

    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    QVERIFY(tarv.db().isOpen());
    const Dialect pg(tarv.db());
    QVERIFY(pg.isPostgreSQL());
    const QList<Schema::Table> tables = Schema::mainStoreTables();
    QCOMPARE(lowered(pg.tables(tarv.db())).size(), tables.size());
    for (const Schema::Table &t : tables) {
        QStringList expected{Schema::keyColumn()};
        for (const Schema::Column &c : t.columns)
            expected << c.name.toLower();
        QCOMPARE(pg.columns(tarv.db(), t.name), expected);
        QSet<QString> indexNames;
        for (const Schema::Index &ix : t.indexes)
            indexNames.insert(ix.name.toLower());
        QSet<QString> onServer;
        for (const Dialect::IndexInfo &ix : pg.indexes(tarv.db(), t.name))
            onServer.insert(ix.name);
        QCOMPARE(onServer, indexNames);
    }
    // The delivered rows, and the key numbered by the server.
    QCOMPARE(Db::scalar(tarv.db(), QStringLiteral("SELECT count(*) FROM fmrp_lables")).toInt(), int(LabelSeed::rows().size()));
    QCOMPARE(Db::scalar(tarv.db(), QStringLiteral("SELECT count(DISTINCT id) FROM fmrp_lables")).toInt(), int(LabelSeed::rows().size()));

    // The report store stays a local SQLite file with its scratch tables.
    QSqlDatabase rep;
    QCOMPARE(Connections::openFile(rep, QStringLiteral("check_rep"), dir + QStringLiteral("/tarvreps.mdb")), QString());
    const Dialect local(rep);
    QVERIFY(local.isSQLite());
    QSet<QString> scratch;
    for (const Schema::Table &t : Schema::reportStoreTables())
        scratch.insert(t.name.toLower());
    QCOMPARE(lowered(local.tables(rep)), scratch);
    Connections::close(rep);
}

void tst_serverstore::folderOpensTheServerStore()
{
    // Made with an empty password line: servername.cfg holds none, and every
    // later connection takes it from the password file.
    writePasswordFile(TestCluster::password());
    const QString dir = nextFolder();
    QString output;
    QCOMPARE(initServerFolder(dir, QByteArray(), &output), 0);

    Session::setDataDir(dir);
    QVERIFY(Db::hasMainStore(dir));
    MRPClass window;
    window.Conopen();
    QVERIFY(window.isOpen());
    QVERIFY(Dialect(window.cn).isPostgreSQL());
    QCOMPARE(window.servername, TestCluster::server());
    QVERIFY(window.SrPwd.isEmpty());
    QCOMPARE(Db::scalar(window.cn, QStringLiteral("SELECT count(*) FROM fmrp_lables")).toInt(), int(LabelSeed::rows().size()));
    window.close();

    // Without the password file there is nothing to sign in with.
    qputenv("PGPASSFILE", m_tmp.filePath(QStringLiteral("no-pgpass")).toLocal8Bit());
    QSqlDatabase db;
    const QString why = Connections::openMain(db, QStringLiteral("no_password"), dir);
    Connections::close(db);
    QVERIFY2(why.contains(QStringLiteral("no password supplied")) && why.contains(QStringLiteral("~/.pgpass")), qPrintable(why));
}

void tst_serverstore::textIgnoresLetterCase_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

void tst_serverstore::textIgnoresLetterCase()
{
    QFETCH(bool, server);
    const QString dir = nextFolder();
    QSqlDatabase db;
    if (server) {
        QCOMPARE(initServerFolder(dir, TestCluster::password().toUtf8()), 0);
        writePasswordFile(TestCluster::password());
        QCOMPARE(Connections::openMain(db, QStringLiteral("case_check"), dir), QString());
    } else {
        QVERIFY(QDir().mkpath(dir));
        db = Connections::createFile(QStringLiteral("case_check"), dir + QStringLiteral("/tarv.mdb"));
        Schema::createMainStore(db);
    }
    for (const char *code : {"MAT-001", "b-002", "C-003", "a-004"})
        Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QString::fromLatin1(code)}});

    // Equality through a bound value, as every lookup of the program makes it.
    QCOMPARE(Db::scalar(db, QStringLiteral("SELECT ferm_mat_code FROM master_matl WHERE ferm_mat_code = ?"),
                        {QStringLiteral("mat-001")}).toString(),
             QStringLiteral("MAT-001"));
    // Ordering ignores letter case too.
    QCOMPARE(Db::column(db, QStringLiteral("SELECT ferm_mat_code FROM master_matl ORDER BY ferm_mat_code")),
             QStringList({"a-004", "b-002", "C-003", "MAT-001"}));

    // And such a lookup can use the code's index. (A table of four rows is
    // read whole when that is cheaper, so the plan is asked with table scans
    // ruled out; were the index built on case-sensitive text, it could not
    // serve a case-blind comparison and the plan would still scan.)
    QString plan;
    if (server) {
        Transaction tx(db);
        Db::execPlain(db, QStringLiteral("SET LOCAL enable_seqscan = off"));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("EXPLAIN SELECT ferm_mat_code FROM master_matl WHERE ferm_mat_code = 'mat-001'")));
        while (q.next())
            plan += q.value(0).toString() + QLatin1Char('\n');
    } else {
        for (const QSqlRecord &r : Db::rows(db, QStringLiteral("EXPLAIN QUERY PLAN SELECT ferm_mat_code FROM master_matl "
                                                               "WHERE ferm_mat_code = ?"),
                                            {QStringLiteral("mat-001")}))
            plan += r.value(QStringLiteral("detail")).toString() + QLatin1Char('\n');
    }
    QVERIFY2(plan.contains(QStringLiteral("ix_master_matl_code")), qPrintable(plan));
    Connections::close(db);
}

void tst_serverstore::failedTransactionLeavesNothing_data()
{
    QTest::addColumn<bool>("statementFails");
    QTest::newRow("the operation throws") << false;
    QTest::newRow("a statement fails") << true;
}

void tst_serverstore::failedTransactionLeavesNothing()
{
    QFETCH(bool, statementFails);
    const QString dir = nextFolder();
    QCOMPARE(initServerFolder(dir, TestCluster::password().toUtf8()), 0);
    writePasswordFile(TestCluster::password());
    QSqlDatabase db;
    QCOMPARE(Connections::openMain(db, QStringLiteral("tx_check"), dir), QString());
    const auto count = [&] { return Db::scalar(db, QStringLiteral("SELECT count(*) FROM master_matl")).toInt(); };

    bool thrown = false;
    try {
        Transaction tx(db, QStringLiteral("Saving two materials"));
        Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-001")}});
        {
            Transaction inner(db); // a helper's own transaction: a savepoint
            Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-002")}});
            inner.commit();
        }
        if (statementFails)
            Db::exec(db, QStringLiteral("INSERT INTO master_matl (no_such_column) VALUES (?)"), {1});
        else
            throw DbError(QStringLiteral("Saving two materials"), QStringLiteral("stopped half way"));
        tx.commit();
    } catch (const DbError &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(count(), 0);

    // The connection goes on working, and an inner part that fails is undone
    // alone while the rest commits.
    {
        Transaction tx(db);
        Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-003")}});
        try {
            Transaction inner(db);
            Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-004")}});
            Db::exec(db, QStringLiteral("INSERT INTO master_matl (no_such_column) VALUES (?)"), {1});
            inner.commit();
        } catch (const DbError &) {
        }
        tx.commit();
    }
    QCOMPARE(Db::column(db, QStringLiteral("SELECT ferm_mat_code FROM master_matl")), QStringList{"MAT-003"});
    Connections::close(db);
}

void tst_serverstore::connectionFailuresNeverShowThePassword_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("dropDatabase");
    QTest::addColumn<QString>("message");
    // Cluster values filled in by the case itself: "@" is the cluster's
    // server, "*" its password.
    QTest::newRow("wrong password") << "@" << "Wr0ngPassw0rd" << false << "password authentication failed";
    QTest::newRow("unknown host") << "nosuchhost.invalid:5432" << "*" << false << "Cannot connect to the database tarv on the server nosuchhost.invalid:5432";
    QTest::newRow("no port") << "127.0.0.1:port" << "*" << false << "has no valid port";
    // "%user": the cluster's user, who is told the line that makes a database fit for the store.
    QTest::newRow("no database tarv") << "@" << "*" << true
                                      << "The server @ has no database tarv. Its administrator creates it first, e.g. "
                                         "createdb -O %user --locale=C -E UTF8 --template=template0 tarv.";
}

void tst_serverstore::connectionFailuresNeverShowThePassword()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(bool, dropDatabase);
    QFETCH(QString, message);
    if (server == QLatin1String("@"))
        server = TestCluster::server();
    if (password == QLatin1String("*"))
        password = TestCluster::password();
    message.replace(QLatin1String("The server @"), QStringLiteral("The server ") + TestCluster::server());
    message.replace(QLatin1String("%user"), TestCluster::user());
    if (dropDatabase) {
        const TestCluster::Connection admin(QStringLiteral("postgres"));
        Db::execPlain(admin.db(), QStringLiteral("DROP DATABASE tarv WITH (FORCE)"));
    }
    const QString dir = nextFolder();
    QString output;
    QCOMPARE(cli({QStringLiteral("init"), dir, QStringLiteral("--server"), server, QStringLiteral("--user"), TestCluster::user()},
                 password.toUtf8() + '\n', &output),
             1);
    QVERIFY2(output.contains(message), qPrintable(output));
    QVERIFY2(!output.contains(password), qPrintable(output));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/servername.cfg")));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/tarvreps.mdb")));
}

void tst_serverstore::windowConnectionFailureHidesThePassword()
{
    // A folder whose servername.cfg carries a (wrong) password: a window's
    // connection fails with the message users know, and neither that nor the
    // set-up tool's message shows the password.
    const QString dir = nextFolder();
    QVERIFY(QDir().mkpath(dir));
    const QString wrong = QStringLiteral("Wr0ngPassw0rd");
    QFile cfg(dir + QStringLiteral("/servername.cfg"));
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.write(QStringLiteral("%1, %2, %3\n").arg(TestCluster::user(), wrong, TestCluster::server()).toUtf8());
    cfg.close();

    QString shown;
    StoreFailure::setHandler([&](const QString &message) { shown = message; });
    Session::setDataDir(dir);
    MRPClass window;
    window.Conopen();
    QVERIFY(!window.isOpen());
    QCOMPARE(shown, QStringLiteral("Database Server may not be Running or Wrong Parameters for UserId,PassWord or Service"));

    QString output;
    QCOMPARE(cli({QStringLiteral("mrp"), dir}, QByteArray(), &output), 1);
    QVERIFY2(output.contains(QStringLiteral("password authentication failed")), qPrintable(output));
    QVERIFY2(!output.contains(wrong), qPrintable(output));
}

void tst_serverstore::refusesADatabaseHoldingOurTables_data()
{
    QTest::addColumn<bool>("wholeStore");
    QTest::newRow("another folder's store") << true;
    QTest::newRow("one of its tables") << false;
}

void tst_serverstore::refusesADatabaseHoldingOurTables()
{
    QFETCH(bool, wholeStore);
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    if (wholeStore) {
        QCOMPARE(initServerFolder(nextFolder(), TestCluster::password().toUtf8()), 0);
        Db::insert(tarv.db(), QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("MAT-001")}});
    } else {
        Db::execPlain(tarv.db(), QStringLiteral("CREATE TABLE Master_Matl (ferm_mat_code text)"));
        Db::execPlain(tarv.db(), QStringLiteral("INSERT INTO master_matl VALUES ('MAT-001')"));
    }
    const QStringList before = Dialect(tarv.db()).tables(tarv.db());

    const QString dir = nextFolder();
    QString output;
    QCOMPARE(initServerFolder(dir, TestCluster::password().toUtf8(), &output), 1);
    QVERIFY2(output.contains(QStringLiteral("already holds the tables of a main store")), qPrintable(output));
    if (!wholeStore)
        QVERIFY2(output.contains(QStringLiteral("(master_matl)")), qPrintable(output));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/servername.cfg")));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/tarvreps.mdb")));
    // Nothing on the server changed.
    QCOMPARE(Dialect(tarv.db()).tables(tarv.db()), before);
    QCOMPARE(Db::column(tarv.db(), QStringLiteral("SELECT ferm_mat_code FROM master_matl")), QStringList{"MAT-001"});
}

// The server refuses the tables once the folder has been made for the report
// store and servername.cfg: the folders made for them go again, and a folder
// that was there before stays, as it was.
void tst_serverstore::failedInitLeavesNoFolder()
{
    const TestCluster::Connection tarv(QStringLiteral("tarv"));
    for (const char *sql : {"CREATE FUNCTION refuse_table() RETURNS event_trigger LANGUAGE plpgsql AS "
                            "$$ BEGIN RAISE EXCEPTION 'no tables here'; END $$",
                            "CREATE EVENT TRIGGER refuse_table ON ddl_command_end WHEN TAG IN ('CREATE TABLE') "
                            "EXECUTE FUNCTION refuse_table()"})
        Db::execPlain(tarv.db(), QString::fromLatin1(sql));

    const QString fresh = m_tmp.filePath(QStringLiteral("new-site"));
    QString output;
    QCOMPARE(initServerFolder(fresh + QStringLiteral("/stores/data"), TestCluster::password().toUtf8(), &output), 1);
    QVERIFY2(output.contains(QStringLiteral("no tables here")), qPrintable(output));
    QVERIFY2(!QFileInfo::exists(fresh), qPrintable(QDir(fresh).entryList().join(QLatin1Char(' '))));

    const QString existing = nextFolder();
    QVERIFY(QDir().mkpath(existing));
    QCOMPARE(initServerFolder(existing, TestCluster::password().toUtf8(), &output), 1);
    QVERIFY(QFileInfo(existing).isDir());
    QCOMPARE(QDir(existing).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(tst_serverstore)
#include "tst_serverstore.moc"
