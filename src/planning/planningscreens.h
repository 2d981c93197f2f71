#pragma once

// Products, bills of materials, orders and production programmes. Hands the area's screens to the screen registry; called once at
// start-up by the program (and by tests that open screens from the menu).
void registerPlanningScreens();
