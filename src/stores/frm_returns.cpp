/*
 * Builds the Material Returns screen and runs it: the MIR, GRR and material drop-downs cascade,
 * each pick refilling the box below it through that box's Click handler, and the description
 * follows the material. The MaterialReturns object is created only after load() succeeds; it
 * supplies every list and does the checking and saving, while the screen gathers an entry and
 * reports each refusal by naming the control to focus. Leaving the MRN box lists the returns
 * stored under that MRN. A stock move saved elsewhere refreshes the drop-downs and keeps the
 * current choices where they still exist.
 */
#include "stores/frm_returns.h"
#include "stores/storesscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "stores/stockevents.h"
#include "base/values.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Fields::named;

// Fills a drop-down in the store's order and picks the first entry, running
// its Click handler so the choices below it follow.
void fillAndPickFirst(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    // Picking index 0 is what starts the cascade: choosing the first MIR fills the GRRs, and
    // choosing the first GRR fills the materials. The Click handlers below test count() themselves
    // and clear the boxes further down when a list comes back empty.
    Combo::selectIndex(combo, 0);
}

} // namespace

frm_returns::frm_returns(QWidget *parent)
    : ScreenBase(StoresScreens::returns.objectName(), StoresScreens::returns.title(), parent)
{
    buildControls();
    // The return being typed is not thrown away by a stray Esc.
    setEscapeCloses(false);
    // When load() fails the screen keeps its controls but gets no m_returns, and formLoad, which
    // reads every list through it, is not run.
    if (!load())
        return;
    m_returns = std::make_unique<MaterialReturns>(mrp.cn);
    // formLoad runs under guard, as every handler connected in buildControls does through guarded.
    guard([this] { formLoad(); });
}

frm_returns::~frm_returns() = default;

void frm_returns::buildControls()
{
    auto *outer = new QVBoxLayout(this);

    auto *frame = named(new QGroupBox(QStringLiteral("Material Return"), this), "Frame1");
    auto *grid = new QGridLayout(frame);

    const QString mrnTip = QStringLiteral("Material Return Note Number");
    Label1 = named(new QLabel(QStringLiteral("MRN No"), frame), "Label1");
    Label1->setToolTip(mrnTip);
    txt_mrn = named(new QLineEdit(frame), "txt_mrn");
    // The box takes no more characters than MaterialReturns allows for an MRN.
    txt_mrn->setMaxLength(MaterialReturns::maxMrnLength);
    txt_mrn->setToolTip(mrnTip);
    KeyFilters::selectOnFocus(txt_mrn);

    const QString mirTip = QStringLiteral("Material Issue Requisition Number");
    Label2 = named(new QLabel(QStringLiteral("MIR No"), frame), "Label2");
    Label2->setToolTip(mirTip);
    cmb_mirno = Fields::listCombo(frame, "cmb_mirno");
    cmb_mirno->setToolTip(mirTip);
    cmb_mirno->setMinimumContentsLength(20);

    const QString grrTip = QStringLiteral("Goods Receipt Register Number");
    Label3 = named(new QLabel(QStringLiteral("GRR No"), frame), "Label3");
    Label3->setToolTip(grrTip);
    cmb_grrno = Fields::listCombo(frame, "cmb_grrno");
    cmb_grrno->setToolTip(grrTip);
    cmb_grrno->setMinimumContentsLength(20);

    Label4 = named(new QLabel(QStringLiteral("Matereial Code"), frame), "Label4");
    cmb_mat_code = Fields::listCombo(frame, "cmb_mat_code");
    cmb_mat_code->setMinimumContentsLength(20);

    Label5 = named(new QLabel(QStringLiteral("Material Description"), frame), "Label5");
    txt_mat_desc = named(new QPlainTextEdit(frame), "txt_mat_desc");
    txt_mat_desc->setEnabled(false);
    // The height is three text lines plus 12 pixels. For example, a line spacing of 15 pixels
    // gives 57 pixels.
    txt_mat_desc->setFixedHeight(txt_mat_desc->fontMetrics().lineSpacing() * 3 + 12);

    Label6 = named(new QLabel(QStringLiteral("Qty Returned"), frame), "Label6");
    txt_qty = Fields::decimalBox(frame, "txt_qty", 8);
    Label7 = named(new QLabel(QStringLiteral("Date Retruned"), frame), "Label7");
    dt_retdt = Fields::datePicker(frame, "dt_retdt");
    Label8 = named(new QLabel(QStringLiteral("Returned By"), frame), "Label8");
    cmb_ret_by = Fields::listCombo(frame, "cmb_ret_by");
    cmb_ret_by->setMinimumContentsLength(20);
    cmd_save = ItemButtons::save(frame);
    cmd_save->setObjectName(QStringLiteral("cmd_save"));

    // Where the material went out: MRN, then the issue and receipt it left under.
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txt_mrn, 0, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(cmb_mirno, 0, 3);
    grid->addWidget(Label3, 0, 4);
    grid->addWidget(cmb_grrno, 0, 5);
    // What comes back.
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(cmb_mat_code, 1, 1);
    grid->addWidget(Label5, 1, 2, Qt::AlignTop);
    // The description spans rows 1 and 2 and columns 3 to 5, so it sits beside both the material
    // code and the quantity.
    grid->addWidget(txt_mat_desc, 1, 3, 2, 3);
    grid->addWidget(Label6, 2, 0);
    grid->addWidget(txt_qty, 2, 1);
    // Who brought it back and when.
    grid->addWidget(Label7, 3, 0);
    grid->addWidget(dt_retdt, 3, 1);
    grid->addWidget(Label8, 3, 2);
    grid->addWidget(cmb_ret_by, 3, 3);
    grid->addWidget(cmd_save, 3, 5, Qt::AlignRight);
    // Only the input columns 1, 3 and 5 share the spare width; the label columns keep their
    // natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    outer->addWidget(frame);

    LV_returns = named(new ListView(this), "LV_returns");
    LV_returns->setHeaders({QStringLiteral("S No"), QStringLiteral("MRN No"), QStringLiteral("MIR NO"),
                            QStringLiteral("GRR NO"), QStringLiteral("Matl Code"), QStringLiteral("Quantity Returned"),
                            QStringLiteral("Date Returned"), QStringLiteral("Returned By")});
    // Column 5 is "Quantity Returned", counted from 0.
    LV_returns->setNumericColumns({5});
    LV_returns->setColumnWidths({50, 130, 130, 130, 130, 130, 110, 160});
    // The list keeps the order the returns were written in.
    disconnect(LV_returns->header(), &QHeaderView::sectionClicked, LV_returns, nullptr);
    LV_returns->header()->setSectionsClickable(false);
    outer->addWidget(LV_returns, 1);

    // See eventFilter: leaving this box reloads the list of returns for the MRN typed.
    txt_mrn->installEventFilter(this);
    connect(cmb_mirno, &QComboBox::activated, this, guarded([this] { cmb_mirno_Click(); }));
    connect(cmb_grrno, &QComboBox::activated, this, guarded([this] { cmb_grrno_Click(); }));
    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { cmb_mat_code_Click(); }));
    connect(cmd_save, &QToolButton::clicked, this, guarded([this] { cmd_save_Click(); }));
    // The material code the signal carries is ignored, because stockMoved re-reads every drop-down
    // whatever material moved.
    connect(StockEvents::instance(), &StockEvents::stockMoved, this, [this] { guard([this] { stockMoved(); }); });
}

void frm_returns::formLoad()
{
    // Each label is keyed by its default caption, and the captions are looked up through mrp.cn.
    Nomenclature::apply(mrp.cn, {{QStringLiteral("GRR No"), Label3},
                                 {QStringLiteral("MRN No"), Label1},
                                 {QStringLiteral("MIR No"), Label2}});
    dt_retdt->setDate(QDate::currentDate());
    // The returner list is filled first, then the MIRs, whose first pick cascades through the GRR
    // and material boxes.
    fillAndPickFirst(cmb_ret_by, m_returns->employeeNames());
    fillAndPickFirst(cmb_mirno, m_returns->mirNumbers());
}

bool frm_returns::eventFilter(QObject *watched, QEvent *event)
{
    // Focus taken by a popup does not count as leaving the box, so opening a popup does not reload
    // the list.
    if (watched == txt_mrn && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        guard([this] { showReturns(); });
    // The base filter's answer is returned, so this filter never swallows the event itself.
    return ScreenBase::eventFilter(watched, event);
}

void frm_returns::cmb_mirno_Click()
{
    // When the list comes back empty no GRR is picked, and nothing else would then replace the
    // previous MIR's materials and description.
    fillAndPickFirst(cmb_grrno, m_returns->grrNumbers(cmb_mirno->currentText()));
    // A MIR without lines leaves nothing to choose below it.
    if (cmb_grrno->count() == 0) {
        cmb_mat_code->clear();
        txt_mat_desc->clear();
    }
}

void frm_returns::cmb_grrno_Click()
{
    fillAndPickFirst(cmb_mat_code, m_returns->materials(cmb_mirno->currentText(), cmb_grrno->currentText()));
    if (cmb_mat_code->count() == 0)
        txt_mat_desc->clear();
}

void frm_returns::cmb_mat_code_Click()
{
    // The box is cleared first, so a code with no description leaves it empty instead of showing
    // the last material's text.
    txt_mat_desc->clear();
    if (const auto d = m_returns->description(cmb_mat_code->currentText()))
        txt_mat_desc->setPlainText(*d);
}

void frm_returns::stockMoved()
{
    // An issue saved elsewhere may bring a new MIR, or a new receipt or
    // material under the one shown; the choices made stay chosen.
    const QString mir = cmb_mirno->currentText();
    const QString grr = cmb_grrno->currentText();
    const QString mat = cmb_mat_code->currentText();
    const QStringList mirs = m_returns->mirNumbers();
    bool same = true;
    // The loop stays true only while every item in the box matches the fresh list at the same
    // place, and the size test below catches added entries. For example, a box holding A, B
    // against a fresh A, B, C passes the loop but fails on size, so the list is refilled.
    for (int i = 0; same && i < cmb_mirno->count(); ++i)
        same = i < mirs.size() && cmb_mirno->itemText(i) == mirs.at(i);
    if (same && mirs.size() == cmb_mirno->count()) {
        // Only the receipts and materials under the chosen MIR may differ.
    } else {
        cmb_mirno->clear();
        cmb_mirno->addItems(mirs);
        // The MIR chosen before is kept if it is still listed; otherwise the first one is taken.
        if (!Combo::select(cmb_mirno, mir))
            Combo::selectIndex(cmb_mirno, 0);
    }
    // Receipts are rebuilt here only while the MIR is still the one chosen before, and materials
    // below only while the GRR is too.
    if (cmb_mirno->currentText() == mir) {
        const QStringList grrs = m_returns->grrNumbers(mir);
        cmb_grrno->clear();
        cmb_grrno->addItems(grrs);
        if (!Combo::select(cmb_grrno, grr))
            Combo::selectIndex(cmb_grrno, 0);
        if (cmb_grrno->currentText() == grr) {
            cmb_mat_code->clear();
            cmb_mat_code->addItems(m_returns->materials(mir, grr));
            if (!Combo::select(cmb_mat_code, mat))
                Combo::selectIndex(cmb_mat_code, 0);
        }
    }
    // A blank MRN has no returns to show, so the list is left as it is.
    if (!txt_mrn->text().trimmed().isEmpty())
        showReturns();
}

void frm_returns::showReturns()
{
    QVector<QStringList> rows;
    for (const ReturnRow &r : m_returns->returns(txt_mrn->text()))
        rows.append({r.mrn, r.mirNo, r.grrNo, r.matCode, Values::plainNumber(r.qty),
                     Values::dateText(r.returnedOn), r.returnedBy});
    LV_returns->setRows(rows);
}

ReturnEntry frm_returns::entry() const
{
    // The raw texts are copied as they are; MaterialReturns::check and save deal with blanks,
    // trimming and number parsing.
    ReturnEntry e;
    e.mrn = txt_mrn->text();
    e.mirNo = cmb_mirno->currentText();
    e.grrNo = cmb_grrno->currentText();
    e.matCode = cmb_mat_code->currentText();
    e.qty = txt_qty->text();
    e.returnedOn = dt_retdt->date();
    e.returnedBy = cmb_ret_by->currentText();
    return e;
}


void frm_returns::cmd_save_Click()
{
    const ReturnEntry e = entry();
    // Every failed check refuses with its own message and the control it names, before the user is
    // asked anything.
    if (const auto r = m_returns->check(e))
        return refuse(r->message, r->focus);
    // The confirmation is asked only once the entry has passed the checks.
    if (!Messages::askYesNo(MaterialReturns::confirmQuestion()))
        return;

    // save can still refuse at write time. A taken MRN sends focus to the MRN box, a quantity
    // above what was issued sends it to the quantity, and a missing receipt or too much against
    // the accepted quantity sends it to the GRR box.
    const MaterialReturns::Outcome outcome = m_returns->save(e);
    switch (outcome) {
    case MaterialReturns::Outcome::Returned:
        break;
    case MaterialReturns::Outcome::MrnTaken:
        return refuse(MaterialReturns::message(outcome, e), QStringLiteral("txt_mrn"));
    case MaterialReturns::Outcome::MoreThanIssued:
        return refuse(MaterialReturns::message(outcome, e), QStringLiteral("txt_qty"));
    case MaterialReturns::Outcome::NoReceipt:
    case MaterialReturns::Outcome::AboveAccepted:
        return refuse(MaterialReturns::message(outcome, e), QStringLiteral("cmb_grrno"));
    }

    // The list shows the MRN just saved before its box is cleared.
    txt_mrn->setText(e.mrn.trimmed());
    showReturns();
    // The MIR, GRR, material, date and returner stay as chosen, ready for the next return.
    txt_qty->clear();
    txt_mrn->clear();
}
