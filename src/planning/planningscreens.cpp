/*
 * Defines one constant screen entry per planning screen: its registry name, its caption, its menu
 * placement and, for some, the permission needed to open it. Each entry also holds a factory
 * lambda that builds the screen's widget only when the shell asks for it. registerPlanningScreens
 * hands all eight entries to the screen registry in one call, then registers the MRP and plan
 * report preparations. Entries with an empty menu have no menu item of their own.
 */
#include "planning/planningscreens.h"
#include "planning/frm_products.h"
#include "planning/frm_bom.h"
#include "planning/frm_bom_assly.h"
#include "planning/frm_cust_ord.h"
#include "planning/frm_pdn_pgm.h"
#include "planning/frm_mrp.h"
#include "planning/frm_plan.h"
#include "planning/frm_replenishment.h"
#include "planning/mrpreports.h"

namespace PlanningScreens {

// constinit makes every entry constant-initialized, so it is in place before any dynamic
// initialization runs, including start-up code that reads the registry.
constinit const ScreenEntry products{
    .name = "frm_products",
    .caption = "Maintain Products",
    .menu = {"mnu_reqs", 10, "mnu_products", "Maintain Products"},
    .create = []() -> QWidget * { return new frm_products; },
};

constinit const ScreenEntry productBill{
    .name = "frm_bom",
    .caption = "Bill of Matereial",
    .menu = {"mnuboms", 10, "mnu_bom", "Product BoM"},
    .create = []() -> QWidget * { return new frm_bom; },
};

constinit const ScreenEntry assemblyBill{
    .name = "frm_bom_assly",
    .caption = "Bom of Sub-Assembly",
    .menu = {"mnuboms", 20, "mnu_sub_bom", "Sub Assembly BoM"},
    .create = []() -> QWidget * { return new frm_bom_assly; },
};

// Of the entries that have a menu item, this is the only one that names a required permission; the
// others leave access unset.
constinit const ScreenEntry orders{
    .name = "frm_cust_ord",
    .caption = "Customer Orders",
    .menu = {"mnu_admn", 20, "mnuprjs", "Projects"},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_cust_ord; },
};

// No visible menu item leads here; Go to Screen does.
constinit const ScreenEntry program{
    .name = "frm_pdn_pgm",
    .caption = "Define Production Program",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_pdn_pgm; },
};

constinit const ScreenEntry consolidation{
    .name = "frm_mrp",
    .caption = "Consolidation of Material Requirements",
    .menu = {"mnu_rpts", 20, "mnu_mrp", "MRP Reports"},
    .create = []() -> QWidget * { return new frm_mrp; },
};

// Opened from the consolidation screen and from Go to Screen.
constinit const ScreenEntry replenishment{
    .name = "frm_replenishment",
    .caption = "Replenishment",
    .menu = {},
    .access = Permission::OpenReplenishment,
    .create = []() -> QWidget * { return new frm_replenishment; },
};

// Opened from the consolidation screen and from Go to Screen.
constinit const ScreenEntry materialPlan{
    .name = "frm_plan",
    .caption = "Material Plan",
    .menu = {},
    .access = Permission::OpenMaterialPlan,
    .create = []() -> QWidget * { return new frm_plan; },
};

} // namespace PlanningScreens

// Products, bills of materials, orders and production programmes.
void registerPlanningScreens()
{
    using namespace PlanningScreens;
    // The entries are handed over in this list order, and the report preparations are registered
    // after them in the same call, so screens and preparations are all in place once this returns.
    ScreenRegistry::add({&products, &productBill, &assemblyBill, &orders, &program, &consolidation, &replenishment, &materialPlan});
    MrpReports::registerPreparations();
    PlanReports::registerPreparations();
}
