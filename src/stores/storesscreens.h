#pragma once
#include "shell/screenregistry.h"

// The stores area's screens: the entries the shell builds its catalogue, menu
// and access from, and each screen's name and caption.
namespace StoresScreens {
extern const ScreenEntry units;      // frm_mat_units
extern const ScreenEntry categories; // frm_mat_cats
extern const ScreenEntry materials;  // frm_matls
extern const ScreenEntry issues;     // frm_issues
extern const ScreenEntry returns;    // frm_returns
extern const ScreenEntry vendors;    // Addressbook
extern const ScreenEntry orders;     // frm_po
extern const ScreenEntry receipts;   // frm_mat_receipts
extern const ScreenEntry enquiry;    // frm_enquiry
} // namespace StoresScreens

// The stores area hands its screens to the screen registry; called once at
// start-up by the program (and by tests that open screens from the menu).
void registerStoresMasterScreens(); // materials, units, categories, vendors, issues, returns
void registerPurchasingScreens();   // orders, receipts, enquiry
