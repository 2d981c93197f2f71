// A backup, a restore and the priced stores ledger killed outright (SIGKILL)
// at a random moment, over and over on the same folder: a backup file is
// there whole or not at all, a restore leaves the store as it was or as the
// file held it, the ledger leaves its rows of one run whole, and the stock is
// conserved throughout.
//
// The backup and the restore run in this program started again as a worker
// (`--worker backup|restore DIR FILE`), as the Backup window runs them.
#include "base/session.h"
#include "db/connections.h"
#include "db/db.h"
#include "schema/schema.h"
#include "storecopy/backuplogic.h"
#include "support/stockinvariant.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <cstring>

namespace {

// Runs in the child started with `--worker`. The application's arguments start with the program
// path, so a valid call has five entries. It returns 2 on a wrong count, 1 after printing the
// error to stderr, and 0 on success.
int worker(const QStringList &args)
{
    // --worker OPERATION DIR FILE
    if (args.size() != 5)
        return 2;
    // The backup and restore calls receive only the file path, so the folder is set on the session
    // first.
    Session::setDataDir(args.at(3));
    // Any operation other than "backup" runs a restore.
    const BackupLogic::Result r =
        args.at(2) == QLatin1String("backup") ? BackupLogic::backup(args.at(4)) : BackupLogic::restore(args.at(4));
    if (!r.ok)
        fprintf(stderr, "%s\n", qPrintable(r.error));
    return r.ok ? 0 : 1;
}

} // namespace

// QtTest runs these slots in declaration order on the one folder built by initTestCase. Each test
// therefore starts from whatever store the test before it left, and checks the stock again after
// its kills.
class TestKilledCopies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_dir = m_tmp.filePath(QStringLiteral("demo"));
        QCOMPARE(cli({QStringLiteral("init"), m_dir, QStringLiteral("--demo")}), 0);
        // A store of some size, so that the copies take long enough to be
        // killed halfway.
        const QString list = m_tmp.filePath(QStringLiteral("materials.csv"));
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Material Code,Description,Unit\n");
        // Codes run from K000000 to K014999, zero-padded to six digits; the description repeats
        // the same number.
        for (int i = 0; i < 15000; ++i)
            f.write(QStringLiteral("K%1,Kept part %1,Nos\n").arg(i, 6, 10, QLatin1Char('0')).toUtf8());
        f.close();
        QCOMPARE(cli({QStringLiteral("import"), m_dir, QStringLiteral("materials"), list,
                      QStringLiteral("--create-lookups")}),
                 0);
    }

    void killedBackupIsWholeOrAbsent()
    {
        const QString dest = m_tmp.filePath(QStringLiteral("backup.mdb"));
        // Taken before any backup runs: it is compared both with each backup file and with the
        // source store after each kill.
        const QString store = fingerprint(m_dir + QStringLiteral("/tarv.mdb"));
        QElapsedTimer took;
        took.start();
        // One backup left to finish serves two purposes: it measures how long a run takes, which
        // sets the window for the kills, and it shows that a finished copy matches the store.
        QCOMPARE(work(QStringLiteral("backup"), dest), 0);
        const int runMs = int(took.elapsed());
        QCOMPARE(fingerprint(dest), store);

        QRandomGenerator rng(20261214);
        int absent = 0;
        for (int kill = 0; kill < 30; ++kill) {
            // Removing the last file first means that any file present after the kill came from
            // this run; a failed remove fails the test.
            QVERIFY(!QFile::exists(dest) || QFile::remove(dest));
            killAtRandom({QStringLiteral("--worker"), QStringLiteral("backup"), m_dir, dest}, runMs, rng,
                         QCoreApplication::applicationFilePath());
            if (!QFile::exists(dest)) {
                ++absent;
            } else {
                // A file that exists must open and check sound and match the store, so a
                // half-written copy fails here.
                QVERIFY2(BackupLogic::checkStore(dest).isEmpty(),
                         qPrintable(QStringLiteral("after kill %1: %2").arg(kill + 1).arg(BackupLogic::checkStore(dest))));
                QCOMPARE(fingerprint(dest), store);
            }
            QCOMPARE(fingerprint(m_dir + QStringLiteral("/tarv.mdb")), store);
        }
        // Some kills came before the copy was in place.
        QVERIFY2(absent > 0, "every backup had finished before its kill");
        verifyStock();
    }

    void killedRestoreLeavesOneWholeStore()
    {
        // Two backups of different stores; each restore is killed on its way
        // from the one to the other.
        const QString a = m_tmp.filePath(QStringLiteral("a.mdb")), b = m_tmp.filePath(QStringLiteral("b.mdb"));
        QCOMPARE(work(QStringLiteral("backup"), a), 0);
        {
            QSqlDatabase db;
            QCOMPARE(Connections::openMain(db, QStringLiteral("change_store"), m_dir), QString());
            // Appending " (b)" to every description and deleting codes K000100 to K000199 makes
            // b's fingerprint differ from a's.
            Db::exec(db, QStringLiteral("UPDATE master_matl SET ferm_matl_desc = ferm_matl_desc || ' (b)'"));
            Db::exec(db, QStringLiteral("DELETE FROM master_matl WHERE ferm_mat_code LIKE 'K0001%'"));
            Connections::close(db);
        }
        QCOMPARE(work(QStringLiteral("backup"), b), 0);
        const QString printA = fingerprint(a), printB = fingerprint(b);
        QVERIFY(printA != printB);
        QElapsedTimer took;
        took.start();
        // This timed restore also returns the store to a, so the loop starts from a known state
        // with current equal to printA.
        QCOMPARE(work(QStringLiteral("restore"), a), 0);
        const int runMs = int(took.elapsed());
        QCOMPARE(fingerprint(m_dir + QStringLiteral("/tarv.mdb")), printA);

        QRandomGenerator rng(20261215);
        QString current = printA;
        int replaced = 0;
        for (int kill = 0; kill < 40; ++kill) {
            // Each run aims at the store that is not current, so the store after a kill must be
            // either current or next.
            const bool toB = current == printA;
            killAtRandom({QStringLiteral("--worker"), QStringLiteral("restore"), m_dir, toB ? b : a}, runMs, rng,
                         QCoreApplication::applicationFilePath());
            const QString found = fingerprint(m_dir + QStringLiteral("/tarv.mdb"));
            const QString next = toB ? printB : printA;
            QVERIFY2(found == current || found == next,
                     qPrintable(QStringLiteral("after kill %1: the store is neither the one before nor the file's")
                                    .arg(kill + 1)));
            // current changes only once the restore has taken effect; the next run then aims back
            // the other way.
            if (found == next) {
                current = next;
                ++replaced;
            }
            verifyStock();
        }
        // Fewer than 40 replacements proves that at least one kill came before its restore took
        // effect.
        QVERIFY2(replaced < 40, "every restore had finished before its kill");
    }

    void killedLedgerLeavesOneWholeRun()
    {
        // Two periods give two different ledgers; costing the issues again
        // gives the prices they already have.
        const QString to = QDate::currentDate().toString(Qt::ISODate);
        // The wide period starts in 2000 and the narrow one covers only the last 20 days, both
        // ending today, so their ledgers differ.
        const QStringList wide{QStringLiteral("ledger"), m_dir, QStringLiteral("--from"), QStringLiteral("2000-01-01"),
                               QStringLiteral("--to"), to};
        const QStringList narrow{QStringLiteral("ledger"), m_dir, QStringLiteral("--from"),
                                 QDate::currentDate().addDays(-20).toString(Qt::ISODate), QStringLiteral("--to"), to};
        QCOMPARE(cli(narrow), 0);
        const QStringList narrowRows = ledgerRows();
        QElapsedTimer took;
        took.start();
        // Running wide last leaves the wide rows in the scratch store, which is why isWide starts
        // true.
        QCOMPARE(cli(wide), 0);
        const int runMs = int(took.elapsed());
        const QStringList wideRows = ledgerRows();
        QVERIFY(!wideRows.isEmpty());
        QVERIFY(wideRows != narrowRows);
        // Costing the issues again gives the prices they already hold, so after this first costing
        // the main store must keep this fingerprint through every killed run.
        const QString costed = fingerprint(m_dir + QStringLiteral("/tarv.mdb"));

        QRandomGenerator rng(20261216);
        bool isWide = true;
        for (int kill = 0; kill < 30; ++kill) {
            // Each run is the period opposite the last whole run, run by the command-line program
            // rather than this test's worker.
            killAtRandom(isWide ? narrow : wide, runMs, rng, QStringLiteral(QUELLORA_CLI_PROGRAM));
            const QStringList found = ledgerRows();
            const QStringList &before = isWide ? wideRows : narrowRows, &after = isWide ? narrowRows : wideRows;
            QVERIFY2(found == before || found == after,
                     qPrintable(QStringLiteral("after kill %1: %2 ledger rows, neither the last run's %3 nor the new one's %4")
                                    .arg(kill + 1)
                                    .arg(found.size())
                                    .arg(before.size())
                                    .arg(after.size())));
            if (found == after)
                isWide = !isWide;
            QCOMPARE(fingerprint(m_dir + QStringLiteral("/tarv.mdb")), costed);
        }
        verifyStock();
    }

private:
    QTemporaryDir m_tmp;
    QString m_dir;

    // Returns the exit code, -1 if the process has not finished within two minutes, or -2 if it
    // crashed.
    static int run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program, args);
        if (!p.waitForFinished(120000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    static int cli(const QStringList &args) { return run(QStringLiteral(QUELLORA_CLI_PROGRAM), args); }
    int work(const QString &operation, const QString &file) const
    {
        // Starts this same test binary; main sends `--worker` to worker() instead of the tests.
        return run(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker"), operation, m_dir, file});
    }

    // Starts the program and kills it anywhere from its start to a little
    // after the time a whole run took; a run that ended already is whole.
    static void killAtRandom(const QStringList &args, int runMs, QRandomGenerator &rng, const QString &program)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(program, args);
        QVERIFY(p.waitForStarted());
        // bounded(n) gives 0 to n-1. If runMs is 800, the wait is 0 to 1000 ms. The +1 keeps the
        // bound above zero when a run took 0 ms.
        QTest::qWait(int(rng.bounded(quint32(runMs * 5 / 4 + 1))));
        // A process that has already ended is left alone; its result counts as a whole run.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            QVERIFY(p.waitForFinished(10000));
        }
    }

    // Every row of every main-store table, in key order, hashed: two stores
    // print alike only when they hold the same rows.
    static QString fingerprint(const QString &file)
    {
        QSqlDatabase db;
        // The marker names the file and holds '<', which a hex hash never contains, so it can
        // never equal a real fingerprint.
        if (!Connections::openFile(db, QStringLiteral("fingerprint"), file, Connections::Access::ReadOnly).isEmpty())
            return QStringLiteral("<%1 does not open>").arg(file);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const Schema::Table &t : Schema::mainStoreTables()) {
            // Hashing the table name marks where each table starts, so rows cannot be counted
            // against the wrong table.
            hash.addData(t.name.toUtf8());
            // ORDER BY id makes the hash independent of the order rows are stored in, and requires
            // each main-store table to have an id column.
            for (const QSqlRecord &r : Db::rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(t.name))) {
                for (int i = 0; i < r.count(); ++i)
                    hash.addData((r.value(i).toString() + QLatin1Char('\x1f')).toUtf8());
                hash.addData(QByteArrayView("\n"));
            }
        }
        Connections::close(db);
        return QString::fromLatin1(hash.result().toHex());
    }

    QStringList ledgerRows() const
    {
        QSqlDatabase db;
        // The ledger's rows live in the folder's scratch store, not the main one.
        if (!Connections::openScratch(db, QStringLiteral("ledger_rows"), m_dir).isEmpty())
            return {QStringLiteral("<the scratch store does not open>")};
        QStringList out;
        for (const QSqlRecord &r : Db::rows(db, QStringLiteral("SELECT * FROM dummy_report"))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << r.value(i).toString();
            out << values.join(QLatin1Char('|'));
        }
        Connections::close(db);
        // Sorting makes the comparison ignore the order rows come back in.
        out.sort();
        return out;
    }

    void verifyStock() const
    {
        QSqlDatabase db;
        QCOMPARE(Connections::openMain(db, QStringLiteral("after_kill"), m_dir), QString());
        // Both results are read and the connection closed before the checks, because a failing
        // QVERIFY returns at once and would leave the connection open.
        const QString breaches = StockInvariant::breaches(db);
        const QString integrity = Db::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString();
        Connections::close(db);
        QVERIFY2(breaches.isEmpty(), qPrintable(breaches));
        QCOMPARE(integrity, QStringLiteral("ok"));
    }
};

int main(int argc, char **argv)
{
    // The worker is dispatched before QTest sees the arguments, so a child never runs the tests or
    // tries to parse `--worker`.
    if (argc > 1 && std::strcmp(argv[1], "--worker") == 0) {
        QCoreApplication app(argc, argv);
        return worker(app.arguments());
    }
    QCoreApplication app(argc, argv);
    TestKilledCopies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killedcopies.moc"
