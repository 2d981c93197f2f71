/*
 * Registers the administration screens with the shared screen registry, each as a constant entry
 * holding its name, caption, menu placement, required permission, window kind and a factory lambda
 * that builds the widget only when the screen is opened. The entries are built at compile time,
 * and registerAdminScreens first gives the staff directory its source of employee names, then adds
 * all five entries in one call.
 */
#include "admin/adminscreens.h"
#include "shell/screenregistry.h"
#include "shell/staffdirectory.h"

#include "admin/frm_about.h"
#include "admin/frm_backup.h"
#include "admin/frm_companydetails.h"
#include "admin/frm_lbls.h"
#include "admin/frm_users.h"
#include "admin/userslogic.h"

namespace AdminScreens {

// Menu fields, in order: parent menu, position, item name and item text. Fields not named keep the
// ScreenEntry defaults.
constinit const ScreenEntry labels{
    .name = "frm_lbls",
    .caption = "Maintain Labels",
    .menu = {"mnu_admn", 40, "mnulbls", "Maintain Labels"},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_lbls; },
};

constinit const ScreenEntry users{
    .name = "frm_users",
    .caption = "User Management",
    .menu = {"mnu_admn", 30, "mnu_users", "User Management"},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_users; },
};

constinit const ScreenEntry companyDetails{
    .name = "Frm_CompanyDetails",
    .caption = "CompanyDetails",
    .menu = {"mnu_admn", 10, "setup", "&Setup"},
    .access = Permission::Administer,
    .window = WindowKind::Normal,
    .create = []() -> QWidget * { return new Frm_CompanyDetails; },
};

// No access is set here, so About keeps whatever permission ScreenEntry defaults to.
constinit const ScreenEntry about{
    .name = "Frm_About",
    .caption = "About Quellora",
    .menu = {"mnuhlp", 20, "mnuAbtUs", "About Us"},
    .window = WindowKind::Normal,
    .create = []() -> QWidget * { return new Frm_About; },
};

// No visible menu item leads here; Go to Screen does.
constinit const ScreenEntry backup{
    .name = "frm_backup",
    .caption = "Backup Form",
    .menu = {},
    .access = Permission::Administer,
    .window = WindowKind::Separate,
    .create = []() -> QWidget * { return new frm_backup; },
};

} // namespace AdminScreens

void registerAdminScreens()
{
    StaffDirectory::provide(&UsersLogic::employeeNames);
    using namespace AdminScreens;
    // Only the addresses are passed; the constinit entries live for the whole run, so the registry
    // can keep them.
    ScreenRegistry::add({&labels, &users, &companyDetails, &about, &backup});
}
