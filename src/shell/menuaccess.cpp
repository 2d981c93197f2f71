/*
 * Decides which menu items each known role has greyed and whether a role may open a screen.
 * disabledMenuItems returns a fixed list for each staff role. mayOpen decides through that list
 * when the screen has a menu item, and otherwise through the screen's own list of roles.
 */
#include "shell/menuaccess.h"

#include "shell/screenregistry.h"

namespace MenuAccess {

namespace {
const QStringList kRoles = {QStringLiteral("Administrator"), QStringLiteral("Stores Staff"),
                            QStringLiteral("Production Staff"), QStringLiteral("Purchase Staff")};
}

QStringList disabledMenuItems(const QString &role)
{
    // Role names must match exactly: "stores staff" or "Administrator" gets an empty list, so
    // nothing is disabled for them.
    if (role == QLatin1String("Stores Staff"))
        return {QStringLiteral("mnu_eff_est"), QStringLiteral("mnu_costing"), QStringLiteral("setup"),
                QStringLiteral("mnuprjs"), QStringLiteral("mnu_users"), QStringLiteral("mnulbls"),
                QStringLiteral("mnu_import")};
    if (role == QLatin1String("Production Staff"))
        return {QStringLiteral("Phonebook"), QStringLiteral("manu_matl_master"), QStringLiteral("manu_pos"),
                QStringLiteral("manu_receipts"), QStringLiteral("mnu_mat_rets"), QStringLiteral("setup"),
                QStringLiteral("mnuprjs"), QStringLiteral("mnu_users"), QStringLiteral("mnulbls"),
                QStringLiteral("mnu_mat_units"), QStringLiteral("mnu_mat_cats"),
                QStringLiteral("mnu_import")};
    if (role == QLatin1String("Purchase Staff"))
        return {QStringLiteral("mnu_eff_est"), QStringLiteral("mnu_costing"), QStringLiteral("manu_receipts"),
                QStringLiteral("mnu_mat_rets"), QStringLiteral("setup"), QStringLiteral("mnuprjs"),
                QStringLiteral("mnu_users"), QStringLiteral("mnulbls"), QStringLiteral("mnu_mat_units"),
                QStringLiteral("mnu_mat_cats"),
                QStringLiteral("mnu_import")};
    return {};
}

bool mayOpen(const ScreenInfo &screen, const QString &role)
{
    // For a screen with a menu item only this list counts, and its roles are not consulted.
    if (!screen.menuItem.isEmpty())
        return !disabledMenuItems(role).contains(screen.menuItem);
    // An unknown role such as "Guest", or a screen whose roles list is empty, is allowed.
    if (!kRoles.contains(role) || screen.roles.isEmpty())
        return true;
    return screen.roles.contains(role);
}

} // namespace MenuAccess
