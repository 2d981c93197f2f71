/*
 * Reads back, in the order of their numbers, the exceptions the last consolidation run wrote to
 * rep_mrp_exc, without planning again.
 */
#include "planning/mrpexceptions.h"

#include "db/db.h"
#include "db/dialect.h"

#include <QSqlQuery>

QVector<KeptException> MrpExceptions::kept() const
{
    QVector<KeptException> out;
    // When the dialect lists no columns for rep_mrp_exc, the list stays empty and the table is not
    // queried.
    if (Dialect(m_scratch).columns(m_scratch, QStringLiteral("rep_mrp_exc")).isEmpty())
        return out;
    QSqlQuery q = Db::exec(m_scratch,
                           QStringLiteral("SELECT fmrp_exc_kind, fvq_ep_proj_id, fmrp_product, fmrp_item_desc, "
                                          "fmrp_exc_text FROM rep_mrp_exc ORDER BY fmrp_exc_no"),
                           {}, QStringLiteral("Reading the exceptions of the last run"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString()});
    return out;
}
