/*
 * Turns the kept material plan and the stores tables into the Today figures. ordersToPlace and
 * projectsAtRisk filter, merge and sort the plan's orders and notices. overdue and stores read the
 * main database, with lead times learnt from past receipts. figures reads only what the role's
 * panels need, each gated through Roles::may. refresh runs the plan for the date, then gathers
 * figures in the same way.
 */
#include "today/todaypanels.h"

#include "base/roles.h"
#include "db/textkey.h"
#include "planning/leadtimes.h"
#include "stores/materialmaster.h"
#include "stores/purchaseorders.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Below this a remainder is rounding dust, as the plan counts it.
constexpr double kDust = 1e-9;

Permission permissionOf(TodayPanel panel)
{
    switch (panel) {
    case TodayPanel::OrdersToPlace: return Permission::SeeOrdersToPlace;
    case TodayPanel::OrdersOverdue: return Permission::SeeOrdersOverdue;
    case TodayPanel::ProjectsAtRisk: return Permission::SeeProjectsAtRisk;
    case TodayPanel::Stores: return Permission::SeeStoresSummary;
    case TodayPanel::DataToMend: break;
    }
    // DataToMend, and any value not listed, maps to the data-to-mend permission.
    return Permission::SeeDataToMend;
}

} // namespace

bool TodayFigures::shows(TodayPanel panel) const
{
    return TodayPanels::concerns(panel, role);
}

bool TodayPanels::concerns(TodayPanel panel, const QString &role)
{
    return Roles::may(role, permissionOf(panel));
}

QList<TodayPanel> TodayPanels::all()
{
    return {TodayPanel::OrdersToPlace, TodayPanel::OrdersOverdue, TodayPanel::ProjectsAtRisk, TodayPanel::Stores,
            TodayPanel::DataToMend};
}

QString TodayPanels::title(TodayPanel panel)
{
    switch (panel) {
    case TodayPanel::OrdersToPlace: return QStringLiteral("Orders to place");
    case TodayPanel::OrdersOverdue: return QStringLiteral("Orders overdue");
    case TodayPanel::ProjectsAtRisk: return QStringLiteral("Projects at risk");
    case TodayPanel::Stores: return QStringLiteral("Stores");
    case TodayPanel::DataToMend: break;
    }
    return QStringLiteral("Data to mend");
}

QString TodayPanels::emptyText(TodayPanel panel)
{
    switch (panel) {
    case TodayPanel::OrdersToPlace: return QStringLiteral("Nothing to order this week");
    case TodayPanel::OrdersOverdue: return QStringLiteral("No order is overdue");
    case TodayPanel::ProjectsAtRisk: return QStringLiteral("No project is held up by its materials");
    case TodayPanel::Stores: return QStringLiteral("No material is below its re-order level");
    case TodayPanel::DataToMend: break;
    }
    return QStringLiteral("Nothing to mend: the last run met no exception");
}

QString TodayPanels::noPlanText()
{
    return QStringLiteral("No material plan has been made yet: Refresh makes one");
}

QVector<PlannedOrder> TodayPanels::ordersToPlace(const QVector<PlannedOrder> &orders, const QDate &date)
{
    QVector<PlannedOrder> out;
    // For example, with the date on the 10th and horizonDays at 7, orders due by the 17th are
    // kept, and one due on the 8th is marked late. Orders with no order-by date are dropped.
    const QDate until = date.addDays(horizonDays);
    for (PlannedOrder o : orders) {
        if (!o.orderBy.isValid() || o.orderBy > until)
            continue;
        // Late as of the day looked at, which may come after the plan's run.
        o.late = o.orderBy < date;
        out.push_back(o);
    }
    // Late orders come first, then the earliest order-by date, then the material code; the stable
    // sort keeps plan order on full ties.
    std::stable_sort(out.begin(), out.end(), [](const PlannedOrder &a, const PlannedOrder &b) {
        if (a.late != b.late)
            return a.late;
        if (a.orderBy != b.orderBy)
            return a.orderBy < b.orderBy;
        return TextKey::less(a.matCode, b.matCode);
    });
    return out;
}

QVector<ProjectAtRisk> TodayPanels::projectsAtRisk(const QVector<PlanNotice> &notices)
{
    // One row per project and material: the worst delay, and what causes it.
    QVector<ProjectAtRisk> out;
    QHash<QString, int> at;
    for (const PlanNotice &n : notices) {
        // Notices of things not needed, and notices missing either date, are skipped.
        if (n.kind == PlanNotice::Kind::NotNeeded || !n.needed.isValid() || !n.expected.isValid())
            continue;
        // For example, needed on the 5th and expected on the 9th gives 4 days.
        const int days = int(n.needed.daysTo(n.expected));
        const QString cause = n.kind == PlanNotice::Kind::Late
                                  ? QStringLiteral("Late planned order")
                                  : QStringLiteral("Expedite %1").arg(n.document);
        for (const QString &project : n.projects) {
            // The newline keeps "AB"+"C" and "A"+"BC" apart.
            const QString key = TextKey::key(project) + QLatin1Char('\n') + TextKey::key(n.matCode);
            auto it = at.constFind(key);
            if (it == at.constEnd()) {
                at.insert(key, int(out.size()));
                out.push_back({project, n.matCode, n.description, cause, n.needed, n.expected, days});
            } else if (days > out[*it].daysLate) {
                ProjectAtRisk &r = out[*it];
                r.cause = cause;
                r.needed = n.needed;
                r.expected = n.expected;
                r.daysLate = days;
            }
        }
    }
    // Sorted by project, then worst delay first, then material.
    std::stable_sort(out.begin(), out.end(), [](const ProjectAtRisk &a, const ProjectAtRisk &b) {
        if (int c = TextKey::compare(a.project, b.project))
            return c < 0;
        if (a.daysLate != b.daysLate)
            return a.daysLate > b.daysLate;
        return TextKey::less(a.matCode, b.matCode);
    });
    return out;
}

QVector<OverdueLine> TodayPanels::overdue(const QDate &date) const
{
    const QVector<DatedOrderLine> lines = PurchaseOrders(m_db).datedLines();
    QVector<LeadSample> samples;
    // Only lines already received teach a lead time: vendor, material, order date and first
    // receipt.
    for (const DatedOrderLine &l : lines)
        if (l.firstReceipt.isValid())
            samples.push_back({l.vendor, l.matCode, l.poDate, l.firstReceipt});
    const LeadTimes leads(samples, LeadTimeSettings(m_db).all());

    QHash<QString, QString> description;
    // When codes repeat under one key, the first description wins.
    for (const MaterialSummary &m : MaterialMaster(m_db).summaries())
        if (!description.contains(TextKey::key(m.code)))
            description.insert(TextKey::key(m.code), m.description);

    QVector<OverdueLine> out;
    for (const DatedOrderLine &l : lines) {
        const double remainder = l.qty - l.received;
        // An order without a date is expected on the day looked at: never late.
        if (l.closed || remainder <= kDust || !l.poDate.isValid())
            continue;
        // For example, an order of the 1st with a 10-day lead is expected on the 11th. Looked at
        // on the 15th, it is 4 days late; one expected on the day itself is not late.
        const QDate expected = l.poDate.addDays(leads.of(l.vendor, l.matCode).days);
        if (expected >= date)
            continue;
        out.push_back({l.poNo, l.vendor.trimmed(), l.matCode, description.value(TextKey::key(l.matCode)), remainder,
                       l.poDate, expected, int(expected.daysTo(date))});
    }
    std::stable_sort(out.begin(), out.end(), [](const OverdueLine &a, const OverdueLine &b) {
        if (a.daysLate != b.daysLate)
            return a.daysLate > b.daysLate;
        if (int c = TextKey::compare(a.poNo, b.poNo))
            return c < 0;
        return TextKey::less(a.matCode, b.matCode);
    });
    return out;
}

StoresSummary TodayPanels::stores(const QDate &date) const
{
    StoresSummary s;
    // One read of the open receipt rows gives both the stock of each
    // material and what it is worth.
    const QVector<MaterialHolding> holdings = StockValuation(m_db, m_scratch).holdings();
    QHash<QString, double> stock;
    // Holdings are summed per code key; a material with no holding counts as 0.
    for (const MaterialHolding &h : holdings)
        stock[TextKey::key(h.code)] += h.qty;
    QVector<BelowReorder> below;
    QSet<QString> seen;
    for (const MaterialSummary &m : MaterialMaster(m_db).summaries()) {
        const QString key = TextKey::key(m.code);
        // Materials with no re-order level are skipped, and so are later rows of a key already
        // seen.
        if (m.reorderLevel.isNull() || seen.contains(key))
            continue;
        seen.insert(key);
        const double level = m.reorderLevel.toDouble();
        const double held = stock.value(key);
        if (held < level)
            below.push_back({m.code, m.description, held, level});
    }
    std::stable_sort(below.begin(), below.end(),
                     [](const BelowReorder &a, const BelowReorder &b) { return TextKey::less(a.matCode, b.matCode); });
    s.belowReorder = int(below.size());
    // The count covers every material below its level, and the list holds only the first
    // belowListed.
    s.firstTen = below.mid(0, belowListed);

    const StoresActivity activity(m_db);
    // Both ends are counted, so the window spans recentDays days. For example, 7 days ending on
    // the 15th start on the 9th.
    const QDate from = date.addDays(1 - recentDays);
    s.received = activity.receipts(from, date);
    s.issued = activity.issues(from, date);
    s.valueByCategory = StockValuation::byCategory(holdings);
    return s;
}

TodayFigures TodayPanels::figures(const QDate &date, const QString &role) const
{
    TodayFigures f;
    f.date = date;
    f.role = role;
    // The kept plan is read only when one of its panels concerns the role.
    if (concerns(TodayPanel::OrdersToPlace, role) || concerns(TodayPanel::ProjectsAtRisk, role)
        || concerns(TodayPanel::DataToMend, role)) {
        const KeptPlan kept = MaterialPlan::kept(m_scratch);
        f.planKept = kept.present;
        f.planComputed = kept.computed;
        f.planRunDate = kept.plan.runDate;
        if (concerns(TodayPanel::OrdersToPlace, role))
            f.toPlace = ordersToPlace(kept.plan.orders, date);
        if (concerns(TodayPanel::ProjectsAtRisk, role))
            f.atRisk = projectsAtRisk(kept.plan.notices);
    }
    if (concerns(TodayPanel::DataToMend, role))
        f.toMend = MrpExceptions(m_scratch).kept();
    // Stamped whether or not the role sees a stores panel.
    f.storesComputed = QDateTime::currentDateTime();
    if (concerns(TodayPanel::OrdersOverdue, role))
        f.overdue = overdue(date);
    if (concerns(TodayPanel::Stores, role))
        f.stores = stores(date);
    return f;
}

TodayFigures TodayPanels::refresh(const QDate &date, const QString &role)
{
    MaterialPlan plan(m_db, m_scratch);
    plan.setProgress(m_progress);
    // The plan runs first, reporting to m_progress, and the figures are then gathered exactly as a
    // plain read does.
    plan.run(date);
    return figures(date, role);
}
