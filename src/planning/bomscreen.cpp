/*
 * Builds the item form and bill list shared by the two bill screens and drives them through a
 * Bills store. A subclass runs the constructor for the widgets, then calls build() with its
 * chooser, which lays out the screen and, when load() succeeds, creates m_bills. listBill()
 * refills m_items and the list from the store whenever the chosen bill changes or an item is saved
 * or deleted. The list's running number links a row back to m_items, and m_editing remembers the
 * item taken up, so saving that item again needs no question.
 */
#include "planning/bomscreen.h"

#include "base/messages.h"
#include "base/session.h"
#include "base/values.h"
#include "db/textkey.h"
#include "reporting/reporthost.h"
#include "reporting/reportrequest.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using Fields::named;

namespace {

// The list is given a single blank for an empty field, so remove() reads the stored item number
// from m_items rather than from the list.
QString blankIfEmpty(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

} // namespace

BomScreen::BomScreen(const QString &name, const QString &caption, Bills::Kind kind, const char *itemNoLabel,
                     QWidget *parent)
    : ScreenBase(name, caption, parent), m_kind(kind)
{
    Frame1 = named(new QGroupBox(QStringLiteral("Item"), this), "Frame1");
    lblItemNo = named(new QLabel(QStringLiteral("BOM Item No"), Frame1), itemNoLabel);
    txt_item_no = named(new QLineEdit(Frame1), "txt_item_no");
    txt_item_no->setMaxLength(Bills::itemNoLength);
    KeyFilters::selectOnFocus(txt_item_no);
    Label7 = named(new QLabel(QStringLiteral("Item Quantity"), Frame1), "Label7");
    txt_item_qty = Fields::decimalBox(Frame1, "txt_item_qty", Bills::qtyLength);
    Label3 = named(new QLabel(QStringLiteral("Nature of Item"), Frame1), "Label3");
    cmb_nature = Fields::listCombo(Frame1, "cmb_nature");
    cmb_nature->addItems(Natures::all());
    Label6 = named(new QLabel(QStringLiteral("Material Code"), Frame1), "Label6");
    cmb_mat_code = Fields::listCombo(Frame1, "cmb_mat_code");
    cmb_mat_code->setMinimumContentsLength(18);
    cmb_mat_code->setMaxVisibleItems(20);
    Combo::typeToJump(cmb_mat_code);
    Label4 = named(new QLabel(QStringLiteral("Units"), Frame1), "Label4");
    txt_units = named(new QLineEdit(Frame1), "txt_units");
    txt_units->setEnabled(false);
    txt_units->setMaximumWidth(120);
    Label5 = named(new QLabel(QStringLiteral("Material Description"), Frame1), "Label5");
    txt_mat_desc = named(new QPlainTextEdit(Frame1), "txt_mat_desc");
    txt_mat_desc->setTabChangesFocus(true);
    txt_mat_desc->setFixedHeight(txt_mat_desc->fontMetrics().lineSpacing() * 3 + 12);
    txt_mat_desc->setEnabled(false);
    KeyFilters::selectOnFocus(txt_mat_desc);
    cmd_save_item = named(ItemButtons::save(Frame1), "cmd_save_item");
    cmd_del_item = named(ItemButtons::remove(Frame1), "cmd_del_item");
    // Delete stays off until a row is taken up with a double-click.
    cmd_del_item->setEnabled(false);
    cmd_bom_rep = named(new QPushButton(QStringLiteral("Print BOM"), Frame1), "cmd_bom_rep");

    lblItemNo->setBuddy(txt_item_no);
    Label7->setBuddy(txt_item_qty);
    Label3->setBuddy(cmb_nature);
    Label6->setBuddy(cmb_mat_code);
    Label5->setBuddy(txt_mat_desc);

    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(lblItemNo, 0, 0);
    grid->addWidget(txt_item_no, 0, 1);
    grid->addWidget(Label7, 0, 2);
    grid->addWidget(txt_item_qty, 0, 3);
    grid->addWidget(Label3, 0, 4);
    grid->addWidget(cmb_nature, 0, 5);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(cmb_mat_code, 1, 1, 1, 3);
    grid->addWidget(Label4, 1, 4);
    grid->addWidget(txt_units, 1, 5);
    grid->addWidget(Label5, 2, 0, Qt::AlignTop);
    grid->addWidget(txt_mat_desc, 2, 1, 1, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmd_save_item);
    buttons->addWidget(cmd_del_item);
    buttons->addStretch(1);
    buttons->addWidget(cmd_bom_rep);
    grid->addLayout(buttons, 3, 1, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    LV_bom = named(new ListView(this), "LV_bom");
    // Rows are set with five values under six headers; the running number under S No, column 0, is
    // what editRow() and remove() turn back into a place in m_items.
    LV_bom->setHeaders({QStringLiteral("S No"), QStringLiteral("BoM Item No"), QStringLiteral("Matl Code"),
                        QStringLiteral("Item Qty"), QStringLiteral("Nature"), QStringLiteral("Description")});
    LV_bom->setRowToolTip(QStringLiteral("Double Click to Edit Item"));
    LV_bom->setNumericColumns({3});
    LV_bom->setColumnWidths({50, 90, 130, 80, 110});

    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { materialChosen(); }));
    connect(cmb_nature, &QComboBox::activated, this, guarded([this] { applyNature(); }));
    connect(txt_mat_desc, &QPlainTextEdit::textChanged, this, [this] { capDescription(); });
    connect(cmd_save_item, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(cmd_del_item, &QToolButton::clicked, this, guarded([this] { remove(); }));
    connect(cmd_bom_rep, &QPushButton::clicked, this, guarded([this] { print(); }));
    connect(LV_bom, &ListView::rowActivated, this,
            [this](int row, const QStringList &) { guard([this, row] { editRow(row); }); });
}

BomScreen::~BomScreen() = default;

void BomScreen::build(QLabel *chooserLabel, QComboBox *chooser, const QString &layout)
{
    m_chooserLabel = chooserLabel;
    m_chooser = chooser;
    m_layout = layout;
    m_chooser->setMinimumContentsLength(30);
    m_chooser->setMaxVisibleItems(20);
    Combo::typeToJump(m_chooser);
    connect(m_chooser, &QComboBox::activated, this, guarded([this] { billChosen(); }));

    auto *top = new QHBoxLayout;
    top->addWidget(chooserLabel);
    top->addWidget(chooser);
    top->addStretch(1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Frame1);
    outer->addWidget(LV_bom, 1);
    Frame1->setMaximumWidth(900);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    m_report = new ReportHost(this, {chooserLabel, chooser, Frame1}, QStringLiteral("cmd_rep_exit"));
    // Typed items are not thrown away by a stray Esc.
    setEscapeCloses(false);
    // m_bills is created only after load() succeeds; on failure it stays null.
    if (!load())
        return;
    m_bills = std::make_unique<Bills>(mrp.cn, m_kind);
}

QString BomScreen::parentName() const
{
    return m_chooser ? Combo::chosen(m_chooser) : QString();
}

void BomScreen::listBill()
{
    // The list is rebuilt from the store rather than patched, so it follows store order after
    // every save and delete.
    m_items = m_bills->items(parentName());
    QVector<QStringList> rows;
    rows.reserve(m_items.size());
    for (const BomItem &i : m_items)
        rows.append({blankIfEmpty(i.itemNo), blankIfEmpty(i.matCode), Values::plainNumber(i.qty),
                     blankIfEmpty(i.nature), blankIfEmpty(i.description)});
    LV_bom->setRows(rows);
}

void BomScreen::billChosen()
{
    // Boxes kept from the bill before would be saved into this one, over an
    // item of the same number the user never looked at.
    clearItemFields();
    listBill();
}

void BomScreen::clearItemFields()
{
    // clear() leaves m_editing null, which mayReplace() reads as nothing taken up.
    m_editing.clear();
    txt_item_no->clear();
    txt_item_qty->clear();
    // Only the nature is reset to its first entry; the material, units and description boxes keep
    // what they held.
    if (cmb_nature->count() > 0)
        Combo::selectIndex(cmb_nature, 0);
    cmd_del_item->setEnabled(false);
}

bool BomScreen::mayReplace(const QString &itemNo)
{
    if (!m_editing.isNull() && TextKey::equal(m_editing, itemNo))
        return true;
    for (const BomItem &i : std::as_const(m_items)) {
        if (!TextKey::equal(i.itemNo, itemNo))
            continue;
        // Only the first stored item with that number is named; the question shows its
        // description, or its code when the description is blank, with its quantity and nature.
        const QString what = i.description.trimmed().isEmpty() ? i.matCode.trimmed() : i.description.trimmed();
        return Messages::askYesNo(QStringLiteral("Item %1 of \"%2\" is already \"%3\" \u00d7%4 (%5).\n"
                                                 "Replace it with what you typed?")
                                      .arg(i.itemNo.trimmed(), parentName(), what, Values::plainNumber(i.qty),
                                           i.nature.trimmed()));
    }
    // A number not yet in the bill is a new item and needs no question.
    return true;
}

void BomScreen::loadItemFields()
{
    {
        // The combo's signals are held while its list is rebuilt, so clearing and refilling it is
        // not seen as a change.
        const QSignalBlocker block(cmb_mat_code);
        cmb_mat_code->clear();
        cmb_mat_code->addItems(m_bills->materialCodes());
    }
    Combo::selectIndex(cmb_mat_code, 0);
    Combo::selectIndex(cmb_nature, 0);
    // Without the right, m_mayEdit stays false for the screen's life, so editRow() never enables
    // delete again.
    if (!Session::may(Permission::ChangeBills)) {
        m_mayEdit = false;
        cmd_save_item->setEnabled(false);
        cmd_del_item->setEnabled(false);
    }
}

void BomScreen::materialChosen()
{
    // A code the store does not know leaves the description and units as they were.
    if (const auto m = m_bills->material(Combo::chosen(cmb_mat_code))) {
        txt_mat_desc->setPlainText(m->first);
        txt_units->setText(m->second);
    }
}

void BomScreen::applyNature()
{
    if (cmb_nature->currentText() == Natures::boughtOut()) {
        cmb_mat_code->setEnabled(true);
        txt_mat_desc->setEnabled(false);
        // The limit is set before the description is filled, so capDescription(), run by
        // textChanged, cuts the material's description to this limit.
        m_descriptionLimit = Bills::descriptionLength;
        materialChosen();
    } else {
        cmb_mat_code->setEnabled(false);
        txt_mat_desc->setEnabled(true);
        m_descriptionLimit = Bills::typedDescriptionLength;
        txt_mat_desc->clear();
        // Items that are not bought out have no material: their description is typed and their
        // units are always Nos.
        txt_units->setText(QStringLiteral("Nos"));
    }
}

// A plain-text box has no length limit of its own: typed or pasted text
// beyond the limit is cut off.
void BomScreen::capDescription()
{
    const QString text = txt_mat_desc->toPlainText();
    // With a limit of 5, pasting abcdefg leaves abcde, with the cursor at the end.
    if (text.size() <= m_descriptionLimit)
        return;
    // Blocking the box's signals keeps setPlainText() from calling this method again through
    // textChanged.
    const QSignalBlocker block(txt_mat_desc);
    txt_mat_desc->setPlainText(text.left(m_descriptionLimit));
    txt_mat_desc->moveCursor(QTextCursor::End);
}

void BomScreen::editRow(int row)
{
    // The list may be sorted by a header click: its running number is the
    // item's place in store order.
    const int place = LV_bom->text(row, 0).toInt() - 1;
    // Rows whose running number does not map into m_items are ignored.
    if (place < 0 || place >= m_items.size())
        return;
    const BomItem item = m_items.at(place);
    Combo::select(cmb_mat_code, item.matCode);
    Combo::select(cmb_nature, item.nature);
    txt_item_no->setText(item.itemNo);
    txt_item_qty->setText(Values::plainNumber(item.qty));
    // Bought-out rows are not given their description here; only rows of other natures get it
    // back, and only on screens that restore it.
    if (restoresDescription() && item.nature != Natures::boughtOut())
        txt_mat_desc->setPlainText(item.description);
    cmd_del_item->setEnabled(m_mayEdit);
    // Taking up a row makes a later save of the same number an edit, with no question asked.
    m_editing = item.itemNo;
}

void BomScreen::save()
{
    BomEntry e;
    e.parent = parentName();
    e.itemNo = txt_item_no->text();
    e.qty = txt_item_qty->text();
    e.nature = cmb_nature->currentText();
    e.matCode = Combo::chosen(cmb_mat_code);
    e.description = txt_mat_desc->toPlainText();
    // Refused entries are refused before anyone is asked about replacing.
    auto refusal = Bills::check(e, m_kind);
    // The loop check runs only when the entry passes the checks on its own fields.
    if (!refusal)
        refusal = m_bills->loopCheck(e);
    if (refusal) {
        refuse(*refusal);
        return;
    }
    // If the user answers No, the boxes keep what was typed and nothing is written.
    if (!mayReplace(e.itemNo))
        return;
    if (const auto refusal = m_bills->save(e)) {
        refuse(*refusal);
        return;
    }
    // The saved number becomes the one taken up, so saving again overwrites it without asking.
    m_editing = e.itemNo;
    noteSaved(QStringLiteral("item %1 of \u201c%2\u201d").arg(e.itemNo.trimmed(), e.parent));
    listBill();
    if (saveDisablesDelete())
        cmd_del_item->setEnabled(false);
}

void BomScreen::remove()
{
    // Delete is turned off first, so it stays off whether or not the user confirms.
    cmd_del_item->setEnabled(false);
    if (LV_bom->rowCount() == 0)
        return;
    const QStringList chosen = LV_bom->currentRowTexts();
    if (chosen.isEmpty())
        return;
    // The stored item number, not the list's blank for an empty one.
    const int place = chosen.value(0).toInt() - 1;
    // A row numbered 3 takes the item number of m_items[2]; the list's second column is used only
    // when the running number does not map into m_items.
    const QString itemNo = place >= 0 && place < m_items.size() ? m_items.at(place).itemNo : chosen.value(1);
    if (Messages::askYesNo(Bills::deleteQuestion(itemNo)))
        m_bills->remove(parentName(), itemNo);
    // The list is rebuilt even after a No.
    listBill();
}

void BomScreen::print()
{
    // Parameters go in order: the company name, then the bill's parent name.
    ReportRequest r(m_layout, ReportRequest::Store::Main);
    r.addParameter(ReportRequest::readCompanyName(mrp.cn));
    r.addParameter(parentName());
    m_report->show(r);
}
