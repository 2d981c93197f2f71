/*
 * Reads and writes the facilities table through the Db helpers, passing each query an activity
 * text for its messages. rows lists every row in id order, while names and locations give each
 * distinct value once, ordered by the earliest row holding it. save looks rows up by name and
 * location, then inserts, renames or merges inside one transaction.
 */
#include "shopfloor/facilities.h"

#include "db/db.h"

namespace {
// More than one row can match, so ORDER BY id LIMIT 1 takes the oldest.
const char kFind[] = "SELECT id FROM tarv_facilities WHERE tarv_facility=? AND tarv_location=? ORDER BY id LIMIT 1";
}

QVector<QStringList> Facilities::rows() const
{
    QVector<QStringList> out;
    for (const QSqlRecord &r :
         Db::rows(m_db, QStringLiteral("SELECT tarv_facility, tarv_location FROM tarv_facilities ORDER BY id"), {},
                  QStringLiteral("Reading the facilities")))
        out.append({Db::text(r.value(0)), Db::text(r.value(1))});
    return out;
}

QStringList Facilities::names() const
{
    return Db::column(m_db,
                      QStringLiteral("SELECT tarv_facility FROM tarv_facilities GROUP BY tarv_facility "
                                     "ORDER BY min(id)"),
                      {}, QStringLiteral("Reading the facility names"));
}

QStringList Facilities::locations() const
{
    return Db::column(m_db, QStringLiteral("SELECT tarv_location FROM tarv_facilities GROUP BY tarv_location ORDER BY min(id)"), {},
                      QStringLiteral("Reading the facility locations"));
}

// Example: editing Paint Shop (id 7) into Machine Shop at a location where Machine Shop is already
// id 5. Then edited is 7 and target is 5, so row 7 is deleted and row 5 rewritten. With no target,
// row 7 is renamed in place.
bool Facilities::save(const QString &editedName, const QString &name, const QString &location) const
{
    const QString doing = QStringLiteral("Saving the facility");
    Transaction tx(m_db, doing);
    const QVariant edited = Db::scalar(m_db, QLatin1String(kFind), {editedName, location}, doing);
    const QVariant target = Db::scalar(m_db, QLatin1String(kFind), {name, location}, doing);
    bool added = false;
    if (edited.isNull() && target.isNull()) {
        Db::insert(m_db, QStringLiteral("tarv_facilities"),
                   {{QStringLiteral("tarv_facility"), name}, {QStringLiteral("tarv_location"), location}}, doing);
        added = true;
    } else {
        const QVariant keep = target.isNull() ? edited : target;
        if (!edited.isNull() && edited != keep)
            Db::exec(m_db, QStringLiteral("DELETE FROM tarv_facilities WHERE id=?"), {edited}, doing);
        Db::exec(m_db, QStringLiteral("UPDATE tarv_facilities SET tarv_facility=?, tarv_location=? WHERE id=?"),
                 {name, location, keep}, doing);
    }
    tx.commit();
    return added;
}
