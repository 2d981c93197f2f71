#include "inventory_reports/reportscreens.h"
#include "inventory_reports/frm_reports.h"
#include "inventory_reports/inventoryreports.h"

namespace ReportScreens {

constinit const ScreenEntry reports{
    .name = "Frm_Reports",
    .caption = "Reports",
    .menu = {"mnu_rpts", 10, "mnu_reports", "Inventory Reports"},
    .create = []() -> QWidget * { return new Frm_Reports; },
};

} // namespace ReportScreens

// The inventory report screen, and the computations its layouts need first
// wherever they are printed from.
void registerInventoryReportScreens()
{
    InventoryReports::registerPreparations();
    ScreenRegistry::add({&ReportScreens::reports});
}
