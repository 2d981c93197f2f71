#pragma once
#include "shell/screenregistry.h"

// Users, labels, company details, About and backup: the entries the shell
// builds its catalogue, menu and access from, and each screen's name and
// caption.
namespace AdminScreens {
extern const ScreenEntry labels;         // frm_lbls
extern const ScreenEntry users;          // frm_users
extern const ScreenEntry companyDetails; // Frm_CompanyDetails
extern const ScreenEntry about;          // Frm_About
extern const ScreenEntry backup;         // frm_backup
} // namespace AdminScreens

// Hands the area's screens to the screen registry, and the users' reader to
// the areas that name employees; called once at start-up by the program (and
// by tests that open screens from the menu).
void registerAdminScreens();
