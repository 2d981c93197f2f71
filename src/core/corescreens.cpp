/*
 * Registers five screens with ScreenRegistry, each under a fixed, case-sensitive name and with a
 * factory that makes a new widget on every call.
 */
#include "core/screenregistry.h"

#include "core/frm_about.h"
#include "core/frm_backup.h"
#include "core/frm_companydetails.h"
#include "core/frm_lbls.h"
#include "core/frm_users.h"

// Users, labels, company details, About and backup.
void registerCoreScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_lbls"), [] { return new frm_lbls; });
    ScreenRegistry::provide(QStringLiteral("frm_users"), [] { return new frm_users; });
    ScreenRegistry::provide(QStringLiteral("Frm_CompanyDetails"), [] { return new Frm_CompanyDetails; });
    ScreenRegistry::provide(QStringLiteral("Frm_About"), [] { return new Frm_About; });
    ScreenRegistry::provide(QStringLiteral("frm_backup"), [] { return new frm_backup; });
}
