#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The four roles a user may have, and what each may do. The role names are
// stored in emp_table.ferm_role and shown in "User Management"; the one table
// in roles.cpp says which roles hold each permission, and everything that
// restricts a role (the menu, Go to Screen, the screens' own buttons) asks it.
enum class Role { Administrator, StoresStaff, ProductionStaff, PurchaseStaff };

// What a role may be allowed. The Open… permissions decide who reaches a
// screen (its menu item greyed, Go to Screen leaving it out); the others what
// a screen lets the role change once open.
enum class Permission {
    OpenAnything,            // every role
    OpenEstimation,          // effort and cost estimation
    OpenPurchasing,          // vendor master, material master, purchase orders
    OpenStockMovements,      // material receipts and returns
    OpenStoresLists,         // material units and categories
    OpenProductionSetUp,     // production programme, workflow, operations, facilities, workstations
    OpenReplenishment,       // the replenishment proposal
    OpenMaterialPlan,        // the dated material plan
    Administer,              // company details, projects, users, labels, import, estimation catalogue, backup
    IssueMaterials,          // the Issue button of "Material Issues"
    ChangeMaterials,         // saving in "Maintain Material Master"
    ChangeVendors,           // saving in "Vendor Master"
    ChangePurchaseOrders,    // editing purchase orders
    ChangeBills,             // editing bills of materials
    ChangeProducts,          // saving in "Maintain Products"
    SeeOrdersToPlace,        // the "Today" window's planned orders to place this week
    SeeOrdersOverdue,        // its open order lines past their expected date
    SeeProjectsAtRisk,       // its projects held up by a late order or an expedite
    SeeStoresSummary,        // its stores figures: re-order level, movements, stock value
    SeeDataToMend,           // its exceptions of the last consolidation run
};

namespace Roles {

// The four roles, Administrator first.
QList<Role> all();
// The role's name, exactly as stored: "Administrator", "Stores Staff",
// "Production Staff", "Purchase Staff".
QString name(Role role);
QStringList names();
// The role a stored name stands for, letter case counting; nullopt for any
// other text (an empty role, a name from an older folder).
std::optional<Role> fromName(const QString &name);
// The role a typed name stands for, letter case ignored and blanks around it
// trimmed; nullopt when it names none of the four.
std::optional<Role> fromTyped(const QString &text);

// Whether a user of the stored role name `role` holds the permission. A role
// outside the four names (or none) is never restricted: folders made before
// roles existed keep working.
bool may(const QString &role, Permission permission);

} // namespace Roles
