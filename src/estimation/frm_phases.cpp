/*
 * Lets the user keep the phases of each project type on the shared CatalogueScreen, which takes
 * the design below and whose hooks fillScreen, fillList, add, removeExact and usersOf are filled
 * in here. The constructor adds a project-type choice and takes the name box before start().
 * Choosing a type refills the phase list. Every read and write opens a fresh EstimationCatalogue
 * on the screen's connection.
 */
#include "estimation/frm_phases.h"
#include "estimation/estimationscreens.h"

#include "estimation/estimationcatalogue.h"
#include "widgets/combo.h"
#include "widgets/listview.h"

#include <QComboBox>

namespace {
// Captions and the phase length for the shared layout, in the order CatalogueScreen::Design lists
// them.
const CatalogueScreen::Design kDesign = {
    EstimationScreens::phases.name, EstimationScreens::phases.caption, "Maintain Phases", "txt_phase", "Project Phase",
    EstimationCatalogue::PhaseLength, "Project Phase", "List of Existing Phases", "Double Click to Edit Item",
    "Save the Item", "Delete Selected Item"};
}

frm_phases::frm_phases(QWidget *parent) : CatalogueScreen(kDesign, parent)
{
    cmb_prjtype = addChoice("cmb_prjtype", "Project Type");
    txt_phase = nameBox();
    connect(cmb_prjtype, &QComboBox::activated, this, guarded([this] { fillList(); }));
    start();
}

void frm_phases::fillScreen()
{
    // Clearing first means the box holds only the types read now.
    cmb_prjtype->clear();
    cmb_prjtype->addItems(EstimationCatalogue(mrp.cn).projectTypes());
    // Picking the first type lists its phases.
    if (!Combo::selectIndex(cmb_prjtype, 0))
        fillList();
}

void frm_phases::fillList()
{
    QVector<QStringList> rows;
    // Lists the phases of the type shown in the combo, one per row, in the order the catalogue
    // gives them.
    for (const QString &p : EstimationCatalogue(mrp.cn).phases(cmb_prjtype->currentText()))
        rows.append({p});
    matlist1->setRows(rows);
}

std::optional<Refusal> frm_phases::add(const QString &name)
{
    // The new phase is filed under the selected type, and any Refusal is handed back to the screen
    // unchanged.
    return EstimationCatalogue(mrp.cn).addPhase(cmb_prjtype->currentText(), name);
}

int frm_phases::removeExact(const QString &name)
{
    // A phase name is one name across the catalogue: it goes from every type.
    return EstimationCatalogue(mrp.cn).removePhase(name);
}

QStringList frm_phases::usersOf(const QString &name)
{
    return EstimationCatalogue(mrp.cn).usersOfPhase(name);
}
