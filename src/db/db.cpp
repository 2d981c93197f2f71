/*
 * Runs SQL for the rest of the program through Qt: prepared statements with positional binds that
 * throw DbError naming what was being done, small readers built on exec(), keyed insert-or-update,
 * and advisory locks by key. Two static tables, keyed by connection name, hold shared state. One
 * counts rows written through exec() for engines without a change counter; the other holds open
 * Transaction depth, which turns nested Transactions into numbered savepoints. forgetConnection
 * clears both when a connection closes. Transactions on one connection must end in reverse order
 * of their start, since each end resets the depth to its own level.
 */
#include "db/db.h"
#include "db/dialect.h"
#include "db/textkey.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>

namespace Db {

namespace {

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

} // namespace

namespace {
// Rows written per connection through exec(), for engines that keep no count.
QHash<QString, qint64> &writtenThrough()
{
    static QHash<QString, qint64> counts;
    return counts;
}
} // namespace

QSqlQuery exec(const QSqlDatabase &db, const QString &sql, const Binds &binds, const QString &what)
{
    QSqlQuery q(db);
    // Forward-only lets the driver stream rows without keeping them for going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(what.isEmpty() ? QStringLiteral("Preparing a query") : what, errorText(q.lastError()));
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec())
        throw DbError(what.isEmpty() ? QStringLiteral("Running a query") : what, errorText(q.lastError()));
    // Only statements that are not SELECTs and report a positive count add to the tally; a driver
    // answering -1 adds nothing.
    if (!q.isSelect() && q.numRowsAffected() > 0)
        writtenThrough()[db.connectionName()] += q.numRowsAffected();
    return q;
}

qint64 rowsWritten(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return -1;
    // Other engines answer with the tally exec() kept, 0 for a connection that wrote nothing
    // through it; on SQLite total_changes() counts every change the connection made, by any route.
    if (!Dialect(db).isSQLite())
        return writtenThrough().value(db.connectionName());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select total_changes()")) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

void execPlain(const QSqlDatabase &db, const QString &sql, const QString &what)
{
    QSqlQuery q(db);
    // The text runs as is, neither prepared nor bound: for statements that take no values, such as
    // transaction control.
    if (!q.exec(sql))
        throw DbError(what.isEmpty() ? QStringLiteral("Running a statement") : what, errorText(q.lastError()));
}

QVariant scalar(const QSqlDatabase &db, const QString &sql, const Binds &binds, const QString &what)
{
    QSqlQuery q = exec(db, sql, binds, what);
    // No row gives an invalid QVariant, which reads as Null.
    return q.next() ? q.value(0) : QVariant();
}

QVector<QSqlRecord> rows(const QSqlDatabase &db, const QString &sql, const Binds &binds, const QString &what)
{
    QSqlQuery q = exec(db, sql, binds, what);
    QVector<QSqlRecord> out;
    while (q.next())
        out.append(q.record());
    return out;
}

QStringList column(const QSqlDatabase &db, const QString &sql, const Binds &binds, const QString &what)
{
    QSqlQuery q = exec(db, sql, binds, what);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

bool upsert(const QSqlDatabase &db, const QString &table, const Fields &keys, const Fields &values,
            const QString &what)
{
    const QString doing = what.isEmpty() ? QStringLiteral("Saving to %1").arg(table) : what;
    QStringList cond;
    Binds keyBinds;
    for (const auto &k : keys) {
        cond << k.first + QStringLiteral("=?");
        keyBinds << k.second;
    }
    const QString where = cond.join(QStringLiteral(" AND "));
    // Nests as a savepoint when the caller already has a transaction, so the lock, the lookup and
    // the write commit or roll back together.
    Transaction tx(db, doing);
    // Two users saving the same new key at once add one row, not two.
    lockKey(db, table, keyBinds, doing);
    // ORDER BY id LIMIT 1 picks the oldest row when several already share the key.
    const QVariant id = scalar(db, QStringLiteral("SELECT id FROM %1 WHERE %2 ORDER BY id LIMIT 1").arg(table, where),
                               keyBinds, doing);
    bool added = false;
    if (id.isNull()) {
        Fields all = keys;
        // Key columns come first, so the new row carries its key as well as its values.
        all += values;
        insert(db, table, all, doing);
        added = true;
    } else {
        updateRow(db, table, id, values, doing);
    }
    tx.commit();
    return added;
}

void updateRow(const QSqlDatabase &db, const QString &table, const QVariant &id, const Fields &values,
               const QString &what)
{
    // Nothing to set would leave an empty SET clause, so the call returns without touching the
    // row.
    if (values.isEmpty())
        return;
    QStringList sets;
    Binds binds;
    for (const auto &v : values) {
        sets << v.first + QStringLiteral("=?");
        binds << v.second;
    }
    // The id binds last, to the WHERE placeholder after all the SET ones.
    binds << id;
    exec(db, QStringLiteral("UPDATE %1 SET %2 WHERE id=?").arg(table, sets.join(QLatin1Char(','))), binds,
         what.isEmpty() ? QStringLiteral("Saving to %1").arg(table) : what);
}

void insert(const QSqlDatabase &db, const QString &table, const Fields &values, const QString &what)
{
    QStringList names, marks;
    Binds binds;
    for (const auto &v : values) {
        names << v.first;
        marks << QStringLiteral("?");
        binds << v.second;
    }
    exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, names.join(QStringLiteral(",")), marks.join(QStringLiteral(","))),
         binds, what.isEmpty() ? QStringLiteral("Adding a row to %1").arg(table) : what);
}

void lockKey(const QSqlDatabase &db, const QString &table, const Binds &key, const QString &what)
{
    const QString sql = Dialect(db).lockName();
    // An empty statement means the engine has no lock to take, and the call does nothing.
    if (sql.isEmpty())
        return;
    // The lock name is the lowercased table followed by each key through TextKey::key, joined by
    // the 0x1f unit separator; with no keys it is the table's name alone.
    QStringList name{table.toLower()};
    for (const QVariant &k : key)
        name << TextKey::key(k.toString());
    exec(db, sql, {name.join(QLatin1Char('\x1f'))},
         what.isEmpty() ? QStringLiteral("Waiting for another user's save to %1").arg(table) : what);
}

void lockTable(const QSqlDatabase &db, const QString &table, const QString &what)
{
    // The table's name alone: a key's lock always adds a key to it, so the
    // two never take each other's place.
    lockKey(db, table, {},
            what.isEmpty() ? QStringLiteral("Waiting for another user's change to %1").arg(table) : what);
}

QString text(const QVariant &v, const QString &nullText)
{
    if (v.isNull())
        return nullText;
    return v.toString();
}

} // namespace Db

namespace {
// Open transactions per connection: an inner Transaction becomes a savepoint,
// so a helper that writes atomically on its own can also take part in a
// larger operation.
QHash<QString, int> &depths()
{
    static QHash<QString, int> d;
    return d;
}
}

Transaction::Transaction(const QSqlDatabase &db, const QString &what)
    : m_db(db), m_what(what.isEmpty() ? QStringLiteral("Starting a transaction") : what)
{
    // operator[] adds a depth of 0 for a connection seen for the first time.
    int &depth = depths()[m_db.connectionName()];
    if (depth == 0)
        Db::execPlain(m_db, Dialect(m_db).beginWrite(), m_what);
    else
        Db::execPlain(m_db, QStringLiteral("SAVEPOINT sp%1").arg(depth), m_what);
    // m_level is the depth before this one: the outermost is 0 and begins the real transaction,
    // the next gets sp1, the one inside it sp2.
    m_level = depth++;
    m_open = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    // Results go unchecked: a destructor must not throw, and a failed rollback leaves nothing
    // further to try.
    QSqlQuery q(m_db);
    if (m_level == 0) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO keeps the savepoint open, so RELEASE removes it afterwards.
        q.exec(QStringLiteral("ROLLBACK TO sp%1").arg(m_level));
        q.exec(QStringLiteral("RELEASE sp%1").arg(m_level));
    }
    // Depth returns to this level, which also drops any inner levels still counted.
    depths()[m_db.connectionName()] = m_level;
}

void Transaction::commit()
{
    // A failing COMMIT or RELEASE throws before m_open is cleared, so the destructor still rolls
    // back.
    if (m_level == 0)
        Db::execPlain(m_db, QStringLiteral("COMMIT"), m_what);
    else
        Db::execPlain(m_db, QStringLiteral("RELEASE sp%1").arg(m_level), m_what);
    m_open = false;
    depths()[m_db.connectionName()] = m_level;
}

void Db::forgetConnection(const QString &connectionName)
{
    // Both tables are keyed by the name, so a closed connection leaves no tally or depth behind.
    writtenThrough().remove(connectionName);
    depths().remove(connectionName);
}
