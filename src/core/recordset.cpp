/*
 * Holds a query's rows in memory with a cursor over them, and for sets opened on one table turns
 * set and update calls into row writes. openTable also selects each row's rowid under an extra
 * column, strips that column from the record and keeps the ids in m_rowids, so m_pos names the
 * same row in both vectors. Changes collect in m_pending until update writes them, and field reads
 * pending values first, so a changed column reads back its new value before it is saved. After
 * addNew, the next update inserts instead of changing the current row.
 */
#include "core/recordset.h"

#include <QSqlField>

namespace {
// Name the rowid is selected under, so it can be found in each record and removed from it.
const QString kRowid = QStringLiteral("qrowid_");
}

void Recordset::open(const QString &sql, const Db::Binds &binds, const QString &what)
{
    // close empties the table name, so a set opened here is read-only and addNew and set throw.
    close();
    m_rows = Db::rows(m_db, sql, binds, what);
    m_pos = 0;
}

void Recordset::openTable(const QString &table, const QString &where, const Db::Binds &binds,
                          const QString &orderBy, const QString &what)
{
    close();
    m_table = table;
    // For table "items" this gives "SELECT *, rowid AS qrowid_ FROM items".
    QString sql = QStringLiteral("SELECT *, rowid AS %1 FROM %2").arg(kRowid, table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // With no order given, rows come in rowid order.
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    else
        sql += QStringLiteral(" ORDER BY rowid");
    const auto all = Db::rows(m_db, sql, binds, what);
    for (QSqlRecord r : all) {
        // The rowid goes into m_rowids at the same index as its record; update and deleteCurrent
        // rely on that pairing.
        m_rowids.append(r.value(kRowid).toLongLong());
        r.remove(r.indexOf(kRowid));
        m_rows.append(r);
    }
    m_pos = 0;
}

void Recordset::close()
{
    m_table.clear();
    m_rows.clear();
    m_rowids.clear();
    // -1 puts the cursor outside any row, so atEnd is true until a set is opened.
    m_pos = -1;
    m_adding = false;
    m_pending.clear();
}

const QSqlRecord &Recordset::current() const
{
    static const QSqlRecord empty;
    return atEnd() ? empty : m_rows.at(m_pos);
}

QVariant Recordset::field(const QString &name) const
{
    // Pending names match case-insensitively, the same way set finds them.
    for (const auto &p : m_pending)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    // While adding, a column not yet set reads as null rather than from the current row.
    if (m_adding)
        return QVariant();
    if (atEnd())
        throw DbError(QStringLiteral("Reading %1").arg(name), QStringLiteral("no current row"));
    const QSqlRecord &r = current();
    const int i = r.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Reading %1").arg(name), QStringLiteral("no such column"));
    return r.value(i);
}

QVariant Recordset::field(int position) const
{
    if (atEnd())
        throw DbError(QStringLiteral("Reading column %1").arg(position), QStringLiteral("no current row"));
    const QSqlRecord &r = current();
    if (position < 0 || position >= r.count())
        throw DbError(QStringLiteral("Reading column %1").arg(position), QStringLiteral("no such column"));
    return r.value(position);
}

QString Recordset::text(const QString &name, const QString &nullText) const
{
    return Db::text(field(name), nullText);
}

void Recordset::addNew()
{
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("Adding a row"), QStringLiteral("the set is read-only"));
    m_adding = true;
    m_pending.clear();
}

void Recordset::set(const QString &name, const QVariant &value)
{
    if (m_table.isEmpty())
        throw DbError(QStringLiteral("Changing %1").arg(name), QStringLiteral("the set is read-only"));
    for (auto &p : m_pending)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    m_pending.append({name, value});
}

void Recordset::update()
{
    // With nothing to write, this only leaves add mode; the current row stays where it was.
    if (m_table.isEmpty() || m_pending.isEmpty()) {
        m_adding = false;
        return;
    }
    if (m_adding) {
        Db::insert(m_db, m_table, m_pending);
        // The new row's rowid is read back and the row re-read, so values the store filled in
        // appear in the set; the row is appended at the end whatever the set's order and becomes
        // current.
        const qint64 id = Db::scalar(m_db, QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        const auto fresh = Db::rows(m_db, QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(m_table), {id});
        if (!fresh.isEmpty()) {
            m_rows.append(fresh.first());
            m_rowids.append(id);
            m_pos = int(m_rows.size()) - 1;
        }
    } else {
        if (atEnd())
            throw DbError(QStringLiteral("Saving to %1").arg(m_table), QStringLiteral("no current row"));
        Db::updateRow(m_db, m_table, m_rowids.at(m_pos), m_pending);
        for (const auto &p : m_pending) {
            const int i = m_rows[m_pos].indexOf(p.first);
            if (i >= 0)
                m_rows[m_pos].setValue(i, p.second);
        }
    }
    m_pending.clear();
    m_adding = false;
}

void Recordset::deleteCurrent()
{
    if (m_table.isEmpty() || atEnd())
        throw DbError(QStringLiteral("Deleting a row"), QStringLiteral("no current row"));
    Db::exec(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(m_table), {m_rowids.at(m_pos)},
             QStringLiteral("Deleting from %1").arg(m_table));
    // m_pos now points at the row that followed, or at the end when the last row was deleted.
    m_rows.remove(m_pos);
    m_rowids.remove(m_pos);
}
