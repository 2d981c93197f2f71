/*
 * Declares the screen entries for the stores' unit, category, material and vendor lists and for
 * material issues and returns, then registers all six in one call. Each entry gives the screen's
 * object name and caption, the menu, position and item that open it, the permission needed, and a
 * factory that builds a new window on each call.
 */
#include "stores/storesscreens.h"
#include "stores/addressbook.h"
#include "stores/frm_issues.h"
#include "stores/frm_mat_cats.h"
#include "stores/frm_mat_units.h"
#include "stores/frm_matls.h"
#include "stores/frm_returns.h"

// Units, categories, materials, vendors, issues and returns.
namespace StoresScreens {

constinit const ScreenEntry units{
    .name = "frm_mat_units",
    .caption = "Maintain Material Units",
    .menu = {"tools", 10, "mnu_mat_units", "Maintain Material Units"},
    .access = Permission::OpenStoresLists,
    .create = []() -> QWidget * { return new frm_mat_units; },
};

constinit const ScreenEntry categories{
    .name = "frm_mat_cats",
    .caption = "Maintain Material Categories",
    .menu = {"tools", 20, "mnu_mat_cats", "Maintain Material Categories"},
    .access = Permission::OpenStoresLists,
    .create = []() -> QWidget * { return new frm_mat_cats; },
};

constinit const ScreenEntry materials{
    .name = "frm_matls",
    .caption = "Maintain Material Master",
    .menu = {"msnu_mats", 30, "manu_matl_master", "Maintain Material Master"},
    .access = Permission::OpenPurchasing,
    .create = []() -> QWidget * { return new frm_matls; },
};

// Issues sets no .access, so this entry keeps whatever ScreenEntry holds by default.
constinit const ScreenEntry issues{
    .name = "frm_issues",
    .caption = "Material Issues",
    .menu = {"mnu_matls", 30, "manu_issues", "Material issues"},
    .create = []() -> QWidget * { return new frm_issues; },
};

constinit const ScreenEntry returns{
    .name = "frm_returns",
    .caption = "Material Returns",
    .menu = {"mnu_matls", 50, "mnu_mat_rets", "Material Returns"},
    .access = Permission::OpenStockMovements,
    .create = []() -> QWidget * { return new frm_returns; },
};

constinit const ScreenEntry vendors{
    .name = "Addressbook",
    .caption = "Vendor Master",
    .menu = {"msnu_mats", 20, "Phonebook", "&Vendor Master"},
    .access = Permission::OpenPurchasing,
    .create = []() -> QWidget * { return new Addressbook; },
};

} // namespace StoresScreens

void registerStoresMasterScreens()
{
    using namespace StoresScreens;
    // The entries are constinit, so they exist before this runs and the registry can keep their
    // addresses. Only these six are added, in this order.
    ScreenRegistry::add({&units, &categories, &materials, &issues, &returns, &vendors});
}
