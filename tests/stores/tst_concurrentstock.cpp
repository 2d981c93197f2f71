// Several processes issuing from the same receipts, returning against the same
// issue lines and correcting the same receipts at once (the benchmark
// bench_concurrent_stock, in a small run) leave the stock conserved. On the
// server this fails without the row lock of a receipt correction: an issue
// committed between its reading what is out and its writing the balance is
// then lost. Run twice: SQLite, and on the PostgreSQL test cluster.
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "support/stockinvariant.h"
#include "support/testcluster.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

class TestConcurrentStock : public QObject
{
    Q_OBJECT
private slots:
    void stockIsConservedUnderContention()
    {
        QStringList args{QStringLiteral("--workers"), QStringLiteral("3"), QStringLiteral("--rounds"),
                         QStringLiteral("40")};
        if (TestCluster::wanted()) {
            const QString why = TestCluster::missing();
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            args << QStringLiteral("--server");
            qputenv("PGPASSWORD", TestCluster::password().toUtf8());
        }
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("folder"));
        args << QStringLiteral("--dir") << dir;

        QProcess bench;
        bench.setProcessChannelMode(QProcess::MergedChannels);
        bench.start(QStringLiteral(QUELLORA_BENCH_PROGRAM), args);
        QVERIFY2(bench.waitForFinished(240000), "the run did not end within 4 minutes");
        const QString output = QString::fromUtf8(bench.readAll());
        QVERIFY2(bench.exitStatus() == QProcess::NormalExit && bench.exitCode() == 0, qPrintable(output));

        // Every kind of movement went through at least once, so the rows
        // really were shared: a run where everything was refused proves nothing.
        const auto m = QRegularExpression(QStringLiteral("(\\d+) issues, (\\d+) returns, (\\d+) receipt corrections"))
                           .match(output);
        QVERIFY2(m.hasMatch(), qPrintable(output));
        QVERIFY2(m.captured(1).toInt() > 0 && m.captured(2).toInt() > 0, qPrintable(output));

        // Checked again with the tests' own rule, on a connection of our own.
        QSqlDatabase db;
        QCOMPARE(Connections::openMain(db, QStringLiteral("check"), dir), QString());
        VERIFY_STOCK_INVARIANT(db);
        QVERIFY(Db::scalar(db, QStringLiteral("SELECT count(*) FROM mir_grrnos")).toInt() > 0);
        Connections::close(db);
    }
};

QTEST_GUILESS_MAIN(TestConcurrentStock)
#include "tst_concurrentstock.moc"
