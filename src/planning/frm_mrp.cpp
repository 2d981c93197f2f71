/*
 * Runs the consolidation screen. It lists the open production program, lets the user choose a
 * report type and, on Print, runs MrpConsolidation over the listed projects. The run uses both the
 * main and the report connection, and the chosen report is then shown through a ReportHost. Three
 * buttons lead on to replenishment, the material plan and the workstation load, each enabled only
 * when the session may open that screen.
 */
#include "planning/frm_mrp.h"
#include "planning/planningscreens.h"

#include "base/messages.h"
#include "base/session.h"
#include "shell/mdi_pet.h"
#include "shell/screenregistry.h"
#include "planning/frm_replenishment.h"
#include "planning/mrpreports.h"
#include "reporting/reporthost.h"
#include "reporting/rptview.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/progressdisplay.h"
#include "widgets/listview.h"
#include "base/values.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Fields::named;


// A valid date is formatted as a date; any other value is shown as its cell text, with a single
// space as the fallback.
QString dateText(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? Values::dateText(d) : ListView::cellText(v, QStringLiteral(" "));
}

// A screen opened from this one: in the main window that holds it, else as
// a window of its own. Registered only where the program runs; a screen of an
// area above planning (the shop floor's load) is known by its name alone.
bool mayOpen(const QString &name)
{
    // False both for a name that is not registered and for one the session has no access to.
    const ScreenEntry *entry = ScreenRegistry::find(name);
    return entry && Session::may(entry->access);
}

void open(QWidget *from, const QString &name)
{
    // Inside the main window, opening is left to that window. Otherwise the registered screen is
    // created, shown on its own and deleted when closed. An unknown name does nothing.
    if (auto *main = qobject_cast<mdi_pet *>(from->window())) {
        main->openScreen(name);
        return;
    }
    const ScreenEntry *entry = ScreenRegistry::find(name);
    if (!entry)
        return;
    QWidget *opened = entry->create();
    opened->setAttribute(Qt::WA_DeleteOnClose);
    opened->show();
}

// The shop floor's "Workstation Load": will the shop make what the plan needs in time.
const QString kLoadScreen = QStringLiteral("frm_load");

} // namespace

frm_mrp::frm_mrp(QWidget *parent)
    : ScreenBase(PlanningScreens::consolidation.objectName(), PlanningScreens::consolidation.title(), parent)
{
    buildControls();
    // The run fills the report store: both connections.
    if (!load(true))
        return;
    // The form is filled only when both connections opened.
    guard([this] { formLoad(); });
}

void frm_mrp::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(this), "Frame1");
    outer->addWidget(Frame1);

    Label4 = named(new QLabel(QStringLiteral("Production Program"), Frame1), "Label4");
    QFont heading = Label4->font();
    heading.setBold(true);
    Label4->setFont(heading);
    LV_mrp = named(new ListView(Frame1), "LV_mrp");
    LV_mrp->setHeaders({QStringLiteral("S No"), QStringLiteral("Project Id"), QStringLiteral("Starting Date")});
    LV_mrp->setColumnWidths({60, 200});
    LV_mrp->setMinimumWidth(380);

    Label3 = named(new QLabel(QStringLiteral("Type of Report"), Frame1), "Label3");
    cmb_rep_type = Fields::listCombo(Frame1, "cmb_rep_type");
    cmb_rep_type->setMinimumContentsLength(30);
    cmb_rep_type->setMaxVisibleItems(14);
    Label3->setBuddy(cmb_rep_type);

    Frame14 = named(new QGroupBox(QStringLiteral("Select Dates"), Frame1), "Frame14");
    Fromdate = Fields::datePicker(Frame14, "Fromdate");
    Todate = Fields::datePicker(Frame14, "Todate");
    auto *dates = new QGridLayout(Frame14);
    dates->addWidget(new QLabel(QStringLiteral("From Date"), Frame14), 0, 0);
    dates->addWidget(Fromdate, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("To Date"), Frame14), 1, 0);
    dates->addWidget(Todate, 1, 1);
    dates->setColumnStretch(2, 1);

    Label1 = named(new QLabel(Frame1), "Label1");
    txt_processing = named(new QLineEdit(Frame1), "txt_processing");
    // Disabled because it only displays progress during a run.
    txt_processing->setEnabled(false);
    txt_processing->setAlignment(Qt::AlignRight);
    txt_processing->setMaximumWidth(110);

    cmd_bom_rep = named(new QPushButton(QStringLiteral("Print Report"), Frame1), "cmd_bom_rep");
    // As the default button, Enter on this screen prints the report.
    cmd_bom_rep->setDefault(true);
    cmd_bom_rep->setMinimumWidth(130);

    auto *right = new QVBoxLayout;
    right->addWidget(Label3);
    right->addWidget(cmb_rep_type);
    right->addSpacing(8);
    right->addWidget(Frame14);
    right->addStretch(1);
    auto *progress = new QHBoxLayout;
    progress->addWidget(Label1);
    progress->addWidget(txt_processing);
    progress->addStretch(1);
    right->addLayout(progress);
    // From the shortages straight on to ordering them.
    auto *replenish = named(new QPushButton(QStringLiteral("Replenishment..."), Frame1), "cmd_replenish");
    // Each button's enabled state is decided once, here, from the session's access at
    // construction.
    replenish->setEnabled(frm_replenishment::mayOpen());
    // ... and on to when each must be ordered.
    auto *plan = named(new QPushButton(QStringLiteral("Material Plan..."), Frame1), "cmd_plan");
    plan->setEnabled(mayOpen(PlanningScreens::materialPlan.objectName()));
    // ... and whether the shop can make it in time.
    auto *load = named(new QPushButton(QStringLiteral("Workstation Load..."), Frame1), "cmd_load");
    load->setEnabled(mayOpen(kLoadScreen));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(load);
    buttons->addWidget(plan);
    buttons->addWidget(replenish);
    buttons->addWidget(cmd_bom_rep);
    right->addLayout(buttons);
    connect(replenish, &QPushButton::clicked, this, guarded([this] { frm_replenishment::openFrom(this); }));
    connect(plan, &QPushButton::clicked, this, guarded([this] { open(this, PlanningScreens::materialPlan.objectName()); }));
    connect(load, &QPushButton::clicked, this, guarded([this] { open(this, kLoadScreen); }));

    auto *left = new QVBoxLayout;
    left->addWidget(Label4);
    left->addWidget(LV_mrp, 1);

    auto *frame = new QHBoxLayout(Frame1);
    frame->setContentsMargins(16, 12, 16, 16);
    frame->setSpacing(24);
    frame->addLayout(left, 3);
    frame->addLayout(right, 2);

    m_host = new ReportHost(this, {Frame1}, QStringLiteral("cmd_rep_exit"));
    cmd_rep_exit = m_host->exitButton();
    RptView = m_host->view();

    // The date frame appears only for report types that take dates. The progress label and box are
    // shown by the run's ProgressDisplay.
    for (QWidget *w : std::initializer_list<QWidget *>{Frame14, Label1, txt_processing})
        w->hide();

    // activated fires only on a user's choice, so selecting the first type in formLoad leaves the
    // date frame hidden until one is picked.
    connect(cmb_rep_type, &QComboBox::activated, this, guarded([this] { cmb_rep_type_Click(); }));
    connect(cmd_bom_rep, &QPushButton::clicked, this, guarded([this] { cmd_bom_rep_Click(); }));
}

void frm_mrp::formLoad()
{
    // Filled once: the run plans the entries as listed here.
    QVector<QStringList> rows;
    // m_projects is rebuilt in the same order as the rows, so the run covers exactly the listed
    // entries.
    m_projects.clear();
    for (const MrpConsolidation::ProgramEntry &e : MrpConsolidation::openProgram(mrp.cn)) {
        rows.append({e.project, dateText(e.start)});
        m_projects << e.project;
    }
    LV_mrp->setRows(rows);

    QStringList names;
    for (const MrpReports::Type &t : MrpReports::types())
        names << t.name;
    Combo::fillSorted(cmb_rep_type, names);
    Combo::selectIndex(cmb_rep_type, 0);
    Fromdate->setDate(QDate::currentDate());
    Todate->setDate(QDate::currentDate());
}

void frm_mrp::cmb_rep_type_Click()
{
    const MrpReports::Type *type = MrpReports::find(cmb_rep_type->currentText());
    // Hidden as well when the text names no known type.
    Frame14->setVisible(type && type->dates);
}

bool frm_mrp::isShowingReport() const
{
    // Asks the report host whether a report is on screen in place of the form.
    return m_host->isShowing();
}

void frm_mrp::cmd_bom_rep_Click()
{
    const MrpReports::Type *type = MrpReports::find(cmb_rep_type->currentText());
    if (!type)
        return;
    // The main connection is reopened if it was closed; the report connection is opened on every
    // print.
    if (!mrp.isOpen())
        mrp.Conopen();
    rep->rConopen();

    MrpConsolidation::Result result;
    {
        // The busy cursor and progress display live only in this block, so both end before any
        // message or report appears.
        BusyCursor busy;
        ProgressDisplay shown(Label1, txt_processing);
        MrpConsolidation run(mrp.cn, rep->rcn);
        run.setProgress(&shown);
        // A failed run leaves no status behind; the last run's rows stay.
        const bool done = guard([&] { result = run.run(m_projects); });
        // finish() runs whether the run succeeded or failed.
        shown.finish();
        if (!done)
            return;
    }
    // Having nothing to plan is reported, but the chosen report is still built and shown.
    if (result.nothingToPlan)
        Messages::inform(MrpConsolidation::noProjectsText());

    // The dates are passed even for report types whose date frame is hidden. The request is kept
    // in m_lastRequest after it is shown.
    m_lastRequest = MrpReports::request(*type, ReportRequest::readCompanyName(mrp.cn), Fromdate->date(), Todate->date());
    m_host->show(m_lastRequest);
}
