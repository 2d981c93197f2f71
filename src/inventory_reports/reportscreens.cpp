#include "inventory_reports/reportscreens.h"
#include "shell/screenregistry.h"
#include "inventory_reports/frm_reports.h"

// The inventory report screen.
void registerInventoryReportScreens()
{
    ScreenRegistry::provide(QStringLiteral("Frm_Reports"), [] { return new Frm_Reports; });
}
