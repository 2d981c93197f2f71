#include "planning/projects.h"

#include "base/values.h"
#include "db/db.h"

#include <cmath>

namespace {

QDate dateOf(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDate();
}

} // namespace

QStringList Projects::customers() const
{
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT co_cust_id FROM fmrp_cust_ord WHERE co_cust_id IS NOT NULL "
                                           "ORDER BY co_cust_id"),
                      {}, QStringLiteral("Reading customers"));
}

QStringList Projects::projectIds(const QString &customer) const
{
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT co_ord_id FROM fmrp_cust_ord WHERE co_cust_id=? "
                                           "AND co_ord_id IS NOT NULL ORDER BY co_ord_id"),
                      {customer}, QStringLiteral("Reading the projects of %1").arg(customer));
}

QStringList Projects::projectTypes() const
{
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT fvq_ep_prjtype FROM tvqep_task_master "
                                           "WHERE fvq_ep_prjtype IS NOT NULL ORDER BY fvq_ep_prjtype"),
                      {}, QStringLiteral("Reading project types"));
}

QStringList Projects::cities() const
{
    return Db::column(m_db, QStringLiteral("SELECT co_del_city FROM fmrp_cust_ord WHERE co_del_city IS NOT NULL "
                                           "GROUP BY co_del_city ORDER BY min(id)"),
                      {}, QStringLiteral("Reading cities"));
}

QStringList Projects::products() const
{
    return Db::column(m_db, QStringLiteral("SELECT fmrp_product FROM products ORDER BY fmrp_product"), {},
                      QStringLiteral("Reading products"));
}

std::optional<ProjectHeader> Projects::project(const QString &customer, const QString &projectId) const
{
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
    h.zip = r.value(5).isNull() ? QString() : Values::plainNumber(r.value(5).toDouble());
    h.phone = r.value(6).toString();
    h.projectType = r.value(7).toString();
    h.closed = r.value(8).toString() == QLatin1String("YES");
    return h;
}

QVector<ProjectLine> Projects::lines(const QString &customer, const QString &projectId) const
{
    QVector<ProjectLine> out;
    for (const QSqlRecord &r :
         Db::rows(m_db, QStringLiteral("SELECT ferm_product, ferm_item_qty, ferm_dt_del FROM co_items "
                                       "WHERE ferm_cust_id=? AND ferm_po_no=? ORDER BY id"),
                  {customer, projectId}, QStringLiteral("Reading the lines of project %1").arg(projectId)))
        out.append({r.value(0).toString(), r.value(1).toDouble(), dateOf(r.value(2))});
    return out;
}

std::optional<Refusal> Projects::checkHeader(const ProjectHeader &h, const QDate &today)
{
    const QString customer = h.customer.trimmed();
    if (customer.isEmpty())
        return Refusal{QStringLiteral("Customer Name is blank"), QStringLiteral("cmb_cust")};
    if (customer.size() > textLength)
        return Refusal{QStringLiteral("Customer Name is too long"), QStringLiteral("cmb_cust")};
    if (h.projectId.size() > textLength)
        return Refusal{QStringLiteral("Customer Order Id can not be more than 50 characteres"), QString()};
    if (h.projectId.trimmed().isEmpty())
        return Refusal{QStringLiteral("Order Id can not be blank"), QString()};
    if (h.city.size() > textLength)
        return Refusal{QStringLiteral("Delivery City can not be more than 50 characteres"), QString()};
    if (h.city.trimmed().isEmpty())
        return Refusal{QStringLiteral("Delivery City can not be blank"), QString()};
    if (h.date > today)
        return Refusal{QStringLiteral("Customer Order date needs to be today or earlier"), QString()};
    return std::nullopt;
}

void Projects::saveHeader(const ProjectHeader &h) const
{
    const QString doing = QStringLiteral("Saving the project %1").arg(h.projectId);
    Transaction tx(m_db, doing);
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

std::optional<Refusal> Projects::checkLine(const QString &product, const QString &projectId, const QString &qty)
{
    if (product.trimmed().isEmpty())
        return Refusal{QStringLiteral("Product Name is blank"), QStringLiteral("cmb_mat_code")};
    if (projectId.trimmed().isEmpty())
        return Refusal{QStringLiteral("Project Id is blank"), QStringLiteral("cmb_pono")};
    if (projectId.trimmed().size() > textLength)
        return Refusal{QStringLiteral("Project Id is too long"), QStringLiteral("cmb_pono")};
    if (!(Values::numericValue(qty) > 0))
        return Refusal{QStringLiteral("Quantity shgould be greater than zero"), QStringLiteral("txt_item_qty")};
    return std::nullopt;
}

void Projects::saveLine(const QString &customer, const QString &projectId, const QString &product, const QString &qty,
                        const QDate &delivery) const
{
    const QString doing = QStringLiteral("Saving %1 on project %2").arg(product, projectId);
    Transaction tx(m_db, doing);
    Db::upsert(m_db, QStringLiteral("co_items"),
               {{QStringLiteral("ferm_cust_id"), customer},
                {QStringLiteral("ferm_po_no"), projectId},
                {QStringLiteral("ferm_product"), product}},
               {{QStringLiteral("ferm_item_qty"), Values::numericValue(qty)}, {QStringLiteral("ferm_dt_del"), delivery}},
               doing);
    tx.commit();
}

bool Projects::removeLine(const QString &customer, const QString &projectId, const QString &product) const
{
    const QString doing = QStringLiteral("Deleting %1 from project %2").arg(product, projectId);
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(m_db, QStringLiteral("SELECT id FROM co_items WHERE ferm_cust_id=? AND ferm_po_no=? "
                                                        "AND ferm_product=? ORDER BY id LIMIT 1"),
                                   {customer, projectId, product}, doing);
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM co_items WHERE id=?"), {id}, doing);
    tx.commit();
    return true;
}
