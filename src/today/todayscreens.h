#pragma once
#include "shell/screenregistry.h"

class mdi_pet;

// The "Today" window: its entry in the catalogue (Window menu, Go to Screen).
namespace TodayScreens {
extern const ScreenEntry today; // frm_today
} // namespace TodayScreens

// Hands the area's screen to the screen registry; called once at start-up.
void registerTodayScreens();

// Right after sign-in: opens "Today" in the main window unless the signed-in
// user turned that off on it. Returns the window opened, or nullptr.
QWidget *openTodayAfterSignIn(mdi_pet *main);
