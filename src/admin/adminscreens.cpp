#include "admin/adminscreens.h"
#include "shell/screenregistry.h"

#include "admin/frm_about.h"
#include "admin/frm_backup.h"
#include "admin/frm_companydetails.h"
#include "admin/frm_lbls.h"
#include "admin/frm_users.h"
#include "admin/userslogic.h"
#include "shell/staffdirectory.h"

// Users, labels, company details, About and backup.
void registerAdminScreens()
{
    StaffDirectory::provide(&UsersLogic::employeeNames);
    ScreenRegistry::provide(QStringLiteral("frm_lbls"), [] { return new frm_lbls; });
    ScreenRegistry::provide(QStringLiteral("frm_users"), [] { return new frm_users; });
    ScreenRegistry::provide(QStringLiteral("Frm_CompanyDetails"), [] { return new Frm_CompanyDetails; });
    ScreenRegistry::provide(QStringLiteral("Frm_About"), [] { return new Frm_About; });
    ScreenRegistry::provide(QStringLiteral("frm_backup"), [] { return new frm_backup; });
}
