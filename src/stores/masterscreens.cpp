#include "stores/storesscreens.h"
#include "shell/screenregistry.h"
#include "stores/addressbook.h"
#include "stores/frm_issues.h"
#include "stores/frm_mat_cats.h"
#include "stores/frm_mat_units.h"
#include "stores/frm_matls.h"
#include "stores/frm_returns.h"

// Units, categories, materials and vendors.
void registerStoresMasterScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_mat_units"), [] { return new frm_mat_units; });
    ScreenRegistry::provide(QStringLiteral("frm_mat_cats"), [] { return new frm_mat_cats; });
    ScreenRegistry::provide(QStringLiteral("frm_matls"), [] { return new frm_matls; });
    ScreenRegistry::provide(QStringLiteral("frm_issues"), [] { return new frm_issues; });
    ScreenRegistry::provide(QStringLiteral("frm_returns"), [] { return new frm_returns; });
    ScreenRegistry::provide(QStringLiteral("Addressbook"), [] { return new Addressbook; });
}
