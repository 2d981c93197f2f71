#pragma once

// The stores area hands its screens to the screen registry; called once at
// start-up by the program (and by tests that open screens from the menu).
void registerStoresMasterScreens(); // materials, units, categories, vendors
void registerPurchasingScreens();   // orders, receipts, issues, returns, enquiry
