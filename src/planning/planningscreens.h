#pragma once
#include "shell/screenregistry.h"

// Products, bills of materials, orders and production programmes: the entries
// the shell builds its catalogue, menu and access from, and each screen's name
// and caption.
namespace PlanningScreens {
extern const ScreenEntry products;      // frm_products
extern const ScreenEntry productBill;   // frm_bom
extern const ScreenEntry assemblyBill;  // frm_bom_assly
extern const ScreenEntry orders;        // frm_cust_ord
extern const ScreenEntry program;       // frm_pdn_pgm
extern const ScreenEntry consolidation; // frm_mrp
extern const ScreenEntry replenishment; // frm_replenishment
extern const ScreenEntry materialPlan;  // frm_plan
} // namespace PlanningScreens

// Hands the area's screens to the screen registry and its computations to the
// report preparations; called once at start-up by the program (and by tests
// that open screens from the menu).
void registerPlanningScreens();
