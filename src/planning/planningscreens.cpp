#include "planning/planningscreens.h"
#include "shell/screenregistry.h"
#include "planning/frm_products.h"
#include "planning/frm_bom.h"
#include "planning/frm_bom_assly.h"
#include "planning/frm_cust_ord.h"
#include "planning/frm_pdn_pgm.h"
#include "planning/frm_mrp.h"
#include "planning/frm_replenishment.h"
#include "planning/mrpreports.h"

// Products, bills of materials, orders and production programmes.
void registerPlanningScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_products"), [] { return new frm_products; });
    ScreenRegistry::provide(QStringLiteral("frm_bom"), [] { return new frm_bom; });
    ScreenRegistry::provide(QStringLiteral("frm_bom_assly"), [] { return new frm_bom_assly; });
    ScreenRegistry::provide(QStringLiteral("frm_cust_ord"), [] { return new frm_cust_ord; });
    ScreenRegistry::provide(QStringLiteral("frm_pdn_pgm"), [] { return new frm_pdn_pgm; });
    ScreenRegistry::provide(QStringLiteral("frm_mrp"), [] { return new frm_mrp; });
    ScreenRegistry::provide(QStringLiteral("frm_replenishment"), [] { return new frm_replenishment; });
    MrpReports::registerPreparations();
}
