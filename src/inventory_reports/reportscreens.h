#pragma once
#include "shell/screenregistry.h"

// The inventory report screen's entry: what the shell builds its catalogue,
// menu and access from, and the screen's name and caption.
namespace ReportScreens {
extern const ScreenEntry reports; // Frm_Reports
}

// Hands the area's screens to the screen registry and its computations to the
// report preparations; called once at start-up by the program (and by tests
// that open screens from the menu).
void registerInventoryReportScreens();
