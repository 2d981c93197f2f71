/*
 * Declares the purchasing screens as ScreenEntry records, each giving its form name, caption,
 * place in the mnu_matls menu, required permission and a factory that builds the widget;
 * registerPurchasingScreens hands all three to ScreenRegistry.
 */
#include "stores/storesscreens.h"
#include "stores/frm_enquiry.h"
#include "stores/frm_mat_receipts.h"
#include "stores/frm_po.h"

// Purchase orders, material receipts and the stock enquiry.
namespace StoresScreens {

constinit const ScreenEntry orders{
    .name = "frm_po",
    .caption = "Purchase Orders",
    .menu = {"mnu_matls", 10, "manu_pos", "Purchase Orders"},
    .access = Permission::OpenPurchasing,
    .create = []() -> QWidget * { return new frm_po; },
};

constinit const ScreenEntry receipts{
    .name = "frm_mat_receipts",
    .caption = "Material Receipts",
    .menu = {"mnu_matls", 20, "manu_receipts", "Material Receipts"},
    .access = Permission::OpenStockMovements,
    .create = []() -> QWidget * { return new frm_mat_receipts; },
};

// No .access is given, so the field keeps its default.
constinit const ScreenEntry enquiry{
    .name = "frm_enquiry",
    .caption = "Stock Enquiry",
    .menu = {"mnu_matls", 40, "mnu_enquiry", "Stock Enquiry"},
    .create = []() -> QWidget * { return new frm_enquiry; },
};

} // namespace StoresScreens

void registerPurchasingScreens()
{
    using namespace StoresScreens;
    // Passes the entries' addresses, which stay valid because the entries are namespace-scope
    // constants.
    ScreenRegistry::add({&orders, &receipts, &enquiry});
}
