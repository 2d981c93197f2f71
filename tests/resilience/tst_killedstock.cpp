// Processes killed outright (SIGKILL) at a random moment, over and over on
// the same folder; whatever moment the kill comes, what they leave is whole:
// - receipts corrected, materials issued and returned by two people at once,
//   each in a process of their own (bench_concurrent_stock's workers): the
//   store reopens and the stock is conserved (run twice: SQLite, and on the
//   PostgreSQL test cluster);
// - the consolidation run (quellora-cli mrp): the scratch tables hold either
//   the last whole run or the new one, never a mixture.
#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "support/stockinvariant.h"
#include "support/testcluster.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

class TestKilledStock : public QObject
{
    Q_OBJECT
private slots:
    void killedMidwayLeavesTheStockWhole()
    {
        QStringList prepare{QStringLiteral("--workers"), QStringLiteral("1"), QStringLiteral("--rounds"),
                            QStringLiteral("1")};
        if (TestCluster::wanted()) {
            const QString why = TestCluster::missing();
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            prepare << QStringLiteral("--server");
            qputenv("PGPASSWORD", TestCluster::password().toUtf8());
        }
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("folder"));
        prepare << QStringLiteral("--dir") << dir;
        {
            QProcess bench;
            bench.setProcessChannelMode(QProcess::MergedChannels);
            bench.start(QStringLiteral(QUELLORA_BENCH_PROGRAM), prepare);
            QVERIFY2(bench.waitForFinished(120000), "preparing the folder did not end within 2 minutes");
            QVERIFY2(bench.exitStatus() == QProcess::NormalExit && bench.exitCode() == 0,
                     qPrintable(QString::fromUtf8(bench.readAll())));
        }

        // A fixed seed: a failing moment comes back on the next run.
        QRandomGenerator rng(20261214);
        constexpr int kKills = 25;
        int movedBetween = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            const int before = lines(dir);
            std::vector<std::unique_ptr<QProcess>> workers;
            for (int id = 0; id < 2; ++id) {
                auto p = std::make_unique<QProcess>();
                p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p->start(QStringLiteral(QUELLORA_BENCH_PROGRAM),
                         {QStringLiteral("--worker"), dir, QString::number(100 * kill + id), QStringLiteral("100000")});
                QVERIFY(p->waitForStarted());
                workers.push_back(std::move(p));
            }
            // Past the opening of the store, then anywhere in the work.
            QTest::qWait(int(150 + rng.bounded(300)));
            for (auto &p : workers) {
                QCOMPARE(p->state(), QProcess::Running);
                p->kill();
            }
            for (auto &p : workers)
                QVERIFY(p->waitForFinished(10000));

            QSqlDatabase db;
            QCOMPARE(Connections::openMain(db, QStringLiteral("after_kill"), dir), QString());
            const QString breaches = StockInvariant::breaches(db);
            if (Dialect(db).isSQLite())
                QCOMPARE(Db::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            Connections::close(db);
            QVERIFY2(breaches.isEmpty(),
                     qPrintable(QStringLiteral("after kill %1:\n%2").arg(kill + 1).arg(breaches)));
            if (lines(dir) != before)
                ++movedBetween;
        }
        // Most kills came while stock was moving, not before the first move.
        QVERIFY2(movedBetween > kKills / 2, qPrintable(QString::number(movedBetween)));
    }

    void killedConsolidationLeavesOneWholeRun()
    {
        if (TestCluster::wanted())
            QSKIP("The scratch tables are always the folder's own SQLite file: the SQLite run covers them");
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("demo"));
        QCOMPARE(cli({QStringLiteral("init"), dir, QStringLiteral("--demo")}), 0);
        QElapsedTimer took;
        took.start();
        QCOMPARE(cli({QStringLiteral("mrp"), dir}), 0);
        const int runMs = int(took.elapsed());
        const QStringList old = scratchRows(dir);
        QVERIFY(!old.isEmpty());
        // The next run plans one production line fewer.
        {
            QSqlDatabase db;
            QCOMPARE(Connections::openMain(db, QStringLiteral("change_plan"), dir), QString());
            Db::exec(db, QStringLiteral("DELETE FROM fmrp_prod_pgm WHERE id = (SELECT max(id) FROM fmrp_prod_pgm)"));
            Connections::close(db);
        }

        QRandomGenerator rng(20261214);
        QList<QStringList> afterKills;
        for (int kill = 0; kill < 29; ++kill) {
            QProcess p;
            p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), {QStringLiteral("mrp"), dir});
            QVERIFY(p.waitForStarted());
            QTest::qWait(int(rng.bounded(quint32(runMs + 1))));
            // A run that has ended already is the new run, whole.
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                QVERIFY(p.waitForFinished(10000));
            }
            afterKills << scratchRows(dir);
        }
        QCOMPARE(cli({QStringLiteral("mrp"), dir}), 0);
        const QStringList fresh = scratchRows(dir);
        QVERIFY(fresh != old);
        for (int i = 0; i < afterKills.size(); ++i)
            QVERIFY2(afterKills.at(i) == old || afterKills.at(i) == fresh,
                     qPrintable(QStringLiteral("after kill %1: %2 rows, neither the old run's %3 nor the new one's %4")
                                    .arg(i + 1)
                                    .arg(afterKills.at(i).size())
                                    .arg(old.size())
                                    .arg(fresh.size())));
    }

private:
    static int cli(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
        if (!p.waitForFinished(120000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    // Every row of the consolidation's scratch tables, as text, sorted.
    static QStringList scratchRows(const QString &dir)
    {
        QSqlDatabase db;
        if (!Connections::openScratch(db, QStringLiteral("scratch_rows"), dir).isEmpty())
            return {QStringLiteral("<the scratch store does not open>")};
        QStringList out;
        for (const char *table : {"rep_mrp", "rep_mrp_qty", "rep_mrp_bn"})
            for (const QSqlRecord &r : Db::rows(db, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)))) {
                QStringList values{QLatin1String(table)};
                for (int i = 0; i < r.count(); ++i)
                    values << r.value(i).toString();
                out << values.join(QLatin1Char('|'));
            }
        Connections::close(db);
        out.sort();
        return out;
    }

    // Issue lines written so far: grows while the workers get anywhere.
    static int lines(const QString &dir)
    {
        QSqlDatabase db;
        if (!Connections::openMain(db, QStringLiteral("count_lines"), dir).isEmpty())
            return -1;
        const int n = Db::scalar(db, QStringLiteral("SELECT count(*) FROM mir_grrnos")).toInt();
        Connections::close(db);
        return n;
    }
};

QTEST_GUILESS_MAIN(TestKilledStock)
#include "tst_killedstock.moc"
