/*
 * Reads and writes the production program table fmrp_prod_pgm through the shared Db helpers, and
 * leaves project ids and customers to ProjectRecords. Entries are read in id order. Each save or
 * delete runs in its own transaction and finds its row by project id and starting date.
 */
#include "planning/productionprogram.h"

#include "db/db.h"
#include "records/projectrecords.h"

namespace {

// A null store value becomes an invalid QDate, so an entry without a recorded date shows as
// invalid.
QDate dateOf(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

} // namespace

QVector<ProgramEntry> ProductionProgram::entries() const
{
    QVector<ProgramEntry> out;
    // The closed column counts as completed only when it holds exactly "YES"; any other text or a
    // null reads as open.
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT fmrp_product, fmrp_prod_dt, fmrp_end_dt, fmrp_closed "
                                                             "FROM fmrp_prod_pgm ORDER BY id"),
                                        {}, QStringLiteral("Reading the production program")))
        out.append({r.value(0).toString(), dateOf(r.value(1)), dateOf(r.value(2)),
                    r.value(3).toString() == QLatin1String("YES")});
    return out;
}

QStringList ProductionProgram::projectIds() const
{
    return ProjectRecords(m_db).projects();
}

QString ProductionProgram::customerOf(const QString &projectId) const
{
    return ProjectRecords(m_db).customerOf(projectId).value_or(QString());
}

void ProductionProgram::save(const QString &projectId, const QDate &start, bool completed) const
{
    const QString doing = QStringLiteral("Saving %1 in the production program").arg(projectId);
    Transaction tx(m_db, doing);
    // The row is found by project and start date, so saving the same pair again only rewrites its
    // closed mark as YES or NO.
    Db::upsert(m_db, QStringLiteral("fmrp_prod_pgm"),
               {{QStringLiteral("fmrp_product"), projectId}, {QStringLiteral("fmrp_prod_dt"), start}},
               {{QStringLiteral("fmrp_closed"), completed ? QStringLiteral("YES") : QStringLiteral("NO")}}, doing);
    tx.commit();
}

bool ProductionProgram::remove(const QString &projectId, const QDate &start) const
{
    const QString doing = QStringLiteral("Deleting %1 from the production program").arg(projectId);
    Transaction tx(m_db, doing);
    // Where several rows share a project and date, each call deletes only the one with the lowest
    // id.
    const QVariant id = Db::scalar(m_db, QStringLiteral("SELECT id FROM fmrp_prod_pgm WHERE fmrp_product=? "
                                                        "AND fmrp_prod_dt=? ORDER BY id LIMIT 1"),
                                   {projectId, start}, doing);
    // Nothing has been written yet, so leaving without commit changes nothing.
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM fmrp_prod_pgm WHERE id=?"), {id}, doing);
    tx.commit();
    return true;
}
