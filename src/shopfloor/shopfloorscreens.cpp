#include "shopfloor/shopfloorscreens.h"
#include "shopfloor/frm_facilities.h"
#include "shopfloor/frm_load.h"
#include "shopfloor/frm_ops.h"
#include "shopfloor/frm_ops2stns.h"
#include "shopfloor/frm_stations.h"
#include "shopfloor/frm_wrkfl.h"
#include "shopfloor/workflow.h"
#include "planning/bills.h"
#include "planning/products.h"
#include "reporting/reportpreparations.h"
#include "shopfloor/workstationload.h"

// No visible menu item leads to these; Go to Screen does.
namespace ShopfloorScreens {

constinit const ScreenEntry operations{
    .name = "frm_ops",
    .caption = "Maintain Operations",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_ops; },
};

constinit const ScreenEntry facilities{
    .name = "frm_facilities",
    .caption = "Maintain Operations Facilities",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_facilities; },
};

constinit const ScreenEntry stations{
    .name = "frm_stations",
    .caption = "Maintain Workstations",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_stations; },
};

constinit const ScreenEntry opsToStations{
    .name = "frm_ops2stns",
    .caption = "Map Operations to Workstations",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_ops2stns; },
};

constinit const ScreenEntry workflow{
    .name = "frm_wrkfl",
    .caption = "Maintain Workflow of items Made In-house",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_wrkfl; },
};

// Will the shop make what the plan needs in time: from Go to Screen and the
// consolidation screen, which knows it by name only.
constinit const ScreenEntry load{
    .name = "frm_load",
    .caption = "Workstation Load",
    .menu = {},
    .access = Permission::OpenProductionSetUp,
    .create = []() -> QWidget * { return new frm_load; },
};

} // namespace ShopfloorScreens

void registerShopfloorScreens()
{
    using namespace ShopfloorScreens;
    ScreenRegistry::add({&operations, &facilities, &stations, &opsToStations, &workflow, &load});
    // The layout reads the load kept in the report store: computed afresh
    // for its run date (parameter 2; today when none is given).
    ReportPreparations::add(QStringLiteral("rpt_wstn_load.rpt"), ReportRequest::Store::Scratch,
                            [](const PreparationContext &c) -> std::optional<QString> {
                                const QDate date = c.request.hasParameter(2) ? c.request.parameter(2).toDate() : QDate();
                                WorkstationLoadRun run(c.mainStore, c.scratchStore);
                                run.setProgress(c.progress);
                                run.run(date.isValid() ? date : QDate::currentDate());
                                return std::nullopt;
                            });
    // The routing is this area's, above planning: it follows a product's
    // rename as the product's own rows do.
    Products::addRenameFollower(&Workflow::renameItem);
    Bills::addSubAssemblyRenameFollower(&Workflow::renameItem);
}
