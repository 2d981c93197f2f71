/*
 * Records material issued from the stores under a Material Issue Requisition (MIR). The
 * constructor builds the widgets. Only when load() succeeds does it create the MaterialIssues
 * object on mrp.cn and fill the combos. Typing or leaving the MIR number shows that MIR's stored
 * date, project and lines. Check Availability takes the chosen material's receipts into m_listed
 * and m_listedMaterial, and it is the only step that enables Issue Matl. Issuing checks the entry
 * against that list, asks its questions, calls MaterialIssues::issue and then drops the list, so
 * each issue needs a fresh availability check. StockEvents::stockMoved refreshes the list and the
 * MIR lines while the screen is open.
 */
#include "stores/frm_issues.h"
#include "stores/storesscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "base/session.h"
#include "stores/stockevents.h"
#include "base/values.h"
#include "stores/farahead.h"
#include "db/textkey.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Fields::named;

// Returns a single space in place of empty text and passes any other text through unchanged. It is
// used for the GRR number and location cells of the availability list.
QString blankIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

// When load() fails the constructor returns with m_issues still null, and formLoad is not run.
frm_issues::frm_issues(QWidget *parent)
    : ScreenBase(StoresScreens::issues.objectName(), StoresScreens::issues.title(), parent)
{
    buildControls();
    // The MIR being typed is not thrown away by a stray Esc.
    setEscapeCloses(false);
    if (!load())
        return;
    m_issues = std::make_unique<MaterialIssues>(mrp.cn);
    guard([this] { formLoad(); });
}

frm_issues::~frm_issues() = default;

void frm_issues::buildControls()
{
    auto *outer = new QVBoxLayout(this);

    // What the MIR is: its number, date and project.
    auto *mirFrame = named(new QGroupBox(QStringLiteral("Material Issue Requisition"), this), "Frame1");
    auto *mir = new QGridLayout(mirFrame);
    const QString mirTip = QStringLiteral("Material Issue Requisition Number");
    Label1 = named(new QLabel(QStringLiteral("MIR No"), mirFrame), "Label1");
    Label1->setToolTip(mirTip);
    txt_mirno = named(new QLineEdit(mirFrame), "txt_mirno");
    // The MIR number box takes its length limit from MaterialIssues, so typing cannot go past what
    // the issue accepts.
    txt_mirno->setMaxLength(MaterialIssues::maxMirNoLength);
    txt_mirno->setToolTip(mirTip);
    Label2 = named(new QLabel(QStringLiteral("MIR Date"), mirFrame), "Label2");
    dt_mirdt = Fields::datePicker(mirFrame, "dt_mirdt");
    Label3 = named(new QLabel(QStringLiteral("Project Name"), mirFrame), "Label3");
    cmb_proj_name = Fields::listCombo(mirFrame, "cmb_proj_name");
    cmb_proj_name->setMinimumContentsLength(20);
    mir->addWidget(Label1, 0, 0);
    mir->addWidget(txt_mirno, 0, 1);
    mir->addWidget(Label2, 0, 2);
    mir->addWidget(dt_mirdt, 0, 3);
    mir->addWidget(Label3, 0, 4);
    mir->addWidget(cmb_proj_name, 0, 5);
    mir->setColumnStretch(1, 1);
    mir->setColumnStretch(5, 2);
    outer->addWidget(mirFrame);

    // The material asked for and the receipts that can give it.
    auto *matFrame = named(new QGroupBox(QStringLiteral("Material"), this), "Frame2");
    auto *mat = new QGridLayout(matFrame);
    // The material code is an editable combo, so a code the master does not know can be typed.
    // cmd_avail_Click is where such a code is refused.
    cmb_mat_code = Fields::editableCombo(matFrame, "cmb_mat_code");
    txt_units = named(new QLineEdit(matFrame), "txt_units");
    // Units and description are display-only and are filled from the material master, never typed.
    txt_units->setEnabled(false);
    txt_mat_desc = named(new QLineEdit(matFrame), "txt_mat_desc");
    txt_mat_desc->setEnabled(false);
    txt_mat_desc->setMaxLength(255);
    // Typed as it comes: the request is a note of what was asked for.
    txt_item_qty = named(new QLineEdit(matFrame), "txt_item_qty");
    txt_item_qty->setMaxLength(8);
    txt_item_qty->setAlignment(Qt::AlignRight);
    cmd_avail = named(new QPushButton(QStringLiteral("Check Availability"), matFrame), "cmd_avail");
    LV_availability = named(new ListView(matFrame), "LV_availability");
    LV_availability->setHeaders({QStringLiteral("S No"), QStringLiteral("GRR No"), QStringLiteral("Qty Available"),
                                 QStringLiteral("Location")});
    LV_availability->setNumericColumns({2});
    LV_availability->setColumnWidths({50, 160, 110, 140});
    LV_availability->setMinimumHeight(140);
    LV_availability->setMaximumHeight(220);
    // Issues draw in the listed order, so the list keeps the store's order.
    disconnect(LV_availability->header(), &QHeaderView::sectionClicked, LV_availability, nullptr);
    LV_availability->header()->setSectionsClickable(false);

    auto label = [](const char *text, QWidget *parent) { return new QLabel(QString::fromLatin1(text), parent); };
    mat->addWidget(label("Material Code", matFrame), 0, 0);
    mat->addWidget(cmb_mat_code, 0, 1);
    mat->addWidget(label("Units", matFrame), 0, 2);
    mat->addWidget(txt_units, 0, 3);
    mat->addWidget(label("Material Description", matFrame), 1, 0);
    mat->addWidget(txt_mat_desc, 1, 1, 1, 3);
    mat->addWidget(label(" Qty Requested", matFrame), 2, 0);
    mat->addWidget(txt_item_qty, 2, 1);
    mat->addWidget(cmd_avail, 2, 3);
    mat->addWidget(LV_availability, 0, 4, 4, 1);
    mat->setColumnStretch(1, 1);
    mat->setColumnStretch(3, 1);
    mat->setColumnStretch(4, 2);
    mat->setRowStretch(3, 1);
    outer->addWidget(matFrame);

    // Who receives it, how much and when.
    auto *issueFrame = named(new QGroupBox(QStringLiteral("Issue"), this), "Frame3");
    auto *iss = new QGridLayout(issueFrame);
    cmb_issued_to = Fields::listCombo(issueFrame, "cmb_issued_to");
    cmb_issued_to->setMinimumContentsLength(20);
    txt_issued_qty = Fields::decimalBox(issueFrame, "txt_issued_qty", 8);
    dt_issued = Fields::datePicker(issueFrame, "dt_issued");
    cmd_issue_matl = named(new QPushButton(QStringLiteral("Issue Matl"), issueFrame), "cmd_issue_matl");
    // Issue Matl starts disabled. Only a successful cmd_avail_Click enables it, and every new
    // check or issue attempt disables it again.
    cmd_issue_matl->setEnabled(false);
    iss->addWidget(label("Issued To", issueFrame), 0, 0);
    iss->addWidget(cmb_issued_to, 0, 1);
    iss->addWidget(label("Qty Issued", issueFrame), 0, 2);
    iss->addWidget(txt_issued_qty, 0, 3);
    iss->addWidget(label("Date issued", issueFrame), 0, 4);
    iss->addWidget(dt_issued, 0, 5);
    iss->addWidget(cmd_issue_matl, 0, 6);
    iss->setColumnStretch(1, 2);
    iss->setColumnStretch(3, 1);
    iss->setColumnStretch(5, 1);
    outer->addWidget(issueFrame);

    Label12 = named(new QLabel(QStringLiteral("List of Material Issued "), this), "Label12");
    LV_issues = named(new ListView(this), "LV_issues");
    LV_issues->setHeaders({QStringLiteral("S No"), QStringLiteral("Material Code"), QStringLiteral("Qty Rqstd"),
                           QStringLiteral("Qty Issued")});
    LV_issues->setNumericColumns({2, 3});
    LV_issues->setColumnWidths({50, 200, 110, 110});
    // Figures stay next to their headings instead of drifting to the far edge.
    LV_issues->header()->setStretchLastSection(false);
    outer->addWidget(Label12);
    outer->addWidget(LV_issues, 1);

    // The filter lets eventFilter see clicks on, and focus leaving, the MIR number box.
    txt_mirno->installEventFilter(this);
    // QComboBox::activated fires on a user's choice, not when the code sets the selection, so
    // filling the combo in formLoad does not run the handler.
    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { cmb_mat_code_Click(); }));
    connect(cmd_avail, &QPushButton::clicked, this, guarded([this] { cmd_avail_Click(); }));
    connect(cmd_issue_matl, &QPushButton::clicked, this, guarded([this] { cmd_issue_matl_Click(); }));
    connect(StockEvents::instance(), &StockEvents::stockMoved, this,
            [this](const QString &matCode) { guard([&] { stockMoved(matCode); }); });
}

void frm_issues::formLoad()
{
    // Replaces the "MIR No" and "Project Name" captions with the names set for this installation.
    Nomenclature::apply(mrp.cn, {{QStringLiteral("MIR No"), Label1}, {QStringLiteral("Project Name"), Label3}});
    // The MIR is usually written out the day it is issued.
    dt_mirdt->setDate(QDate::currentDate());

    // Each combo is filled in sorted order and its first entry selected.
    Combo::fillSorted(cmb_mat_code, m_issues->materialCodes());
    Combo::selectIndex(cmb_mat_code, 0);
    Combo::fillSorted(cmb_issued_to, m_issues->employeeNames());
    Combo::selectIndex(cmb_issued_to, 0);
    Combo::fillSorted(cmb_proj_name, m_issues->projectIds());
    Combo::selectIndex(cmb_proj_name, 0);
    dt_issued->setDate(QDate::currentDate());

    // Without the permission the button is hidden as well as disabled, so an availability check
    // cannot bring it back into view.
    if (!Session::may(Permission::IssueMaterials))
        cmd_issue_matl->hide();
}

// The MIR is looked up on a mouse release inside the box or when focus leaves it. Focus moving to
// a popup, such as the box's own context menu, is not a real departure and is ignored. The event
// is always passed on to ScreenBase::eventFilter, so nothing is swallowed.
bool frm_issues::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt_mirno) {
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool leaving = event->type() == QEvent::FocusOut
                             && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
        if (click || leaving)
            guard([this] { showIssueLines(); });
    }
    return ScreenBase::eventFilter(watched, event);
}

// An unknown code leaves the previous description and units in place.
void frm_issues::cmb_mat_code_Click()
{
    // The availability list stays: it names the material it was taken for,
    // and the issue refuses to draw from another material's list.
    if (const auto m = m_issues->material(cmb_mat_code->currentText())) {
        txt_mat_desc->setText(m->first);
        txt_units->setText(m->second);
    }
}

void frm_issues::showIssueLines()
{
    // The header runs first because it decides whether the MIR date and project can still be
    // edited before the lines are shown.
    showMirHeader();
    QVector<QStringList> rows;
    for (const IssueLine &l : m_issues->lines(txt_mirno->text()))
        rows.append({l.matCode, Values::plainNumber(l.mirQty), Values::plainNumber(l.issuedQty)});
    LV_issues->setRows(rows);
}

void frm_issues::showMirHeader()
{
    // A MIR already written keeps its date and project for every later
    // issue: they are shown, and cannot be changed here, as soon as the
    // number is recognised.
    const auto h = m_issues->mirHeader(txt_mirno->text());
    // An MIR number with no stored header leaves both controls editable and their tips empty. A
    // recognised number locks them.
    dt_mirdt->setEnabled(!h);
    cmb_proj_name->setEnabled(!h);
    if (!h) {
        dt_mirdt->setToolTip(QString());
        cmb_proj_name->setToolTip(QString());
        return;
    }
    // An invalid stored date leaves the picker on whatever date it already showed.
    if (h->date.isValid())
        dt_mirdt->setDate(h->date);
    // A stored project missing from the combo's list is added so that the MIR's own project is the
    // one shown and later written into the entry.
    if (!Combo::select(cmb_proj_name, h->project)) {
        cmb_proj_name->addItem(h->project);
        Combo::select(cmb_proj_name, h->project);
    }
    const QString tip = QStringLiteral("MIR %1 is booked to project %2 of %3")
                            .arg(txt_mirno->text().trimmed(), h->project, Values::dateText(h->date));
    dt_mirdt->setToolTip(tip);
    cmb_proj_name->setToolTip(tip);
}

void frm_issues::cmd_avail_Click()
{
    // Clearing first means a refused check leaves no list, no listed material and Issue disabled,
    // rather than the previous material's list.
    clearAvailability();
    cmd_issue_matl->setEnabled(false);
    const QString code = cmb_mat_code->currentText();
    // A typed code the master does not know must not leave the previous
    // material's description beside an empty list.
    const auto m = m_issues->material(code);
    if (!m) {
        txt_mat_desc->clear();
        txt_units->clear();
        return refuse(MaterialIssues::unknownMaterialMessage(code), QStringLiteral("cmb_mat_code"));
    }
    txt_mat_desc->setText(m->first);
    txt_units->setText(m->second);
    // The material text is kept exactly as shown. The issue check and stockMoved both compare
    // against it.
    m_listedMaterial = code;
    listAvailability();
    cmd_issue_matl->setEnabled(true);
}

void frm_issues::listAvailability()
{
    // Row n of LV_availability shows m_listed[n]. The issue draws from m_listed in this same
    // order.
    m_listed = m_issues->availability(m_listedMaterial);
    QVector<QStringList> rows;
    for (const AvailableReceipt &r : m_listed)
        rows.append({blankIfEmpty(r.grrNo), Values::plainNumber(r.qty), blankIfEmpty(r.location)});
    LV_availability->setRows(rows);
}

void frm_issues::stockMoved(const QString &matCode)
{
    // Another window received, issued or returned: the list shows the
    // material's stock as it is now, and the MIR its lines.
    if (!m_listedMaterial.isEmpty() && TextKey::equal(m_listedMaterial, matCode))
        listAvailability();
    // The MIR lines are reloaded whenever an MIR number is present, whichever material moved.
    if (!txt_mirno->text().trimmed().isEmpty())
        showIssueLines();
}

// All three are reset together, so the check in cmd_issue_matl_Click never sees a list without its
// material or the reverse.
void frm_issues::clearAvailability()
{
    LV_availability->clear();
    m_listed.clear();
    m_listedMaterial.clear();
}

// Copies the raw texts and dates without parsing. The quantities stay strings until
// MaterialIssues::check judges them.
IssueEntry frm_issues::entry() const
{
    IssueEntry e;
    e.mirNo = txt_mirno->text();
    e.mirDate = dt_mirdt->date();
    e.project = cmb_proj_name->currentText();
    e.matCode = cmb_mat_code->currentText();
    e.qtyRequested = txt_item_qty->text();
    e.qtyIssued = txt_issued_qty->text();
    e.issuedTo = cmb_issued_to->currentText();
    e.issuedDate = dt_issued->date();
    return e;
}


// The steps run in order: check the entry against the listed receipts, ask about a far-ahead issue
// date, ask for confirmation, then issue. Declining either question returns before anything is
// written.
void frm_issues::cmd_issue_matl_Click()
{
    const IssueEntry e = entry();
    if (const auto r = MaterialIssues::check(e, m_listed, m_listedMaterial))
        return refuse(r->message, r->focus);
    if (FarAhead::isFarAhead(e.issuedDate)
        && !Messages::askYesNo(FarAhead::question(QStringLiteral("The issue date"), e.issuedDate)))
        return;
    if (!Messages::askOkCancel(MaterialIssues::confirmQuestion()))
        return;

    const MaterialIssues::Outcome outcome = m_issues->issue(e, m_listed);
    // Either way the list no longer shows the stock: after an issue it is
    // spent, after a refusal it was already out of date.
    cmd_issue_matl->setEnabled(false);
    clearAvailability();
    // StockChanged refuses with focus on Check Availability, so the user has to take the list
    // again before retrying.
    if (outcome == MaterialIssues::Outcome::StockChanged)
        return refuse(MaterialIssues::stockChangedMessage(), QStringLiteral("cmd_avail"));

    // After a successful issue only the two quantities are cleared. The MIR, material, recipient
    // and dates stay for the next line, and the MIR's lines are reloaded.
    txt_item_qty->clear();
    txt_issued_qty->clear();
    showIssueLines();
}
