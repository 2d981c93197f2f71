/*
 * Maps the four roles to their stored names and answers permission questions from one bitmask
 * table. Each role becomes a bit made from its enum value, and kPermissions holds, per permission,
 * the mask of roles that hold it. The name lookups walk kRoles in order, so all() and names() keep
 * Administrator first. may() first turns the stored name into a role and only then reads the
 * table.
 */
#include "base/roles.h"

namespace {

struct RoleRow
{
    Role role;
    const char *name;
};

const RoleRow kRoles[] = {
    {Role::Administrator, "Administrator"},
    {Role::StoresStaff, "Stores Staff"},
    {Role::ProductionStaff, "Production Staff"},
    {Role::PurchaseStaff, "Purchase Staff"},
};

// Enum values 0 to 3 give bits 1, 2, 4 and 8; PurchaseStaff (3) is 1u << 3 = 8.
constexpr unsigned bit(Role r)
{
    return 1u << unsigned(r);
}

constexpr unsigned A = bit(Role::Administrator);
constexpr unsigned S = bit(Role::StoresStaff);
constexpr unsigned P = bit(Role::ProductionStaff);
constexpr unsigned U = bit(Role::PurchaseStaff);

struct PermissionRow
{
    Permission permission;
    unsigned roles;
};

// Who holds what. The Administrator holds everything; a permission missing
// here is held by nobody but the Administrator.
const PermissionRow kPermissions[] = {
    {Permission::OpenAnything, A | S | P | U},
    {Permission::OpenEstimation, A | P},
    {Permission::OpenPurchasing, A | S | U},
    {Permission::OpenStockMovements, A | S},
    {Permission::OpenStoresLists, A | S},
    {Permission::OpenProductionSetUp, A | P},
    {Permission::OpenReplenishment, A | U},
    {Permission::OpenMaterialPlan, A | P | U},
    {Permission::Administer, A},
    {Permission::IssueMaterials, A | S},
    {Permission::ChangeMaterials, A | S},
    {Permission::ChangeVendors, A | U},
    {Permission::ChangePurchaseOrders, A | U},
    {Permission::ChangeBills, A | P},
    {Permission::ChangeProducts, A},
    {Permission::SeeOrdersToPlace, A | U},
    {Permission::SeeOrdersOverdue, A | S | U},
    {Permission::SeeProjectsAtRisk, A | P},
    {Permission::SeeStoresSummary, A | S},
    {Permission::SeeDataToMend, A | P},
};

} // namespace

namespace Roles {

QList<Role> all()
{
    QList<Role> out;
    for (const RoleRow &r : kRoles)
        out << r.role;
    return out;
}

QString name(Role role)
{
    for (const RoleRow &r : kRoles)
        if (r.role == role)
            return QString::fromLatin1(r.name);
    return QString();
}

QStringList names()
{
    QStringList out;
    for (const RoleRow &r : kRoles)
        out << QString::fromLatin1(r.name);
    return out;
}

std::optional<Role> fromName(const QString &name)
{
    for (const RoleRow &r : kRoles)
        if (name == QLatin1String(r.name))
            return r.role;
    return std::nullopt;
}

std::optional<Role> fromTyped(const QString &text)
{
    // Trimmed and compared without case, so " stores staff " gives StoresStaff where fromName
    // would return nullopt.
    const QString wanted = text.trimmed();
    for (const RoleRow &r : kRoles)
        if (wanted.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return r.role;
    return std::nullopt;
}

bool may(const QString &role, Permission permission)
{
    const std::optional<Role> known = fromName(role);
    // An unknown or empty role name returns true before the table is read, so such users are never
    // restricted.
    if (!known)
        return true;
    // The first row for the permission decides: StoresStaff (bit 2) asking ChangeBills finds A | P
    // = 5, and 5 & 2 is 0, so false.
    for (const PermissionRow &p : kPermissions)
        if (p.permission == permission)
            return (p.roles & bit(*known)) != 0;
    // A permission without a row ends here, held only by the Administrator.
    return *known == Role::Administrator;
}

} // namespace Roles
