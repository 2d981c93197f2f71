/*
 * Tests the Connections factory and the SqliteFile helpers on throwaway SQLite files in a
 * temporary folder. store() makes a fresh file with n rows and closes it, so each test opens it
 * anew through the factory. digest() hashes the raw bytes to prove a read-only open leaves the
 * file untouched. The tests cover unique connection names and clean failures, the write lock seen
 * by a second connection, copying a store into a new file, holding a file exclusively, and a
 * temporary cache size that ends with its owner.
 */
#include "db/connections.h"
#include "db/db.h"
#include "db/sqlitefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QTest>

// Every connection is opened, named and closed by one factory: names are
// never shared, a failed open leaves nothing registered, a read-only file is
// never written, and a second connection waits for the first one's write
// as another window would. SqliteFile's copy and hold keep a store whole.
class TestConnections : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A store file holding `rows` rows in table t, closed again.
    QString store(const char *name, int rows)
    {
        const QString file = path(name);
        // Removing the file first means a name reused by a test starts from an empty store.
        QFile::remove(file);
        QSqlDatabase db = Connections::createFile(QStringLiteral("fixture"), file);
        Db::exec(db, QStringLiteral("CREATE TABLE t (n INTEGER)"));
        for (int i = 0; i < rows; ++i)
            Db::exec(db, QStringLiteral("INSERT INTO t VALUES (?)"), {i});
        // Closing releases the file, so the test's own opens are the only connections on it.
        Connections::close(db);
        return file;
    }

    static QByteArray digest(const QString &file)
    {
        QFile f(file);
        // An unreadable file hashes to an empty array, so a vanished file would still fail the
        // comparison.
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

private slots:
    void namesAreNeverSharedAndCloseForgetsThem()
    {
        const QString file = store("names.db", 1);
        const QStringList before = QSqlDatabase::connectionNames();
        QSqlDatabase a, b;
        // Both opens use the same base name "window", yet each must get its own registered name.
        QCOMPARE(Connections::openFile(a, QStringLiteral("window"), file), QString());
        QCOMPARE(Connections::openFile(b, QStringLiteral("window"), file), QString());
        QVERIFY(a.connectionName() != b.connectionName());
        QVERIFY(QSqlDatabase::connectionNames().contains(a.connectionName()));
        const QString nameA = a.connectionName();
        // Opening into a connection that is open replaces it, leaving no name behind.
        QCOMPARE(Connections::openFile(a, QStringLiteral("window"), file), QString());
        QVERIFY(!QSqlDatabase::connectionNames().contains(nameA));
        Connections::close(a);
        Connections::close(b);
        // Once both are closed, the name registry must be exactly what it was before the test.
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    void aFailedOpenLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        // A missing file gives a reason without creating the file; the last check holds this for
        // both access modes.
        QTest::newRow("missing file") << "missing.db" << false << "does not exist";
        QTest::newRow("missing file, read only") << "missing.db" << true << "unable to open";
        QTest::newRow("no database") << "text.db" << false << "not a database";
    }
    void aFailedOpenLeavesNothingBehind()
    {
        QFETCH(QString, file);
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        // Text.db holds 4096 bytes of 'x' and no SQLite header, so opening it gives "not a
        // database". It is written for every data row, even ones that open another file.
        QFile text(m_dir.filePath(QStringLiteral("text.db")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        const QStringList before = QSqlDatabase::connectionNames();
        QSqlDatabase db;
        const QString why = Connections::openFile(db, QStringLiteral("failing"), m_dir.filePath(file),
                                                  readOnly ? Connections::Access::ReadOnly : Connections::Access::ReadWrite);
        QVERIFY2(why.contains(reason), qPrintable(why));
        // A failed open must leave db invalid and register no connection name.
        QVERIFY(!db.isValid());
        QCOMPARE(QSqlDatabase::connectionNames(), before);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.db"))));
    }

    void readOnlyNeverWritesTheFile()
    {
        const QString file = store("readonly.db", 3);
        {
            QSqlDatabase db;
            QCOMPARE(Connections::openFile(db, QStringLiteral("fold"), file), QString());
            SqliteFile::selfContained(db, QStringLiteral("Folding the journal"));
            Connections::close(db);
        }
        // The hash is taken before the read-only open and compared after the close.
        const QByteArray before = digest(file);
        QSqlDatabase db;
        QCOMPARE(Connections::openFile(db, QStringLiteral("reader"), file, Connections::Access::ReadOnly), QString());
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 3);
        QCOMPARE(Db::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        QSqlQuery insert(db);
        QVERIFY(!insert.exec(QStringLiteral("INSERT INTO t VALUES (9)")));
        // The query is reset before close so that no query still uses the connection when it is
        // removed.
        insert = QSqlQuery();
        Connections::close(db);
        QCOMPARE(digest(file), before);
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    }

    void aSecondConnectionWaitsForTheFirstOnesWrite()
    {
        const QString file = store("second.db", 0);
        QSqlDatabase first, second;
        QCOMPARE(Connections::openFile(first, QStringLiteral("first"), file), QString());
        // The second connection is opened from the first one, with a wait of 100.
        QCOMPARE(Connections::openSecond(second, QStringLiteral("second"), first, 100), QString());
        QVERIFY(first.connectionName() != second.connectionName());
        {
            Transaction tx(first);
            Db::exec(first, QStringLiteral("INSERT INTO t VALUES (1)"));
            QSqlQuery q(second);
            // While the first connection holds a write transaction, the second cannot start its
            // own and reports "locked". It still reads 0 rows, because the insert is uncommitted.
            QVERIFY(!q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY2(q.lastError().text().contains(QStringLiteral("locked")), qPrintable(q.lastError().text()));
            QCOMPARE(Db::scalar(second, QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
            tx.commit();
        }
        // After the commit, the second connection sees the row.
        QCOMPARE(Db::scalar(second, QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
        Connections::close(second);
        Connections::close(first);
    }

    void aCopyIsAWholeStoreAndNeverOverwrites()
    {
        const QString file = store("source.db", 5);
        QSqlDatabase db;
        QCOMPARE(Connections::openFile(db, QStringLiteral("source"), file), QString());
        const QString copy = path("copy.db");
        QFile::remove(copy);
        QCOMPARE(SqliteFile::copyInto(db, copy), QString());
        // Copying to the same path again must fail with a reason, because the first copy now
        // exists.
        QVERIFY(!SqliteFile::copyInto(db, copy).isEmpty());
        Connections::close(db);

        // The copy is opened read-only and must pass the integrity check, contain only table t
        // with column n, and hold all 5 rows.
        QCOMPARE(Connections::openFile(db, QStringLiteral("copy"), copy, Connections::Access::ReadOnly), QString());
        QCOMPARE(SqliteFile::integrityProblem(db), QString());
        QCOMPARE(SqliteFile::tables(db), QStringList{QStringLiteral("t")});
        QCOMPARE(SqliteFile::columns(db, QStringLiteral("main"), QStringLiteral("t")), QStringList{QStringLiteral("n")});
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 5);
        Connections::close(db);
    }

    void theHoldNeedsTheOnlyConnectionAndGivesTheFileBack()
    {
        const QString file = store("held.db", 2);
        QSqlDatabase db, window;
        QCOMPARE(Connections::openFile(db, QStringLiteral("mover"), file), QString());
        QCOMPARE(Connections::openFile(window, QStringLiteral("window"), file), QString());
        {
            // The hold is refused while window is also open on the file.
            SqliteFile::ExclusiveHold hold(db, 100);
            QVERIFY(!hold.why().isEmpty());
        }
        Connections::close(window);
        {
            SqliteFile::ExclusiveHold hold(db, 100);
            QCOMPARE(hold.why(), QString());
            // Under the hold, a late read-only open still succeeds, but reading through it fails.
            QSqlDatabase late;
            QCOMPARE(Connections::openFile(late, QStringLiteral("late"), file, Connections::Access::ReadOnly, 100),
                     QString());
            QSqlQuery q(late);
            QVERIFY(!q.exec(QStringLiteral("SELECT count(*) FROM t")));
            q = QSqlQuery();
            Connections::close(late);
        }
        // When the hold ends, the store is back in WAL mode with its 2 rows intact.
        QCOMPARE(Db::scalar(db, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
        Connections::close(db);
    }

    void aLargerCacheLastsAsLongAsItsOwner()
    {
        const QString file = store("cache.db", 0);
        QSqlDatabase db;
        QCOMPARE(Connections::openFile(db, QStringLiteral("cache"), file), QString());
        const qint64 usual = Db::scalar(db, QStringLiteral("PRAGMA cache_size")).toLongLong();
        {
            // SQLite reads a negative cache_size as a size in KiB, so 65536 shows as -65536. When
            // cache goes out of scope, the setting returns to the earlier value.
            SqliteFile::LargerCache cache(db, 65536);
            QCOMPARE(Db::scalar(db, QStringLiteral("PRAGMA cache_size")).toLongLong(), qint64(-65536));
        }
        QCOMPARE(Db::scalar(db, QStringLiteral("PRAGMA cache_size")).toLongLong(), usual);
        Connections::close(db);
    }
};

QTEST_GUILESS_MAIN(TestConnections)
#include "tst_connections.moc"
