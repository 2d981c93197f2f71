/*
 * Lets the user keep the tasks filed under a phase of a project type on the shared
 * CatalogueScreen. Two choices sit above the name box: choosing a type refills the phases, and
 * choosing a phase refills the task list. fillScreen starts this chain from the first type. Adding
 * and removing use both choices, while the users lookup uses only the phase and the name.
 */
#include "estimation/frm_tasks.h"
#include "estimation/estimationscreens.h"

#include "estimation/estimationcatalogue.h"
#include "widgets/combo.h"
#include "widgets/listview.h"

#include <QComboBox>

namespace {
// The ninth entry is nullptr here, where the other screens pass a double-click hint.
const CatalogueScreen::Design kDesign = {
    EstimationScreens::tasks.name, EstimationScreens::tasks.caption, "Maintain Tasks", "txt_phase", "Project Task",
    EstimationCatalogue::TaskLength, "Development Task", "List of ExistingTasks", nullptr,
    "Save Definition or Modifications", "Delete Item"};
}

frm_tasks::frm_tasks(QWidget *parent) : CatalogueScreen(kDesign, parent)
{
    cmb_prjtype = addChoice("cmb_prjtype", "Project Type");
    cmb_phase = addChoice("cmb_phase", "Project Phase");
    txt_phase = nameBox();
    // Changing the type must refill the phases before the tasks, since the task list depends on
    // both choices.
    connect(cmb_prjtype, &QComboBox::activated, this, guarded([this] { fillPhases(); }));
    connect(cmb_phase, &QComboBox::activated, this, guarded([this] { fillList(); }));
    start();
}

void frm_tasks::fillScreen()
{
    cmb_prjtype->clear();
    cmb_prjtype->addItems(EstimationCatalogue(mrp.cn).projectTypes());
    // Picking the first type lists its phases, which lists the first one's tasks.
    if (!Combo::selectIndex(cmb_prjtype, 0))
        fillPhases();
}

void frm_tasks::fillPhases()
{
    cmb_phase->clear();
    cmb_phase->addItems(EstimationCatalogue(mrp.cn).phases(cmb_prjtype->currentText()));
    // When no phase can be picked, the list is still refreshed, so the previous phase's tasks do
    // not linger.
    if (!Combo::selectIndex(cmb_phase, 0))
        fillList();
}

void frm_tasks::fillList()
{
    QVector<QStringList> rows;
    for (const QString &t : EstimationCatalogue(mrp.cn).tasks(cmb_prjtype->currentText(), cmb_phase->currentText()))
        rows.append({t});
    matlist1->setRows(rows);
}

std::optional<Refusal> frm_tasks::add(const QString &name)
{
    // The task is filed under the type and phase currently shown; any Refusal goes back to the
    // screen unchanged.
    return EstimationCatalogue(mrp.cn).addTask(cmb_prjtype->currentText(), cmb_phase->currentText(), name);
}

int frm_tasks::removeExact(const QString &name)
{
    return EstimationCatalogue(mrp.cn).removeTask(cmb_prjtype->currentText(), cmb_phase->currentText(), name);
}

QStringList frm_tasks::usersOf(const QString &name)
{
    // Users are looked up by phase and task name only, without the project type.
    return EstimationCatalogue(mrp.cn).usersOfTask(cmb_phase->currentText(), name);
}
