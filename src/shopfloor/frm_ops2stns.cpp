/*
 * Screen for recording which workstations, grouped by facility, can carry out an operation, with
 * its setup, standard and waiting times there and a best-fit preference. Choosing an operation
 * shows its description and lists its stored operation times. Choosing a facility refills the
 * workstation combo. A double-click loads a row into the combos and boxes, reading setup and
 * waiting time back from the store. Save builds an `OperationTimeEntry` from the controls, lets
 * `OperationTimes::check` refuse it, writes it and refreshes the list. Remove deletes the time of
 * the operation, facility and workstation now chosen, after a question naming that row's list
 * number.
 */
#include "shopfloor/frm_ops2stns.h"
#include "shopfloor/shopfloorscreens.h"

#include "base/messages.h"
#include "base/values.h"
#include "shopfloor/facilities.h"
#include "shopfloor/operations.h"
#include "shopfloor/operationtimes.h"
#include "shopfloor/workstations.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "db/textkey.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

frm_ops2stns::frm_ops2stns(QWidget *parent)
    : ScreenBase(ShopfloorScreens::opsToStations.objectName(), ShopfloorScreens::opsToStations.title(), parent)
{
    Frame1 = Fields::named(new QGroupBox(this), "Frame1");
    Label1 = Fields::named(new QLabel(QStringLiteral("Operation Code"), Frame1), "Label1");
    cmb_opcode = Fields::listCombo(Frame1, "cmb_opcode");
    cmb_opcode->setMinimumContentsLength(20);
    Label1->setBuddy(cmb_opcode);
    Label2 = Fields::named(new QLabel(QStringLiteral("Operation"), Frame1), "Label2");
    txt_phase = Fields::named(new QPlainTextEdit(Frame1), "txt_phase");
    // Display only: the description follows the chosen operation code and is not edited here.
    txt_phase->setEnabled(false);
    txt_phase->setFixedHeight(txt_phase->fontMetrics().lineSpacing() * 3 + 12);
    Label3 = Fields::named(new QLabel(QStringLiteral("Facility"), Frame1), "Label3");
    cmb_facility = Fields::listCombo(Frame1, "cmb_facility");
    cmb_facility->setMinimumContentsLength(24);
    Label3->setBuddy(cmb_facility);
    Label4 = Fields::named(new QLabel(QStringLiteral("Workstation"), Frame1), "Label4");
    cmb_wstn = Fields::listCombo(Frame1, "cmb_wstn");
    cmb_wstn->setMinimumContentsLength(24);
    Label4->setBuddy(cmb_wstn);

    // One width (nine zeros plus 16 pixels) is shared by the three time boxes and the preference
    // box, so their figures line up in the grid.
    const int figureWidth = QFontMetrics(font()).horizontalAdvance(QStringLiteral("000000000")) + 16;
    // The lambda creates the label, hands it back through the reference parameter and returns the
    // decimal box. It captures locals by reference, so it is only valid while the constructor
    // runs.
    auto timeBox = [&](const char *name, const char *caption, const char *labelName, QLabel *&label) {
        label = Fields::named(new QLabel(QString::fromLatin1(caption), Frame1), labelName);
        QLineEdit *box = Fields::decimalBox(Frame1, name, OperationTimes::TimeLength);
        box->setFixedWidth(figureWidth);
        label->setBuddy(box);
        return box;
    };
    txt_setup_time = timeBox("txt_setup_time", "Setup Time", "Label5", Label5);
    txt_setup_time->setToolTip(QStringLiteral("In Minutes"));
    txt_stdtime = timeBox("txt_stdtime", "Operation Time", "Label6", Label6);
    txt_stdtime->setToolTip(QStringLiteral("In Minutes "));
    txt_lag = timeBox("txt_lag", "Waiting Time", "Label7", Label7);
    Label8 = Fields::named(new QLabel(QStringLiteral("Best Fit Preference"), Frame1), "Label8");
    txt_pref = Fields::named(new QLineEdit(Frame1), "txt_pref");
    txt_pref->setMaxLength(OperationTimes::PreferenceLength);
    txt_pref->setAlignment(Qt::AlignRight);
    txt_pref->setFixedWidth(figureWidth);
    txt_pref->setToolTip(QStringLiteral(
        "Best fit preference for carrying out this operation on this workstation - 1, 2, 3 etc."));
    KeyFilters::wholeNumber(txt_pref);
    KeyFilters::selectOnFocus(txt_pref);
    Label8->setBuddy(txt_pref);
    savematl = Fields::named(ItemButtons::save(Frame1), "savematl");
    matlcancel = Fields::named(ItemButtons::remove(Frame1), "matlcancel");
    Label9 = Fields::named(new QLabel(QStringLiteral("List of Existing Operations"), Frame1), "Label9");
    matlist1 = Fields::named(new ListView(Frame1), "matlist1");
    matlist1->setHeaders({QStringLiteral("Sl. No."), QStringLiteral("Facility"), QStringLiteral("Workstation"),
                          QStringLiteral("Std Time"), QStringLiteral("Preferance")});
    matlist1->setRowToolTip(QStringLiteral("Double Click to Edit"));
    // Columns 3 and 4 (standard time and preference) are marked numeric.
    matlist1->setNumericColumns({3, 4});
    matlist1->setColumnWidths({55, 200, 220, 90, 90});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(savematl);
    buttons->addWidget(matlcancel);
    buttons->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cmb_opcode, 0, 1);
    grid->addLayout(buttons, 0, 2, 1, 2);
    grid->addWidget(Label2, 1, 0, Qt::AlignTop);
    grid->addWidget(txt_phase, 1, 1, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(cmb_facility, 2, 1);
    grid->addWidget(Label5, 2, 2);
    grid->addWidget(txt_setup_time, 2, 3);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(cmb_wstn, 3, 1);
    grid->addWidget(Label6, 3, 2);
    grid->addWidget(txt_stdtime, 3, 3);
    grid->addWidget(Label8, 4, 0);
    grid->addWidget(txt_pref, 4, 1, Qt::AlignLeft);
    grid->addWidget(Label7, 4, 2);
    grid->addWidget(txt_lag, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 40);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addLayout(grid);
    frame->addSpacing(6);
    frame->addWidget(Label9);
    frame->addWidget(matlist1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    Frame1->setMinimumWidth(740);
    Frame1->setMaximumWidth(1000);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    connect(cmb_opcode, &QComboBox::activated, this, guarded([this] { cmb_opcode_Click(); }));
    connect(cmb_facility, &QComboBox::activated, this, guarded([this] { cmb_facility_Click(); }));
    connect(savematl, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(matlcancel, &QToolButton::clicked, this, guarded([this] { remove(); }));
    // `texts` is captured by reference inside `guard`. This holds because the guarded call runs
    // before the slot returns.
    connect(matlist1, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { editRow(texts); }); });

    if (!load())
        return;
    guard([this] {
        cmb_opcode->addItems(Operations(mrp.cn).codes());
        // `fillList` is called here only when selecting the first code fails, as with no codes at
        // all, so the list is still set.
        if (!Combo::selectIndex(cmb_opcode, 0))
            fillList();
        cmb_facility->addItems(Facilities(mrp.cn).names());
        // The first facility is selected here, but its workstations are loaded only when a
        // facility is activated.
        Combo::selectIndex(cmb_facility, 0);
    });
}

void frm_ops2stns::cmb_opcode_Click()
{
    // A code deleted elsewhere since the load keeps the description shown.
    if (const auto description = Operations(mrp.cn).description(cmb_opcode->currentText()))
        txt_phase->setPlainText(*description);
    // The list is rebuilt even when the description lookup found nothing.
    fillList();
}

void frm_ops2stns::cmb_facility_Click()
{
    // The combo is cleared first so that workstations of the previous facility do not remain.
    cmb_wstn->clear();
    cmb_wstn->addItems(Workstations(mrp.cn).names(cmb_facility->currentText()));
    // The new facility's first workstation is chosen.
    Combo::selectIndex(cmb_wstn, 0);
}

void frm_ops2stns::fillList()
{
    QVector<QStringList> rows;
    for (const OperationTime &t : OperationTimes(mrp.cn).rows(cmb_opcode->currentText()))
        rows.append(OperationTimes::texts(t));
    matlist1->setRows(rows);
}

void frm_ops2stns::editRow(const QStringList &texts)
{
    matlcancel->setEnabled(true);
    // Column 1 holds the facility and column 2 the workstation; columns 3 and 4 are standard time
    // and preference.
    const QString facility = texts.value(1);
    const QString workstation = texts.value(2);
    Combo::select(cmb_facility, facility);
    Combo::select(cmb_wstn, workstation);
    txt_stdtime->setText(texts.value(3));
    txt_pref->setText(texts.value(4));
    // Setup and waiting time are loaded too, so that saving a changed
    // operation time keeps them instead of taking whatever the boxes held.
    if (const auto t = OperationTimes(mrp.cn).find(cmb_opcode->currentText(), facility, workstation)) {
        // When no stored time matches, these two boxes keep what they held.
        txt_setup_time->setText(Values::plainNumber(t->setupTime));
        txt_lag->setText(Values::plainNumber(t->waitTime));
    }
}

OperationTimeEntry frm_ops2stns::entry() const
{
    // The raw box and combo texts are copied unchecked; validation is left to
    // `OperationTimes::check`.
    OperationTimeEntry e;
    e.opcode = cmb_opcode->currentText();
    e.facility = cmb_facility->currentText();
    e.workstation = cmb_wstn->currentText();
    e.setupTime = txt_setup_time->text();
    e.stdTime = txt_stdtime->text();
    e.waitTime = txt_lag->text();
    e.preference = txt_pref->text();
    return e;
}

void frm_ops2stns::save()
{
    // Remove is disabled before validation, so a refused save also needs a new double-click before
    // deleting.
    matlcancel->setEnabled(false);
    const OperationTimeEntry e = entry();
    // A non-empty result means the entry is refused; it goes to `refuse` and nothing is written.
    if (const auto refusal = OperationTimes::check(e)) {
        refuse(*refusal);
        return;
    }
    OperationTimes(mrp.cn).save(e);
    fillList();
    // Only standard time and preference are cleared. The combos and the setup and waiting times
    // stay for the next entry.
    txt_stdtime->clear();
    txt_pref->clear();
}

void frm_ops2stns::remove()
{
    // An empty list means the chosen operation has no times, so there is nothing to delete.
    if (matlist1->rowCount() == 0)
        return;
    // What is deleted is the row of the operation, facility and workstation
    // now chosen; the question names that row's number in the list, which is
    // the double-clicked one unless another facility or workstation was
    // chosen since.
    const QString code = cmb_opcode->currentText();
    const QString facility = cmb_facility->currentText();
    const QString workstation = cmb_wstn->currentText();
    QString number;
    // The loop stops at the first row whose facility and workstation match, because `number` is no
    // longer empty.
    for (int r = 0; r < matlist1->rowCount() && number.isEmpty(); ++r)
        if (TextKey::equal(matlist1->text(r, 1), facility) && TextKey::equal(matlist1->text(r, 2), workstation))
            number = matlist1->text(r, 0);
    // With no matching row, the button is disabled and the user is told, instead of asking about a
    // row that is not listed.
    if (number.isEmpty()) {
        matlcancel->setEnabled(false);
        Messages::inform(QStringLiteral("This operation has no time on workstation \"%1\" of \"%2\": nothing to delete")
                             .arg(workstation, facility));
        return;
    }
    // The question is asked with an empty title and an information icon.
    if (Messages::askYesNo(QStringLiteral("You are Deleting item at Sl. No. : ") + number, QString(),
                           MsgIcon::Information)) {
        OperationTimes(mrp.cn).remove(code, facility, workstation);
        fillList();
    }
    // Remove is disabled whether the answer was yes or no.
    matlcancel->setEnabled(false);
}
