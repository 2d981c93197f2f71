/*
 * Sits between the customer orders screen and ProjectRecords. Reads pass straight through, and the
 * screen's saves are meant to follow the static checks. Each check returns the first Refusal it
 * meets, with the name of the widget to focus (sometimes none), or nothing. Project types come
 * from a function another area installs with setProjectTypeSource; until then the list is empty.
 * Products are read straight from the products table, sorted by name.
 */
#include "planning/projects.h"

#include "base/values.h"
#include "db/db.h"

#include <utility>

namespace {

Projects::ProjectTypeSource &projectTypeSource()
{
    // One static source shared by all instances, holding an empty std::function until it is set.
    static Projects::ProjectTypeSource source;
    return source;
}

} // namespace

QStringList Projects::customers() const
{
    return ProjectRecords(m_db).customers();
}

QStringList Projects::projectIds(const QString &customer) const
{
    return ProjectRecords(m_db).projectsOf(customer);
}

void Projects::setProjectTypeSource(ProjectTypeSource source)
{
    projectTypeSource() = std::move(source);
}

QStringList Projects::projectTypes() const
{
    // Testing first matters because calling an empty std::function throws std::bad_function_call.
    return projectTypeSource() ? projectTypeSource()(m_db) : QStringList();
}

QStringList Projects::cities() const
{
    return ProjectRecords(m_db).cities();
}

QStringList Projects::products() const
{
    return Db::column(m_db, QStringLiteral("SELECT fmrp_product FROM products ORDER BY fmrp_product"), {},
                      QStringLiteral("Reading products"));
}

std::optional<ProjectHeader> Projects::project(const QString &customer, const QString &projectId) const
{
    return ProjectRecords(m_db).project(customer, projectId);
}

QVector<ProjectLine> Projects::lines(const QString &customer, const QString &projectId) const
{
    return ProjectRecords(m_db).lines(customer, projectId);
}

std::optional<Refusal> Projects::checkHeader(const ProjectHeader &h, const QDate &today)
{
    // Only the customer is trimmed before its length is counted.
    const QString customer = h.customer.trimmed();
    if (customer.isEmpty())
        return Refusal{QStringLiteral("Customer Name is blank"), QStringLiteral("cmb_cust")};
    if (customer.size() > textLength)
        return Refusal{QStringLiteral("Customer Name is too long"), QStringLiteral("cmb_cust")};
    // The project id and the city are counted with their surrounding blanks: a 49-character city
    // with two spaces around it counts 51 and is refused as too long.
    if (h.projectId.size() > textLength)
        return Refusal{QStringLiteral("Customer Order Id can not be more than 50 characteres"), QString()};
    if (h.projectId.trimmed().isEmpty())
        return Refusal{QStringLiteral("Order Id can not be blank"), QString()};
    if (h.city.size() > textLength)
        return Refusal{QStringLiteral("Delivery City can not be more than 50 characteres"), QString()};
    if (h.city.trimmed().isEmpty())
        return Refusal{QStringLiteral("Delivery City can not be blank"), QString()};
    // Dates after today are refused; today itself passes.
    if (h.date > today)
        return Refusal{QStringLiteral("Customer Order date needs to be today or earlier"), QString()};
    return std::nullopt;
}

void Projects::saveHeader(const ProjectHeader &h) const
{
    ProjectRecords(m_db).saveHeader(h);
}

std::optional<Refusal> Projects::checkLine(const QString &product, const QString &projectId, const QString &qty)
{
    if (product.trimmed().isEmpty())
        return Refusal{QStringLiteral("Product Name is blank"), QStringLiteral("cmb_mat_code")};
    if (projectId.trimmed().isEmpty())
        return Refusal{QStringLiteral("Project Id is blank"), QStringLiteral("cmb_pono")};
    // Unlike checkHeader, the id is trimmed before it is counted here.
    if (projectId.trimmed().size() > textLength)
        return Refusal{QStringLiteral("Project Id is too long"), QStringLiteral("cmb_pono")};
    // Written as a negated "greater than", it refuses zero, negatives and a NaN alike, because any
    // comparison with NaN is false.
    if (!(Values::numericValue(qty) > 0))
        return Refusal{QStringLiteral("Quantity shgould be greater than zero"), QStringLiteral("txt_item_qty")};
    return std::nullopt;
}

void Projects::saveLine(const QString &customer, const QString &projectId, const QString &product, const QString &qty,
                        const QDate &delivery) const
{
    // The typed text is read again by the same numericValue the check used, so the stored quantity
    // is the one that was checked.
    ProjectRecords(m_db).saveLine(customer, projectId, product, Values::numericValue(qty), delivery);
}

bool Projects::removeLine(const QString &customer, const QString &projectId, const QString &product) const
{
    return ProjectRecords(m_db).removeLine(customer, projectId, product);
}
