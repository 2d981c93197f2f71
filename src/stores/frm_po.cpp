/*
 * Maintains purchase orders in three parts: a header frame (number, date, vendor, closed mark), an
 * item frame (material, quantity, rate and taxes through TaxBoxes) and a list of the current
 * order's lines. Widgets are built first; only after load() succeeds is PurchaseOrders created on
 * mrp.cn and formLoad run to fill the combos. Picking an order number loads its header and lines,
 * double-clicking a line fills the item fields, and saving or deleting a line calls
 * PurchaseOrders, then refreshes the list through fillLines. m_viewingOrder records whether the
 * header shows a stored order, and m_missingMaterial blocks saving a line whose material left the
 * master.
 */
#include "stores/frm_po.h"
#include "stores/storesscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "stores/taxboxes.h"
#include "base/session.h"
#include "base/values.h"
#include "stores/farahead.h"
#include "stores/purchaseorders.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Fields::named;

QLineEdit *amountBox(QWidget *parent, const char *name)
{
    // Amount boxes all use decimalBox with the same argument 8.
    return Fields::decimalBox(parent, name, 8);
}

} // namespace

frm_po::frm_po(QWidget *parent)
    : ScreenBase(StoresScreens::orders.objectName(), StoresScreens::orders.title(), parent)
{
    // The controls exist even when load() fails; m_orders is created only on success.
    buildControls();
    if (!load())
        return;
    m_orders = std::make_unique<PurchaseOrders>(mrp.cn);
    guard([this] { formLoad(); });
}

// Defined here, where PurchaseOrders and TaxBoxes are complete types, as std::unique_ptr needs to
// delete them.
frm_po::~frm_po() = default;

void frm_po::buildControls()
{
    auto *outer = new QVBoxLayout(this);

    Frame1 = named(new QGroupBox(QStringLiteral("PO Details"), this), "Frame1");
    auto *head = new QGridLayout(Frame1);
    // Editable so a new order number can be typed in.
    cmb_pono = Fields::editableCombo(Frame1, "cmb_pono", 20);
    dt_podt = Fields::datePicker(Frame1, "dt_podt");
    cmb_vendor = named(new QComboBox(Frame1), "cmb_vendor");
    cmb_vendor->setMinimumContentsLength(24);
    Option1 = named(new QRadioButton(QStringLiteral("Is the PO Closed?"), Frame1), "Option1");
    // Qt lets a lone radio button be clicked off; in an exclusive group of its
    // own it can be set but never cleared by the user.
    m_closedGroup = new QButtonGroup(this);
    m_closedGroup->setExclusive(true);
    m_closedGroup->addButton(Option1);
    cmd_save_po = named(new QPushButton(QStringLiteral("Save PO"), Frame1), "cmd_save_po");
    head->addWidget(new QLabel(QStringLiteral("PO Number"), Frame1), 0, 0);
    head->addWidget(cmb_pono, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("PO Date"), Frame1), 0, 2);
    head->addWidget(dt_podt, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Vendor"), Frame1), 0, 4);
    head->addWidget(cmb_vendor, 0, 5);
    head->addWidget(Option1, 0, 6);
    head->addWidget(cmd_save_po, 0, 7);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(5, 2);
    outer->addWidget(Frame1);

    Frame2 = named(new QGroupBox(QStringLiteral("PO Item Details"), this), "Frame2");
    auto *item = new QGridLayout(Frame2);
    cmb_mat_code = named(new QComboBox(Frame2), "cmb_mat_code");
    cmb_mat_code->setMinimumContentsLength(16);
    txt_units = named(new QLineEdit(Frame2), "txt_units");
    // Units and description are filled from the material master by cmb_mat_code_Click and are not
    // typed.
    txt_units->setEnabled(false);
    txt_mat_desc = named(new QLineEdit(Frame2), "txt_mat_desc");
    txt_mat_desc->setEnabled(false);
    txt_item_qty = amountBox(Frame2, "txt_item_qty");
    txt_item_rate = amountBox(Frame2, "txt_item_rate");
    TaxBoxesOptions taxOptions;
    taxOptions.otherNameMinChars = 16;
    m_taxes = std::make_unique<TaxBoxes>(Frame2, taxOptions);
    // The public tax fields alias the TaxBoxes widgets, while m_taxes provides amounts, fill and
    // clear over them.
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
    cmd_save_item = named(ItemButtons::save(Frame2), "cmd_save_item");
    cmd_del_item = named(ItemButtons::remove(Frame2), "cmd_del_item");

    // Row 0: the material; row 1: quantity, rate and the first taxes; row 2:
    // the remaining taxes and the item buttons. Four even label/box columns.
    item->addWidget(new QLabel(QStringLiteral("Material Code"), Frame2), 0, 0);
    item->addWidget(cmb_mat_code, 0, 1);
    item->addWidget(new QLabel(QStringLiteral("Units"), Frame2), 0, 2);
    item->addWidget(txt_units, 0, 3);
    item->addWidget(new QLabel(QStringLiteral("Material Description"), Frame2), 0, 4);
    // The description spans grid columns 5 to 8.
    item->addWidget(txt_mat_desc, 0, 5, 1, 4);

    item->addWidget(new QLabel(QStringLiteral("Item Quantity"), Frame2), 1, 0);
    item->addWidget(txt_item_qty, 1, 1);
    item->addWidget(new QLabel(QStringLiteral("Item Rate"), Frame2), 1, 2);
    item->addWidget(txt_item_rate, 1, 3);
    item->addWidget(Label9, 1, 4);
    item->addWidget(txt_ex_tax, 1, 5);
    item->addWidget(Label10, 1, 6);
    item->addWidget(txt_sales_tax, 1, 7);

    item->addWidget(Label11, 2, 0);
    item->addWidget(txt_customs_tax, 2, 1);
    item->addWidget(Label12, 2, 2);
    item->addWidget(txt_octroi_tax, 2, 3);
    item->addWidget(m_taxes->otherNameLabel, 2, 4);
    item->addWidget(cmb_oth_tax_desc, 2, 5);
    item->addWidget(m_taxes->otherLabel, 2, 6);
    item->addWidget(txt_oth_tax_amt, 2, 7);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_save_item);
    buttons->addWidget(cmd_del_item);
    // Column 8 of row 2 holds the buttons, under the end of the description.
    item->addLayout(buttons, 2, 8);
    // Only the box columns stretch, so captions keep their natural width.
    for (int c : {1, 3, 5, 7})
        item->setColumnStretch(c, 1);
    outer->addWidget(Frame2);

    LV_po_items = named(new ListView(this), "LV_po_items");
    LV_po_items->setHeaders({QStringLiteral("S No"), QStringLiteral("Matl Code"), QStringLiteral("Item Qty"),
                             QStringLiteral("Item Rate"), QStringLiteral("Excise Duty"), QStringLiteral("Sales Tax"),
                             QStringLiteral("Customs Duty"), QStringLiteral("Octroi"),
                             QStringLiteral("Other Tax Desc"), QStringLiteral("Other Tax Amt")});
    LV_po_items->setRowToolTip(QStringLiteral("Double Click to Edit"));
    LV_po_items->setColumnWidths({50, 110, 90, 90, 100, 90, 100, 90, 140, 110});
    // Every amount column is numeric, leaving out S No, the material code (1) and the other-tax
    // description (8).
    LV_po_items->setNumericColumns({2, 3, 4, 5, 6, 7, 9});
    outer->addWidget(LV_po_items, 1);

    connect(cmb_pono, &QComboBox::activated, this, guarded([this] { cmb_pono_Click(); }));
    // A number typed that is not on the list is a new order: it must not
    // inherit the closed mark of the order viewed before.
    connect(cmb_pono->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        // Acts only when an order was on show and the typed number is not listed; e.g. after
        // viewing "P10", typing "P101" when it is not listed resets the header.
        if (!m_viewingOrder || Combo::find(cmb_pono, text) >= 0)
            return;
        m_viewingOrder = false;
        dt_podt->setDate(QDate::currentDate());
        // A checked button in an exclusive group cannot be unchecked, so exclusivity is lifted
        // around setChecked(false).
        m_closedGroup->setExclusive(false);
        Option1->setChecked(false);
        m_closedGroup->setExclusive(true);
        if (LV_po_items->rowCount() > 0)
            LV_po_items->clear();
    });
    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { cmb_mat_code_Click(); }));
    connect(cmd_save_po, &QPushButton::clicked, this, guarded([this] { cmd_save_po_Click(); }));
    connect(cmd_save_item, &QToolButton::clicked, this, guarded([this] { cmd_save_item_Click(); }));
    connect(cmd_del_item, &QToolButton::clicked, this, guarded([this] { cmd_del_item_Click(); }));
    connect(LV_po_items, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { LV_po_items_DblClick(texts); }); });
}

bool frm_po::readOnlyRole() const
{
    return !Session::may(Permission::ChangePurchaseOrders);
}

void frm_po::formLoad()
{
    Nomenclature::apply(mrp.cn, m_taxes->nomenclature());
    dt_podt->setDate(QDate::currentDate());

    cmb_mat_code->clear();
    cmb_mat_code->addItems(m_orders->materialCodes());
    Combo::selectIndex(cmb_mat_code, 0);

    cmb_oth_tax_desc->clear();
    cmb_oth_tax_desc->addItems(m_orders->otherTaxNames());
    Combo::selectIndex(cmb_oth_tax_desc, 0);

    cmb_vendor->clear();
    cmb_vendor->addItems(m_orders->vendorNames());
    Combo::selectIndex(cmb_vendor, 0);

    cmb_pono->clear();
    cmb_pono->addItems(m_orders->poNumbers());
    // Header and lines come from cmb_pono_Click, which is tied to activated, not from this fill.
    Combo::selectIndex(cmb_pono, 0);

    // Delete waits for a double-clicked line.
    cmd_del_item->setEnabled(false);
    // Read-only roles lose every button that writes.
    if (readOnlyRole()) {
        cmd_save_po->setEnabled(false);
        cmd_save_item->setEnabled(false);
        cmd_del_item->setEnabled(false);
    }
}

// Shows an order by number from outside the screen; it returns false when the number is not
// listed.
bool frm_po::showOrder(const QString &poNo)
{
    const int i = Combo::find(cmb_pono, poNo);
    if (i < 0)
        return false;
    cmb_pono->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the click handler is called directly to load the
    // header and lines.
    guard([this] { cmb_pono_Click(); });
    markTypingSaved();
    return true;
}

void frm_po::cmb_pono_Click()
{
    // m_viewingOrder becomes true only for a stored order; for an unknown number the header fields
    // stay as they are.
    if (const auto h = m_orders->header(cmb_pono->currentText())) {
        m_viewingOrder = true;
        dt_podt->setDate(h->poDate);
        // The vendor changes only when the stored vendor is in the drop-down.
        const int v = Combo::find(cmb_vendor, h->vendor);
        if (v >= 0)
            cmb_vendor->setCurrentIndex(v);
        m_closedGroup->setExclusive(false);
        Option1->setChecked(h->closed);
        m_closedGroup->setExclusive(true);
    }
    // Lines are refilled even without a header, so a number that has no lines gives an empty list.
    fillLines();
}

void frm_po::fillLines()
{
    QVector<QStringList> rows;
    // Nine cells per line, in header order from Matl Code on; LV_po_items_DblClick reads them back
    // by position.
    for (const PoLine &l : m_orders->lines(cmb_pono->currentText()))
        rows.append({l.matCode, Values::plainNumber(l.qty), Values::plainNumber(l.rate), Values::plainNumber(l.taxes.excise), Values::plainNumber(l.taxes.salesTax), Values::plainNumber(l.taxes.customs),
                     Values::plainNumber(l.taxes.octroi), l.taxes.otherName, Values::plainNumber(l.taxes.other)});
    LV_po_items->setRows(rows);
}

void frm_po::cmb_mat_code_Click()
{
    // Picking a material is what lifts the save block set by a double-click on a vanished
    // material; the block is lifted even when no material is found for the code.
    m_missingMaterial.clear();
    cmb_mat_code->setPlaceholderText(QString());
    if (const auto m = m_orders->material(cmb_mat_code->currentText())) {
        txt_mat_desc->setText(m->description);
        txt_units->setText(m->units);
    }
}


void frm_po::cmd_save_po_Click()
{
    // refuse returns void, so its result can be returned directly to stop here.
    if (const auto r = PurchaseOrders::checkHeader(cmb_pono->currentText()))
        return refuse(r->message, r->focus);
    // A far-ahead PO date needs a Yes to go on; No leaves nothing saved.
    if (FarAhead::isFarAhead(dt_podt->date())
        && !Messages::askYesNo(FarAhead::question(QStringLiteral("The PO date"), dt_podt->date())))
        return;
    PoHeader h;
    h.poNo = cmb_pono->currentText();
    h.poDate = dt_podt->date();
    h.vendor = cmb_vendor->currentText();
    h.closed = Option1->isChecked();
    m_orders->saveHeader(h);
    // After a header save the list is redrawn for the number in the box.
    fillLines();
}

void frm_po::cmd_save_item_Click()
{
    PoLine l;
    l.poNo = cmb_pono->currentText();
    l.matCode = cmb_mat_code->currentText();
    l.qty = Values::numericValue(txt_item_qty->text());
    l.rate = Values::numericValue(txt_item_rate->text());
    l.taxes = m_taxes->amounts();
    // Checks run in order (line fields, then amounts, then the material), and only the first
    // problem is reported.
    if (const auto r = PurchaseOrders::checkLine(l.poNo, l.taxes.otherName, l.qty, l.rate))
        return refuse(r->message, r->focus);
    if (const auto r = PurchaseOrders::checkAmounts(l))
        return refuse(r->message, r->focus);
    // A line whose material has left the master is shown, never saved again
    // under a code nobody can pick.
    if (!m_missingMaterial.isEmpty())
        return refuse(QStringLiteral("Material %1 no longer exists. Please choose a material from the list")
                          .arg(m_missingMaterial),
                      QStringLiteral("cmb_mat_code"));
    m_orders->saveLine(l);
    // Amounts are cleared, but the material stays selected for the next line.
    clearAmounts();
    cmd_del_item->setEnabled(false);
    fillLines();
}

void frm_po::LV_po_items_DblClick(const QStringList &texts)
{
    // At least ten cells are needed: the code is read at index 1 and TaxBoxes::fromRow reads from
    // index 4 on.
    if (LV_po_items->rowCount() == 0 || texts.size() < 10)
        return;
    const QString code = texts.at(1);
    m_selectedMat = code;
    // Case-insensitive, so a row code "bolt" selects a listed "BOLT".
    const bool listed = Combo::select(cmb_mat_code, code, Qt::CaseInsensitive);
    if (!listed) {
        // No entry to select: the code is shown greyed in the empty drop-down.
        cmb_mat_code->setCurrentIndex(-1);
        cmb_mat_code->setPlaceholderText(code);
        txt_mat_desc->setText(QStringLiteral("(no longer in the material master)"));
        txt_units->clear();
    }
    txt_item_qty->setText(texts.at(2));
    txt_item_rate->setText(texts.at(3));
    // Columns 4 to 9 hold excise, sales tax, customs, octroi, other tax description and other tax
    // amount.
    m_taxes->fill(TaxBoxes::fromRow(texts, 4));
    // Deleting is saving too: the roles that may not save may not delete.
    cmd_del_item->setEnabled(!readOnlyRole());
    // The block is set after the fields are filled, so the message appears over the complete line.
    if (!listed) {
        m_missingMaterial = code;
        Messages::inform(QStringLiteral("Material %1 no longer exists in the material master. "
                                        "Choose a material from the list before saving this line.")
                             .arg(code));
    }
}

void frm_po::cmd_del_item_Click()
{
    // Disabled first, so a cancel leaves delete off until the next double-click.
    cmd_del_item->setEnabled(false);
    if (!Messages::askOkCancel(QStringLiteral("You are Deleting : ") + m_selectedMat))
        return;
    // A line of a vanished material may go; the drop-down still has no
    // material chosen, so saving waits for one.
    m_orders->deleteLine(cmb_pono->currentText(), m_selectedMat);
    clearAmounts();
    fillLines();
}

// Clears quantity, rate and every tax box, but leaves the material and the order number untouched.
void frm_po::clearAmounts()
{
    txt_item_qty->clear();
    txt_item_rate->clear();
    m_taxes->clear();
}
