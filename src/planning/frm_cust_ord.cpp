/*
 * Runs the customer orders screen. Choosing a customer lists that customer's project ids. Choosing
 * or leaving a project id loads its header and its product lines. The header is saved as a whole
 * after validation and a confirmation. Lines are saved, edited or removed one product at a time,
 * and after each change the list is reread from the store. m_lines keeps the rows shown, so a list
 * row maps back to its line by its serial number.
 */
#include "planning/frm_cust_ord.h"
#include "planning/planningscreens.h"

#include "base/messages.h"
#include "base/values.h"
#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "widgets/typinglimit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using Fields::named;

namespace {

// A line edit that selects its text on focus and takes at most maxLength characters.
QLineEdit *textBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setMaxLength(maxLength);
    KeyFilters::selectOnFocus(box);
    return box;
}

QDateEdit *orderDatePicker(QWidget *parent, const char *name)
{
    return Fields::datePicker(parent, name);
}

// On an editable combo the first sorted entry is put in the edit text, or the text is cleared when
// there are no entries (index -1).
void refill(QComboBox *combo, const QStringList &items)
{
    Combo::fillSorted(combo, items);
    if (combo->isEditable())
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

} // namespace

frm_cust_ord::frm_cust_ord(QWidget *parent)
    : ScreenBase(PlanningScreens::orders.objectName(), PlanningScreens::orders.title(), parent)
{
    buildControls();
    // Escape does not close this screen.
    setEscapeCloses(false);
    // When load() fails, the store accessor is never created and the form is not filled.
    if (!load())
        return;
    m_projects = std::make_unique<Projects>(mrp.cn);
    guard([this] { formLoad(); });
}

frm_cust_ord::~frm_cust_ord() = default;

void frm_cust_ord::buildControls()
{
    auto label = [](const char *text, QWidget *parent, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text), parent);
        l->setBuddy(buddy);
        return l;
    };

    Frame1 = named(new QGroupBox(QStringLiteral("Project"), this), "Frame1");
    cmb_cust = Fields::editableCombo(Frame1, "cmb_cust", 24);
    // Editable combos get their length limit from TypingLimit, while the line edits get it through
    // setMaxLength.
    TypingLimit::install(cmb_cust, Projects::textLength);
    cmb_pono = Fields::editableCombo(Frame1, "cmb_pono", 16);
    TypingLimit::install(cmb_pono, Projects::textLength);
    dt_podt = orderDatePicker(Frame1, "dt_podt");
    cmb_proj_type = Fields::listCombo(Frame1, "cmb_proj_type");
    cmb_proj_type->setMinimumContentsLength(16);
    txt_cust_name = textBox(Frame1, "txt_cust_name", Projects::textLength);
    txt_phno = textBox(Frame1, "txt_phno", Projects::phoneLength);
    // The phone box's keys are filtered in eventFilter: only digits and "-" can be typed.
    txt_phno->installEventFilter(this);
    txt_phno->setMaximumWidth(180);
    txt_del_ad1 = textBox(Frame1, "txt_del_ad1", Projects::textLength);
    txt_del_ad2 = textBox(Frame1, "txt_del_ad2", Projects::textLength);
    cmb_del_city = Fields::editableCombo(Frame1, "cmb_del_city", 16);
    TypingLimit::install(cmb_del_city, Projects::textLength);
    txt_zip = textBox(Frame1, "txt_zip", Projects::zipLength);
    txt_zip->setMaximumWidth(110);
    KeyFilters::wholeNumber(txt_zip);
    Option1 = named(new QRadioButton(QStringLiteral(" Closed?"), Frame1), "Option1");
    cmd_save_po = named(new QPushButton(QStringLiteral("Save Order"), Frame1), "cmd_save_po");
    ItemButtons::markSave(cmd_save_po);

    auto *g = new QGridLayout(Frame1);
    g->addWidget(label("Customer Name", Frame1, cmb_cust), 0, 0);
    g->addWidget(cmb_cust, 0, 1);
    g->addWidget(label("Project Id", Frame1, cmb_pono), 0, 2);
    g->addWidget(cmb_pono, 0, 3);
    g->addWidget(label("Project Date", Frame1, dt_podt), 1, 0);
    g->addWidget(dt_podt, 1, 1);
    g->addWidget(label("Project Type", Frame1, cmb_proj_type), 1, 2);
    g->addWidget(cmb_proj_type, 1, 3);
    g->addWidget(label("Contact Person", Frame1, txt_cust_name), 2, 0);
    g->addWidget(txt_cust_name, 2, 1);
    g->addWidget(label("Phone No.", Frame1, txt_phno), 2, 2);
    g->addWidget(txt_phno, 2, 3);
    g->addWidget(label("Delivery Address", Frame1, txt_del_ad1), 3, 0);
    g->addWidget(txt_del_ad1, 3, 1);
    g->addWidget(txt_del_ad2, 3, 2, 1, 2);
    g->addWidget(label("City/Town", Frame1, cmb_del_city), 4, 0);
    g->addWidget(cmb_del_city, 4, 1);
    g->addWidget(label("Zip", Frame1, txt_zip), 4, 2);
    g->addWidget(txt_zip, 4, 3);
    auto *closing = new QHBoxLayout;
    closing->addWidget(Option1);
    closing->addStretch(1);
    closing->addWidget(cmd_save_po);
    g->addLayout(closing, 5, 0, 1, 4);
    // Only the input columns, 1 and 3, widen with the window; the label columns keep their size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Frame2 = named(new QGroupBox(QStringLiteral("Project Details"), this), "Frame2");
    cmb_mat_code = Fields::listCombo(Frame2, "cmb_mat_code");
    cmb_mat_code->setMinimumContentsLength(24);
    cmb_mat_code->setMaxVisibleItems(20);
    Combo::typeToJump(cmb_mat_code);
    txt_item_qty = textBox(Frame2, "txt_item_qty", Projects::qtyLength);
    txt_item_qty->setAlignment(Qt::AlignRight);
    KeyFilters::wholeNumber(txt_item_qty);
    dt_delivery = orderDatePicker(Frame2, "dt_delivery");
    cmd_save_item = named(ItemButtons::save(Frame2), "cmd_save_item");
    cmd_del_item = named(ItemButtons::remove(Frame2), "cmd_del_item");
    // Delete stays off until a line is picked with editLine, and it is switched off again after
    // every save or removal.
    cmd_del_item->setEnabled(false);
    LV_po_items = named(new ListView(Frame2), "LV_po_items");
    LV_po_items->setHeaders({QStringLiteral("S No"), QStringLiteral("Product"), QStringLiteral("Product Qty"),
                             QStringLiteral("Delivery Date")});
    LV_po_items->setRowToolTip(QStringLiteral("Double Click to Edit Item"));
    // Column 2 is "Product Qty", counting "S No" as column 0.
    LV_po_items->setNumericColumns({2});
    LV_po_items->setColumnWidths({50, 260, 100});

    auto *line = new QGridLayout;
    line->addWidget(label("Product Name", Frame2, cmb_mat_code), 0, 0);
    line->addWidget(label("Quantity", Frame2, txt_item_qty), 0, 1);
    line->addWidget(label("Delivery Date", Frame2, dt_delivery), 0, 2);
    line->addWidget(cmb_mat_code, 1, 0);
    line->addWidget(txt_item_qty, 1, 1);
    line->addWidget(dt_delivery, 1, 2);
    line->addWidget(cmd_save_item, 1, 3);
    line->addWidget(cmd_del_item, 1, 4);
    line->setColumnStretch(0, 3);
    line->setColumnStretch(1, 1);
    line->setColumnStretch(5, 1);
    auto *details = new QVBoxLayout(Frame2);
    details->addLayout(line);
    details->addWidget(LV_po_items, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2, 1);
    Frame1->setMaximumWidth(900);
    Frame2->setMaximumWidth(900);

    // Focus-out on these two combos reloads through eventFilter, so typing an id and tabbing away
    // acts like choosing it from the list.
    for (QComboBox *c : {cmb_cust, cmb_pono})
        c->installEventFilter(this);
    connect(cmb_cust, &QComboBox::activated, this, guarded([this] { listProjects(); }));
    connect(cmb_pono, &QComboBox::activated, this, guarded([this] { loadProject(); }));
    // An option button is switched on by a click, never off: only loading a
    // project that is not closed switches it off.
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1->setChecked(true); });
    connect(cmd_save_po, &QPushButton::clicked, this, guarded([this] { saveHeader(); }));
    connect(cmd_save_item, &QToolButton::clicked, this, guarded([this] { saveLine(); }));
    connect(cmd_del_item, &QToolButton::clicked, this, guarded([this] { removeLine(); }));
    connect(LV_po_items, &ListView::rowActivated, this,
            [this](int row, const QStringList &) { guard([this, row] { editLine(row); }); });
}

void frm_cust_ord::formLoad()
{
    dt_podt->setDate(QDate::currentDate());
    dt_delivery->setDate(QDate::currentDate());
    // Project types are listed for choice only; cities and customers go through refill because
    // those combos accept typed values.
    Combo::fillSorted(cmb_proj_type, m_projects->projectTypes());
    Combo::selectIndex(cmb_proj_type, 0);
    refill(cmb_del_city, m_projects->cities());
    Combo::fillSorted(cmb_mat_code, m_projects->products());
    Combo::selectIndex(cmb_mat_code, 0);
    refill(cmb_cust, m_projects->customers());
    // When no customer can be selected, the project list is built here directly so the dependent
    // fields still follow.
    if (!Combo::selectIndex(cmb_cust, 0))
        listProjects();
}

bool frm_cust_ord::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txt_phno && event->type() == QEvent::KeyPress) {
        // Digits, "-" and backspace; navigation and shortcuts pass.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        // A key counts as typing only if it gives printable text without Ctrl or Alt. So
        // backspace, arrows and shortcuts such as Ctrl+C pass through.
        const bool typing = !t.isEmpty() && t.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // The key is eaten unless it is an ASCII digit or "-". For example "7" passes, but "a" and
        // a non-ASCII digit are dropped.
        if (typing && !(t.at(0).isDigit() && t.at(0).unicode() < 128) && t != QLatin1String("-"))
            return true;
    }
    if ((watched == cmb_cust || watched == cmb_pono) && event->type() == QEvent::FocusOut) {
        // Only a move to another control counts: a box or a popup taking the
        // focus for a moment must not reload the project under the user.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == cmb_cust)
                guard([this] { listProjects(); });
            else
                guard([this] { loadProject(); });
        }
    }
    // Focus events are never consumed here; they reach the base filter and the combo as usual.
    return ScreenBase::eventFilter(watched, event);
}

void frm_cust_ord::listProjects()
{
    // The list and the edit text are both cleared, so a previous customer's project id can't stay
    // behind when the new customer has none.
    cmb_pono->clear();
    cmb_pono->clearEditText();
    refill(cmb_pono, m_projects->projectIds(cmb_cust->currentText()));
    // With no project to select, the header and lines are loaded here, which blanks them for a new
    // entry.
    if (!Combo::selectIndex(cmb_pono, 0))
        loadProject();
}

void frm_cust_ord::setClosed(bool closed)
{
    Option1->setChecked(closed);
}

void frm_cust_ord::loadProject()
{
    const auto h = m_projects->project(cmb_cust->currentText(), cmb_pono->currentText());
    // With no stored project the header resets to today's date, empty fields and not closed, ready
    // for a new project under the typed id.
    if (!h) {
        dt_podt->setDate(QDate::currentDate());
        for (QLineEdit *box : {txt_cust_name, txt_del_ad1, txt_del_ad2, txt_zip, txt_phno})
            box->clear();
        cmb_del_city->setEditText(QString());
        setClosed(false);
    } else {
        // A stored project without a valid date shows today's date.
        dt_podt->setDate(h->date.isValid() ? h->date : QDate::currentDate());
        txt_cust_name->setText(h->contact);
        txt_del_ad1->setText(h->address1);
        txt_del_ad2->setText(h->address2);
        cmb_del_city->setEditText(h->city);
        txt_zip->setText(h->zip);
        txt_phno->setText(h->phone);
        Combo::select(cmb_proj_type, h->projectType);
        setClosed(h->closed);
    }
    // Lines are always reread after the header, so both describe the same customer and project id.
    listLines();
}

void frm_cust_ord::listLines()
{
    // m_lines is replaced together with the rows, in the same order; editLine and removeLine rely
    // on this pairing.
    m_lines = m_projects->lines(cmb_cust->currentText(), cmb_pono->currentText());
    QVector<QStringList> rows;
    rows.reserve(m_lines.size());
    for (const ProjectLine &l : m_lines)
        rows.append({l.product.isEmpty() ? QStringLiteral(" ") : l.product, Values::plainNumber(l.qty),
                     l.delivery.isValid() ? Values::dateText(l.delivery) : QStringLiteral(" ")});
    LV_po_items->setRows(rows);
}


void frm_cust_ord::saveHeader()
{
    ProjectHeader h;
    h.customer = cmb_cust->currentText();
    h.projectId = cmb_pono->currentText();
    h.date = dt_podt->date();
    h.contact = txt_cust_name->text();
    h.address1 = txt_del_ad1->text();
    h.address2 = txt_del_ad2->text();
    h.city = cmb_del_city->currentText();
    h.zip = txt_zip->text();
    h.phone = txt_phno->text();
    h.projectType = cmb_proj_type->currentText();
    h.closed = Option1->isChecked();
    // checkHeader judges the header against today's date and returns the reason when it refuses;
    // nothing is saved then.
    if (const auto r = Projects::checkHeader(h, QDate::currentDate()))
        return refuse(*r);
    // The user asked to save: Enter confirms.
    if (!Messages::confirm(Projects::saveQuestion()))
        return;
    m_projects->saveHeader(h);
    // The message uses the trimmed id and customer, while the header itself is saved as typed.
    noteSaved(QStringLiteral("project \u201c%1\u201d of %2").arg(h.projectId.trimmed(), h.customer.trimmed()));
}

void frm_cust_ord::saveLine()
{
    const QString product = Combo::chosen(cmb_mat_code);
    const QString projectId = cmb_pono->currentText();
    // The product, project id and quantity text are checked before anything is stored; a refusal
    // leaves the inputs as they are.
    if (const auto r = Projects::checkLine(product, projectId, txt_item_qty->text()))
        return refuse(*r);
    m_projects->saveLine(cmb_cust->currentText(), projectId, product, txt_item_qty->text(), dt_delivery->date());
    noteSaved(QStringLiteral("%1 on project \u201c%2\u201d").arg(product, projectId.trimmed()));
    // The quantity is cleared after saving, but the product and date stay for the next line.
    txt_item_qty->clear();
    cmd_del_item->setEnabled(false);
    listLines();
}

void frm_cust_ord::editLine(int row)
{
    // The "S No" cell is read as a 1-based place in m_lines. For example, S No 3 maps to
    // m_lines[2]; a value out of range does nothing.
    const int place = LV_po_items->text(row, 0).toInt() - 1;
    if (place < 0 || place >= m_lines.size())
        return;
    const ProjectLine &l = m_lines.at(place);
    // The product is matched ignoring case. An invalid delivery date leaves the date picker as it
    // was.
    Combo::select(cmb_mat_code, l.product, Qt::CaseInsensitive);
    txt_item_qty->setText(Values::plainNumber(l.qty));
    if (l.delivery.isValid())
        dt_delivery->setDate(l.delivery);
    cmd_del_item->setEnabled(true);
}

void frm_cust_ord::removeLine()
{
    // Delete is switched off first, so it ends up off on every return path, including a cancel.
    cmd_del_item->setEnabled(false);
    const QStringList chosen = LV_po_items->currentRowTexts();
    const int place = chosen.value(0).toInt() - 1;
    if (place < 0 || place >= m_lines.size())
        return;
    const QString product = m_lines.at(place).product;
    if (!Messages::askOkCancel(Projects::deleteQuestion(product)))
        return;
    // A line is removed by customer, project id and product name; the row number only finds the
    // product.
    m_projects->removeLine(cmb_cust->currentText(), cmb_pono->currentText(), product);
    txt_item_qty->clear();
    listLines();
}
