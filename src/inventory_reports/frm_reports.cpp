/*
 * Builds the "Reports" screen and runs it. The constructor lays out the controls, opens both
 * stores and gives InventoryReports a progress display before loading the report types. Choosing a
 * type shows only the inputs that type asks for and refills their lists. Generate gathers every
 * input into a choice, checks it, runs the type's preparation under a busy cursor and hands the
 * resulting request to the report host. Leaving the report puts the type selection back to the
 * first entry.
 */
#include "inventory_reports/frm_reports.h"
#include "inventory_reports/reportscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/progressdisplay.h"
#include "widgets/keyfilters.h"
#include "base/messages.h"
#include "reporting/reporthost.h"
#include "reporting/rptview.h"
#include "inventory_reports/inventoryreports.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Fields::named;


} // namespace

Frm_Reports::Frm_Reports(QWidget *parent)
    : ScreenBase(ReportScreens::reports.objectName(), ReportScreens::reports.title(), parent)
{
    // The controls must exist first, because the progress display and formLoad use Label8,
    // txt_processing, the combos and the date pickers.
    buildControls();
    // Stock valuation and the ledger fill the scratch store: both connections.
    if (!load(true))
        return;
    // m_reports is made only after load succeeds; rep.get() becomes its scratch connection, and
    // prepare() refuses scratch types when that is null.
    m_reports = std::make_unique<InventoryReports>(mrp.cn, rep.get());
    m_progress = std::make_unique<ProgressDisplay>(Label8, txt_processing);
    // This same ProgressDisplay is finished by Command4_Click after each preparation.
    m_reports->setProgress(m_progress.get());
    guard([this] { formLoad(); });
}

Frm_Reports::~Frm_Reports() = default;

void Frm_Reports::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    Picture5 = named(new QFrame(this), "Picture5");
    Picture5->setFrameShape(QFrame::StyledPanel);
    auto *pic = new QVBoxLayout(Picture5);
    pic->setContentsMargins(24, 24, 24, 24);
    pic->setSpacing(18);

    Label52 = named(new QLabel(QStringLiteral("Inventory Reports"), Picture5), "Label52");
    QFont heading = Label52->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.8);
    heading.setBold(true);
    Label52->setFont(heading);
    Label52->setAlignment(Qt::AlignCenter);
    pic->addWidget(Label52);

    Frame5 = named(new QGroupBox(QStringLiteral("Report Screen"), Picture5), "Frame5");
    Frame5->setMinimumWidth(560);
    Frame5->setMaximumWidth(720);
    auto *grid = new QGridLayout(Frame5);
    grid->setContentsMargins(18, 16, 18, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // Only column 1 stretches, so the combos widen with the frame while the labels keep their
    // width.
    grid->setColumnStretch(1, 1);

    TypeofReport = Fields::listCombo(Frame5, "TypeofReport");
    TypeofReport->setMinimumContentsLength(28);
    TypeofReport->setMaxVisibleItems(19);
    grid->addWidget(new QLabel(QStringLiteral("Select Type of Report"), Frame5), 0, 0);
    grid->addWidget(TypeofReport, 0, 1);

    Label3 = named(new QLabel(QStringLiteral("Project Name"), Frame5), "Label3");
    Cmb_proj_no = Fields::listCombo(Frame5, "Cmb_proj_no");
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(Cmb_proj_no, 1, 1);

    Label4 = named(new QLabel(QStringLiteral("Material Category"), Frame5), "Label4");
    cmb_category = Fields::listCombo(Frame5, "cmb_category");
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(cmb_category, 2, 1);

    Frame14 = named(new QGroupBox(QStringLiteral("Select Dates"), Frame5), "Frame14");
    auto *dates = new QHBoxLayout(Frame14);
    Fromdate = Fields::datePicker(Frame14, "Fromdate");
    Todate = Fields::datePicker(Frame14, "Todate");
    for (QDateEdit *d : {Fromdate, Todate})
        d->setMinimumWidth(130);
    dates->addWidget(new QLabel(QStringLiteral("From Date"), Frame14));
    dates->addWidget(Fromdate);
    dates->addSpacing(24);
    dates->addWidget(new QLabel(QStringLiteral("To Date"), Frame14));
    dates->addWidget(Todate);
    dates->addStretch(1);
    grid->addWidget(Frame14, 3, 0, 1, 2);

    frm_nonmov = named(new QGroupBox(Frame5), "frm_nonmov");
    auto *days = new QHBoxLayout(frm_nonmov);
    txt_nonmov = named(new QLineEdit(frm_nonmov), "txt_nonmov");
    // Four characters cap the days; an empty box is refused by checkChoice before any report runs.
    txt_nonmov->setMaxLength(4);
    txt_nonmov->setAlignment(Qt::AlignRight);
    txt_nonmov->setMaximumWidth(90);
    KeyFilters::wholeNumber(txt_nonmov);
    KeyFilters::selectOnFocus(txt_nonmov);
    days->addWidget(new QLabel(QStringLiteral("No of Days from Receipt and in stock"), frm_nonmov));
    days->addWidget(txt_nonmov);
    days->addStretch(1);
    grid->addWidget(frm_nonmov, 4, 0, 1, 2);

    frm_mat_code = named(new QGroupBox(Frame5), "frm_mat_code");
    auto *mat = new QGridLayout(frm_mat_code);
    Label7 = named(new QLabel(QStringLiteral("Material Code "), frm_mat_code), "Label7");
    cmb_mat_code = Fields::listCombo(frm_mat_code, "cmb_mat_code");
    cmb_mat_code->setMinimumContentsLength(24);
    txt_mat_desc = named(new QLineEdit(frm_mat_code), "txt_mat_desc");
    // The description is only filled by cmb_mat_code_Click; ClickFocus keeps tabbing from stopping
    // on it.
    txt_mat_desc->setReadOnly(true);
    txt_mat_desc->setFocusPolicy(Qt::ClickFocus);
    mat->addWidget(Label7, 0, 0);
    mat->addWidget(cmb_mat_code, 0, 1);
    mat->addWidget(txt_mat_desc, 1, 1);
    mat->setColumnStretch(1, 1);
    grid->addWidget(frm_mat_code, 5, 0, 1, 2);

    Label8 = named(new QLabel(Frame5), "Label8");
    txt_processing = named(new QLineEdit(Frame5), "txt_processing");
    txt_processing->setReadOnly(true);
    txt_processing->setAlignment(Qt::AlignRight);
    txt_processing->setMaximumWidth(120);
    grid->addWidget(Label8, 6, 0);
    grid->addWidget(txt_processing, 6, 1, Qt::AlignLeft);

    Command4 = named(new QPushButton(QStringLiteral("Generate"), Frame5), "Command4");
    Command4->setMinimumWidth(120);
    Command4->setDefault(true);
    grid->addWidget(Command4, 7, 1, Qt::AlignRight);

    // Stretches of 1, 3 and 1 keep the frame centred at about three fifths of the width, within
    // its 560 to 720 limits.
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(Frame5, 3);
    centre->addStretch(1);
    pic->addLayout(centre);
    pic->addStretch(1);
    outer->addWidget(Picture5);

    // The host is given Frame5 and Picture5 and makes the exit button and viewer this screen
    // exposes as Cmdrepexit and RptView.
    m_host = new ReportHost(this, {Frame5, Picture5}, QStringLiteral("Cmdrepexit"));
    Cmdrepexit = m_host->exitButton();
    RptView = m_host->view();

    // Every input that depends on the type starts hidden; showInputs reveals the ones the chosen
    // type asks for, and never touches the status pair.
    for (QWidget *w : std::initializer_list<QWidget *>{Label3, Cmb_proj_no, Label4, cmb_category, Frame14, frm_nonmov,
                                                       frm_mat_code, Label8, txt_processing})
        w->hide();
    // showInputs enables frm_nonmov only for the Days input, so it starts disabled too.
    frm_nonmov->setEnabled(false);

    // Qt emits activated only for a user's choice, not for programmatic index changes.
    connect(TypeofReport, &QComboBox::activated, this, guarded([this] { TypeofReport_Click(); }));
    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { cmb_mat_code_Click(); }));
    connect(Command4, &QPushButton::clicked, this, guarded([this] { Command4_Click(); }));
    connect(m_host, &ReportHost::exited, this, guarded([this] { Cmdrepexit_Click(); }));
}

void Frm_Reports::formLoad()
{
    // Read once here and copied into every choice Generate builds.
    m_company = m_reports->companyName();
    QStringList names;
    for (const auto &t : InventoryReports::types())
        names << t.name;
    Combo::fillSorted(TypeofReport, names);
    Combo::selectIndex(TypeofReport, 0);
    // Both dates start at today, a one-day period until the user changes them.
    Fromdate->setDate(QDate::currentDate());
    Todate->setDate(QDate::currentDate());
}

bool Frm_Reports::isShowingReport() const
{
    return m_host->isShowing();
}

void Frm_Reports::refill(QComboBox *combo, const QStringList &items)
{
    // Clearing first matters because cmb_mat_code is shared: it holds material codes for one type
    // and vendor names for another.
    combo->clear();
    combo->addItems(items);
}

void Frm_Reports::showInputs(ReportInputs inputs)
{
    // Each flag drives one group; DatesVendor, for example, sets dates and listChoice, so the
    // dates and the list show while txt_mat_desc stays hidden.
    const bool project = inputs == ReportInputs::Project;
    const bool category = inputs == ReportInputs::Category;
    const bool dates = inputs == ReportInputs::Dates || inputs == ReportInputs::DatesMaterial
                       || inputs == ReportInputs::DatesVendor;
    const bool listChoice = inputs == ReportInputs::DatesMaterial || inputs == ReportInputs::DatesVendor;
    const bool nonMoving = inputs == ReportInputs::Days;

    Label3->setVisible(project);
    Cmb_proj_no->setVisible(project);
    Label4->setVisible(category);
    cmb_category->setVisible(category);
    Frame14->setVisible(dates);
    frm_mat_code->setVisible(listChoice);
    frm_mat_code->setEnabled(listChoice);
    txt_mat_desc->setVisible(inputs == ReportInputs::DatesMaterial);
    frm_nonmov->setVisible(nonMoving);
    frm_nonmov->setEnabled(nonMoving);
}

void Frm_Reports::TypeofReport_Click()
{
    // Text that matches no type falls back to None, which hides every input.
    const InventoryReportType *type = InventoryReports::find(TypeofReport->currentText());
    const ReportInputs inputs = type ? type->inputs : ReportInputs::None;
    showInputs(inputs);
    switch (inputs) {
    // The list box serves two types; only its label and its items change.
    case ReportInputs::DatesMaterial:
        Label7->setText(QStringLiteral("Material Code"));
        refill(cmb_mat_code, m_reports->materialCodes());
        Combo::selectIndex(cmb_mat_code, 0);
        break;
    case ReportInputs::DatesVendor:
        Label7->setText(QStringLiteral("Vendor Name"));
        refill(cmb_mat_code, m_reports->vendorNames());
        Combo::selectIndex(cmb_mat_code, 0);
        break;
    case ReportInputs::Project:
        refill(Cmb_proj_no, m_reports->projectIds());
        Combo::selectIndex(Cmb_proj_no, 0);
        break;
    case ReportInputs::Category:
        refill(cmb_category, m_reports->categories());
        Combo::selectIndex(cmb_category, 0);
        break;
    case ReportInputs::None:
    case ReportInputs::Dates:
    case ReportInputs::Days:
        break;
    }
}

void Frm_Reports::cmb_mat_code_Click()
{
    // Also runs for vendor names; they find no material and leave the box as is.
    if (const auto desc = m_reports->materialDescription(cmb_mat_code->currentText()))
        txt_mat_desc->setText(*desc);
}

void Frm_Reports::Command4_Click()
{
    // Text matching no type generates nothing.
    const InventoryReportType *type = InventoryReports::find(TypeofReport->currentText());
    if (!type)
        return;
    // Every input is read, even hidden ones; request() later takes only those in the type's
    // params, so stale text in hidden boxes is ignored.
    InventoryReportChoice choice;
    choice.company = m_company;
    choice.from = Fromdate->date();
    choice.to = Todate->date();
    choice.category = cmb_category->currentText();
    choice.listChoice = cmb_mat_code->currentText();
    choice.project = Cmb_proj_no->currentText();
    choice.days = txt_nonmov->text();

    // Only the days box can be refused, so focus goes there.
    if (const auto why = InventoryReports::checkChoice(*type, choice)) {
        Messages::inform(*why);
        txt_nonmov->setFocus();
        return;
    }

    // Held until the function returns, so the busy cursor covers both the preparation and handing
    // the report to the host.
    BusyCursor busy;
    std::optional<QString> why;
    // A failed preparation leaves no status behind.
    const bool prepared = guard([&] { why = m_reports->prepare(*type, choice); });
    m_progress->finish();
    // A failure caught by guard ends here with no report; a returned reason is a refusal, shown as
    // a message instead.
    if (!prepared)
        return;
    if (why) {
        Messages::inform(*why);
        return;
    }
    // Kept so that lastRequest() returns exactly what the viewer was given.
    m_lastRequest = InventoryReports::request(*type, choice);
    m_host->show(m_lastRequest);
    // The preparations open it again when they need it.
    rep->close();
}

void Frm_Reports::Cmdrepexit_Click()
{
    // Exit only puts the type selection back to the first entry.
    Combo::selectIndex(TypeofReport, 0);
}
