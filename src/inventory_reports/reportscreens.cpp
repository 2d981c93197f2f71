#include "inventory_reports/reportscreens.h"
#include "shell/screenregistry.h"
#include "inventory_reports/frm_reports.h"
#include "inventory_reports/inventoryreports.h"

// The inventory report screen, and the computations its layouts need first
// wherever they are printed from.
void registerInventoryReportScreens()
{
    InventoryReports::registerPreparations();
    ScreenRegistry::provide(QStringLiteral("Frm_Reports"), [] { return new Frm_Reports; });
}
