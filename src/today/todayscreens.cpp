/*
 * Registers the Today window with the screen registry and, after sign-in, asks the main window to
 * open it by the entry's object name.
 */
#include "today/todayscreens.h"

#include "base/session.h"
#include "shell/mdi_pet.h"
#include "today/frm_today.h"

namespace TodayScreens {

constinit const ScreenEntry today{
    .name = "frm_today",
    .caption = "Today",
    .menu = {"mnuwindow", 5, "mnu_today", "&Today"},
    .create = []() -> QWidget * { return new frm_today; },
};

} // namespace TodayScreens

void registerTodayScreens()
{
    ScreenRegistry::add({&TodayScreens::today});
}

QWidget *openTodayAfterSignIn(mdi_pet *main)
{
    // No main window, or a user whose setting turns the page off, opens nothing and returns
    // nullptr.
    if (!main || !frm_today::showsAfterSignIn(Session::userId()))
        return nullptr;
    return main->openScreen(TodayScreens::today.objectName());
}
