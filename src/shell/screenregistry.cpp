#include "shell/screenregistry.h"

namespace {

const QStringList kAdminAndProduction = {QStringLiteral("Administrator"), QStringLiteral("Production Staff")};
const QStringList kAdmin = {QStringLiteral("Administrator")};

QList<ScreenInfo> catalogue()
{
    auto s = [](const char *name, const char *caption, const char *menu, QStringList roles = {}) {
        ScreenInfo i;
        i.name = QString::fromLatin1(name);
        i.caption = QString::fromLatin1(caption);
        i.menuItem = QString::fromLatin1(menu);
        i.roles = roles;
        return i;
    };
    QList<ScreenInfo> list = {
        s("Frm_Task_Based_Estimation", "Project Effort  Estimation", "mnu_eff_est"),
        s("frm_costing", "Project Cost Estimation", "mnu_costing"),
        s("Addressbook", "Vendor Master", "Phonebook"),
        s("frm_matls", "Maintain Material Master", "manu_matl_master"),
        s("Frm_Reports", "Reports", "mnu_reports"),
        s("frm_mrp", "Consolidation of Material Requirements", "mnu_mrp"),
        s("frm_po", "Purchase Orders", "manu_pos"),
        s("frm_mat_receipts", "Material Receipts", "manu_receipts"),
        s("frm_issues", "Material Issues", "manu_issues"),
        s("frm_enquiry", "Stock Enquiry", "mnu_enquiry"),
        s("frm_returns", "Material Returns", "mnu_mat_rets"),
        s("frm_products", "Maintain Products", "mnu_products"),
        s("frm_bom", "Bill of Matereial", "mnu_bom"),
        s("frm_bom_assly", "Bom of Sub-Assembly", "mnu_sub_bom"),
        s("frm_mat_units", "Maintain Material Units", "mnu_mat_units"),
        s("frm_mat_cats", "Maintain Material Categories", "mnu_mat_cats"),
        s("Frm_CompanyDetails", "CompanyDetails", "setup"),
        s("frm_cust_ord", "Customer Orders", "mnuprjs"),
        s("frm_users", "User Management", "mnu_users"),
        s("frm_lbls", "Maintain Labels", "mnulbls"),
        s("Frm_About", "About Quellora", "mnuAbtUs"),
        // No visible menu item leads to these.
        s("frm_pdn_pgm", "Define Production Program", "", kAdminAndProduction),
        s("frm_wrkfl", "Maintain Workflow of items Made In-house", "", kAdminAndProduction),
        s("frm_ops", "Maintain Operations", "", kAdminAndProduction),
        s("frm_facilities", "Maintain Operations Facilities", "", kAdminAndProduction),
        s("frm_stations", "Maintain Workstations", "", kAdminAndProduction),
        s("frm_ops2stns", "Map Operations to Workstations", "", kAdminAndProduction),
        s("frm_prjtypes", "Maintain Project Types", "", kAdmin),
        s("frm_phases", "Maintain Development Phases", "", kAdmin),
        s("frm_tasks", "Maintain Tasks", "", kAdmin),
        s("frm_backup", "Backup Form", "", kAdmin),
        [&] { ScreenInfo i = s("frm_import", "", "mnu_import"); i.caption = QStringLiteral("Import…"); return i; }(),
        s("frm_replenishment", "Replenishment", "", {QStringLiteral("Administrator"), QStringLiteral("Purchase Staff")}),
    };
    for (ScreenInfo &i : list) {
        if (i.name == QLatin1String("Frm_CompanyDetails") || i.name == QLatin1String("Frm_About"))
            i.maximized = false;
        if (i.name == QLatin1String("frm_backup"))
            i.childWindow = false;
    }
    return list;
}

} // namespace

QList<ScreenInfo> &ScreenRegistry::all()
{
    static QList<ScreenInfo> list = catalogue();
    return list;
}

ScreenInfo *ScreenRegistry::find(const QString &name)
{
    for (ScreenInfo &i : all())
        if (i.name == name)
            return &i;
    return nullptr;
}

ScreenInfo *ScreenRegistry::findByMenuItem(const QString &menuItem)
{
    if (menuItem.isEmpty())
        return nullptr;
    for (ScreenInfo &i : all())
        if (i.menuItem == menuItem)
            return &i;
    return nullptr;
}

void ScreenRegistry::provide(const QString &name, std::function<QWidget *()> create)
{
    if (ScreenInfo *i = find(name))
        i->create = std::move(create);
}
