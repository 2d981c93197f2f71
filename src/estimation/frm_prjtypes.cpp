/*
 * Lets the user keep the catalogue's list of project types on the shared CatalogueScreen, which
 * takes the captions below. The constructor only hands over the name box before start(). Listing,
 * adding, removing and finding users each open a fresh EstimationCatalogue on the screen's
 * connection and pass the name straight through.
 */
#include "estimation/frm_prjtypes.h"
#include "estimation/estimationscreens.h"

#include "estimation/estimationcatalogue.h"
#include "widgets/listview.h"

namespace {
const CatalogueScreen::Design kDesign = {
    EstimationScreens::projectTypes.name, EstimationScreens::projectTypes.caption, "Maintain Project Types", "txt_prjtype", "Project Type",
    EstimationCatalogue::TypeLength, "Project Type", "List of Existing Project Types", "Double Click to Edit",
    "Save Definition or Modifications", "Delete Item"};
}

frm_prjtypes::frm_prjtypes(QWidget *parent) : CatalogueScreen(kDesign, parent)
{
    txt_prjtype = nameBox();
    start();
}

void frm_prjtypes::fillList()
{
    QVector<QStringList> rows;
    // One row per type with no filter, so the whole catalogue is shown.
    for (const QString &t : EstimationCatalogue(mrp.cn).projectTypes())
        rows.append({t});
    matlist1->setRows(rows);
}

std::optional<Refusal> frm_prjtypes::add(const QString &name)
{
    return EstimationCatalogue(mrp.cn).addProjectType(name);
}

int frm_prjtypes::removeExact(const QString &name)
{
    return EstimationCatalogue(mrp.cn).removeProjectType(name);
}

QStringList frm_prjtypes::usersOf(const QString &name)
{
    return EstimationCatalogue(mrp.cn).usersOfProjectType(name);
}
