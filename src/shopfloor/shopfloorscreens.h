#pragma once
#include "shell/screenregistry.h"

// Operations, facilities, workstations and workflow: the entries the shell
// builds its catalogue and access from (no visible menu item leads to them),
// and each screen's name and caption.
namespace ShopfloorScreens {
extern const ScreenEntry operations; // frm_ops
extern const ScreenEntry facilities; // frm_facilities
extern const ScreenEntry stations;   // frm_stations
extern const ScreenEntry opsToStations; // frm_ops2stns
extern const ScreenEntry workflow;   // frm_wrkfl
extern const ScreenEntry load;       // frm_load, also opened from the consolidation screen
} // namespace ShopfloorScreens

// Hands the area's screens to the screen registry, and the workstation load's
// layout its computation; called once at start-up by
// the program (and by tests that open screens from the menu).
void registerShopfloorScreens();
