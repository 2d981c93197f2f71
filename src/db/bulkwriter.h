#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "db/db.h"

// The one way to insert many rows: the report computations fill scratch
// tables with hundreds of thousands of rows, the import writes a catalogue,
// a store is copied table by table. Rows go to the engine a group per
// statement: the engine's work per statement run outweighs its work per row.
// On SQLite the values go straight to the engine's own statement (Qt's
// per-value binding would cost more than the writing itself); other engines
// take an ordinary bound query. Values are always bound, never pasted into
// the SQL. Values are held until their group is sent, so text given to utf8()
// must outlive finish(). Call finish() to write the last, partial group; rows
// not finished are dropped (an exception on the way rolls the Transaction
// back anyway). Run it inside a Transaction.
class BulkInsert
{
public:
    BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &what);

    // A group the store refuses is tried again row by row, so that the
    // message names the row by the value of `keyColumn` ("The row with id
    // 12: ..."; -1: "A row: ..."). Each group then runs in a savepoint of the
    // caller's transaction. For copies whose rows the user must find.
    void nameRefusedRows(int keyColumn);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    BulkInsert &null();
    BulkInsert &number(double v);
    BulkInsert &integer(qint64 v);
    BulkInsert &text(const QString &v);
    BulkInsert &utf8(const QByteArray &v); // kept by the caller until finish()
    BulkInsert &value(const QVariant &v);

    void row();   // the row's values are complete; throws DbError naming `what`
    int finish(); // writes what is held; returns the rows written in all

private:
    struct Held;
    struct Statement;
    void send(int rows);
    // Runs `st` on `count` held rows from `first`; empty or the store's refusal.
    QString run(Statement &st, int first, int count);
    QString rowName(int row) const;
    std::unique_ptr<Statement> statementFor(int rows);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QString m_what;
    int m_group = 1;
    int m_rows = 0; // held, not yet sent
    int m_written = 0;
    std::vector<Held> m_held;
    int m_keyColumn = -1;
    bool m_nameRows = false;
    std::unique_ptr<Statement> m_full, m_tail, m_one;
};

// The one way to change many rows: sets one or several columns of many
// rows, each found by its integer key (issue costing stamps a year's lines at
// once, estimation prices its lines, the import changes a catalogue). On
// SQLite the rows go to the engine a group per statement (a statement run
// costs the engine as much as the row it changes); other engines take a
// plain bound UPDATE per row. Give each key once. Values are held until
// finish(), which writes them in the order given and returns the rows
// changed. Run it inside a Transaction.
class BulkUpdate
{
public:
    BulkUpdate(const QSqlDatabase &db, const QString &table, const QString &column, const QString &key,
               const QString &what);
    BulkUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &key,
               const QString &what);

    void set(qint64 key, double value); // the one column
    // One value per column, in their order; throws DbError on another count.
    void set(qint64 key, const QVariantList &values);
    bool isEmpty() const { return m_rows.keys.empty(); }
    int finish();

private:
    friend class BackgroundUpdate;
    struct Rows
    {
        std::vector<qint64> keys;
        std::vector<QVariant> values; // columns.size() per key
    };
    // Writes `rows` through the engine's own handle; the error text, if any,
    // goes to `error`. Returns the rows changed.
    static int grouped(void *sqlite, const QString &table, const QStringList &columns, const QString &key,
                       const Rows &rows, QString *error);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QString m_key, m_what;
    Rows m_rows;
};

// The same update, in its own transaction, on another thread, so the caller
// can fill another store meanwhile (the ledger writes its scratch rows while
// the issue costs it priced are stamped). On SQLite the thread opens a second
// connection to the same file, with the store's sync mode and the same wait
// for the write lock; the caller's connection stays free for reading. Where
// that is not possible (another engine, a transaction open on the connection,
// a store without a file) start() writes at once in the calling thread.
// finish() waits and returns the rows changed, or throws DbError naming
// `what`; then nothing of the update was kept.
class BackgroundUpdate
{
public:
    BackgroundUpdate(const QSqlDatabase &db, const QString &table, const QString &column, const QString &key,
                     const QString &what);
    BackgroundUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &key,
                     const QString &what);
    ~BackgroundUpdate(); // waits for the thread; a failure not collected by finish() is dropped
    BackgroundUpdate(const BackgroundUpdate &) = delete;
    BackgroundUpdate &operator=(const BackgroundUpdate &) = delete;

    void set(qint64 key, double value) { m_update.set(key, value); }
    void set(qint64 key, const QVariantList &values) { m_update.set(key, values); }
    void start();
    int finish();

private:
    BulkUpdate m_update;
    std::thread m_thread;
    int m_changed = 0;
    QString m_error; // from the thread
    bool m_failed = false;
};

// Reading done on another thread through a second connection to the same
// SQLite file, while the calling thread goes on with its own connection (the
// planning run reads stock and orders while it writes the requirements). The
// work reads with BulkReader on this object. Where no second connection is to
// be had (another engine, a store without a file, a transaction open on the
// connection, whose rows a second connection would not see yet) start() does
// the work at once in the calling thread. wait() returns when the work is
// done and rethrows what it threw.
class BackgroundReading
{
public:
    explicit BackgroundReading(const QSqlDatabase &db) : m_db(db) {}
    ~BackgroundReading(); // waits; a failure not collected by wait() is dropped
    BackgroundReading(const BackgroundReading &) = delete;
    BackgroundReading &operator=(const BackgroundReading &) = delete;

    void start(std::function<void()> work);
    void wait();

private:
    friend class BulkReader;
    QSqlDatabase m_db;
    void *m_own = nullptr; // the second connection, while the thread runs
    std::thread m_thread;
    std::exception_ptr m_error;
};

// Reads many rows once, front to back, for the same computations: on SQLite
// straight from the engine's statement, without a QVariant per value; other
// engines go through an ordinary forward-only query.
class BulkReader
{
public:
    BulkReader(const QSqlDatabase &db, const QString &sql, const Db::Binds &binds, const QString &what);
    // Inside BackgroundReading's work: through its connection.
    BulkReader(const BackgroundReading &source, const QString &sql, const Db::Binds &binds, const QString &what);
    ~BulkReader();
    BulkReader(const BulkReader &) = delete;
    BulkReader &operator=(const BulkReader &) = delete;

    // Runs the statement again with other values, from its first row.
    void rerun(const Db::Binds &binds);

    bool next();
    bool isNull(int column) const;
    double number(int column) const; // Null reads as 0
    qint64 integer(int column) const;
    QString text(int column) const;  // Null reads as an empty string
    // The text's UTF-8 bytes without a copy, valid until next(): for lookups
    // of many rows' repeated codes, where a QString per row is the cost.
    QByteArray utf8(int column) const;
    QVariant value(int column) const; // as stored: Null, a number or text

private:
    struct Sqlite;
    void open(void *sqlite, const Db::Binds &binds);
    void bind(const Db::Binds &binds);

    std::unique_ptr<Sqlite> m_sqlite;
    QSqlQuery m_query;
    QSqlDatabase m_db;
    QString m_sql;
    QString m_what;
};

// Sets a table's indexes aside while it is refilled in bulk and builds them
// again in one pass at the end, cheaper than keeping them in order row by
// row. Use it inside the refill's Transaction: a rollback restores them too.
// On engines other than SQLite the indexes stay as they are.
class IndexesSetAside
{
public:
    IndexesSetAside(const QSqlDatabase &db, const QString &table, const QString &what);
    void rebuild(); // call before committing

private:
    QSqlDatabase m_db;
    QStringList m_create;
    QString m_what;
};
