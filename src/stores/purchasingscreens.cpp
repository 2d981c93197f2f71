#include "stores/storesscreens.h"
#include "shell/screenregistry.h"
#include "stores/frm_enquiry.h"
#include "stores/frm_mat_receipts.h"
#include "stores/frm_po.h"

// Purchase orders, material receipts and the stock enquiry.
void registerPurchasingScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_po"), [] { return new frm_po; });
    ScreenRegistry::provide(QStringLiteral("frm_mat_receipts"), [] { return new frm_mat_receipts; });
    ScreenRegistry::provide(QStringLiteral("frm_enquiry"), [] { return new frm_enquiry; });
}
