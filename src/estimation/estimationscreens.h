#pragma once
#include "shell/screenregistry.h"

// The estimation catalogue and effort and cost estimation: the entries the
// shell builds its catalogue, menu and access from, and each screen's name and
// caption.
namespace EstimationScreens {
extern const ScreenEntry projectTypes; // frm_prjtypes
extern const ScreenEntry phases;       // frm_phases
extern const ScreenEntry tasks;        // frm_tasks
extern const ScreenEntry effort;       // Frm_Task_Based_Estimation
extern const ScreenEntry costing;      // frm_costing
} // namespace EstimationScreens

// Hands the area's screens to the screen registry; called once at start-up by
// the program (and by tests that open screens from the menu).
void registerEstimationScreens();
