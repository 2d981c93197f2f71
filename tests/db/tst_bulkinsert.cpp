#include "db/connections.h"
#include "db/bulkwriter.h"
#include "db/db.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest/QTest>

// Scratch tables are refilled a group of rows per statement: every row must
// arrive whole and in order whatever the count, a short row is refused
// before anything is sent, and a failure leaves the table as it was.
class TestBulkInsert : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    QStringList stored() const
    {
        QStringList out;
        for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT n, t, x, typeof(x) FROM t ORDER BY rowid")))
            out << QStringLiteral("%1|%2|%3|%4").arg(r.value(0).toString(), r.value(1).toString(),
                                                      r.value(2).toString(), r.value(3).toString());
        return out;
    }

private slots:
    void init()
    {
        m_db = Connections::createFile(QStringLiteral("bulk"), m_dir.filePath(QStringLiteral("bulk.db")));
        Db::exec(m_db, QStringLiteral("CREATE TABLE t (n INTEGER NOT NULL, t TEXT, x)"));
    }

    void cleanup()
    {
        Connections::close(m_db);
        QFile::remove(m_dir.filePath(QStringLiteral("bulk.db")));
    }

    // Counts around the size of a group, which is 64 rows for three columns.
    void everyRowArrivesInOrder_data()
    {
        QTest::addColumn<int>("rows");
        for (int n : {0, 1, 63, 64, 65, 128, 200})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void everyRowArrivesInOrder()
    {
        QFETCH(int, rows);
        const QByteArray shared = QStringLiteral("Ölfilter ¾\"").toUtf8();
        QStringList expected;
        {
            Transaction tx(m_db);
            BulkInsert ins(m_db, QStringLiteral("t"), {QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("x")},
                           QStringLiteral("Writing"));
            for (int i = 0; i < rows; ++i) {
                ins.integer(i);
                switch (i % 4) {
                case 0:
                    ins.utf8(shared).number(i + 0.25);
                    expected << QStringLiteral("%1|Ölfilter ¾\"|%2|real").arg(i).arg(i + 0.25);
                    break;
                case 1:
                    ins.text(QStringLiteral("row %1").arg(i)).null();
                    expected << QStringLiteral("%1|row %1||null").arg(i);
                    break;
                case 2:
                    ins.null().value(QVariant(qint64(i) * 1000));
                    expected << QStringLiteral("%1||%2|integer").arg(i).arg(i * 1000);
                    break;
                default:
                    ins.value(QVariant(QStringLiteral("v%1").arg(i))).value(QVariant());
                    expected << QStringLiteral("%1|v%1||null").arg(i);
                }
                ins.row();
            }
            QCOMPARE(ins.finish(), rows);
            tx.commit();
        }
        QCOMPARE(stored(), expected);
    }

    void aShortRowIsRefused()
    {
        Transaction tx(m_db);
        BulkInsert ins(m_db, QStringLiteral("t"), {QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("x")},
                       QStringLiteral("Writing"));
        ins.integer(1).text(QStringLiteral("a")).null();
        ins.row();
        ins.integer(2).text(QStringLiteral("b"));
        QVERIFY_THROWS_EXCEPTION(DbError, ins.row());
    }

    // A row the table refuses, in the middle of a group or in the last
    // partial one: the error names the work, and the rollback leaves the
    // rows that were there before.
    void aRefusedRowLeavesTheTableAsItWas_data()
    {
        QTest::addColumn<int>("badRow");
        QTest::addColumn<int>("rows");
        QTest::newRow("in a full group") << 10 << 100;
        QTest::newRow("in the last group") << 90 << 100;
    }
    void aRefusedRowLeavesTheTableAsItWas()
    {
        QFETCH(int, badRow);
        QFETCH(int, rows);
        Db::exec(m_db, QStringLiteral("INSERT INTO t VALUES (-1, 'kept', NULL)"));
        const QStringList before = stored();
        try {
            Transaction tx(m_db);
            Db::exec(m_db, QStringLiteral("DELETE FROM t"));
            BulkInsert ins(m_db, QStringLiteral("t"), {QStringLiteral("n"), QStringLiteral("t"), QStringLiteral("x")},
                           QStringLiteral("Writing the rows"));
            for (int i = 0; i < rows; ++i) {
                if (i == badRow)
                    ins.null(); // n is NOT NULL
                else
                    ins.integer(i);
                ins.null().null();
                ins.row();
            }
            ins.finish();
            tx.commit();
            QFAIL("the refused row went unnoticed");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Writing the rows")), qPrintable(e.message()));
        }
        QCOMPARE(stored(), before);
    }

    // A copy the user must be able to mend names the row the store refuses
    // by its key, wherever it stands in its group, and keeps nothing.
    void aRefusedRowIsNamedByItsKey_data()
    {
        QTest::addColumn<int>("badKey");
        QTest::newRow("first of a group") << 65;
        QTest::newRow("inside a group") << 10;
        QTest::newRow("in the last, short group") << 130;
    }
    void aRefusedRowIsNamedByItsKey()
    {
        QFETCH(int, badKey);
        Db::exec(m_db, QStringLiteral("CREATE TRIGGER no_null BEFORE INSERT ON t WHEN NEW.x IS NULL "
                                      "BEGIN SELECT RAISE(ABORT, 'no Null here'); END"));
        const QStringList before = stored();
        try {
            Transaction tx(m_db);
            BulkInsert ins(m_db, QStringLiteral("t"), {QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("x")},
                           QStringLiteral("Copying the rows of t"));
            ins.nameRefusedRows(1);
            for (int key = 1; key <= 140; ++key) {
                ins.text(QStringLiteral("row"));
                ins.integer(key);
                if (key == badKey)
                    ins.null().row(); // refused below: x may not be Null there
                else
                    ins.integer(1).row();
            }
            ins.finish();
            tx.commit();
            QFAIL("the refused row went unnoticed");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Copying the rows of t")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("The row with id %1: ").arg(badKey)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("no Null here")), qPrintable(e.message()));
        }
        QCOMPARE(stored(), before);
    }
};

QTEST_GUILESS_MAIN(TestBulkInsert)
#include "tst_bulkinsert.moc"
