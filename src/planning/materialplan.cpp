/*
 * Plans the purchase of bought-out materials for the open program. gather() builds dated demands
 * for each material from the last requirement run, less what has already been issued. It also
 * builds supplies from stock and from the remainders of open orders, each expected after its
 * vendor's lead time. planMaterial() nets one material's demands against those supplies, earliest
 * first. It records which demand each quantity serves, raises expedite, late and not-needed
 * notices, and proposes orders for any shortfall. run() refreshes the consolidation in the scratch
 * store, then gathers, plans and keeps the result; keep() and kept() write the three rep_plan
 * tables and read them back.
 */
#include "planning/materialplan.h"

#include "base/storeevents.h"
#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/sqlitefile.h"
#include "db/textkey.h"
#include "planning/bills.h"
#include "planning/bomexplosion.h"
#include "planning/mrpconsolidation.h"
#include "records/projectrecords.h"
#include "stores/materialissues.h"
#include "stores/materialmaster.h"
#include "stores/purchaseorders.h"
#include "stores/stockrecords.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Quantities are sums of two-decimal figures: anything smaller is the
// arithmetic's dust, not material.
constexpr double kDust = 1e-9;

// An invalid date or one before the run counts as the run date, so nothing is planned in the past.
// A demand dated three days before the run is therefore due on the run date.
QDate notBefore(const QDate &date, const QDate &runDate)
{
    return !date.isValid() || date < runDate ? runDate : date;
}

// Demands sort earlier date first. On the same date, safety stock comes before project demand,
// because a.safety is returned when the two differ. After that, project, customer and product
// break ties in TextKey order.
bool demandBefore(const PlanDemand &a, const PlanDemand &b)
{
    if (a.date != b.date)
        return a.date < b.date;
    if (a.safety != b.safety)
        return a.safety;
    if (int c = TextKey::compare(a.project, b.project))
        return c < 0;
    if (int c = TextKey::compare(a.customer, b.customer))
        return c < 0;
    return TextKey::compare(a.product, b.product) < 0;
}

// Takes from the same project and of the same kind are merged into one peg, so an order serving
// two lines of a project shows one entry with the summed quantity.
void addPeg(QVector<PlanPeg> &serves, const PlanDemand &d, double qty)
{
    for (PlanPeg &p : serves)
        if (p.safety == d.safety && TextKey::equal(p.project, d.project)) {
            p.qty += qty;
            return;
        }
    serves.push_back({d.project, qty, d.safety});
}

QString pairKey(const QString &a, const QString &b)
{
    return TextKey::key(a) + QLatin1Char('\n') + TextKey::key(b);
}

} // namespace

// Late and any value not listed fall through to "late".
QString PlanNotice::kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Expedite: return QStringLiteral("expedite");
    case Kind::NotNeeded: return QStringLiteral("not-needed");
    case Kind::Late: break;
    }
    return QStringLiteral("late");
}

MaterialOutcome planMaterial(const MaterialNeeds &needs, const QDate &runDate)
{
    MaterialOutcome out;
    // Demands are copied, and safety is forced off, so the only safety demand is the one made from
    // the master's safety stock below.
    for (PlanDemand d : needs.demands) {
        if (d.qty <= kDust)
            continue;
        d.date = notBefore(d.date, runDate);
        d.safety = false;
        out.demands.push_back(d);
    }
    // Safety stock is wanted at once: it is dated on the run date, and demandBefore puts it ahead
    // of that day's project demands.
    if (needs.safetyStock > kDust)
        out.demands.push_back({runDate, QString(), QString(), QString(), needs.safetyStock, true});
    std::stable_sort(out.demands.begin(), out.demands.end(), demandBefore);

    for (PlanSupply s : needs.supplies) {
        if (s.qty <= kDust)
            continue;
        s.date = notBefore(s.date, runDate);
        out.supplies.push_back(s);
    }
    std::stable_sort(out.supplies.begin(), out.supplies.end(), [](const PlanSupply &a, const PlanSupply &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return TextKey::compare(a.poNo, b.poNo) < 0;
    });

    // An open entry is either a real supply (planned -1) or what is left of a planned order after
    // its own demand.
    struct Open
    {
        QDate date;
        QString poNo;
        double left = 0;
        int planned = -1; // the planned order whose excess this is
    };
    QVector<Open> open;
    // Each demand adds at most one excess entry, so this bound avoids reallocation.
    open.reserve(out.supplies.size() + out.demands.size());
    for (const PlanSupply &s : out.supplies)
        open.push_back({s.date, s.poNo, s.qty, -1});

    int first = 0; // supplies before it are used up
    for (const PlanDemand &d : out.demands) {
        double need = d.qty;
        // Earlier entries are taken first, and a demand may span several supplies until it is
        // covered.
        for (int i = first; i < open.size() && need > kDust; ++i) {
            Open &s = open[i];
            const double take = std::min(need, s.left);
            // An entry with nothing left is passed over without being pegged.
            if (take <= kDust)
                continue;
            s.left -= take;
            need -= take;
            if (s.planned >= 0) {
                addPeg(out.orders[s.planned].serves, d, take);
                out.pegging.push_back({d, QStringLiteral("planned"), s.date, take});
            } else {
                out.pegging.push_back({d, s.poNo, s.date, take});
                // Only a real order arriving after the demand needs an expedite; stock has no
                // order number and is always dated on the run date.
                if (!s.poNo.isEmpty() && s.date > d.date) {
                    // Notices are merged per order and needed date. An order expected on day 10
                    // serving two day-5 demands of 4 and 2 gives one notice for 6.
                    auto same = std::find_if(out.notices.begin(), out.notices.end(), [&](const PlanNotice &n) {
                        return n.kind == PlanNotice::Kind::Expedite && n.needed == d.date
                               && TextKey::equal(n.document, s.poNo);
                    });
                    if (same == out.notices.end()) {
                        out.notices.push_back(
                            {PlanNotice::Kind::Expedite, needs.matCode, s.poNo, d.date, s.date, 0, {}, needs.description});
                        same = out.notices.end() - 1;
                    }
                    same->qty += take;
                    // Safety stock adds quantity to the notice but no project.
                    if (!d.safety && !same->projects.contains(d.project, Qt::CaseInsensitive))
                        same->projects << d.project;
                }
            }
        }
        // Advancing first past entries that are used up keeps later demands from rescanning them.
        while (first < open.size() && open.at(first).left <= kDust)
            ++first;
        if (need <= kDust)
            continue;
        PlannedOrder o;
        o.matCode = needs.matCode;
        o.description = needs.description;
        o.vendor = needs.vendor;
        // The shortfall is raised to the material's order quantity. With a need of 3 and an order
        // quantity of 10, the order is for 10, and the other 7 become open excess dated on this
        // demand's date.
        o.qty = std::max(need, needs.orderQty);
        o.due = d.date;
        o.lead = needs.lead;
        // The order must be placed the lead time before it is due. If that day has already passed,
        // it is late, and its notice expects the material on the run date plus the lead days: the
        // earliest arrival if it is ordered now.
        o.orderBy = d.date.addDays(-needs.lead.days);
        o.late = o.orderBy < runDate;
        addPeg(o.serves, d, need);
        out.pegging.push_back({d, QStringLiteral("planned"), d.date, need});
        if (o.late)
            out.notices.push_back({PlanNotice::Kind::Late, needs.matCode, QString(), o.due,
                                   runDate.addDays(needs.lead.days), o.qty,
                                   d.safety ? QStringList() : QStringList{d.project}, needs.description});
        out.orders.push_back(o);
        // The excess is appended after every real supply, so later demands draw on real supplies
        // first and then on this excess.
        if (o.qty - need > kDust)
            open.push_back({d.date, QString(), o.qty - need, int(out.orders.size() - 1)});
    }
    // Stock and planned excess are never reported: only an open order with quantity left after
    // every demand is not needed, and such a notice has no needed date.
    for (const Open &s : open)
        if (s.planned < 0 && !s.poNo.isEmpty() && s.left > kDust)
            out.notices.push_back({PlanNotice::Kind::NotNeeded, needs.matCode, s.poNo, QDate(), s.date, s.left, {}, needs.description});
    return out;
}

QVector<PlanWeek> planWeeks(const MaterialOutcome &outcome, const QDate &runDate)
{
    // dayOfWeek is 1 on Monday, so this is the Monday of the run's week; a run on a Wednesday
    // steps back two days.
    const QDate first = runDate.addDays(1 - runDate.dayOfWeek());
    QDate last = first;
    auto later = [&](const QDate &d) {
        if (d > last)
            last = d;
    };
    for (const PlanDemand &d : outcome.demands)
        later(d.date);
    for (const PlanSupply &s : outcome.supplies)
        later(s.date);
    for (const PlannedOrder &o : outcome.orders)
        later(o.due);
    // The dates come from planMaterial with the same run date, so none falls before the first
    // Monday and every week index is non-negative.
    QVector<PlanWeek> weeks(int(first.daysTo(last) / 7) + 1);
    for (int i = 0; i < weeks.size(); ++i)
        weeks[i].monday = first.addDays(7 * i);
    auto week = [&](const QDate &d) -> PlanWeek & { return weeks[int(first.daysTo(d) / 7)]; };
    double stock = 0;
    for (const PlanSupply &s : outcome.supplies) {
        // Stock opens the running balance instead of counting as an arrival in any week.
        if (s.poNo.isEmpty())
            stock += s.qty;
        else
            week(s.date).arriving += s.qty;
    }
    for (const PlanDemand &d : outcome.demands)
        week(d.date).required += d.qty;
    for (const PlannedOrder &o : outcome.orders)
        week(o.due).planned += o.qty;
    // The projection carries over from week to week. With stock 5, and 8 required and 10 planned
    // in the first week, the first week projects 7.
    for (PlanWeek &w : weeks) {
        stock += w.arriving + w.planned - w.required;
        w.projected = stock;
    }
    return weeks;
}

// Each material is planned on its own, and the combined lists are then sorted for display.
MaterialPlanResult MaterialPlan::plan(const QVector<MaterialNeeds> &needs, const QDate &runDate)
{
    MaterialPlanResult r;
    r.runDate = runDate;
    for (const MaterialNeeds &n : needs) {
        MaterialOutcome o = planMaterial(n, runDate);
        r.orders += o.orders;
        r.notices += o.notices;
    }
    // Orders sort by the day they must be placed, then by material, then by due date.
    std::stable_sort(r.orders.begin(), r.orders.end(), [](const PlannedOrder &a, const PlannedOrder &b) {
        if (a.orderBy != b.orderBy)
            return a.orderBy < b.orderBy;
        if (int c = TextKey::compare(a.matCode, b.matCode))
            return c < 0;
        return a.due < b.due;
    });
    std::stable_sort(r.notices.begin(), r.notices.end(), [](const PlanNotice &a, const PlanNotice &b) {
        if (a.kind != b.kind)
            return int(a.kind) < int(b.kind);
        if (int c = TextKey::compare(a.matCode, b.matCode))
            return c < 0;
        // A not-needed notice has no needed date, so its expected date is used instead.
        const QDate da = a.needed.isValid() ? a.needed : a.expected;
        const QDate db = b.needed.isValid() ? b.needed : b.expected;
        return da < db;
    });
    return r;
}

QVector<PlannedLine> MaterialPlan::plannedLines(const QDate &runDate) const
{
    // The projects of the open program, each with its earliest dated entry.
    QHash<QString, QDate> start;
    for (const MrpConsolidation::ProgramEntry &e : MrpConsolidation::openProgram(m_db)) {
        // A project's first entry is stored even with an invalid date, and any later valid date
        // replaces it, so the earliest valid start wins.
        const QDate d = e.start.toDate();
        auto it = start.find(TextKey::key(e.project));
        if (it == start.end())
            start.insert(TextKey::key(e.project), d);
        else if (d.isValid() && (!it->isValid() || d < *it))
            *it = d;
    }

    // Their lines (a closed customer order plans nothing).
    QVector<PlannedLine> lines;
    const ProjectRecords records(m_db);
    for (const QString &customer : records.customers())
        for (const QString &project : records.projectsOf(customer)) {
            auto s = start.constFind(TextKey::key(project));
            // Projects outside the open program are skipped, as are closed customer orders.
            if (s == start.constEnd() || records.isClosed(customer, project))
                continue;
            for (const ProjectLine &l : records.lines(customer, project))
                lines.push_back({customer, project, l.product, l.qty, notBefore(s->isValid() ? *s : l.delivery, runDate)});
        }
    return lines;
}

QVector<MadeInHouseNeed> MaterialPlan::madeInHouseNeeds(const QDate &runDate) const
{
    const QString doing = QStringLiteral("Reading the items made in-house");
    const BomExplosion bills(m_db);
    QVector<MadeInHouseNeed> out;
    // The product itself is needed at the line's quantity, apart from the items found in its
    // bills.
    for (const PlannedLine &l : plannedLines(runDate)) {
        if (l.qty > kDust)
            out.push_back({l, l.product, l.qty});
        // Every sub-assembly walked into counts once per place it stands in
        // the bills (the rows leading to it), whatever lies below it; an item
        // without a bill of its own where it is reached.
        QVector<MadeInHouseNeed> items;
        // The seen set is local to one line, so the same sub-assembly under two lines counts in
        // both.
        QSet<QString> seen;
        auto add = [&](const QString &item, double qty) {
            for (MadeInHouseNeed &n : items)
                if (TextKey::equal(n.item, item)) {
                    n.qty += qty;
                    return;
                }
            items.push_back({l, item, qty});
        };
        try {
            bills.walk(l.product, l.qty, [&](const BomExplosion::DeepVisit &v) {
                // A row's position is named by the chain of row addresses leading to it, and each
                // chain is counted once even though deeper visits walk it again. The quantity
                // multiplies along the chain: a line of 2 through rows of 3 and 4 gives 6, then
                // 24.
                QString at;
                double qty = l.qty;
                for (const BomExplosion::Item *row : *v.path) {
                    at += QString::number(quintptr(row), 16) + QLatin1Char('/');
                    qty *= row->qty;
                    if (!seen.contains(at)) {
                        seen.insert(at);
                        add(row->desc.toString(), qty);
                    }
                }
                if (v.withoutBill)
                    add(v.item->desc.toString(), v.total);
            });
        } catch (const BomExplosion::Loop &loop) {
            // A loop in the bills stops the read as a store error naming the items in the loop.
            throw DbError(doing, MrpConsolidation::loopText(loop.names));
        }
        for (MadeInHouseNeed &n : items) {
            // Sums are rounded to two decimals, and items that round to nothing are dropped.
            n.qty = Values::round2(n.qty);
            if (n.qty > kDust)
                out.push_back(n);
        }
    }
    return out;
}

QVector<MaterialNeeds> MaterialPlan::gather(const QDate &runDate) const
{
    // The receipts are read grouped by material and by order through their
    // indexes, a row looked up per entry: on a store of years, with the
    // usual cache, each lookup goes back to the file.
    SqliteFile::LargerCache cache(m_db, 65536);
    const QVector<PlannedLine> lines = plannedLines(runDate);
    // This sum is the denominator used below to split a project's requirement rows among its lines
    // of that product.
    QHash<QString, double> productQty; // project + product -> units over its lines
    for (const PlannedLine &l : lines)
        productQty[pairKey(l.project, l.product)] += l.qty;

    // The requirements of the last run per project, product and material.
    struct Req
    {
        QString code;
        double qty = 0;
    };
    QHash<QString, QVector<Req>> reqs; // project + product -> materials
    {
        // One plain scan summed here: grouped in the store, a hundred
        // thousand rows are sorted first.
        QHash<QString, int> at; // project + product + material -> position in reqs
        BulkReader q(m_scratch,
                     QStringLiteral("SELECT fvq_ep_proj_id, fmrp_product, fmrp_mat_code, fmrp_tot_qty, fmrp_nature "
                                    "FROM rep_mrp"),
                     {}, QStringLiteral("Reading the requirements"));
        const QString boughtOut = Natures::boughtOut();
        while (q.next()) {
            // Only rows with a code and the bought-out nature are kept; the nature is compared as
            // the store compares text.
            if (q.isNull(2) || !TextKey::equal(q.text(4), boughtOut))
                continue;
            const QString code = q.text(2);
            if (code.trimmed().isEmpty())
                continue;
            const QString pp = pairKey(q.text(0), q.text(1));
            // Repeated rows of a material for one project and product are summed into one entry,
            // found through this three-part key.
            const QString ppm = pp + QLatin1Char('\n') + TextKey::key(code);
            auto it = at.constFind(ppm);
            QVector<Req> &list = reqs[pp];
            if (it == at.constEnd()) {
                it = at.insert(ppm, int(list.size()));
                list.push_back({code, 0});
            }
            list[*it].qty += q.number(3);
        }
    }

    // Lines in the order issues are taken off them: earliest first.
    QVector<PlannedLine> byNeed = lines;
    std::stable_sort(byNeed.begin(), byNeed.end(), [](const PlannedLine &a, const PlannedLine &b) {
        if (a.need != b.need)
            return a.need < b.need;
        if (int c = TextKey::compare(a.customer, b.customer))
            return c < 0;
        return TextKey::compare(a.product, b.product) < 0;
    });

    // Issues are taken off in need order. If 7 units were issued, and two lines have shares of 6
    // then 4, the first needs nothing more and the second still needs 3.
    QHash<QString, double> issued; // project + material -> left to take off
    for (const MaterialIssues::ProjectIssued &i : MaterialIssues(m_db).issuedToProjects())
        issued[pairKey(i.project, i.matCode)] += i.qty;

    QHash<QString, int> at; // material key -> needs
    QVector<MaterialNeeds> out;
    auto needsOf = [&](const QString &code) -> MaterialNeeds & {
        auto it = at.constFind(TextKey::key(code));
        if (it == at.constEnd()) {
            it = at.insert(TextKey::key(code), int(out.size()));
            MaterialNeeds n;
            n.matCode = code;
            out.push_back(n);
        }
        return out[*it];
    };

    for (const PlannedLine &l : byNeed) {
        const QString pp = pairKey(l.project, l.product);
        const double units = productQty.value(pp);
        for (const Req &r : reqs.value(pp)) {
            // Two lines of one product in one project share its rows by their units.
            const double share = units > 0 ? r.qty * l.qty / units : 0;
            // The share is rounded before issues are taken off, so what is left stays in two
            // decimals.
            double qty = Values::round2(share);
            auto left = issued.find(pairKey(l.project, r.code));
            if (left != issued.end() && *left > 0) {
                const double off = std::min(qty, *left);
                qty -= off;
                *left -= off;
            }
            if (qty <= kDust)
                continue;
            needsOf(r.code).demands.push_back({l.need, l.project, l.customer, l.product, qty, false});
        }
    }

    // The master: descriptions, order quantities, safety stocks.
    for (const StoredMaterial &m : MaterialMaster(m_db).all()) {
        // A material with no demand is still planned when its master has a positive safety stock.
        const bool planned = at.contains(TextKey::key(m.m.code));
        if (!planned && !(m.m.safetyStock > 0))
            continue;
        if (m.m.code.trimmed().isEmpty())
            continue;
        MaterialNeeds &n = needsOf(m.m.code);
        // The fields are filled while the entry has no description, so a later master row of the
        // same key does not replace a described one.
        if (n.description.isEmpty()) {
            n.description = m.m.description;
            n.orderQty = m.m.orderQty;
            n.safetyStock = std::max(0.0, m.m.safetyStock);
        }
    }

    // Supplies: the stock, then the open orders' remainders.
    for (const StockRecords::MaterialQuantity &s : StockRecords::stockOfAll(m_db))
        if (auto it = at.constFind(TextKey::key(s.matCode)); it != at.constEnd() && s.qty > kDust)
            out[*it].supplies.push_back({runDate, QString(), s.qty});

    const QVector<DatedOrderLine> orderLines = PurchaseOrders(m_db).datedLines();
    // These are the same samples leadSamples builds, taken from the order lines read above so they
    // are not read again.
    QVector<LeadSample> samples;
    for (const DatedOrderLine &l : orderLines)
        if (l.firstReceipt.isValid())
            samples.push_back({l.vendor, l.matCode, l.poDate, l.firstReceipt});
    const LeadTimes leads(samples, LeadTimeSettings(m_db).all());

    QHash<QString, const DatedOrderLine *> newest; // material key -> its newest line
    for (const DatedOrderLine &l : orderLines) {
        auto it = at.constFind(TextKey::key(l.matCode));
        if (it == at.constEnd())
            continue;
        const DatedOrderLine *&n = newest[TextKey::key(l.matCode)];
        // The newest line has the latest valid order date, a valid date beats an invalid one, and
        // equal dates go to the larger order number. Closed lines count here, because the check
        // for closed comes after.
        if (!n || (l.poDate.isValid() && (!n->poDate.isValid() || l.poDate > n->poDate))
            || (l.poDate == n->poDate && TextKey::compare(l.poNo, n->poNo) > 0))
            n = &l;
        if (l.closed)
            continue;
        const double remainder = l.qty - l.received;
        if (remainder <= kDust)
            continue;
        // Each order is expected its own vendor's lead time after its order date, and not before
        // the run. An undated order is expected on the run date.
        const int days = leads.of(l.vendor, l.matCode).days;
        const QDate expected = l.poDate.isValid() ? l.poDate.addDays(days) : runDate;
        out[*it].supplies.push_back({notBefore(expected, runDate), l.poNo, remainder});
    }

    for (MaterialNeeds &n : out) {
        // The planned vendor is the one on the material's newest order, and its lead time is
        // looked up for that vendor; with no order, the vendor is blank and the firm's history
        // applies.
        const DatedOrderLine *l = newest.value(TextKey::key(n.matCode));
        n.vendor = l ? l->vendor.trimmed() : QString();
        n.lead = leads.of(n.vendor, n.matCode);
    }
    std::sort(out.begin(), out.end(),
              [](const MaterialNeeds &a, const MaterialNeeds &b) { return TextKey::less(a.matCode, b.matCode); });
    return out;
}

MaterialPlanResult MaterialPlan::run(const QDate &runDate)
{
    MrpConsolidation run(m_db, m_scratch);
    run.setProgress(m_progress);
    // The consolidation must run first, because gather reads the rep_mrp rows it writes into the
    // scratch store.
    const bool nothing = run.run().nothingToPlan;
    MaterialPlanResult r = plan(gather(runDate), runDate);
    r.nothingToPlan = nothing;
    keep(m_scratch, r);
    return r;
}

namespace {

// Any word not matched, including "default", reads back as Default.
LeadSource leadSourceOf(const QString &word)
{
    for (LeadSource s : {LeadSource::Set, LeadSource::VendorMaterial, LeadSource::Vendor, LeadSource::Firm})
        if (word == leadSourceWord(s))
            return s;
    return LeadSource::Default;
}

// An invalid date is stored as null rather than as text.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

// Both engines give a date column back as text beginning "yyyy-MM-dd".
QDate dateOf(const QString &stored)
{
    // Only the first ten characters are read, so any time part is dropped.
    return QDate::fromString(stored.left(10), Qt::ISODate);
}

// "P1:4.00;P2:1.50;SAFETY:2.00" back into pegs.
QVector<PlanPeg> servesOf(const QString &text)
{
    QVector<PlanPeg> serves;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The last colon splits the part, so a project name containing a colon keeps it.
        const qsizetype colon = part.lastIndexOf(QLatin1Char(':'));
        const QString who = part.left(colon);
        const double qty = part.mid(colon + 1).toDouble();
        if (who == QLatin1String("SAFETY"))
            serves.push_back({QString(), qty, true});
        else
            serves.push_back({who, qty, false});
    }
    return serves;
}

} // namespace

void MaterialPlan::keep(const QSqlDatabase &scratch, const MaterialPlanResult &plan, const QDateTime &computed)
{
    const QString doing = QStringLiteral("Keeping the material plan");
    MrpConsolidation::addMissingTables(scratch, doing);
    // The report store's rows are rewritten wholesale: room for their pages.
    SqliteFile::LargerCache cache(scratch, 65536);
    // All three tables are emptied and refilled in one transaction, so a reader sees either the
    // old plan or the new one.
    Transaction t(scratch, doing);
    for (const char *table : {"rep_plan_run", "rep_plan", "rep_plan_notice"})
        Db::exec(scratch, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}, doing);
    Db::insert(scratch, QStringLiteral("rep_plan_run"),
               {{QStringLiteral("fmrp_run_date"), dateValue(plan.runDate)},
                {QStringLiteral("fmrp_computed"), computed.toString(Qt::ISODate)},
                {QStringLiteral("fmrp_nothing"), plan.nothingToPlan ? 1 : 0}},
               doing);
    {
        BulkInsert ins(scratch, QStringLiteral("rep_plan"),
                       {QStringLiteral("fmrp_line_no"), QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"),
                        QStringLiteral("fmrp_vendor"), QStringLiteral("fmrp_qty"), QStringLiteral("fmrp_due"),
                        QStringLiteral("fmrp_order_by"), QStringLiteral("fmrp_lead_days"),
                        QStringLiteral("fmrp_lead_source"), QStringLiteral("fmrp_late"), QStringLiteral("fmrp_serves")},
                       doing);
        int n = 0;
        for (const PlannedOrder &o : plan.orders) {
            // Line numbers count from 1 in list order, and kept() reads rows back in this order.
            ins.integer(++n).text(o.matCode).text(o.description).text(o.vendor).number(o.qty);
            ins.value(dateValue(o.due)).value(dateValue(o.orderBy)).integer(o.lead.days);
            ins.text(leadSourceWord(o.lead.source)).integer(o.late ? 1 : 0).text(servesText(o.serves));
            ins.row();
        }
        ins.finish();
    }
    {
        BulkInsert ins(scratch, QStringLiteral("rep_plan_notice"),
                       {QStringLiteral("fmrp_line_no"), QStringLiteral("fmrp_kind"), QStringLiteral("fmrp_mat_code"),
                        QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_document"), QStringLiteral("fmrp_needed"),
                        QStringLiteral("fmrp_expected"), QStringLiteral("fmrp_qty"), QStringLiteral("fmrp_projects")},
                       doing);
        int n = 0;
        for (const PlanNotice &x : plan.notices) {
            ins.integer(++n).text(PlanNotice::kindWord(x.kind)).text(x.matCode);
            ins.text(x.description).text(x.document);
            ins.value(dateValue(x.needed)).value(dateValue(x.expected)).number(x.qty);
            ins.text(x.projects.join(QLatin1Char(';')));
            ins.row();
        }
        ins.finish();
    }
    t.commit();
    // The signal is emitted only after the commit, so listeners read the new plan.
    emit StoreEvents::instance()->planKept();
}

KeptPlan MaterialPlan::kept(const QSqlDatabase &scratch)
{
    KeptPlan k;
    const Dialect dialect(scratch);
    // A missing table reports no columns, and then no plan is present.
    for (const char *table : {"rep_plan_run", "rep_plan", "rep_plan_notice"})
        if (dialect.columns(scratch, QLatin1String(table)).isEmpty())
            return k;
    const QString doing = QStringLiteral("Reading the last material plan");
    {
        BulkReader q(scratch, QStringLiteral("SELECT fmrp_run_date, fmrp_computed, fmrp_nothing FROM rep_plan_run"), {},
                     doing);
        // With no run row, present stays false and the plan is empty.
        if (!q.next())
            return k;
        k.present = true;
        k.plan.runDate = dateOf(q.text(0));
        k.computed = QDateTime::fromString(q.text(1), Qt::ISODate);
        k.plan.nothingToPlan = q.integer(2) != 0;
    }
    {
        BulkReader q(scratch,
                     QStringLiteral("SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_vendor, fmrp_qty, fmrp_due, fmrp_order_by, "
                                    "fmrp_lead_days, fmrp_lead_source, fmrp_late, fmrp_serves FROM rep_plan "
                                    "ORDER BY fmrp_line_no"),
                     {}, doing);
        while (q.next()) {
            PlannedOrder o;
            o.matCode = q.text(0);
            o.description = q.text(1);
            o.vendor = q.text(2);
            o.qty = q.number(3);
            o.due = dateOf(q.text(4));
            o.orderBy = dateOf(q.text(5));
            o.lead = {int(q.integer(6)), leadSourceOf(q.text(7))};
            o.late = q.integer(8) != 0;
            o.serves = servesOf(q.text(9));
            k.plan.orders.push_back(o);
        }
    }
    BulkReader q(scratch,
                 QStringLiteral("SELECT fmrp_kind, fmrp_mat_code, fmrp_mat_desc, fmrp_document, fmrp_needed, "
                                "fmrp_expected, fmrp_qty, fmrp_projects FROM rep_plan_notice ORDER BY fmrp_line_no"),
                 {}, doing);
    while (q.next()) {
        PlanNotice x;
        for (PlanNotice::Kind kind : {PlanNotice::Kind::Expedite, PlanNotice::Kind::NotNeeded, PlanNotice::Kind::Late})
            if (q.text(0) == PlanNotice::kindWord(kind))
                x.kind = kind;
        x.matCode = q.text(1);
        x.description = q.text(2);
        x.document = q.text(3);
        x.needed = dateOf(q.text(4));
        x.expected = dateOf(q.text(5));
        x.qty = q.number(6);
        x.projects = q.text(7).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        k.plan.notices.push_back(x);
    }
    return k;
}

QString MaterialPlan::dateText(const QDate &date)
{
    // An invalid date gives empty text.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Values are rounded to four decimals, and trailing zeros are chopped while more than two decimals
// remain. So 2.5 gives "2.50" and 1.23456 gives "1.2346".
QString MaterialPlan::qtyText(double qty)
{
    // Up to four decimals, at least two; never the locale's separator.
    QString s = QString::number(std::round(qty * 10000) / 10000, 'f', 4);
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3)
        s.chop(1);
    return s;
}

// The text is the form servesOf reads back, with safety stock written as SAFETY.
QString MaterialPlan::servesText(const QVector<PlanPeg> &serves)
{
    QStringList parts;
    for (const PlanPeg &p : serves)
        parts << (p.safety ? QStringLiteral("SAFETY") : p.project) + QLatin1Char(':') + qtyText(p.qty);
    return parts.join(QLatin1Char(';'));
}
