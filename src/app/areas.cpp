/*
 * Runs each area's registration once per process, in the listed order. The flag is set before the
 * calls, so any later or nested call returns at once.
 */
#include "app/areas.h"

#include "admin/adminscreens.h"
#include "estimation/estimationscreens.h"
#include "importing/importingscreens.h"
#include "inventory_reports/reportscreens.h"
#include "planning/planningscreens.h"
#include "shopfloor/shopfloorscreens.h"
#include "stores/storesscreens.h"
#include "today/todayscreens.h"

void registerAreas()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerAdminScreens();
    registerStoresMasterScreens();
    registerPurchasingScreens();
    registerInventoryReportScreens();
    registerPlanningScreens();
    registerEstimationScreens();
    registerShopfloorScreens();
    registerImportingScreens();
    registerTodayScreens();
}
