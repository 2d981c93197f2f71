/*
 * Maintains the material catalogue. The screen holds an editable code box, a description, units,
 * stock quantities, classifications, an opening-stock group, save and delete buttons, a search box
 * and a list of every material. MaterialMaster feeds the code box through fillCodes and the list
 * through fillList. Picking a code from the box (chooseCode) or double-clicking a list row
 * (editRow) fills the fields. Save runs MaterialMaster's checks, writes the material and then
 * refills both the codes and the list. The event filter sets m_typing while Qt handles focus-out
 * and Enter on the code box, so any pick Qt derives from typed text is ignored. checkOpeningStock
 * enables the opening-stock boxes only for a code without receipts.
 */
#include "stores/frm_matls.h"
#include "stores/storesscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "base/session.h"
#include "base/values.h"
#include "stores/materiallookup.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The first entry whose text equals `text` exactly; none keeps the current one.
void selectEqual(QComboBox *combo, const QString &text)
{
    // The match is exact and case-sensitive, so "nos" will not select "NOS"; findText gives -1
    // when nothing matches.
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // On a miss the combo keeps its current entry rather than clearing, so it still shows whatever
    // the previous material or the initial load left selected.
    if (i >= 0)
        combo->setCurrentIndex(i);
}

} // namespace

// Order matters: widgets are built, laid out and wired first, and the database lists are filled
// only if load() succeeds.
frm_matls::frm_matls(QWidget *parent) : ScreenBase(StoresScreens::materials.objectName(), StoresScreens::materials.title(), parent)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    cmb_mat_code = Fields::listCombo(Frame1, "cmb_mat_code");
    // Editable so a new code can be typed; NoInsert keeps typed text out of the list, which only
    // fillCodes fills.
    cmb_mat_code->setEditable(true);
    cmb_mat_code->setInsertPolicy(QComboBox::NoInsert);
    cmb_mat_code->setMaxVisibleItems(20);
    // No completion while typing: a new code typed as the start of an
    // existing one ("BOLT" before "BOLT-M8") stays as typed, and only a code
    // picked from the list loads that material.
    cmb_mat_code->setCompleter(nullptr);
    // A plain string list holds thousands of codes far more cheaply than the
    // combo's default item model.
    m_codes = new QStringListModel(cmb_mat_code);
    // The model is parented to the combo, so Qt deletes it with the combo; m_codes is only a
    // handle for setStringList.
    cmb_mat_code->setModel(m_codes);
    // Sized for a 20-character code instead of measuring every code listed.
    cmb_mat_code->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmb_mat_code->setMinimumContentsLength(MaterialMaster::maxCodeLength);
    // qobject_cast gives null if the popup is not a QListView, and then the uniform-size shortcut
    // is simply skipped; with it, the view need not measure each row.
    if (auto *popup = qobject_cast<QListView *>(cmb_mat_code->view()))
        popup->setUniformItemSizes(true);
    txt_mat_desc = new QPlainTextEdit(Frame1);
    txt_mat_desc->setObjectName(QStringLiteral("txt_mat_desc"));
    // Tab moves on to the units box instead of inserting a tab character into the description.
    txt_mat_desc->setTabChangesFocus(true);
    KeyFilters::selectOnFocus(txt_mat_desc);
    // Several lines high, yet no taller than three lines of text.
    txt_mat_desc->setFixedHeight(txt_mat_desc->fontMetrics().lineSpacing() * 3 + 12);
    connect(txt_mat_desc, &QPlainTextEdit::textChanged, this, [this] {
        // At most 255 characters, also when pasted.
        const QString t = txt_mat_desc->toPlainText();
        // setPlainText below raises textChanged again, but the text is then exactly 255 characters
        // long, so the second call stops here and does not loop.
        if (t.size() > 255) {
            txt_mat_desc->setPlainText(t.left(255));
            // setPlainText puts the cursor at the start; moving it to the end lets typing continue
            // after the cut.
            txt_mat_desc->moveCursor(QTextCursor::End);
        }
    });
    cmb_units = Fields::listCombo(Frame1, "cmb_units");
    txt_reord_qty = Fields::decimalBox(Frame1, "txt_reord_qty", 8);
    txt_ord_qty = Fields::decimalBox(Frame1, "txt_ord_qty", 8);
    txt_safe_qty = Fields::decimalBox(Frame1, "txt_safe_qty", 8);
    cmb_category = Fields::listCombo(Frame1, "cmb_category");
    cmb_spare = Fields::listCombo(Frame1, "cmb_spare");
    // Spare classes keep MaterialMaster's own order, while source classes are sorted by
    // Combo::fillSorted.
    cmb_spare->addItems(MaterialMaster::spareClasses());
    cmb_iil = Fields::listCombo(Frame1, "cmb_iil");
    Combo::fillSorted(cmb_iil, MaterialMaster::sourceClasses());
    txt_opbal = Fields::decimalBox(Frame1, "txt_opbal", 6);
    // The tooltip only explains; checkOpeningStock enforces the rule by disabling these boxes.
    txt_opbal->setToolTip(QStringLiteral("Opening stock can be entered only while the material has no receipt"));
    txt_opval = Fields::decimalBox(Frame1, "txt_opval", 6);
    txt_loc = new QLineEdit(Frame1);
    txt_loc->setObjectName(QStringLiteral("txt_loc"));
    txt_loc->setMaxLength(20);
    cmd_save_matl = ItemButtons::save(Frame1);
    cmd_save_matl->setObjectName(QStringLiteral("cmd_save_matl"));
    cmd_delete = ItemButtons::remove(Frame1);
    cmd_delete->setObjectName(QStringLiteral("cmd_delete"));
    txt_search = new QLineEdit(Frame1);
    txt_search->setObjectName(QStringLiteral("txt_search"));
    txt_search->setPlaceholderText(QStringLiteral("Search by code or description"));
    txt_search->setClearButtonEnabled(true);
    LV_matls = new ListView(Frame1);
    LV_matls->setObjectName(QStringLiteral("LV_matls"));
    // The ten headers must stay in the order of the Column enum, because editRow and remove read
    // cells by those indices.
    LV_matls->setHeaders({QStringLiteral("S No"), QStringLiteral("Matl Code"), QStringLiteral("Material Description"),
                          QStringLiteral("Units"), QStringLiteral("Re-Order Level"), QStringLiteral("Order Quantity"),
                          QStringLiteral("Safety Stock"), QStringLiteral("Category"), QStringLiteral("VED Class"),
                          QStringLiteral("Source")});
    LV_matls->setRowToolTip(QStringLiteral("Double Click to Edit"));
    // One width per header, ten in all.
    LV_matls->setColumnWidths({50, 120, 280, 60, 100, 100, 90, 110, 140, 100});
    // Columns 4, 5 and 6 are ReorderLevel, OrderQty and SafetyStock, the only numeric ones.
    LV_matls->setNumericColumns({4, 5, 6});

    // Two columns of labelled fields, then the opening stock, then the list.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(6);
    // Puts the caption at (row, col) and its field at (row, col + 1), so grid columns 0 and 2 hold
    // captions and columns 1 and 3 hold fields.
    auto label = [&](const char *caption, QWidget *buddy, int row, int col) {
        auto *l = new QLabel(QString::fromLatin1(caption), Frame1);
        l->setBuddy(buddy);
        fields->addWidget(l, row, col);
        fields->addWidget(buddy, row, col + 1);
    };
    label("Material Code", cmb_mat_code, 0, 0);
    label("Units", cmb_units, 0, 2);
    auto *descLabel = new QLabel(QStringLiteral("Material Description"), Frame1);
    descLabel->setBuddy(txt_mat_desc);
    // Top-aligned because the description box beside it is three lines high.
    descLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fields->addWidget(descLabel, 1, 0);
    // Spans columns 1 to 3, across the units column pair.
    fields->addWidget(txt_mat_desc, 1, 1, 1, 3);
    label("Re-Order Level Stock", txt_reord_qty, 2, 0);
    label("Material Category", cmb_category, 2, 2);
    label("Order Quantity", txt_ord_qty, 3, 0);
    label("Spares Classification", cmb_spare, 3, 2);
    label("Safety Stock Quantity", txt_safe_qty, 4, 0);
    label("Source Classification", cmb_iil, 4, 2);
    auto *opening = new QGroupBox(QStringLiteral("Opening Stock"), Frame1);
    opening->setObjectName(QStringLiteral("grp_opening"));
    auto *openingGrid = new QGridLayout(opening);
    auto openingField = [&](const char *caption, QWidget *buddy, int col) {
        auto *l = new QLabel(QString::fromLatin1(caption), opening);
        l->setBuddy(buddy);
        openingGrid->addWidget(l, 0, col);
        openingGrid->addWidget(buddy, 0, col + 1);
    };
    // These three boxes were created in Frame1 and are moved into the opening-stock group so its
    // grid can lay them out.
    txt_opbal->setParent(opening);
    txt_opval->setParent(opening);
    txt_loc->setParent(opening);
    openingField("Opening Balance Quantity", txt_opbal, 0);
    openingField("Opening Value", txt_opval, 2);
    openingField("Location", txt_loc, 4);
    // The stretch in the empty column 6 keeps the three caption/box pairs in columns 0 to 5 packed
    // to the left.
    openingGrid->setColumnStretch(6, 1);
    fields->addWidget(opening, 5, 0, 1, 4);
    // Only the field columns stretch, so captions keep their natural width.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmd_save_matl);
    buttons->addWidget(cmd_delete);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addSpacing(8);
    top->addLayout(buttons);
    // Keep the entry fields at a readable width on a wide window.
    auto *topHolder = new QWidget(Frame1);
    topHolder->setLayout(top);
    topHolder->setMaximumWidth(900);

    auto *search = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Search"), Frame1);
    searchLabel->setBuddy(txt_search);
    search->addWidget(searchLabel);
    search->addWidget(txt_search, 1);
    // A stretch of 2 against the box's 1 gives the search box about a third of the row.
    search->addStretch(2);

    auto *frame = new QVBoxLayout(Frame1);
    // AlignLeft keeps the width-capped block at the left instead of centring it.
    frame->addWidget(topHolder, 0, Qt::AlignLeft);
    frame->addSpacing(6);
    frame->addLayout(search);
    frame->addWidget(LV_matls, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);

    // The fields in the order a material is described, then the buttons
    // beside them and the list below.
    setAutoTabOrder(false);
    // Each neighbouring pair is chained with setTabOrder starting at index 1, so these 16 widgets
    // give 15 links.
    QWidget *order[] = {cmb_mat_code, txt_mat_desc, cmb_units, txt_reord_qty, txt_ord_qty, txt_safe_qty,
                        cmb_category, cmb_spare,    cmb_iil,   txt_opbal,     txt_opval,   txt_loc,
                        cmd_save_matl, cmd_delete,  txt_search, LV_matls};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Stays off until editRow enables it for a double-clicked row.
    cmd_delete->setEnabled(false);
    cmb_mat_code->installEventFilter(this);
    // activated also arrives while eventFilter has m_typing set; chooseCode returns at once in
    // that case.
    connect(cmb_mat_code, &QComboBox::activated, this, guarded([this] { chooseCode(); }));
    connect(LV_matls, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { guard([&] { editRow(texts); }); });
    connect(cmd_save_matl, &QToolButton::clicked, this, guarded([this] { save(); }));
    connect(cmd_delete, &QToolButton::clicked, this, guarded([this] { remove(); }));
    connect(txt_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { LV_matls->setFilterText(text, {Code, Description}); });

    // If load() fails, the constructor stops here and the code box, units, categories and list
    // stay empty.
    if (!load())
        return;
    guard([this] {
        // Codes first, then units sorted, categories in stored order, and the list last.
        fillCodes();
        cmb_units->addItems(MaterialLookup::units(mrp.cn).sorted());
        cmb_category->addItems(MaterialLookup::categories(mrp.cn).all());
        fillList();
    });
    // Both combos were filled earlier from fixed MaterialMaster lists, so they have a first entry
    // whatever load() did.
    cmb_spare->setCurrentIndex(0);
    cmb_iil->setCurrentIndex(0);
    // Without change permission, save stays off, and editRow never enables delete either.
    if (!mayChange())
        cmd_save_matl->setEnabled(false);
}

bool frm_matls::mayChange() const
{
    return Session::may(Permission::ChangeMaterials);
}

bool frm_matls::eventFilter(QObject *watched, QEvent *event)
{
    // Only the code box is intercepted; every other watched object goes to the base filter.
    if (watched != cmb_mat_code)
        return ScreenBase::eventFilter(watched, event);
    // Qt's combo box treats leaving it, or Enter, with the text of a listed
    // code as picking that code. Here only a real pick loads a material:
    // typed text is taken as typed, whether or not it names one.
    const bool leaving = event->type() == QEvent::FocusOut
                         && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (!leaving && !enter)
        return ScreenBase::eventFilter(watched, event);
    // The flag is up only while the combo handles the event itself, so any activated signal it
    // raises synchronously reaches chooseCode and is ignored.
    m_typing = true;
    // The cast reaches QObject::event, which is public, and virtual dispatch still runs
    // QComboBox's own handler.
    static_cast<QObject *>(cmb_mat_code)->event(event);
    m_typing = false;
    // Leaving the code box tells whether the typed code may still be given
    // an opening stock.
    if (leaving)
        guard([this] { checkOpeningStock(); });
    // The event counts as handled, so Qt does not deliver it to the combo a second time.
    return true;
}

void frm_matls::fillCodes()
{
    m_codes->setStringList(master().codes());
    // Filling selects the first code; the box starts empty.
    cmb_mat_code->setCurrentIndex(-1);
    cmb_mat_code->setEditText(QString());
}

void frm_matls::fillList()
{
    // setRows replaces the whole list, so deleted materials disappear and new ones appear.
    LV_matls->setRows(master().listRows());
}

void frm_matls::checkOpeningStock()
{
    // Reads whatever text the code box holds, picked or typed; save later checks txt_opbal's
    // enabled state to decide whether to send an opening balance.
    const bool open = !master().hasReceipts(cmb_mat_code->currentText());
    txt_opbal->setEnabled(open);
    txt_opval->setEnabled(open);
    txt_loc->setEnabled(open);
}

void frm_matls::chooseCode()
{
    // Set by eventFilter while Qt turns typed text into a pick; only a real pick from the list
    // goes on.
    if (m_typing)
        return;
    // For an unknown code the fields are left as they are, but the opening-stock check below still
    // runs.
    if (const auto m = master().find(cmb_mat_code->currentText())) {
        txt_mat_desc->setPlainText(m->description);
        txt_ord_qty->setText(Values::plainNumber(m->orderQty));
        txt_reord_qty->setText(Values::plainNumber(m->reorderLevel));
        txt_safe_qty->setText(Values::plainNumber(m->safetyStock));
        selectEqual(cmb_units, m->units);
        selectEqual(cmb_category, m->category);
        selectEqual(cmb_spare, m->ved);
        selectEqual(cmb_iil, m->source);
    }
    checkOpeningStock();
}

// Fills the fields from list cells. QStringList::value gives an empty string for a missing index,
// so a short row blanks fields instead of failing. The opening-stock boxes are not filled here.
void frm_matls::editRow(const QStringList &texts)
{
    // Deleting is a change like saving: roles that may not save may not delete.
    cmd_delete->setEnabled(mayChange());
    // setEditText does not emit activated, so chooseCode does not run a second time on the same
    // material.
    cmb_mat_code->setEditText(texts.value(Code));
    txt_mat_desc->setPlainText(texts.value(Description));
    txt_ord_qty->setText(texts.value(OrderQty));
    txt_reord_qty->setText(texts.value(ReorderLevel));
    txt_safe_qty->setText(texts.value(SafetyStock));
    selectEqual(cmb_units, texts.value(Units));
    selectEqual(cmb_category, texts.value(Category));
    selectEqual(cmb_spare, texts.value(Ved));
    selectEqual(cmb_iil, texts.value(Source));
    checkOpeningStock();
}

// Order: check code, units and description; turn blank figures into 0; build the Material; check
// the figures and opening stock; save; clear and refill. Any failed check returns before anything
// is written.
void frm_matls::save()
{
    const QString code = cmb_mat_code->currentText();
    // A failed check yields a problem naming a field, and focus goes to that field so it can be
    // corrected.
    if (const auto problem = MaterialMaster::check(code, cmb_units->currentText(), txt_mat_desc->toPlainText())) {
        Messages::inform(problem->message);
        switch (problem->field) {
        case MaterialMaster::Field::Code: cmb_mat_code->setFocus(); break;
        case MaterialMaster::Field::Units: cmb_units->setFocus(); break;
        case MaterialMaster::Field::Description: txt_mat_desc->setFocus(); break;
        // The other Field values belong to checkFigures below.
        default: break; // the figures are checked below
        }
        return;
    }
    // Blank boxes are shown as "0", so the value read next is zero and the user sees what was
    // saved.
    for (QLineEdit *box : {txt_ord_qty, txt_reord_qty, txt_safe_qty})
        if (box->text().trimmed().isEmpty())
            box->setText(QStringLiteral("0"));

    Material m;
    m.code = code;
    m.description = txt_mat_desc->toPlainText();
    m.units = cmb_units->currentText();
    m.reorderLevel = Values::numericValue(txt_reord_qty->text());
    m.orderQty = Values::numericValue(txt_ord_qty->text());
    m.safetyStock = Values::numericValue(txt_safe_qty->text());
    m.category = cmb_category->currentText();
    m.ved = cmb_spare->currentText();
    m.source = cmb_iil->currentText();
    std::optional<OpeningBalance> opening;
    // An opening balance is sent only while its boxes are enabled, that is when checkOpeningStock
    // found no receipts; otherwise it stays std::nullopt.
    if (txt_opbal->isEnabled())
        opening = OpeningBalance{Values::numericValue(txt_opbal->text()), Values::numericValue(txt_opval->text()),
                                 txt_loc->text()};
    if (const auto problem = MaterialMaster::checkFigures(m, opening)) {
        Messages::inform(problem->message);
        switch (problem->field) {
        case MaterialMaster::Field::ReorderLevel: txt_reord_qty->setFocus(); break;
        case MaterialMaster::Field::OrderQty: txt_ord_qty->setFocus(); break;
        case MaterialMaster::Field::SafetyStock: txt_safe_qty->setFocus(); break;
        case MaterialMaster::Field::OpeningQty: txt_opbal->setFocus(); break;
        case MaterialMaster::Field::OpeningValue: txt_opval->setFocus(); break;
        default: break;
        }
        return;
    }
    bool openingWritten = false;
    // save reports through openingWritten whether the opening balance was actually stored.
    master().save(m, opening, &openingWritten);
    // The opening stock belongs to the material just saved: left in its
    // boxes it would be given to the next new material too.
    if (openingWritten) {
        txt_opbal->clear();
        txt_opval->clear();
        txt_loc->clear();
    }

    // Units, category, classifications and any unwritten opening stock stay, while fillCodes
    // empties the code box.
    txt_mat_desc->clear();
    txt_ord_qty->clear();
    txt_reord_qty->clear();
    txt_safe_qty->clear();
    // Refilling picks up a newly added code.
    fillCodes();
    cmd_delete->setEnabled(false);
    fillList();
}

void frm_matls::remove()
{
    // Disabled first, so a refusal or cancel leaves delete off until the next double-click.
    cmd_delete->setEnabled(false);
    // The code comes from the list's current row, not from the code box.
    const QString code = LV_matls->currentRowTexts().value(Code);
    // Empty when the list has no current row.
    if (code.isEmpty())
        return;
    // A material with stock or issue lines stays: its receipts and issues
    // would be left where no stores screen can reach them.
    if (const auto why = master().removalRefusal(code)) {
        Messages::inform(*why);
        return;
    }
    if (!Messages::askOkCancel(QStringLiteral("You are Deleting : ") + code))
        return;
    // If removal is refused after confirmation, the reason is fetched again; when removalRefusal
    // now returns none, nothing is shown.
    if (master().remove(code) == MaterialMaster::Removal::Refused) {
        if (const auto why = master().removalRefusal(code))
            Messages::inform(*why);
    }
    cmd_delete->setEnabled(false);
    // The list is refreshed whether the material was removed or refused.
    fillList();
}
