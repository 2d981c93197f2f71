/*
 * Proposes purchases for bought-out materials short of the production program and turns the ticked
 * lines into purchase orders. cmd_refresh_Click runs the planning and proposal through
 * Replenishment and stores the dated lines in m_lines; fillList redraws the table from m_lines. A
 * buyer's ticks and line edits change m_lines, never just the table, and m_filling marks a redraw
 * so the table's own signals do not write back. m_current is the line shown in the details box, or
 * -1. cmd_create_Click checks the ticked lines and the PO pattern, asks, creates the orders and
 * proposes again.
 */
#include "planning/frm_replenishment.h"
#include "planning/planningscreens.h"

#include "base/messages.h"
#include "base/session.h"
#include "base/values.h"
#include "db/textkey.h"
#include "planning/materialplan.h"
#include "shell/mdi_pet.h"
#include "shell/screenregistry.h"
#include "widgets/combo.h"
#include "widgets/progressdisplay.h"
#include "widgets/fields.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Fields::named;

// Rounds to two decimals before formatting, so 3.14159 is shown from 3.14.
QString figure(double v)
{
    return Values::plainNumber(Values::round2(v));
}

// Cells can be selected but not edited or ticked; only the tick column's items are made checkable,
// in fillList.
QTableWidgetItem *cell(const QString &text, bool numeric = false)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (numeric)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

frm_replenishment::frm_replenishment(QWidget *parent)
    : ScreenBase(PlanningScreens::replenishment.objectName(), PlanningScreens::replenishment.title(), parent)
{
    // Controls come first, so a failed load leaves the form built but empty.
    buildControls();
    // The consolidation fills the report store: both connections.
    if (!load(true))
        return;
    // The vendor list is filled with nothing chosen, and the pattern box gets a suggestion based
    // on today's date.
    guard([this] {
        const Replenishment logic(mrp.cn, rep->rcn);
        cmb_vendor->addItems(logic.vendorNames());
        cmb_vendor->setCurrentIndex(-1);
        txt_po_pattern->setText(logic.suggestedPattern(QDate::currentDate()));
    });
    // cmd_refresh_Click opens both connections itself before its run.
    cmd_refresh_Click();
}

bool frm_replenishment::mayOpen()
{
    // Registered only where the program runs; a test of the planning area
    // alone has no catalogue to open it through.
    const ScreenEntry *entry = ScreenRegistry::find(PlanningScreens::replenishment.objectName());
    // True only when the registry knows the screen and the session has the access it records.
    return entry && Session::may(entry->access);
}

QWidget *frm_replenishment::openFrom(QWidget *from)
{
    const QString name = PlanningScreens::replenishment.objectName();
    // Inside the main window the screen opens through it; a null from has no window and skips
    // this.
    if (auto *main = qobject_cast<mdi_pet *>(from ? from->window() : nullptr))
        return main->openScreen(name);
    if (!ScreenRegistry::find(name))
        return nullptr;
    // Outside the main window it becomes a window of its own that is deleted when closed; an
    // unregistered screen gives nullptr.
    QWidget *screen = PlanningScreens::replenishment.create();
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    return screen;
}

void frm_replenishment::buildControls()
{
    Label4 = named(new QLabel(QStringLiteral("Bought-out Materials Short of the Production Program"), this), "Label4");
    QFont heading = Label4->font();
    heading.setBold(true);
    Label4->setFont(heading);
    lbl_status = named(new QLabel(this), "lbl_status");

    LV_replenish = named(new QTableWidget(0, ColumnCount, this), "LV_replenish");
    LV_replenish->setHorizontalHeaderLabels({QStringLiteral("Order"), QStringLiteral("Matl Code"),
                                             QStringLiteral("Description"), QStringLiteral("Units"),
                                             QStringLiteral("Required"), QStringLiteral("In Stock"),
                                             QStringLiteral("On Order"), QStringLiteral("Shortage"),
                                             QStringLiteral("Reorder Level"), QStringLiteral("Vendor"),
                                             QStringLiteral("Rate"), QStringLiteral("Order Qty"),
                                             QStringLiteral("Order By"), QStringLiteral("Due")});
    LV_replenish->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_replenish->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_replenish->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_replenish->verticalHeader()->hide();
    // Rows are set to the font's height plus 8 pixels.
    LV_replenish->verticalHeader()->setDefaultSectionSize(LV_replenish->fontMetrics().height() + 8);
    LV_replenish->setAlternatingRowColors(true);
    LV_replenish->horizontalHeader()->setSectionResizeMode(ColDesc, QHeaderView::Stretch);
    LV_replenish->setToolTip(QStringLiteral("Tick the materials to order; a click shows a line below to change it"));

    Frame2 = named(new QGroupBox(QStringLiteral("Line Details"), this), "Frame2");
    txt_mat_code = named(new QLineEdit(Frame2), "txt_mat_code");
    txt_mat_code->setEnabled(false);
    cmb_vendor = Fields::listCombo(Frame2, "cmb_vendor");
    cmb_vendor->setMinimumContentsLength(22);
    txt_rate = Fields::decimalBox(Frame2, "txt_rate", 8);
    txt_order_qty = Fields::decimalBox(Frame2, "txt_order_qty", 8);
    cmd_save_line = named(new QPushButton(QStringLiteral("Apply to Line"), Frame2), "cmd_save_line");
    auto *details = new QGridLayout(Frame2);
    // Each caption goes in row 0 above its box in row 1; the apply button follows the last box,
    // and the empty column after it takes the stretch so the boxes stay left.
    const struct
    {
        const char *caption;
        QWidget *box;
    } boxes[] = {{"Material Code", txt_mat_code}, {"Vendor", cmb_vendor}, {"Rate", txt_rate}, {"Order Qty", txt_order_qty}};
    int col = 0;
    for (const auto &b : boxes) {
        auto *label = new QLabel(QLatin1String(b.caption), Frame2);
        label->setBuddy(b.box);
        details->addWidget(label, 0, col);
        details->addWidget(b.box, 1, col++);
    }
    details->addWidget(cmd_save_line, 1, col++);
    details->setColumnStretch(col, 1);

    auto *patternLabel = new QLabel(QStringLiteral("PO Number Pattern"), this);
    txt_po_pattern = named(new QLineEdit(this), "txt_po_pattern");
    txt_po_pattern->setMaxLength(PurchaseOrders::maxPoNoLength);
    txt_po_pattern->setToolTip(QStringLiteral("# marks the running number: PO-2026-### gives PO-2026-001, PO-2026-002 ..."));
    patternLabel->setBuddy(txt_po_pattern);
    lbl_next_po = named(new QLabel(this), "lbl_next_po");
    cmd_refresh = named(new QPushButton(QStringLiteral("Run MRP Again"), this), "cmd_refresh");
    cmd_create = named(new QPushButton(QStringLiteral("Create Purchase Orders"), this), "cmd_create");
    cmd_create->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(Label4);
    top->addStretch(1);
    top->addWidget(lbl_status);
    auto *orders = new QHBoxLayout;
    orders->addWidget(patternLabel);
    orders->addWidget(txt_po_pattern);
    orders->addWidget(lbl_next_po);
    orders->addStretch(1);
    orders->addWidget(cmd_refresh);
    orders->addWidget(cmd_create);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 16);
    outer->addLayout(top);
    outer->addWidget(LV_replenish, 1);
    outer->addWidget(Frame2);
    outer->addLayout(orders);

    // Only a tick in the tick column, outside a redraw and on a row that has a line, changes
    // m_lines, then the notes count again.
    connect(LV_replenish, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling || item->column() != ColTick || item->row() >= m_lines.size())
            return;
        m_lines[item->row()].ticked = item->checkState() == Qt::Checked;
        updateNotes();
    });
    // During a redraw the row change is ignored; fillList picks the current line itself at its
    // end.
    connect(LV_replenish, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling)
            showLine(row);
    });
    // Picking a vendor may put that vendor's last rate into the rate box.
    connect(cmb_vendor, &QComboBox::activated, this, guarded([this] { cmb_vendor_Click(); }));
    connect(cmd_save_line, &QPushButton::clicked, this, guarded([this] { cmd_save_line_Click(); }));
    // Enter in the quantity or rate box applies the line like the button.
    connect(txt_order_qty, &QLineEdit::returnPressed, this, guarded([this] { cmd_save_line_Click(); }));
    connect(txt_rate, &QLineEdit::returnPressed, this, guarded([this] { cmd_save_line_Click(); }));
    connect(cmd_refresh, &QPushButton::clicked, this, guarded([this] { cmd_refresh_Click(); }));
    connect(cmd_create, &QPushButton::clicked, this, guarded([this] { cmd_create_Click(); }));
    // Each change of the pattern shows the next number again.
    connect(txt_po_pattern, &QLineEdit::textChanged, this, [this] { updateNotes(); });
}

void frm_replenishment::cmd_refresh_Click()
{
    if (!mrp.isOpen())
        mrp.Conopen();
    rep->rConopen();
    BusyCursor busy;
    ProgressDisplay shown = ProgressDisplay::onStatusLine(lbl_status);
    Replenishment logic(mrp.cn, rep->rcn);
    bool nothingToPlan = false;
    QVector<ProposalLine> lines;
    // Both steps share one guard: on failure m_lines keeps the previous proposal, the table is not
    // redrawn and only the notes are refreshed.
    const bool done = guard([&] {
        logic.runAndPropose(&shown, &nothingToPlan);
        // Lines are dated from today, which gives their order-by and due dates.
        lines = logic.proposeDated(QDate::currentDate());
    });
    if (!done) {
        updateNotes();
        return;
    }
    m_lines = lines;
    // The old current line is dropped, because the new lines need not be in the same places.
    m_current = -1;
    fillList();
    // Set after fillList because its updateNotes writes the status line too.
    if (nothingToPlan)
        lbl_status->setText(QStringLiteral("No projects to plan"));
}

// Selects each line whose material matches any code under TextKey::equal; the first becomes
// current, which shows it below, and is scrolled to. Example: codes A and B, with A on row 2 and B
// on row 5, make row 2 current, add row 5 and return 2.
int frm_replenishment::selectMaterials(const QStringList &codes)
{
    LV_replenish->clearSelection();
    int found = 0;
    int first = -1;
    for (int r = 0; r < m_lines.size(); ++r) {
        const bool wanted = std::any_of(codes.begin(), codes.end(),
                                        [&](const QString &c) { return TextKey::equal(c, m_lines.at(r).matCode); });
        if (!wanted)
            continue;
        if (first < 0) {
            first = r;
            LV_replenish->setCurrentCell(r, ColCode, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            LV_replenish->selectionModel()->select(LV_replenish->model()->index(r, ColCode),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        ++found;
    }
    if (first >= 0)
        LV_replenish->scrollToItem(LV_replenish->item(first, ColCode));
    return found;
}

void frm_replenishment::fillList()
{
    // Building items and tick states emits itemChanged and may move the current cell; m_filling
    // makes those handlers skip.
    m_filling = true;
    // The current line is remembered so the same line is current again after the redraw.
    const int keep = m_current;
    // Clearing to zero rows first removes every old item, so each row is built anew.
    LV_replenish->setRowCount(0);
    LV_replenish->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const ProposalLine &l = m_lines.at(r);
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(l.ticked ? Qt::Checked : Qt::Unchecked);
        LV_replenish->setItem(r, ColTick, tick);
        LV_replenish->setItem(r, ColCode, cell(l.matCode));
        LV_replenish->setItem(r, ColDesc, cell(l.description));
        LV_replenish->setItem(r, ColUnits, cell(l.units));
        LV_replenish->setItem(r, ColRequired, cell(figure(l.required), true));
        LV_replenish->setItem(r, ColStock, cell(figure(l.stock), true));
        LV_replenish->setItem(r, ColOnOrder, cell(figure(l.onOrder), true));
        LV_replenish->setItem(r, ColShortage, cell(figure(l.shortage), true));
        LV_replenish->setItem(r, ColReorder,
                              cell(l.reorderLevel.isNull() ? QString() : figure(l.reorderLevel.toDouble()), true));
        LV_replenish->setItem(r, ColVendor, cell(l.vendor));
        LV_replenish->setItem(r, ColRate, cell(l.rate > 0 ? figure(l.rate) : QString(), true));
        LV_replenish->setItem(r, ColQty, cell(figure(l.quantity), true));
        auto *orderBy = cell(MaterialPlan::dateText(l.orderBy));
        // A late line has its order-by date in red with a tooltip saying to order today.
        if (l.late) {
            orderBy->setForeground(QColor(Qt::red));
            orderBy->setToolTip(QStringLiteral("Late: order today; it will arrive after it is needed"));
        }
        LV_replenish->setItem(r, ColOrderBy, orderBy);
        LV_replenish->setItem(r, ColDue, cell(MaterialPlan::dateText(l.due)));
    }
    LV_replenish->resizeColumnsToContents();
    // Room for a vendor chosen later, also while no line has one.
    LV_replenish->setColumnWidth(ColVendor, std::max(LV_replenish->columnWidth(ColVendor), 200));
    LV_replenish->setColumnWidth(ColRate, std::max(LV_replenish->columnWidth(ColRate), 70));
    LV_replenish->horizontalHeader()->setSectionResizeMode(ColDesc, QHeaderView::Stretch);
    m_filling = false;
    // With m_filling cleared, making the kept line current shows it below through
    // currentCellChanged; otherwise the details are cleared.
    if (keep >= 0 && keep < m_lines.size())
        LV_replenish->setCurrentCell(keep, ColCode);
    else
        showLine(-1);
    updateNotes();
}

void frm_replenishment::showLine(int row)
{
    // Any row outside m_lines, -1 included, clears the details box.
    m_current = row >= 0 && row < m_lines.size() ? row : -1;
    if (m_current < 0) {
        txt_mat_code->clear();
        cmb_vendor->setCurrentIndex(-1);
        txt_rate->clear();
        txt_order_qty->clear();
    } else {
        const ProposalLine &l = m_lines.at(m_current);
        txt_mat_code->setText(l.matCode);
        cmb_vendor->setCurrentIndex(Combo::find(cmb_vendor, l.vendor));
        txt_rate->setText(l.rate > 0 ? figure(l.rate) : QString());
        txt_order_qty->setText(figure(l.quantity));
    }
    markTypingSaved();
}

void frm_replenishment::cmb_vendor_Click()
{
    // With no current line there is no material to look a rate up for.
    if (m_current < 0)
        return;
    const Replenishment logic(mrp.cn, rep->rcn);
    // The chosen vendor's own last rate for the material, when there is one.
    if (const auto rate = logic.lastRate(m_lines.at(m_current).matCode, cmb_vendor->currentText()))
        txt_rate->setText(figure(*rate));
}

void frm_replenishment::cmd_save_line_Click()
{
    if (m_current < 0) {
        Messages::inform(QStringLiteral("Choose a line of the list first"));
        LV_replenish->setFocus();
        return;
    }
    // Changes go into the line itself; the table shows them only after fillList below.
    ProposalLine &l = m_lines[m_current];
    const double qty = Values::numericValue(txt_order_qty->text());
    const double rate = Values::numericValue(txt_rate->text());
    // A refusal names the control to focus, which focusControl finds by object name.
    if (const auto r = Replenishment::checkQuantity(qty)) {
        Messages::inform(r->message);
        focusControl(r->focus);
        return;
    }
    if (rate < 0) {
        Messages::inform(QStringLiteral("Item Rate can not be less than zero"));
        focusControl(QStringLiteral("txt_rate"));
        return;
    }
    // A quantity below the shortage needs a yes; a no puts the line's own quantity back in the
    // box.
    if (Replenishment::belowShortage(l, qty) && !Messages::askYesNo(Replenishment::belowShortageQuestion(l, qty))) {
        txt_order_qty->setText(figure(l.quantity));
        focusControl(QStringLiteral("txt_order_qty"));
        return;
    }
    // With no vendor chosen the line's vendor becomes empty.
    l.vendor = cmb_vendor->currentIndex() >= 0 ? cmb_vendor->currentText() : QString();
    l.rate = Values::round2(rate);
    l.quantity = Values::round2(qty);
    // A line the buyer has just worked on is one to order.
    l.ticked = true;
    // The redraw keeps m_current, so the line stays current after applying.
    fillList();
    markTypingSaved();
}

void frm_replenishment::cmd_create_Click()
{
    if (!mrp.isOpen())
        mrp.Conopen();
    const QString pattern = txt_po_pattern->text().trimmed();
    // bad receives the index of the offending line, or stays -1 when the fault is not in one line.
    int bad = -1;
    if (const auto r = Replenishment::check(m_lines, pattern, &bad)) {
        Messages::inform(r->message);
        if (bad >= 0)
            LV_replenish->setCurrentCell(bad, ColCode);
        focusControl(r->focus);
        return;
    }
    Replenishment logic(mrp.cn, rep->rcn);
    const QDate today = QDate::currentDate();
    // The plan here only counts orders to word the question; the numbers shown come from
    // nextNumber. Example: two vendors ask "Create 2 purchase orders, one per vendor, from …".
    const auto planned = Replenishment::plan(m_lines, pattern, 1, today);
    const QString question = planned.size() == 1
                                 ? QStringLiteral("Create 1 purchase order, %1, dated today?").arg(logic.nextNumber(pattern))
                                 : QStringLiteral("Create %1 purchase orders, one per vendor, from %2 on, dated today?")
                                       .arg(planned.size())
                                       .arg(logic.nextNumber(pattern));
    if (!Messages::askOkCancel(question))
        return;
    // Creating may still refuse; made.line then names the line to make current.
    const Replenishment::Created made = logic.create(m_lines, pattern, today);
    if (made.refusal) {
        Messages::inform(made.refusal->message);
        if (made.line >= 0)
            LV_replenish->setCurrentCell(made.line, ColCode);
        focusControl(made.refusal->focus);
        return;
    }
    QStringList names;
    // Each order is named as its number with the vendor in brackets for the closing message.
    for (const Replenishment::Order &o : made.orders)
        names << QStringLiteral("%1 (%2)").arg(o.header.poNo, o.header.vendor);
    // The requirements stand; stock and orders are read again, so what was
    // just ordered is on order now and drops out.
    m_lines = logic.proposeDated(today);
    m_current = -1;
    fillList();
    Messages::inform(QStringLiteral("Purchase orders created: %1. Complete and print them in Purchase Orders.")
                         .arg(names.join(QStringLiteral(", "))));
}

void frm_replenishment::updateNotes()
{
    int ticked = 0;
    // Counts the ticked lines for the status line.
    for (const ProposalLine &l : m_lines)
        ticked += l.ticked ? 1 : 0;
    lbl_status->setText(m_lines.isEmpty() ? QStringLiteral("Nothing to order")
                                          : QStringLiteral("%1 material(s) short, %2 ticked").arg(m_lines.size()).arg(ticked));
    QString next;
    // A next number is shown only while the planning connection is open and the pattern passes
    // checkPattern; a failure inside the guard leaves it empty, which clears the label.
    if (mrp.isOpen() && !Replenishment::checkPattern(txt_po_pattern->text())) {
        guard([&] { next = Replenishment(mrp.cn, rep ? rep->rcn : QSqlDatabase()).nextNumber(txt_po_pattern->text()); });
    }
    lbl_next_po->setText(next.isEmpty() ? QString() : QStringLiteral("Next number: %1").arg(next));
}

void frm_replenishment::focusControl(const QString &name)
{
    // An object name no child carries is ignored.
    if (auto *w = findChild<QWidget *>(name))
        w->setFocus(Qt::OtherFocusReason);
}
