/*
 * Reads, adds, rewrites and deletes the descriptions of one lookup table, whose table name, column
 * and length limit are fixed by the units() or categories() factory. Each method interpolates
 * those names into its SQL and passes the description itself as a bound value. save() and remove()
 * each run a lookup and a write inside their own Transaction, while addAll() writes through the
 * caller's Transaction.
 */
#include "stores/materiallookup.h"

#include "db/bulkwriter.h"
#include "db/db.h"

MaterialLookup::MaterialLookup(const QSqlDatabase &db, const QString &table, const QString &column, int maxLength)
    : m_db(db), m_table(table), m_column(column), m_maxLength(maxLength)
{
}

MaterialLookup MaterialLookup::units(const QSqlDatabase &db)
{
    // The 15 and 20 are the limits maxLength() reports; the screen applies them to its entry box.
    return MaterialLookup(db, QStringLiteral("units_matl"), QStringLiteral("feru_units"), 15);
}

MaterialLookup MaterialLookup::categories(const QSqlDatabase &db)
{
    return MaterialLookup(db, QStringLiteral("matl_category"), QStringLiteral("ferm_cats"), 20);
}

QStringList MaterialLookup::all() const
{
    // Ordering by id gives the order rows were entered.
    return Db::column(m_db, QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(m_column, m_table), {},
                      QStringLiteral("Reading %1").arg(m_table));
}

QStringList MaterialLookup::sorted() const
{
    return Db::column(m_db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(m_column, m_table), {},
                      QStringLiteral("Reading %1").arg(m_table));
}

bool MaterialLookup::save(const QString &description) const
{
    const QString doing = QStringLiteral("Saving to %1").arg(m_table);
    Transaction tx(m_db, doing);
    // When several rows match, the one with the lowest id is the one rewritten, so repeated saves
    // keep touching the same row.
    const QVariant id = Db::scalar(
        m_db, QStringLiteral("SELECT id FROM %1 WHERE %2=? ORDER BY id LIMIT 1").arg(m_table, m_column), {description}, doing);
    // A null id means no row matched, so the description is inserted as a new row.
    const bool added = id.isNull();
    if (added)
        Db::insert(m_db, m_table, {{m_column, description}}, doing);
    else
        Db::exec(m_db, QStringLiteral("UPDATE %1 SET %2=? WHERE id=?").arg(m_table, m_column),
                 {description, id}, doing);
    tx.commit();
    return added;
}

void MaterialLookup::addAll(const QStringList &descriptions) const
{
    BulkInsert insert(m_db, m_table, {m_column}, QStringLiteral("Saving to %1").arg(m_table));
    for (const QString &d : descriptions)
        insert.text(d).row();
    // Rows queued by row() are only written once finish() runs, so it must not be skipped.
    insert.finish();
}

bool MaterialLookup::remove(const QString &description) const
{
    const QString doing = QStringLiteral("Deleting from %1").arg(m_table);
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(
        m_db, QStringLiteral("SELECT id FROM %1 WHERE %2=? ORDER BY id LIMIT 1").arg(m_table, m_column), {description}, doing);
    // Returns before commit() when nothing matched, so nothing is deleted.
    if (id.isNull())
        return false;
    // Only the lowest-id matching row is deleted, even when more than one matches.
    Db::exec(m_db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(m_table), {id}, doing);
    tx.commit();
    return true;
}
