#include "shopfloor/shopfloorscreens.h"
#include "shell/screenregistry.h"
#include "shopfloor/frm_facilities.h"
#include "shopfloor/frm_ops.h"

void registerShopfloorScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_ops"), [] { return new frm_ops; });
    ScreenRegistry::provide(QStringLiteral("frm_facilities"), [] { return new frm_facilities; });
}
