#pragma once

// The estimation catalogue and effort estimation. Hands the area's screens to
// the screen registry; called once at start-up by the program (and by tests
// that open screens from the menu).
void registerEstimationScreens();
