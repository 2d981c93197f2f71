/*
 * Screen for defining an item's routing: its operation steps, each with a quantity and a sequence
 * number. The item combo decides which steps the list shows, and the operation combo shows the
 * chosen code's description. A double-click loads a step into the combos, the sequence and the
 * quantity, and enables delete. Save is checked by `Workflow::check`; delete removes the step of
 * the item, operation and sequence now chosen, but only after an existence check and a
 * confirmation. Print Routing hands a report request for the chosen item to the `ReportHost` built
 * over both frames, whose exit button and view are kept as members.
 */
#include "shopfloor/frm_wrkfl.h"
#include "shopfloor/shopfloorscreens.h"

#include "base/messages.h"
#include "reporting/reporthost.h"
#include "reporting/reportrequest.h"
#include "shopfloor/operations.h"
#include "shopfloor/sequencecombo.h"
#include "shopfloor/workflow.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

frm_wrkfl::frm_wrkfl(QWidget *parent)
    : ScreenBase(ShopfloorScreens::workflow.objectName(), ShopfloorScreens::workflow.title(), parent)
{
    Frame1 = Fields::named(new QGroupBox(QStringLiteral("Select Part/Sub Assembly"), this), "Frame1");
    Label1 = Fields::named(new QLabel(QStringLiteral("Product / Sub Assembly / Part"), Frame1), "Label1");
    cmb_sub_assly = Fields::listCombo(Frame1, "cmb_sub_assly");
    cmb_sub_assly->setMinimumContentsLength(32);
    Label1->setBuddy(cmb_sub_assly);
    cmd_routing_rep = Fields::named(new QPushButton(QStringLiteral("Print Routing"), Frame1), "cmd_routing_rep");
    cmd_routing_rep->setToolTip(QStringLiteral("The operations of the chosen item in sequence, with workstations "
                                               "and times"));

    Frame2 = Fields::named(new QGroupBox(QStringLiteral("Workflow/Routing"), this), "Frame2");
    Label2 = Fields::named(new QLabel(QStringLiteral("Operation Code"), Frame2), "Label2");
    cmb_opcode = Fields::listCombo(Frame2, "cmb_opcode");
    cmb_opcode->setMinimumContentsLength(20);
    Label2->setBuddy(cmb_opcode);
    Label3 = Fields::named(new QLabel(QStringLiteral("Operation Description"), Frame2), "Label3");
    txt_operation = Fields::named(new QLineEdit(Frame2), "txt_operation");
    // Display only: the description follows the chosen operation code.
    txt_operation->setEnabled(false);
    Label4 = Fields::named(new QLabel(QStringLiteral("Quantity"), Frame2), "Label4");
    txt_qty = Fields::named(new QLineEdit(Frame2), "txt_qty");
    txt_qty->setMaxLength(Workflow::QtyLength);
    txt_qty->setAlignment(Qt::AlignRight);
    txt_qty->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000000")) + 16);
    KeyFilters::wholeNumber(txt_qty);
    KeyFilters::selectOnFocus(txt_qty);
    Label4->setBuddy(txt_qty);
    Label5 = Fields::named(new QLabel(QStringLiteral("Workflow Sequence"), Frame2), "Label5");
    cmb_sequence = Fields::named(new SequenceCombo(Workflow::LastSequence, Frame2), "cmb_sequence");
    cmb_sequence->setToolTip(QStringLiteral("Type the number to go to it"));
    Label5->setBuddy(cmb_sequence);
    cmd_save = Fields::named(ItemButtons::save(Frame2), "cmd_save");
    cmd_delete = Fields::named(ItemButtons::remove(Frame2), "cmd_delete");
    LV_bom = Fields::named(new ListView(Frame2), "LV_bom");
    LV_bom->setHeaders({QStringLiteral("S No"), QStringLiteral("Product/Sub Assembly/Part"), QStringLiteral("Op Code"),
                        QStringLiteral("Qty"), QStringLiteral("Sequence")});
    LV_bom->setRowToolTip(QStringLiteral("Double Click to Edit Item"));
    // Columns 3 and 4 (quantity and sequence) are marked numeric.
    LV_bom->setNumericColumns({3, 4});
    LV_bom->setColumnWidths({50, 280, 140, 70, 80});

    auto *top = new QHBoxLayout(Frame1);
    top->addWidget(Label1);
    top->addWidget(cmb_sub_assly, 1);
    top->addSpacing(12);
    top->addWidget(cmd_routing_rep);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_save);
    buttons->addWidget(cmd_delete);
    buttons->addStretch(1);
    auto *grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(cmb_opcode, 0, 1);
    grid->addWidget(Label4, 0, 2);
    grid->addWidget(txt_qty, 0, 3, Qt::AlignLeft);
    grid->addLayout(buttons, 0, 4);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(txt_operation, 1, 1);
    grid->addWidget(Label5, 1, 2);
    grid->addWidget(cmb_sequence, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    auto *frame = new QVBoxLayout(Frame2);
    frame->addLayout(grid);
    frame->addSpacing(6);
    frame->addWidget(LV_bom, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2, 1);
    // Both frames get the same width limits and are aligned left, so they line up one above the
    // other.
    for (QWidget *f : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Frame2)}) {
        f->setMinimumWidth(720);
        f->setMaximumWidth(1000);
        outer->setAlignment(f, Qt::AlignLeft);
    }

    // The host is given both frames, and the names of its exit button and view are taken from it.
    m_host = new ReportHost(this, {Frame1, Frame2}, QStringLiteral("cmd_rep_exit"));
    cmd_rep_exit = m_host->exitButton();
    RptView = m_host->view();

    connect(cmb_sub_assly, &QComboBox::activated, this, guarded([this] { cmb_sub_assly_Click(); }));
    connect(cmb_opcode, &QComboBox::activated, this, guarded([this] { cmb_opcode_Click(); }));
    connect(cmd_save, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(cmd_delete, &QToolButton::clicked, this, guarded([this] { remove(); }));
    connect(cmd_routing_rep, &QPushButton::clicked, this, guarded([this] { printRouting(); }));
    connect(LV_bom, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { editRow(texts); }); });

    if (!load())
        return;
    guard([this] {
        Combo::fillSorted(cmb_sub_assly, Workflow(mrp.cn).items());
        Combo::fillSorted(cmb_opcode, Operations(mrp.cn).codes());
        // With codes present, the description box is filled for the code the combo now shows; with
        // none, it stays empty.
        if (cmb_opcode->count() > 0)
            cmb_opcode_Click();
        // The list is built for whichever item the item combo shows after filling, or for an empty
        // item when there are none.
        fillList();
    });
}

bool frm_wrkfl::isShowingReport() const
{
    return m_host->isShowing();
}

void frm_wrkfl::cmb_sub_assly_Click()
{
    fillList();
}

void frm_wrkfl::cmb_opcode_Click()
{
    // The box is cleared first, so a code with no stored description leaves it empty instead of
    // showing the previous description.
    txt_operation->clear();
    if (const auto description = Operations(mrp.cn).description(cmb_opcode->currentText()))
        txt_operation->setText(*description);
}

void frm_wrkfl::fillList()
{
    QVector<QStringList> rows;
    for (const WorkflowStep &s : Workflow(mrp.cn).rows(cmb_sub_assly->currentText()))
        rows.append(Workflow::texts(s));
    LV_bom->setRows(rows);
}

void frm_wrkfl::editRow(const QStringList &texts)
{
    // The list holds the chosen item's rows: choosing it again would only
    // rebuild the list under the row just double-clicked.
    if (cmb_sub_assly->currentText() != texts.value(1))
        Combo::select(cmb_sub_assly, texts.value(1));
    Combo::select(cmb_opcode, texts.value(2));
    // Column 4 is trimmed and read as a number; text that is not a number gives 0.
    cmb_sequence->setSequence(texts.value(4).trimmed().toInt());
    txt_qty->setText(texts.value(3).trimmed());
    cmd_delete->setEnabled(true);
}

WorkflowEntry frm_wrkfl::entry() const
{
    WorkflowEntry e;
    e.item = cmb_sub_assly->currentText();
    e.opcode = cmb_opcode->currentText();
    e.sequence = cmb_sequence->sequence();
    e.qty = txt_qty->text();
    return e;
}

void frm_wrkfl::save()
{
    cmd_delete->setEnabled(false);
    const WorkflowEntry e = entry();
    if (const auto refusal = Workflow::check(e)) {
        refuse(*refusal);
        return;
    }
    Workflow(mrp.cn).save(e);
    // The boxes are not cleared after a save, so further steps can be added by changing only the
    // sequence or the operation.
    fillList();
}

void frm_wrkfl::remove()
{
    cmd_delete->setEnabled(false);
    // An empty list means the chosen item has no steps to delete.
    if (LV_bom->rowCount() == 0)
        return;
    // The step deleted is the one of the item, operation and sequence now
    // chosen, and the question names that sequence, even when another one
    // was chosen after the double-click.
    const WorkflowEntry e = entry();
    // The same `Workflow` object is used for the existence check and the delete.
    Workflow flow(mrp.cn);
    if (!flow.exists(e.item, e.opcode, e.sequence)) {
        Messages::inform(QStringLiteral("Operation %1 is not at Sequence No. %2 of %3: nothing to delete")
                             .arg(e.opcode, QString::number(e.sequence), e.item));
        return;
    }
    // On a "no" answer nothing is deleted, and delete stays disabled from the top of the method.
    if (!Messages::askYesNo(QStringLiteral("You are Deleting item at Sequence No. : ") + QString::number(e.sequence)))
        return;
    flow.remove(e.item, e.opcode, e.sequence);
    fillList();
}

void frm_wrkfl::printRouting()
{
    // The item combo is empty when there are no items, and then no report is requested.
    if (cmb_sub_assly->currentText().isEmpty()) {
        Messages::inform(QStringLiteral("There is no product or made-in-house item to print the routing of"));
        return;
    }
    // The report file is taken from the main store; its parameters are added in order, the company
    // name first and then the item.
    ReportRequest request(QStringLiteral("\\rpt_routing.rpt"), ReportRequest::Store::Main);
    request.addParameter(ReportRequest::readCompanyName(mrp.cn));
    request.addParameter(cmb_sub_assly->currentText());
    m_host->show(request);
}
