#include "shopfloor/shopfloorscreens.h"
#include "shell/screenregistry.h"
#include "shopfloor/frm_facilities.h"
#include "shopfloor/frm_ops.h"
#include "shopfloor/frm_ops2stns.h"
#include "shopfloor/frm_stations.h"
#include "shopfloor/frm_wrkfl.h"

void registerShopfloorScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_ops"), [] { return new frm_ops; });
    ScreenRegistry::provide(QStringLiteral("frm_facilities"), [] { return new frm_facilities; });
    ScreenRegistry::provide(QStringLiteral("frm_stations"), [] { return new frm_stations; });
    ScreenRegistry::provide(QStringLiteral("frm_ops2stns"), [] { return new frm_ops2stns; });
    ScreenRegistry::provide(QStringLiteral("frm_wrkfl"), [] { return new frm_wrkfl; });
}
