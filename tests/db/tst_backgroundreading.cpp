#include "db/connections.h"
#include "db/bulkwriter.h"
#include "db/db.h"

#include <QTemporaryDir>
#include <optional>
#include <QtTest/QTest>

// The planning run reads stock on a second connection while it writes the
// requirements: the work must see the store as the caller does, and what it
// throws must reach the caller.
class TestBackgroundReading : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    static double sumOf(const BackgroundReading &source)
    {
        double sum = 0;
        BulkReader q(source, QStringLiteral("SELECT v FROM t WHERE v > ?"), {0}, QStringLiteral("Reading"));
        while (q.next())
            sum += q.number(0);
        return sum;
    }

private slots:
    void init()
    {
        m_db = Connections::createFile(QStringLiteral("reading"), m_dir.filePath(QStringLiteral("r.db")));
        Db::exec(m_db, QStringLiteral("PRAGMA journal_mode=WAL"));
        Db::exec(m_db, QStringLiteral("CREATE TABLE t (v REAL)"));
        Transaction tx(m_db);
        for (int i = 1; i <= 1000; ++i)
            Db::exec(m_db, QStringLiteral("INSERT INTO t VALUES (?)"), {i * 0.5});
        tx.commit();
    }

    void cleanup()
    {
        Connections::close(m_db);
        for (const char *f : {"r.db", "r.db-wal", "r.db-shm"})
            QFile::remove(m_dir.filePath(QLatin1String(f)));
    }

    // Committed rows are read on a thread; rows of a transaction still open
    // on the caller's connection are read in the calling thread, so they are
    // seen too.
    void theWorkSeesWhatTheCallerSees_data()
    {
        QTest::addColumn<bool>("openTransaction");
        QTest::newRow("committed rows") << false;
        QTest::newRow("inside an open transaction") << true;
    }
    void theWorkSeesWhatTheCallerSees()
    {
        QFETCH(bool, openTransaction);
        std::optional<Transaction> tx;
        double expected = 1000.0 * 1001 / 2 * 0.5;
        if (openTransaction) {
            tx.emplace(m_db);
            Db::exec(m_db, QStringLiteral("INSERT INTO t VALUES (1000000)"));
            expected += 1000000;
        }
        double sum = -1;
        BackgroundReading reading(m_db);
        reading.start([&] { sum = sumOf(reading); });
        // The caller's connection stays usable meanwhile.
        QCOMPARE(Db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), openTransaction ? 1001 : 1000);
        reading.wait();
        QCOMPARE(sum, expected);
    }

    void whatTheWorkThrowsReachesTheCaller()
    {
        BackgroundReading reading(m_db);
        reading.start([&] { BulkReader q(reading, QStringLiteral("SELECT v FROM nowhere"), {}, QStringLiteral("Reading the stock")); });
        try {
            reading.wait();
            QFAIL("the failed read went unnoticed");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Reading the stock")) && e.message().contains(QStringLiteral("nowhere")),
                     qPrintable(e.message()));
        }
        reading.wait(); // reported once
    }
};

QTEST_GUILESS_MAIN(TestBackgroundReading)
#include "tst_backgroundreading.moc"
