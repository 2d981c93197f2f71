/*
 * Defines the import window's screen entry, which builds a new frm_import and needs Administer
 * access, and registers it with the screen catalogue.
 */
#include "importing/importingscreens.h"
#include "importing/frm_import.h"

namespace ImportingScreens {

constinit const ScreenEntry import{
    .name = "frm_import",
    .caption = "Import…",
    .menu = {"mnu_admn", 50, "mnu_import", "Import..."},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_import; },
};

} // namespace ImportingScreens

void registerImportingScreens()
{
    ScreenRegistry::add({&ImportingScreens::import});
}
