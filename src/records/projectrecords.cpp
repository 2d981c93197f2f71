/*
 * Reads and writes projects: one header row per customer and project in fmrp_cust_ord, and lines
 * in co_items keyed by customer, project and product. The lists of customers, projects and cities
 * are built by firstOfEach, which gives each distinct value once, spelled as on its earliest row.
 * Where several rows match a lookup, the one with the lowest id is used; a missing project gives
 * nullopt or an empty list. Each save or delete of a header or line runs in its own transaction
 * through Db::upsert or Db::exec.
 */
#include "records/projectrecords.h"

#include "base/values.h"
#include "db/db.h"

#include <QSqlRecord>
#include <cmath>

namespace {

// A null column gives an invalid QDate, which the header and lines keep as "no date".
QDate dateOf(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

// Each value of `column` once, spelled as on its first row, in the order the
// first rows were entered. The comparison in the subquery is the column's
// own (NOCASE on SQLite, citext on a server), so both engines group alike and
// the spelling kept never depends on how an engine picks a group's value.
QString firstOfEach(const QString &column, const QString &scope = QString())
{
    // `scope` is a further condition, on the row listed and on the rows it is
    // compared with alike.
    const QString onRow = scope.isEmpty() ? QString() : QStringLiteral(" AND f.") + scope;
    // The scope is applied both to the row listed and, in the subquery, to the rows it is compared
    // with, so the first spelling is chosen only among rows in scope.
    const QString onOthers = scope.isEmpty() ? QString() : QStringLiteral(" AND g.") + scope;
    // Traced for co_ord_id with rows id 1 "P1", id 2 "p1", id 3 "P2" under a case-blind
    // comparison: the subquery gives 1 for both P1 rows, so only row 1 is kept, and the result is
    // "P1", "P2"; null and empty values are never listed.
    return QStringLiteral("SELECT f.%1 FROM fmrp_cust_ord f WHERE f.%1 IS NOT NULL AND f.%1 <> ''%2 "
                          "AND f.id = (SELECT min(g.id) FROM fmrp_cust_ord g WHERE g.%1 = f.%1%3) ORDER BY f.id")
        .arg(column, onRow, onOthers);
}

} // namespace

QStringList ProjectRecords::customers() const
{
    return Db::column(m_db, firstOfEach(QStringLiteral("co_cust_id")), {}, QStringLiteral("Reading customers"));
}

QStringList ProjectRecords::projects() const
{
    return Db::column(m_db, firstOfEach(QStringLiteral("co_ord_id")), {}, QStringLiteral("Reading projects"));
}

QStringList ProjectRecords::projectsOf(const QString &customer) const
{
    // The customer is bound twice because the scope's "?" occurs once in the outer condition and
    // once in the subquery.
    return Db::column(m_db, firstOfEach(QStringLiteral("co_ord_id"), QStringLiteral("co_cust_id = ?")),
                      {customer, customer}, QStringLiteral("Reading the projects of %1").arg(customer));
}

QStringList ProjectRecords::cities() const
{
    return Db::column(m_db, firstOfEach(QStringLiteral("co_del_city")), {}, QStringLiteral("Reading cities"));
}

std::optional<QString> ProjectRecords::projectSpelling(const QString &projectId) const
{
    // Gives the project id as stored on its earliest row; with the column's own comparison this
    // may differ in letter case from the id typed.
    const QVariant v = Db::scalar(m_db, QStringLiteral("SELECT co_ord_id FROM fmrp_cust_ord WHERE co_ord_id = ? "
                                                       "ORDER BY id LIMIT 1"),
                                  {projectId}, QStringLiteral("Looking up the project %1").arg(projectId));
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<QString> ProjectRecords::customerOf(const QString &projectId) const
{
    // The customer of the earliest row carrying that project id.
    const auto rows = Db::rows(m_db, QStringLiteral("SELECT co_cust_id FROM fmrp_cust_ord WHERE co_ord_id = ? "
                                                    "ORDER BY id LIMIT 1"),
                               {projectId}, QStringLiteral("Reading the customer of %1").arg(projectId));
    if (rows.isEmpty())
        return std::nullopt;
    return Db::text(rows.first().value(0));
}

std::optional<ProjectHeader> ProjectRecords::project(const QString &customer, const QString &projectId) const
{
    // Only the earliest row for the customer and project is read.
    const QVector<QSqlRecord> rows =
        Db::rows(m_db, QStringLiteral("SELECT co_ord_dt, co_cust_name, co_del_ad1, co_del_ad2, co_del_city, co_del_zip, "
                                      "co_del_ph, co_prj_type, co_closed FROM fmrp_cust_ord "
                                      "WHERE co_cust_id=? AND co_ord_id=? ORDER BY id LIMIT 1"),
                 {customer, projectId}, QStringLiteral("Reading the project %1").arg(projectId));
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    ProjectHeader h;
    h.customer = customer;
    h.projectId = projectId;
    h.date = dateOf(r.value(0));
    h.contact = r.value(1).toString();
    h.address1 = r.value(2).toString();
    h.address2 = r.value(3).toString();
    h.city = r.value(4).toString();
    // The zip is stored as a number and read back through Values::plainNumber; null gives an empty
    // zip.
    h.zip = r.value(5).isNull() ? QString() : Values::plainNumber(r.value(5).toDouble());
    h.phone = r.value(6).toString();
    h.projectType = r.value(7).toString();
    // Only the exact text "YES" counts as closed; any other value, null included, is open.
    h.closed = r.value(8).toString() == QLatin1String("YES");
    return h;
}

bool ProjectRecords::isClosed(const QString &customer, const QString &projectId) const
{
    const auto h = project(customer, projectId);
    // A project that does not exist counts as not closed.
    return h && h->closed;
}

QVector<ProjectLine> ProjectRecords::lines(const QString &customer, const QString &projectId) const
{
    QVector<ProjectLine> out;
    // Lines come in id order, each as product, quantity and delivery date.
    for (const QSqlRecord &r :
         Db::rows(m_db, QStringLiteral("SELECT ferm_product, ferm_item_qty, ferm_dt_del FROM co_items "
                                       "WHERE ferm_cust_id=? AND ferm_po_no=? ORDER BY id"),
                  {customer, projectId}, QStringLiteral("Reading the lines of project %1").arg(projectId)))
        out.append({r.value(0).toString(), r.value(1).toDouble(), dateOf(r.value(2))});
    return out;
}

void ProjectRecords::saveHeader(const ProjectHeader &h) const
{
    const QString doing = QStringLiteral("Saving the project %1").arg(h.projectId);
    Transaction tx(m_db, doing);
    // Keyed on customer and project id, so saving an existing project rewrites its header; the zip
    // is stored as the whole-number part of its numeric value, dropped toward zero.
    Db::upsert(m_db, QStringLiteral("fmrp_cust_ord"),
               {{QStringLiteral("co_cust_id"), h.customer}, {QStringLiteral("co_ord_id"), h.projectId}},
               {{QStringLiteral("co_ord_dt"), h.date},
                {QStringLiteral("co_cust_name"), h.contact},
                {QStringLiteral("co_del_ad1"), h.address1},
                {QStringLiteral("co_del_ad2"), h.address2},
                {QStringLiteral("co_del_city"), h.city},
                {QStringLiteral("co_del_zip"), qint64(std::trunc(Values::numericValue(h.zip)))},
                {QStringLiteral("co_del_ph"), h.phone},
                {QStringLiteral("co_prj_type"), h.projectType},
                {QStringLiteral("co_closed"), h.closed ? QStringLiteral("YES") : QStringLiteral("NO")}},
               doing);
    tx.commit();
}

void ProjectRecords::saveLine(const QString &customer, const QString &projectId, const QString &product, double qty,
                              const QDate &delivery) const
{
    const QString doing = QStringLiteral("Saving %1 on project %2").arg(product, projectId);
    Transaction tx(m_db, doing);
    // Keyed on customer, project and product, so a project holds one line per product and saving
    // it again replaces its quantity and delivery date.
    Db::upsert(m_db, QStringLiteral("co_items"),
               {{QStringLiteral("ferm_cust_id"), customer},
                {QStringLiteral("ferm_po_no"), projectId},
                {QStringLiteral("ferm_product"), product}},
               {{QStringLiteral("ferm_item_qty"), qty}, {QStringLiteral("ferm_dt_del"), delivery}}, doing);
    tx.commit();
}

bool ProjectRecords::removeLine(const QString &customer, const QString &projectId, const QString &product) const
{
    const QString doing = QStringLiteral("Deleting %1 from project %2").arg(product, projectId);
    Transaction tx(m_db, doing);
    // Only the earliest matching line is deleted; with none the result is false and nothing is
    // deleted.
    const QVariant id = Db::scalar(m_db, QStringLiteral("SELECT id FROM co_items WHERE ferm_cust_id=? AND ferm_po_no=? "
                                                        "AND ferm_product=? ORDER BY id LIMIT 1"),
                                   {customer, projectId, product}, doing);
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM co_items WHERE id=?"), {id}, doing);
    tx.commit();
    return true;
}

void ProjectRecords::renameProduct(const QString &from, const QString &to) const
{
    // Changes the product on every line of every project at once, whatever the customer.
    Db::exec(m_db, QStringLiteral("UPDATE co_items SET ferm_product=? WHERE ferm_product=?"), {to, from},
             QStringLiteral("Renaming %1 on the projects").arg(from));
}
