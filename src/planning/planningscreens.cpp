#include "planning/planningscreens.h"
#include "shell/screenregistry.h"
#include "planning/frm_products.h"

// Products, bills of materials, orders and production programmes.
void registerPlanningScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_products"), [] { return new frm_products; });
}
