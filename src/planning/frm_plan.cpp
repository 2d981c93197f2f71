/*
 * Runs the material plan and shows it in three grids. cmd_refresh_Click runs MrpConsolidation over
 * both connections and then replan, which gathers each material's needs as of m_runDate, plans
 * them, keeps the result in the report store, fills the orders grid and rebuilds the material
 * drop-down. showMaterial works one material's weeks and pegging out again from m_needs, so it
 * relies on replan having filled m_needs. Setting a lead time ends in replan, and printing keeps
 * m_result again, so the printed layouts match the screen.
 */
#include "planning/frm_plan.h"
#include "planning/planningscreens.h"

#include "base/dates.h"
#include "db/textkey.h"
#include "planning/mrpconsolidation.h"
#include "planning/mrpreports.h"
#include "reporting/reporthost.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Makes a read-only table with one column per heading, whole-row single selection, no row numbers
// and the last column stretched.
QTableWidget *grid(QWidget *parent, const char *name, const QStringList &heads)
{
    auto *g = new QTableWidget(0, int(heads.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(heads);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Writes one row: columns listed in numeric are right-aligned, and a valid colour colours every
// cell's text; the default QColor is invalid, so plain rows keep the style's colour.
void put(QTableWidget *g, int row, const QStringList &cells, const QList<int> &numeric, const QColor &colour = QColor())
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells.at(c));
        if (numeric.contains(c))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (colour.isValid())
            item->setForeground(colour);
        g->setItem(row, c, item);
    }
}

// The one form of dates on screens and in reports.
QString date(const QDate &d)
{
    return Values::dateText(d);
}

} // namespace

frm_plan::frm_plan(QWidget *parent)
    : ScreenBase(PlanningScreens::materialPlan.objectName(), PlanningScreens::materialPlan.title(), parent)
{
    // The controls are built before load, so after a failed load the form stays built but empty
    // and no run takes place.
    buildControls();
    // The consolidation fills the report store: both connections.
    if (!load(true))
        return;
    cmd_refresh_Click();
}

QString frm_plan::leadText(const LeadTime &lead)
{
    // Example: 12 days gives "Lead time: 12 days (…)", with leadSourceText's wording for the
    // source in the brackets.
    return QStringLiteral("Lead time: %1 days (%2)").arg(lead.days).arg(leadSourceText(lead.source));
}

void frm_plan::buildControls()
{
    // Zero margins let m_body fill the screen; m_body is the part the report host hides while a
    // report is shown.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("fra_plan"));
    outer->addWidget(m_body);
    auto *top = new QVBoxLayout(m_body);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Planned orders, by order-by date (late ones in red)"), m_body), 1);
    heading->addWidget(new QLabel(QStringLiteral("Print"), m_body));
    cmd_print_plan = new QPushButton(QStringLiteral("Material Plan"), m_body);
    cmd_print_plan->setObjectName(QStringLiteral("cmd_print_plan"));
    heading->addWidget(cmd_print_plan);
    cmd_print_notices = new QPushButton(QStringLiteral("Planning Notices"), m_body);
    cmd_print_notices->setObjectName(QStringLiteral("cmd_print_notices"));
    heading->addWidget(cmd_print_notices);
    top->addLayout(heading);
    grd_orders = grid(m_body, "grd_orders",
                      {QStringLiteral("Material"), QStringLiteral("Description"), QStringLiteral("Vendor"),
                       QStringLiteral("Quantity"), QStringLiteral("Due"), QStringLiteral("Order By"),
                       QStringLiteral("Lead Days"), QStringLiteral("Lead From"), QStringLiteral("Projects")});
    top->addWidget(grd_orders, 2);

    auto *pick = new QHBoxLayout;
    pick->addWidget(new QLabel(QStringLiteral("Material"), m_body));
    cmb_material = new QComboBox(m_body);
    cmb_material->setObjectName(QStringLiteral("cmb_material"));
    cmb_material->setMinimumContentsLength(24);
    pick->addWidget(cmb_material);
    lbl_lead = new QLabel(m_body);
    lbl_lead->setObjectName(QStringLiteral("lbl_lead"));
    pick->addWidget(lbl_lead, 1);
    pick->addWidget(new QLabel(QStringLiteral("Set lead time (days, empty = learned)"), m_body));
    txt_lead_days = new QLineEdit(m_body);
    txt_lead_days->setObjectName(QStringLiteral("txt_lead_days"));
    txt_lead_days->setMaximumWidth(70);
    pick->addWidget(txt_lead_days);
    cmd_set_lead = new QPushButton(QStringLiteral("Set Lead Time"), m_body);
    cmd_set_lead->setObjectName(QStringLiteral("cmd_set_lead"));
    pick->addWidget(cmd_set_lead);
    cmd_refresh = new QPushButton(QStringLiteral("Run"), m_body);
    cmd_refresh->setObjectName(QStringLiteral("cmd_refresh"));
    pick->addWidget(cmd_refresh);
    top->addLayout(pick);

    auto *lower = new QHBoxLayout;
    grd_calendar = grid(m_body, "grd_calendar",
                        {QStringLiteral("Week"), QStringLiteral("Required"), QStringLiteral("Arriving"),
                         QStringLiteral("Projected Stock"), QStringLiteral("Planned")});
    grd_pegging = grid(m_body, "grd_pegging",
                       {QStringLiteral("Project"), QStringLiteral("Customer"), QStringLiteral("Product"),
                        QStringLiteral("Needed"), QStringLiteral("Quantity"), QStringLiteral("From"),
                        QStringLiteral("Arrives")});
    lower->addWidget(grd_calendar);
    lower->addWidget(grd_pegging);
    top->addLayout(lower, 2);

    // The host is given m_body as what to cover with a report.
    m_host = new ReportHost(this, {m_body}, QStringLiteral("cmd_rep_exit"));

    connect(cmd_print_plan, &QPushButton::clicked, this, [this] { printReport(PlanReports::ordersLayout()); });
    connect(cmd_print_notices, &QPushButton::clicked, this, [this] { printReport(PlanReports::noticesLayout()); });
    connect(cmd_refresh, &QPushButton::clicked, this, [this] { cmd_refresh_Click(); });
    connect(cmd_set_lead, &QPushButton::clicked, this, [this] { cmd_set_lead_Click(); });
    connect(txt_lead_days, &QLineEdit::returnPressed, this, [this] { cmd_set_lead_Click(); });
    // currentIndexChanged also fires on changes made in code; replan blocks it while refilling and
    // calls showMaterial itself once.
    connect(cmb_material, &QComboBox::currentIndexChanged, this, [this] { guard([this] { showMaterial(); }); });
    // Choosing an order row picks its material in the drop-down, which through currentIndexChanged
    // shows that material's weeks and pegging; the row indexes m_result.orders because fillOrders
    // writes the orders in that order.
    connect(grd_orders, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < m_result.orders.size())
            cmb_material->setCurrentText(m_result.orders.at(row).matCode);
    });
}

void frm_plan::cmd_refresh_Click()
{
    guard([this] {
        // Consolidation and replan share one guard, so a failed consolidation skips the replan and
        // the grids keep the last plan.
        MrpConsolidation(mrp.cn, rep->rcn).run();
        replan();
    });
}

void frm_plan::replan()
{
    // The chosen material is remembered before the drop-down is cleared, so it stays chosen after
    // the run when it still has needs.
    const QString chosen = cmb_material->currentText();
    m_needs = MaterialPlan(mrp.cn, rep->rcn).gather(m_runDate);
    m_result = MaterialPlan::plan(m_needs, m_runDate);
    // The layouts print from the kept plan, so it is stored before anything is shown.
    MaterialPlan::keep(rep->rcn, m_result);
    fillOrders();
    const QSignalBlocker quiet(cmb_material);
    cmb_material->clear();
    for (const MaterialNeeds &n : m_needs)
        cmb_material->addItem(n.matCode);
    const int at = cmb_material->findText(chosen);
    // Example: if the earlier choice has gone, the first material is chosen; with no materials the
    // index is -1 and showMaterial just clears the grids.
    cmb_material->setCurrentIndex(at >= 0 ? at : (cmb_material->count() ? 0 : -1));
    // Called directly because the blocker above keeps the index change from triggering it.
    showMaterial();
}

void frm_plan::fillOrders()
{
    // The row count is set first so put can fill rows by index; quantity and lead days (columns 3
    // and 6) are right-aligned and late orders are red.
    grd_orders->setRowCount(int(m_result.orders.size()));
    for (int r = 0; r < m_result.orders.size(); ++r) {
        const PlannedOrder &o = m_result.orders.at(r);
        put(grd_orders, r,
            {o.matCode, o.description, o.vendor, MaterialPlan::qtyText(o.qty), date(o.due), date(o.orderBy),
             QString::number(o.lead.days), leadSourceText(o.lead.source), MaterialPlan::servesText(o.serves)},
            {3, 6}, o.late ? QColor(Qt::red) : QColor());
    }
    grd_orders->resizeColumnsToContents();
}

void frm_plan::showMaterial()
{
    // Everything is cleared first, so a material without needs leaves empty grids and no lead
    // text.
    grd_calendar->setRowCount(0);
    grd_pegging->setRowCount(0);
    lbl_lead->clear();
    txt_lead_days->clear();
    const QString code = cmb_material->currentText();
    const MaterialNeeds *needs = nullptr;
    // The loop does not stop at a match, so with two entries equal under TextKey::equal the last
    // one is shown.
    for (const MaterialNeeds &n : m_needs)
        if (TextKey::equal(n.matCode, code))
            needs = &n;
    if (!needs)
        return;
    // The material's outcome is worked out again from its needs rather than read from m_result.
    const MaterialOutcome outcome = planMaterial(*needs, m_runDate);
    const QVector<PlanWeek> weeks = planWeeks(outcome, m_runDate);
    grd_calendar->setRowCount(int(weeks.size()));
    for (int r = 0; r < weeks.size(); ++r) {
        const PlanWeek &w = weeks.at(r);
        put(grd_calendar, r,
            {date(w.monday), MaterialPlan::qtyText(w.required), MaterialPlan::qtyText(w.arriving),
             MaterialPlan::qtyText(w.projected), MaterialPlan::qtyText(w.planned)},
            {1, 2, 3, 4}, w.projected < -1e-9 ? QColor(Qt::red) : QColor());
    }
    grd_pegging->setRowCount(int(outcome.pegging.size()));
    for (int r = 0; r < outcome.pegging.size(); ++r) {
        const PlanPegging &p = outcome.pegging.at(r);
        // An empty source means stock, "planned" means a planned order, and any other source is
        // shown as it stands.
        const QString from = p.source.isEmpty() ? QStringLiteral("Stock")
                             : p.source == QLatin1String("planned") ? QStringLiteral("Planned order")
                                                                    : p.source;
        put(grd_pegging, r,
            {p.demand.safety ? QStringLiteral("Safety stock") : p.demand.project, p.demand.customer,
             p.demand.product, date(p.demand.date), MaterialPlan::qtyText(p.qty), from, date(p.arrives)},
            {4}, p.arrives > p.demand.date ? QColor(Qt::red) : QColor());
    }
    grd_calendar->resizeColumnsToContents();
    grd_pegging->resizeColumnsToContents();
    lbl_lead->setText(leadText(needs->lead));
    // Only a hand-set lead time goes into the box, so an empty box keeps meaning "learned", as its
    // label says.
    if (needs->lead.source == LeadSource::Set)
        txt_lead_days->setText(QString::number(needs->lead.days));
}

void frm_plan::cmd_set_lead_Click()
{
    const QString code = cmb_material->currentText();
    if (code.isEmpty())
        return;
    const QString typed = txt_lead_days->text().trimmed();
    std::optional<int> days;
    // An empty box leaves days unset, which the label offers as going back to the learned lead
    // time.
    if (!typed.isEmpty()) {
        bool ok = false;
        const int n = typed.toInt(&ok);
        // Text that is not a number is checked as -1, so its refusal message is whatever check
        // gives for -1.
        const std::optional<QString> why = ok ? LeadTimeSettings::check(n)
                                              : std::optional<QString>(LeadTimeSettings::check(-1));
        if (why) {
            refuse(*why, QStringLiteral("txt_lead_days"));
            return;
        }
        days = n;
    }
    // The setting is stored and the plan run again, so the new lead time shows in the orders, the
    // weeks and the label.
    guard([&] {
        LeadTimeSettings(mrp.cn).set(code, days);
        replan();
    });
}

void frm_plan::printReport(const QString &layout)
{
    guard([&] {
        // The layouts read the plan kept last; another window or the set-up
        // tool may have kept one since, so this screen's plan is kept again.
        MaterialPlan::keep(rep->rcn, m_result);
        // The request joins the layout with the company name read from the planning connection and
        // is kept so lastRequest can report it.
        m_lastRequest = PlanReports::request(layout, ReportRequest::readCompanyName(mrp.cn));
        m_host->show(m_lastRequest);
    });
}
