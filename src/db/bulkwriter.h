#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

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

// Reads many rows once, front to back, for the same computations: on SQLite
// straight from the engine's statement, without a QVariant per value; other
// engines go through an ordinary forward-only query.
class BulkReader
{
public:
    BulkReader(const QSqlDatabase &db, const QString &sql, const Db::Binds &binds, const QString &what);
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
    QVariant value(int column) const; // as stored: Null, a number or text

private:
    struct Sqlite;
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
