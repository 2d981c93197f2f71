#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <utility>

#include "db/dberror.h"

// Thin helpers over Qt SQL. Every value is bound, never pasted into SQL text;
// every failure throws DbError naming what was being done.
namespace Db {

using Binds = QVariantList;
using Fields = QVector<std::pair<QString, QVariant>>;

// Forgets what these helpers keep of a connection by its name (open
// transactions, rows written): the name is being closed for good. Called by
// Connections::close.
void forgetConnection(const QString &connectionName);

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const Binds &binds = {},
               const QString &what = QString());
// Runs a statement that takes no values without preparing it first: table
// and index definitions and transaction control, which PostgreSQL does not
// accept as prepared statements.
void execPlain(const QSqlDatabase &db, const QString &sql, const QString &what = QString());
QVariant scalar(const QSqlDatabase &db, const QString &sql, const Binds &binds = {},
                const QString &what = QString());
QVector<QSqlRecord> rows(const QSqlDatabase &db, const QString &sql, const Binds &binds = {},
                         const QString &what = QString());
QStringList column(const QSqlDatabase &db, const QString &sql, const Binds &binds = {},
                   const QString &what = QString());

// The upsert by key of the save buttons: the row(s) whose key columns equal
// `keys` (text compared without letter case) get `values`; with no such row a
// new one is added holding keys and values. Returns true when a row was added.
// Only the first matching row is changed.
bool upsert(const QSqlDatabase &db, const QString &table, const Fields &keys,
            const Fields &values, const QString &what = QString());

// Sets `values` on the row with the given key (its `id` column; every table
// of the main store has one).
void updateRow(const QSqlDatabase &db, const QString &table, const QVariant &id, const Fields &values,
               const QString &what = QString());

// Inserts one row.
void insert(const QSqlDatabase &db, const QString &table, const Fields &values,
            const QString &what = QString());

// Inside a write transaction: every other transaction that locks the same
// key of the same table waits until this one ends. For a check-then-insert of
// a key no row holds yet (a new MIR, an MRN, a new vendor), which no row lock
// can guard. Keys are compared without letter case, as the store compares
// them. Nothing to do on SQLite, whose write transaction holds the whole store.
void lockKey(const QSqlDatabase &db, const QString &table, const Binds &key, const QString &what = QString());

// Inside a write transaction: every other transaction that locks the same
// table waits until this one ends. For a check that reads many rows before
// it writes (the administrators counted before a user's role changes, the
// first user made only while there is none), which neither a row lock nor a
// key's lock guards: the rows that decide it may be any, or none yet.
// Nothing to do on SQLite, whose write transaction holds the whole store.
void lockTable(const QSqlDatabase &db, const QString &table, const QString &what = QString());

// How many rows the connection has written so far (added, changed or
// removed): whether a click wrote anything is told by the difference. SQLite
// keeps the count itself; on other engines the statements run through these
// helpers are counted.
qint64 rowsWritten(const QSqlDatabase &db);

// Text of a column value for display: Null gives `nullText`.
QString text(const QVariant &v, const QString &nullText = QString());

} // namespace Db

// One write transaction, opened the way the connection's engine needs it
// (Dialect::beginWrite). Rolled back unless commit() was called; a nested one
// is a savepoint of the outer one.
class Transaction
{
public:
    explicit Transaction(const QSqlDatabase &db, const QString &what = QString());
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    QSqlDatabase m_db;
    QString m_what;
    int m_level = 0;
    bool m_open = false;
};
