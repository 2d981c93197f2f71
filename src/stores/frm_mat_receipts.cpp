/*
 * Records goods received against purchase orders, one GRR line per material. The constructor
 * builds the widgets. Only after load() succeeds does it create PurchaseOrders and
 * MaterialReceipts on mrp.cn and run formLoad to list orders and other-tax names. Choosing an
 * order shows its date, vendor, line materials and existing receipts. Choosing a material fills
 * its description and the ordered quantity and rate. Double-clicking a receipt loads it into the
 * boxes and records it in m_rememberedGrr, m_selectedGrr and m_selectedMat, which save and delete
 * use. Clearing m_rememberedGrr on a typed GRR, a new order, a save or a delete is what makes the
 * next save a new receipt rather than a correction.
 */
#include "stores/frm_mat_receipts.h"
#include "stores/storesscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "stores/taxboxes.h"
#include "base/values.h"
#include "db/textkey.h"
#include "stores/farahead.h"
#include "stores/materialreceipts.h"
#include "stores/purchaseorders.h"
#include "widgets/typinglimit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Fields::named;

// Wraps Fields::decimalBox and sets the tooltip only when one is given, so an empty tip leaves the
// box's own.
QLineEdit *amountBox(QWidget *parent, const char *name, int maxLength, const QString &tip)
{
    auto *box = Fields::decimalBox(parent, name, maxLength);
    if (!tip.isEmpty())
        box->setToolTip(tip);
    return box;
}

} // namespace

// When load() fails the constructor returns with both data objects still null, and formLoad is not
// run.
frm_mat_receipts::frm_mat_receipts(QWidget *parent)
    : ScreenBase(StoresScreens::receipts.objectName(), StoresScreens::receipts.title(), parent)
{
    buildControls();
    if (!load())
        return;
    m_orders = std::make_unique<PurchaseOrders>(mrp.cn);
    m_receipts = std::make_unique<MaterialReceipts>(mrp.cn);
    guard([this] { formLoad(); });
}

frm_mat_receipts::~frm_mat_receipts() = default;

void frm_mat_receipts::buildControls()
{
    auto *outer = new QVBoxLayout(this);

    Frame1 = named(new QGroupBox(QStringLiteral("PO Details"), this), "Frame1");
    auto *head = new QGridLayout(Frame1);
    cmb_pono = Fields::editableCombo(Frame1, "cmb_pono");
    cmb_pono->setMinimumContentsLength(20);
    dt_podt = Fields::datePicker(Frame1, "dt_podt");
    txt_vendor = named(new QLineEdit(Frame1), "txt_vendor");
    txt_vendor->setEnabled(false);
    head->addWidget(new QLabel(QStringLiteral("PO Number"), Frame1), 0, 0);
    head->addWidget(cmb_pono, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("PO Date"), Frame1), 0, 2);
    head->addWidget(dt_podt, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Vendor"), Frame1), 0, 4);
    head->addWidget(txt_vendor, 0, 5);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(5, 2);
    outer->addWidget(Frame1);

    Frame2 = named(new QGroupBox(QStringLiteral("Item Details"), this), "Frame2");
    auto *item = new QGridLayout(Frame2);
    const QString grrTip = QStringLiteral("Goods Receipt Register Number");
    Label16 = named(new QLabel(QStringLiteral("GRR No"), Frame2), "Label16");
    Label16->setToolTip(grrTip);
    txt_grrno = named(new QLineEdit(Frame2), "txt_grrno");
    txt_grrno->setMaxLength(MaterialReceipts::maxGrrLength);
    txt_grrno->setToolTip(grrTip);
    // The GRR number is selected on focus, so typing replaces it whole.
    KeyFilters::selectOnFocus(txt_grrno);
    cmb_mat_code = Fields::editableCombo(Frame2, "cmb_mat_code");
    txt_units = named(new QLineEdit(Frame2), "txt_units");
    txt_units->setEnabled(false);
    dt_receipt_dt = Fields::datePicker(Frame2, "dt_receipt_dt");
    txt_mat_desc = named(new QLineEdit(Frame2), "txt_mat_desc");
    txt_mat_desc->setEnabled(false);
    txt_mat_desc->setMaxLength(255);
    txt_batch = named(new QLineEdit(Frame2), "txt_batch");
    txt_batch->setMaxLength(50);
    dt_batchdt = Fields::datePicker(Frame2, "dt_batchdt");
    txt_item_qty = amountBox(Frame2, "txt_item_qty", 8, QString());
    txt_accepted_qty = amountBox(Frame2, "txt_accepted_qty", 8, QStringLiteral("Quantity accepted into stock"));
    txt_item_rate = amountBox(Frame2, "txt_item_rate", 8, QString());
    TaxBoxesOptions taxOptions;
    taxOptions.salesTaxMaxLength = 0;
    taxOptions.otherNameTypingLimit = MaterialReceipts::maxOtherTaxLength;
    // TaxBoxes builds the tax boxes and labels on Frame2. The fields below are aliases of them, so
    // entry() and the layout can refer to each by name.
    m_taxes = std::make_unique<TaxBoxes>(Frame2, taxOptions);
    txt_ex_tax = m_taxes->excise;
    txt_sales_tax = m_taxes->salesTax;
    txt_customs_tax = m_taxes->customs;
    txt_octroi_tax = m_taxes->octroi;
    cmb_oth_tax_desc = m_taxes->otherName;
    txt_oth_tax_amt = m_taxes->other;
    Label9 = m_taxes->exciseLabel;
    Label10 = m_taxes->salesTaxLabel;
    Label11 = m_taxes->customsLabel;
    Label12 = m_taxes->octroiLabel;
    cmb_location = Fields::editableCombo(Frame2, "cmb_location");
    // The location combo is editable, so its typing is capped at the length MaterialReceipts
    // allows.
    TypingLimit::install(cmb_location, MaterialReceipts::maxLocationLength);
    cmd_save_item = named(ItemButtons::save(Frame2), "cmd_save_item");
    cmd_del_item = named(ItemButtons::remove(Frame2), "cmd_del_item");

    auto label = [&](const char *text) { return new QLabel(QString::fromLatin1(text), Frame2); };
    // Four even label/box columns. Row 0: what arrived; row 1: when, which
    // batch and where it is kept; rows 2 to 4: quantities and money.
    item->addWidget(Label16, 0, 0);
    item->addWidget(txt_grrno, 0, 1);
    item->addWidget(label("Material Code"), 0, 2);
    item->addWidget(cmb_mat_code, 0, 3);
    item->addWidget(label("Units"), 0, 4);
    item->addWidget(txt_units, 0, 5);
    item->addWidget(label("Material Description"), 0, 6);
    item->addWidget(txt_mat_desc, 0, 7, 1, 2);

    item->addWidget(label("Date of Receipt"), 1, 0);
    item->addWidget(dt_receipt_dt, 1, 1);
    item->addWidget(label("Batch No."), 1, 2);
    item->addWidget(txt_batch, 1, 3);
    item->addWidget(label("Batch Expiry  Date"), 1, 4);
    item->addWidget(dt_batchdt, 1, 5);
    item->addWidget(label("Storage Location"), 1, 6);
    item->addWidget(cmb_location, 1, 7, 1, 2);

    item->addWidget(label(" Qty Received"), 2, 0);
    item->addWidget(txt_item_qty, 2, 1);
    item->addWidget(label("Accepted Qty"), 2, 2);
    item->addWidget(txt_accepted_qty, 2, 3);
    item->addWidget(label("Item Rate"), 2, 4);
    item->addWidget(txt_item_rate, 2, 5);
    item->addWidget(Label9, 2, 6);
    item->addWidget(txt_ex_tax, 2, 7, 1, 2);

    item->addWidget(Label10, 3, 0);
    item->addWidget(txt_sales_tax, 3, 1);
    item->addWidget(Label11, 3, 2);
    item->addWidget(txt_customs_tax, 3, 3);
    item->addWidget(Label12, 3, 4);
    item->addWidget(txt_octroi_tax, 3, 5);
    item->addWidget(m_taxes->otherLabel, 3, 6);
    item->addWidget(txt_oth_tax_amt, 3, 7, 1, 2);

    item->addWidget(m_taxes->otherNameLabel, 4, 0);
    item->addWidget(cmb_oth_tax_desc, 4, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_save_item);
    buttons->addWidget(cmd_del_item);
    item->addLayout(buttons, 4, 7, 1, 2);
    // Only the box columns stretch, so each label keeps its width beside its box.
    for (int c : {1, 3, 5, 7})
        item->setColumnStretch(c, 1);
    outer->addWidget(Frame2);

    LV_po_items = named(new ListView(this), "LV_po_items");
    LV_po_items->setHeaders({QStringLiteral("S No"), QStringLiteral("GRR No"), QStringLiteral("Matl Code"),
                             QStringLiteral("Recd Qty"), QStringLiteral("Item Rate"), QStringLiteral("Excise Duty"),
                             QStringLiteral("Sales Tax"), QStringLiteral("Customs Duty"), QStringLiteral("Octroi"),
                             QStringLiteral("Other Tax Desc"), QStringLiteral("Other Tax Amt"),
                             QStringLiteral("Accepted Qty"), QStringLiteral("Batch No"), QStringLiteral("Expiry Date")});
    LV_po_items->setRowToolTip(QStringLiteral("Double Click to Edit"));
    LV_po_items->setColumnWidths({45, 90, 90, 75, 75, 80, 75, 95, 65, 105, 100, 95, 80, 85});
    // Columns 3 to 8, 10 and 11 hold figures. Column 9, the other tax's name, is text like the
    // GRR, code and batch columns.
    LV_po_items->setNumericColumns({3, 4, 5, 6, 7, 8, 10, 11});
    outer->addWidget(LV_po_items, 1);

    // A GRR number typed over the one taken from the list is a new receipt,
    // not the row double-clicked earlier.
    connect(txt_grrno, &QLineEdit::textEdited, this, [this] { m_rememberedGrr.clear(); });
    connect(cmb_pono, &QComboBox::activated, this, guarded([this] { cmb_pono_Click(); }));
    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { cmb_mat_code_Click(); }));
    connect(cmd_save_item, &QToolButton::clicked, this, guarded([this] { cmd_save_item_Click(); }));
    connect(cmd_del_item, &QToolButton::clicked, this, guarded([this] { cmd_del_item_Click(); }));
    // The row index is ignored; the handler works from the row's cell texts.
    connect(LV_po_items, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { LV_po_items_DblClick(texts); }); });
}

void frm_mat_receipts::formLoad()
{
    // The tax captions and the GRR caption are renamed together in one Nomenclature pass.
    auto captions = m_taxes->nomenclature();
    captions.append({QStringLiteral("GRR No"), Label16});
    Nomenclature::apply(mrp.cn, captions);
    dt_receipt_dt->setDate(QDate::currentDate());
    dt_batchdt->setDate(QDate::currentDate());

    // Both combos are cleared before filling, so running formLoad again does not repeat entries.
    cmb_oth_tax_desc->clear();
    cmb_oth_tax_desc->addItems(m_orders->otherTaxNames());
    Combo::selectIndex(cmb_oth_tax_desc, 0);

    cmb_pono->clear();
    cmb_pono->addItems(m_orders->poNumbers());
    Combo::selectIndex(cmb_pono, 0);

    // No row is remembered at start, so delete stays disabled until a row is double-clicked.
    m_rememberedGrr.clear();
    cmd_del_item->setEnabled(false);
}

void frm_mat_receipts::cmb_pono_Click()
{
    // The row double-clicked belongs to the order shown before.
    m_rememberedGrr.clear();
    cmd_del_item->setEnabled(false);
    const QString poNo = cmb_pono->currentText();
    // An order with no header leaves the previous date and vendor shown.
    if (const auto h = m_orders->header(poNo)) {
        dt_podt->setDate(h->poDate);
        txt_vendor->setText(h->vendor);
    }
    // The material list is replaced by this order's line materials, and the receipts list is
    // refilled for the same order.
    cmb_mat_code->clear();
    cmb_mat_code->addItems(m_orders->lineMaterials(poNo));
    Combo::selectIndex(cmb_mat_code, 0);
    fillReceipts();
}

// A code not in the master leaves the previous description and units shown.
void frm_mat_receipts::showMaterial(const QString &code)
{
    if (const auto m = m_orders->material(code)) {
        txt_mat_desc->setText(m->description);
        txt_units->setText(m->units);
    }
}

void frm_mat_receipts::cmb_mat_code_Click()
{
    const QString code = cmb_mat_code->currentText();
    showMaterial(code);
    // The ordered quantity is what is usually received.
    if (const auto l = m_orders->line(cmb_pono->currentText(), code)) {
        txt_item_qty->setText(Values::plainNumber(l->qty));
        txt_item_rate->setText(Values::plainNumber(l->rate));
        // With no matching order line, the quantity, rate and other tax name keep whatever was
        // there.
        cmb_oth_tax_desc->setEditText(l->taxes.otherName);
    }
}

// Lists every receipt of the selected order. The cells follow the header order after S No, and
// LV_po_items_DblClick reads them back by these positions: 1 GRR, 2 code, 3 received, 4 rate, 5 to
// 10 taxes, 11 accepted. A blank batch or invalid expiry date is shown as a single space.
void frm_mat_receipts::fillReceipts()
{
    QVector<QStringList> rows;
    for (const Receipt &r : m_receipts->receipts(cmb_pono->currentText()))
        rows.append({r.grrNo, r.matCode, Values::plainNumber(r.qtyRecd), Values::plainNumber(r.rate), Values::plainNumber(r.taxes.excise), Values::plainNumber(r.taxes.salesTax), Values::plainNumber(r.taxes.customs),
                     Values::plainNumber(r.taxes.octroi), r.taxes.otherName, Values::plainNumber(r.taxes.other), Values::plainNumber(r.qtyAccepted),
                     r.batch.isEmpty() ? QStringLiteral(" ") : r.batch,
                     r.batchDate.isValid() ? Values::dateText(r.batchDate) : QStringLiteral(" ")});
    LV_po_items->setRows(rows);
}

// Copies the raw texts. rememberedGrr goes with them so MaterialReceipts can tell a correction of
// the loaded row from a new receipt.
ReceiptEntry frm_mat_receipts::entry() const
{
    ReceiptEntry e;
    e.poNo = cmb_pono->currentText();
    e.poDate = dt_podt->date();
    e.grrNo = txt_grrno->text();
    e.rememberedGrr = m_rememberedGrr;
    e.matCode = cmb_mat_code->currentText();
    e.receiptDate = dt_receipt_dt->date();
    e.batch = txt_batch->text();
    e.batchDate = dt_batchdt->date();
    e.qtyRecd = txt_item_qty->text();
    e.qtyAccepted = txt_accepted_qty->text();
    e.rate = txt_item_rate->text();
    e.exTax = txt_ex_tax->text();
    e.salesTax = txt_sales_tax->text();
    e.customs = txt_customs_tax->text();
    e.octroi = txt_octroi_tax->text();
    e.othTaxDesc = cmb_oth_tax_desc->currentText();
    e.othTax = txt_oth_tax_amt->text();
    e.location = cmb_location->currentText();
    return e;
}


// The entry is checked first, then matched against stored GRRs. A same-material match that is not
// a correction is refused as a duplicate. The remaining questions cover a far-ahead date, a closed
// order, an over-receipt and overwriting a match. Answering No to any of them returns before save.
void frm_mat_receipts::cmd_save_item_Click()
{
    const ReceiptEntry e = entry();
    if (const auto r = MaterialReceipts::check(e))
        return refuse(r->message, r->focus);

    const GrrMatch match = m_receipts->resolve(e);
    const bool correction = m_receipts->isCorrection(e, match);
    if (match.kind == GrrMatch::Kind::SameMaterial && !correction)
        return refuse(MaterialReceipts::sameGrrMessage(), QStringLiteral("txt_grrno"));
    if (const auto r = MaterialReceipts::correctionRefusal(e, match))
        return refuse(r->message, r->focus);
    if (FarAhead::isFarAhead(e.receiptDate)
        && !Messages::askYesNo(FarAhead::question(QStringLiteral("The date of receipt"), e.receiptDate)))
        return;
    if (m_receipts->orderClosed(e.poNo) && !Messages::askYesNo(MaterialReceipts::closedOrderQuestion(e.poNo)))
        return;
    // When overReceiptQuestion gives no question, nothing is asked and the save goes on.
    if (const auto q = m_receipts->overReceiptQuestion(e, match); q && !Messages::askYesNo(*q))
        return;
    if (match.kind != GrrMatch::Kind::None && !Messages::askYesNo(MaterialReceipts::overwriteQuestion(match)))
        return;
    // A Changed outcome refuses with focus on the GRR number, and the boxes keep what was typed.
    if (m_receipts->save(e, match) == MaterialReceipts::Outcome::Changed)
        return refuse(MaterialReceipts::changedMessage(), QStringLiteral("txt_grrno"));

    // After a save the quantities, rate, batch and taxes are cleared. The order, GRR number,
    // material, dates and location stay for the next line.
    for (QLineEdit *box : {txt_item_qty, txt_item_rate, txt_accepted_qty, txt_batch})
        box->clear();
    m_taxes->clear();
    cmd_del_item->setEnabled(false);
    m_rememberedGrr.clear();
    fillReceipts();
}

void frm_mat_receipts::LV_po_items_DblClick(const QStringList &texts)
{
    // An empty list or a row with fewer than 14 cells, one per column, is ignored.
    if (LV_po_items->rowCount() == 0 || texts.size() < 14)
        return;
    // m_selectedMat and m_selectedGrr are what cmd_del_item_Click deletes.
    m_selectedMat = texts.at(2);
    cmb_mat_code->setEditText(m_selectedMat);
    // The description and unit follow the code shown; the row's own figures
    // below are kept rather than the order line's.
    showMaterial(m_selectedMat);
    m_selectedGrr = texts.at(1);
    m_rememberedGrr = m_selectedGrr;
    txt_grrno->setText(m_rememberedGrr);
    txt_item_qty->setText(texts.at(3));
    txt_item_rate->setText(texts.at(4));
    // The tax boxes are filled from the row's cells starting at position 5.
    m_taxes->fill(TaxBoxes::fromRow(texts, 5));
    txt_accepted_qty->setText(texts.at(11));
    // The dates and batch come from the row as stored: a save of the row as
    // loaded must not move its receipt to today.
    for (const Receipt &r : m_receipts->receipts(cmb_pono->currentText()))
        if (r.grrNo == m_selectedGrr && TextKey::equal(r.matCode, m_selectedMat)) {
            if (r.recdDate.isValid())
                dt_receipt_dt->setDate(r.recdDate);
            txt_batch->setText(r.batch);
            if (r.batchDate.isValid())
                dt_batchdt->setDate(r.batchDate);
            break;
        }
    cmd_del_item->setEnabled(true);
}

void frm_mat_receipts::cmd_del_item_Click()
{
    // The button is disabled first, so a delete cannot be started twice from the same selection.
    cmd_del_item->setEnabled(false);
    if (const auto r = m_receipts->deleteRefusal(m_selectedGrr, m_selectedMat))
        return refuse(r->message, r->focus);
    if (!Messages::askOkCancel(m_receipts->deleteQuestion(m_selectedGrr, m_selectedMat)))
        return;
    // IssuedFrom means stock was issued from the receipt after the first check. Asking
    // deleteRefusal again gives the user its refusal message.
    if (m_receipts->deleteReceipt(m_selectedGrr, m_selectedMat) == MaterialReceipts::Removal::IssuedFrom) {
        if (const auto r = m_receipts->deleteRefusal(m_selectedGrr, m_selectedMat))
            return refuse(r->message, r->focus);
    }
    // The deleted row can no longer be the one a save overwrites.
    m_rememberedGrr.clear();
    // Only the quantity, rate and tax boxes are cleared. The list is refilled so the deleted row
    // disappears.
    for (QLineEdit *box : {txt_item_qty, txt_accepted_qty, txt_item_rate})
        box->clear();
    m_taxes->clear();
    fillReceipts();
}
