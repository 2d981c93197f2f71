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

// Writes many rows with one prepared statement: the report computations fill
// scratch tables with hundreds of thousands of rows and stamp as many issue
// costs. On SQLite the values go straight to the engine's own statement;
// Qt's per-value binding would cost more than the writing itself. Other
// engines take the ordinary bound query. Values are always bound, never
// pasted into the SQL. Run it inside a Transaction.
class BulkWriter
{
public:
    BulkWriter(const QSqlDatabase &db, const QString &sql, const QString &what);
    ~BulkWriter();
    BulkWriter(const BulkWriter &) = delete;
    BulkWriter &operator=(const BulkWriter &) = delete;

    // The next value of the row, in placeholder order.
    BulkWriter &null();
    BulkWriter &number(double v);
    BulkWriter &integer(qint64 v);
    BulkWriter &text(const QString &v);
    // Text already in UTF-8, which the caller keeps unchanged until row():
    // a name repeated on many rows is converted once and never copied.
    BulkWriter &utf8(const QByteArray &v);
    // A stored value as read: Null, a number or text.
    BulkWriter &value(const QVariant &v);

    // Runs the statement with the values given since the last row; throws
    // DbError naming `what` on failure. Returns the rows changed.
    int row();

private:
    struct Sqlite;
    std::unique_ptr<Sqlite> m_sqlite;
    QSqlQuery m_query;
    QString m_what;
    int m_next = 0;
};

// Inserts many rows into one table, sent to the engine a group of rows per
// statement: the engine's work per statement run outweighs its work per row
// when a hundred thousand rows go into a scratch table. Values are held until
// their group is sent, so text given to utf8() must outlive finish(). Call
// finish() to write the last, partial group; rows not finished are dropped
// (an exception on the way rolls the Transaction back anyway).
class BulkInsert
{
public:
    BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &what);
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
    std::unique_ptr<Statement> statementFor(int rows);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QString m_what;
    int m_group = 1;
    int m_rows = 0; // held, not yet sent
    int m_written = 0;
    std::vector<Held> m_held;
    std::unique_ptr<Statement> m_full, m_tail;
};

// Sets one column of many rows, each found by its integer key, with one
// value each: issue costing stamps a year's lines at once. On SQLite the rows
// go to the engine a group per statement (a statement run costs the engine
// as much as the row it changes); other engines take a plain bound UPDATE per
// row. Give each key once. Values are held until finish(), which writes them
// in the order given and returns the rows changed. Run it inside a Transaction.
class BulkUpdate
{
public:
    BulkUpdate(const QSqlDatabase &db, const QString &table, const QString &column, const QString &key,
               const QString &what);

    void set(qint64 key, double value) { m_rows.push_back({key, value}); }
    bool isEmpty() const { return m_rows.empty(); }
    int finish();

private:
    friend class BackgroundUpdate;
    using Rows = std::vector<std::pair<qint64, double>>;
    // Writes `rows` through the engine's own handle; the error text, if any,
    // goes to `error`. Returns the rows changed.
    static int grouped(void *sqlite, const QString &table, const QString &column, const QString &key,
                       const Rows &rows, QString *error);

    QSqlDatabase m_db;
    QString m_table, m_column, m_key, m_what;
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
    ~BackgroundUpdate(); // waits for the thread; a failure not collected by finish() is dropped
    BackgroundUpdate(const BackgroundUpdate &) = delete;
    BackgroundUpdate &operator=(const BackgroundUpdate &) = delete;

    void set(qint64 key, double value) { m_update.set(key, value); }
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
