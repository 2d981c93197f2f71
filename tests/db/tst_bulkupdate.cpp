/*
 * Tests that bulk updates write each keyed row's value into table t. BulkUpdate is driven inside a
 * Transaction the test owns, and BackgroundUpdate is filled with set, then start, then finish,
 * with no Transaction of its own. init builds a WAL-mode file store whose rows 1 to kRows all hold
 * v = 0. changed() reads back what moved, and cleanup removes the file and its WAL side files so
 * each test starts fresh. The tests expect finish to return the number of rows a key matched, not
 * the number of set calls.
 */
#include "db/connections.h"
#include "db/bulkwriter.h"
#include "db/db.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <algorithm>
#include <numeric>
#include <random>

// Costs are stamped on a year's issue lines a group of rows per statement,
// and, while the ledger is written, on a second connection on another thread:
// every row must get its own value whatever the count and order, rows not
// named stay as they were, and a failure keeps nothing.
class TestBulkUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    static constexpr int kRows = 100;

    // "key=value" of every row whose value is not 0.
    QStringList changed() const
    {
        QStringList out;
        // Every row starts at 0 and no value the tests set is 0, so v <> 0 lists exactly the rows
        // an update reached. Ordering by k makes the list independent of the order the keys were
        // set in.
        for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT k, v FROM t WHERE v <> 0 ORDER BY k")))
            out << QStringLiteral("%1=%2").arg(r.value(0).toString(), r.value(1).toString());
        return out;
    }

private slots:
    void init()
    {
        m_db = Connections::createFile(QStringLiteral("bulk"), m_dir.filePath(QStringLiteral("bulk.db")));
        // WAL mode lets a second connection read and write alongside this one; it also leaves the
        // -wal and -shm files that cleanup removes.
        Db::exec(m_db, QStringLiteral("PRAGMA journal_mode=WAL"));
        Db::exec(m_db, QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v REAL NOT NULL)"));
        // One transaction around the fixture rows makes it a single commit instead of kRows
        // separate ones.
        Transaction tx(m_db);
        for (int k = 1; k <= kRows; ++k)
            Db::exec(m_db, QStringLiteral("INSERT INTO t VALUES (?, 0)"), {k});
        tx.commit();
    }

    void cleanup()
    {
        Connections::close(m_db);
        QFile::remove(m_dir.filePath(QStringLiteral("bulk.db")));
        // In WAL mode these side files can remain next to the store, and a leftover one could
        // carry state into the next test.
        QFile::remove(m_dir.filePath(QStringLiteral("bulk.db-wal")));
        QFile::remove(m_dir.filePath(QStringLiteral("bulk.db-shm")));
    }

    // Counts around a group of 32, keys in shuffled order, some not in the table.
    void everyRowGetsItsValue_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("background");
        for (int n : {0, 1, 31, 32, 33, 70}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 rows").arg(n))) << n << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 rows, on a thread").arg(n))) << n << true;
        }
    }
    void everyRowGetsItsValue()
    {
        QFETCH(int, count);
        QFETCH(bool, background);
        // Keys 1 to 120 are shuffled with a fixed seed so every data row is reproducible; resize
        // keeps the first count of them, and some may lie above kRows.
        std::vector<int> keys(kRows + 20); // keys above kRows name no row
        std::iota(keys.begin(), keys.end(), 1);
        std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
        keys.resize(size_t(count));
        QStringList expected;
        // The expected list is built from sorted keys because changed() orders by k. Keys above
        // kRows are dropped, so for key 5 it holds "5=5.25" and nothing for key 110.
        std::vector<int> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        for (int k : sorted)
            if (k <= kRows)
                expected << QStringLiteral("%1=%2").arg(k).arg(k + 0.25);
        int rows = 0;
        // The background path opens no Transaction; all values are given before start, and finish
        // returns the count.
        if (background) {
            BackgroundUpdate u(m_db, QStringLiteral("t"), QStringLiteral("v"), QStringLiteral("k"), QStringLiteral("Stamping"));
            for (int k : keys)
                u.set(k, k + 0.25);
            u.start();
            rows = u.finish();
        } else {
            // finish runs before commit so that every queued row is written inside the
            // transaction.
            Transaction tx(m_db);
            BulkUpdate u(m_db, QStringLiteral("t"), QStringLiteral("v"), QStringLiteral("k"), QStringLiteral("Stamping"));
            for (int k : keys)
                u.set(k, k + 0.25);
            rows = u.finish();
            tx.commit();
        }
        // This compares against matched rows, so keys that name no row must not be counted.
        QCOMPARE(rows, int(expected.size()));
        QCOMPARE(changed(), expected);
    }

    // Inside a transaction of the caller's the update is part of it: rolled
    // back with it.
    void insideATransactionItIsPartOfIt()
    {
        {
            // tx is never committed, so leaving the block rolls it back.
            Transaction tx(m_db);
            BackgroundUpdate u(m_db, QStringLiteral("t"), QStringLiteral("v"), QStringLiteral("k"), QStringLiteral("Stamping"));
            u.set(5, 1.5);
            u.start();
            QCOMPARE(u.finish(), 1);
            // The background write is already visible to m_db here, inside the caller's
            // transaction; the check after the block shows it went with the rollback.
            QCOMPARE(changed(), QStringList{"5=1.5"});
        }
        QCOMPARE(changed(), QStringList());
    }

    void aRefusedRowKeepsNothing_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("in the calling thread") << false;
        QTest::newRow("on a thread") << true;
    }
    void aRefusedRowKeepsNothing()
    {
        QFETCH(bool, background);
        // The trigger aborts only the update of key 60, so keys 1 to 59, set before it, must be
        // undone as well.
        Db::exec(m_db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON t WHEN NEW.k = 60 "
                                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        try {
            if (background) {
                BackgroundUpdate u(m_db, QStringLiteral("t"), QStringLiteral("v"), QStringLiteral("k"),
                                   QStringLiteral("Stamping the costs"));
                for (int k = 1; k <= kRows; ++k)
                    u.set(k, 2.0);
                u.start();
                u.finish();
            } else {
                Transaction tx(m_db);
                BulkUpdate u(m_db, QStringLiteral("t"), QStringLiteral("v"), QStringLiteral("k"),
                             QStringLiteral("Stamping the costs"));
                for (int k = 1; k <= kRows; ++k)
                    u.set(k, 2.0);
                u.finish();
                tx.commit();
            }
            QFAIL("the refused row went unnoticed");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Stamping the costs")) && e.message().contains(QStringLiteral("disk full")),
                     qPrintable(e.message()));
        }
        // Nothing changed, not even the rows before key 60, on either path.
        QCOMPARE(changed(), QStringList());
    }

    // Several columns a row (the import changes a catalogue's materials):
    // each column gets its own value, Null and text included, across groups.
    void severalColumnsEachGetTheirValue_data()
    {
        QTest::addColumn<bool>("background");
        QTest::newRow("in the calling thread") << false;
        QTest::newRow("on a thread") << true;
    }
    void severalColumnsEachGetTheirValue()
    {
        QFETCH(bool, background);
        Db::exec(m_db, QStringLiteral("ALTER TABLE t ADD COLUMN name TEXT"));
        Db::exec(m_db, QStringLiteral("ALTER TABLE t ADD COLUMN note TEXT DEFAULT 'old'"));
        const QStringList columns{QStringLiteral("v"), QStringLiteral("name"), QStringLiteral("note")};
        // Keys 100, 97, …, 1 step by 3, which gives 34 keys. Odd keys get a Null note and even
        // keys get "even", so both Null and text values pass through in the same update.
        auto fill = [](auto &u) {
            for (int k = kRows; k >= 1; k -= 3)
                u.set(k, QVariantList{k * 0.5, QStringLiteral("Écrou %1").arg(k), k % 2 ? QVariant() : QVariant(QStringLiteral("even"))});
        };
        int rows = 0;
        if (background) {
            BackgroundUpdate u(m_db, QStringLiteral("t"), columns, QStringLiteral("k"), QStringLiteral("Changing"));
            fill(u);
            u.start();
            rows = u.finish();
        } else {
            Transaction tx(m_db);
            BulkUpdate u(m_db, QStringLiteral("t"), columns, QStringLiteral("k"), QStringLiteral("Changing"));
            fill(u);
            rows = u.finish();
            tx.commit();
        }
        // 34 keys, from 100 down to 1 in steps of 3.
        QCOMPARE(rows, 34);
        QStringList got, expected;
        // coalesce turns a Null note into the text NULL, telling it apart from the empty string
        // that an untouched, Null name gives.
        for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT k, v, name, coalesce(note, 'NULL') FROM t "
                                                                 "WHERE k IN (1, 2, 97, 100) ORDER BY k")))
            got << QStringLiteral("%1|%2|%3|%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                     r.value(3).toString());
        // Key 2 is not a set key: v keeps 0, name stays Null and shows empty, and note keeps its
        // default 'old'. Key 97 is odd, so it gets 48.5 and a Null note.
        expected << "1|0.5|Écrou 1|NULL" << "2|0||old" << "97|48.5|Écrou 97|NULL" << "100|50|Écrou 100|even";
        QCOMPARE(got, expected);
    }

    void aRowOfTheWrongWidthIsRefused()
    {
        // With two value columns, a single value and a one-element list both have the wrong width;
        // each must throw, and isEmpty shows that neither was queued.
        BulkUpdate u(m_db, QStringLiteral("t"), QStringList{QStringLiteral("v"), QStringLiteral("k")}, QStringLiteral("k"),
                     QStringLiteral("Changing"));
        QVERIFY_THROWS_EXCEPTION(DbError, u.set(1, 2.0));
        QVERIFY_THROWS_EXCEPTION(DbError, u.set(1, QVariantList{2.0}));
        QVERIFY(u.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBulkUpdate)
#include "tst_bulkupdate.moc"
