#include "shopfloor/shopfloorscreens.h"
#include "shopfloor/frm_facilities.h"
#include "shopfloor/frm_ops.h"
#include "shopfloor/frm_ops2stns.h"
#include "shopfloor/frm_stations.h"
#include "shopfloor/frm_wrkfl.h"
#include "shopfloor/workflow.h"
#include "planning/products.h"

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

} // namespace ShopfloorScreens

void registerShopfloorScreens()
{
    using namespace ShopfloorScreens;
    ScreenRegistry::add({&operations, &facilities, &stations, &opsToStations, &workflow});
    // The routing is this area's, above planning: it follows a product's
    // rename as the product's own rows do.
    Products::addRenameFollower(&Workflow::renameItem);
}
