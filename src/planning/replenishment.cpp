/*
 * Builds the buyer's replenishment proposal and turns ticked lines into purchase orders. propose
 * reads the run's bought-out requirements from the scratch store and merges the rows of each
 * material. It nets them against the live stores position and keeps only the shortages, each with
 * the last known vendor and rate. proposeDated adds the material plan's earliest dates and
 * re-sorts the lines; runAndPropose runs a consolidation first. create checks the lines, takes
 * numbers from a "#" pattern inside a transaction, groups the lines into one order per vendor, and
 * runs the purchase order checks before any line is saved.
 */
#include "planning/replenishment.h"

#include "base/values.h"
#include "db/db.h"
#include "db/textkey.h"
#include "planning/materialplan.h"
#include "planning/mrpconsolidation.h"
#include "planning/netting.h"
#include "stores/materialmaster.h"

#include <QHash>
#include <QSqlRecord>
#include <algorithm>

namespace {

// The nature the requirements query filters on; rows of any other nature are never proposed.
const QString kBoughtOut = QStringLiteral("Bought-out");

// The run's requirements of bought-out materials, over all projects.
const QString kRequirements = QStringLiteral(
    "SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_tot_qty, fmrp_issue_qty FROM rep_mrp_bn "
    "WHERE fmrp_mat_code IS NOT NULL AND trim(fmrp_mat_code)<>'' AND fmrp_nature=? ORDER BY rowid");

// Keys as the stores compare text (TextKey: A to Z fold). Trimmed, as the
// proposal writes its codes and vendors trimmed.
QString fold(const QString &s)
{
    return TextKey::key(s.trimmed());
}

// A PO number pattern split around its single run of '#': the text before it, the text after it,
// and the run's length, used as the zero-padded width.
struct Pattern
{
    QString prefix;
    QString suffix;
    int width = 0;
};

// For example, "ORD-###" gives prefix "ORD-", an empty suffix and width 3; a pattern with no '#',
// or with a second run such as "A#B#", gives nothing.
std::optional<Pattern> parse(const QString &pattern)
{
    const qsizetype first = pattern.indexOf(QLatin1Char('#'));
    if (first < 0)
        return std::nullopt;
    qsizetype end = first;
    while (end < pattern.size() && pattern.at(end) == QLatin1Char('#'))
        ++end;
    if (pattern.indexOf(QLatin1Char('#'), end) >= 0)
        return std::nullopt;
    return Pattern{pattern.left(first), pattern.mid(end), int(end - first)};
}

// arg pads to at least the width but never cuts: 7 with width 3 gives "ORD-007", and 1000 gives
// "ORD-1000".
QString number(const Pattern &p, int n)
{
    return p.prefix + QStringLiteral("%1").arg(n, p.width, 10, QLatin1Char('0')) + p.suffix;
}

QString qtyText(double v)
{
    return Values::plainNumber(Values::round2(v));
}

} // namespace

QVector<ProposalLine> Replenishment::propose() const
{
    const QString doing = QStringLiteral("Reading the figures of the proposal");

    struct Master
    {
        QString desc, units;
        QVariant reorder;
    };
    QHash<QString, Master> masters;
    // When the master holds a code twice, the first row of that folded code wins.
    for (const MaterialSummary &m : MaterialMaster(m_db).summaries()) {
        const QString k = fold(m.code);
        if (!masters.contains(k))
            masters.insert(k, {m.description, m.units, m.reorderLevel});
    }
    // Stock and what is on order as the stores hold them now, netted as
    // the run nets them: a proposal right after a run shows the run's
    // shortages, and one after creating orders counts them at once.
    const StoresPosition stores(m_db);
    const PurchaseOrders orders(m_db);

    // Only vendors of the vendor master are proposed: the order screen can
    // show no other.
    QHash<QString, QString> vendors;
    // vendorNames is already sorted, so the spelling kept for each folded name is the first one in
    // that order.
    for (const QString &v : vendorNames())
        if (!vendors.contains(fold(v)))
            vendors.insert(fold(v), v);
    struct Last
    {
        QString vendor;
        double rate = 0;
    };
    QHash<QString, Last> newest;
    // Each later line of a material replaces the earlier one, so the last line in vendorLines'
    // order wins; lines of vendors outside the master are passed over, and negative rates become
    // 0.
    for (const VendorLine &l : orders.vendorLines()) {
        const auto v = vendors.constFind(fold(l.vendor));
        if (v != vendors.constEnd())
            newest[fold(l.matCode)] = {*v, std::max(0.0, l.rate)};
    }

    QVector<ProposalLine> out;
    QHash<QString, int> seen;
    // The rows come in rowid order, so the first row of a material fixes both its place and the
    // spelling of its code.
    for (const QSqlRecord &r : Db::rows(m_scratch, kRequirements, {kBoughtOut}, doing)) {
        const QString k = fold(r.value(0).toString());
        // Repeat rows of a material add their required and issued quantities to the first line;
        // stock and on order are per material and are taken only once.
        if (seen.contains(k)) {
            out[seen.value(k)].required += r.value(2).toDouble();
            out[seen.value(k)].issued += r.value(3).toDouble();
            continue;
        }
        seen.insert(k, int(out.size()));
        ProposalLine l;
        l.matCode = r.value(0).toString().trimmed();
        const auto m = masters.constFind(k);
        // The master's description is used unless it is empty or the code is not in the master;
        // then the run row's text is used.
        l.description = m != masters.constEnd() && !m->desc.isEmpty() ? m->desc : r.value(1).toString();
        if (m != masters.constEnd()) {
            l.units = m->units;
            l.reorderLevel = m->reorder;
        }
        l.required = r.value(2).toDouble();
        l.issued = r.value(3).toDouble();
        l.stock = Netting::tidy(stores.stock(l.matCode));
        l.onOrder = Netting::tidy(stores.onOrder(l.matCode));
        const auto last = newest.constFind(k);
        if (last != newest.constEnd()) {
            l.vendor = last->vendor;
            l.rate = last->rate;
        }
        out.append(l);
    }
    QVector<ProposalLine> shortOnes;
    for (ProposalLine &l : out) {
        // The shortage is computed only after every row is merged, so it nets the totals: required
        // 10+5, issued 3, stock 4 and on order 2 give 6. The quantity to order starts equal to it.
        l.shortage = Netting::shortage(l.required, l.issued, l.stock, l.onOrder);
        l.quantity = l.shortage;
        if (l.shortage > 0)
            shortOnes.append(l);
    }
    // Lines with a vendor come first, grouped in TextKey vendor order and then by code; lines
    // without a vendor come last. The stable sort keeps rowid order among equal keys.
    std::stable_sort(shortOnes.begin(), shortOnes.end(), [](const ProposalLine &a, const ProposalLine &b) {
        if (a.vendor.isEmpty() != b.vendor.isEmpty())
            return b.vendor.isEmpty();
        const int byVendor = TextKey::compare(a.vendor, b.vendor);
        if (byVendor != 0)
            return byVendor < 0;
        return TextKey::less(a.matCode, b.matCode);
    });
    return shortOnes;
}

QVector<ProposalLine> Replenishment::runAndPropose(Progress *progress, bool *nothingToPlan)
{
    MrpConsolidation run(m_db, m_scratch);
    run.setProgress(progress);
    const MrpConsolidation::Result r = run.run();
    if (nothingToPlan)
        *nothingToPlan = r.nothingToPlan;
    // propose reads what the run has just written to the scratch store.
    return propose();
}

void Replenishment::addDates(QVector<ProposalLine> &lines, const QDate &runDate) const
{
    const MaterialPlanResult plan = MaterialPlan::plan(MaterialPlan(m_db, m_scratch).gather(runDate), runDate);
    // The plan's orders come by order-by date: a material's first is its earliest.
    QHash<QString, const PlannedOrder *> first;
    // Only the first planned order of each material is kept; the order of plan.orders makes it the
    // earliest one.
    for (const PlannedOrder &o : plan.orders)
        if (!first.contains(fold(o.matCode)))
            first.insert(fold(o.matCode), &o);
    // A line with no planned order gets invalid dates and is not late.
    for (ProposalLine &l : lines) {
        const PlannedOrder *o = first.value(fold(l.matCode));
        l.due = o ? o->due : QDate();
        l.orderBy = o ? o->orderBy : QDate();
        l.late = o && o->late;
    }
}

void Replenishment::sortByOrderBy(QVector<ProposalLine> &lines)
{
    // Dated lines come before undated ones; among dated lines, late ones come first, then by
    // earlier order-by date. Undated lines keep the proposal's order.
    std::stable_sort(lines.begin(), lines.end(), [](const ProposalLine &a, const ProposalLine &b) {
        if (a.orderBy.isValid() != b.orderBy.isValid())
            return a.orderBy.isValid();
        if (a.late != b.late)
            return a.late;
        return a.orderBy < b.orderBy;
    });
}

QVector<ProposalLine> Replenishment::proposeDated(const QDate &runDate) const
{
    QVector<ProposalLine> lines = propose();
    addDates(lines, runDate);
    sortByOrderBy(lines);
    return lines;
}

QStringList Replenishment::vendorNames() const
{
    // Empty names are dropped, then the rest sorted in TextKey order; the stable sort keeps the
    // store order of names whose keys are equal.
    QStringList names = PurchaseOrders(m_db).vendorNames();
    names.removeAll(QString());
    std::stable_sort(names.begin(), names.end(), TextKey::less);
    return names;
}

std::optional<double> Replenishment::lastRate(const QString &matCode, const QString &vendor) const
{
    return PurchaseOrders(m_db).lastRate(matCode, vendor);
}

std::optional<Refusal> Replenishment::checkQuantity(double qty)
{
    if (qty <= 0)
        return Refusal{QStringLiteral("Order quantity can not be zero"), QStringLiteral("txt_order_qty")};
    return std::nullopt;
}

bool Replenishment::belowShortage(const ProposalLine &line, double qty)
{
    // The typed quantity is rounded to two decimals, as plan writes it, before it is compared with
    // the four-decimal shortage: 2.004 against a shortage of 2.004 becomes 2.00 and counts as
    // below.
    return Values::round2(qty) < line.shortage;
}

QString Replenishment::belowShortageQuestion(const ProposalLine &line, double qty)
{
    // simplified() closes up the double space left when the units are empty.
    return QStringLiteral("%1 is short by %2 %3. Order only %4?")
        .arg(line.matCode, qtyText(line.shortage), line.units, qtyText(qty))
        .simplified();
}

std::optional<Refusal> Replenishment::checkPattern(const QString &pattern)
{
    const QString focus = QStringLiteral("txt_po_pattern");
    if (!parse(pattern.trimmed()))
        return Refusal{QStringLiteral("The PO number pattern needs one run of # for the running number, "
                                      "e.g. PO-2026-###"),
                       focus};
    return std::nullopt;
}

QString Replenishment::defaultPattern(const QDate &today)
{
    return QStringLiteral("PO-%1-###").arg(today.year());
}

QString Replenishment::suggestedPattern(const QDate &today) const
{
    // Turns the last run of digits in the newest PO number into '#': "ORD-014/X" becomes
    // "ORD-###/X".
    const QString newest = PurchaseOrders(m_db).newestNumber().trimmed();
    qsizetype end = newest.size();
    while (end > 0 && !newest.at(end - 1).isDigit())
        --end;
    qsizetype start = end;
    while (start > 0 && newest.at(start - 1).isDigit())
        --start;
    // With no digits, or a number longer than the PO number limit, the default pattern is used.
    if (start == end || newest.size() > PurchaseOrders::maxPoNoLength)
        return defaultPattern(today);
    QString pattern = newest;
    pattern.replace(start, end - start, QString(end - start, QLatin1Char('#')));
    // Other "#" in the number would make a pattern with two running numbers.
    return parse(pattern) ? pattern : defaultPattern(today);
}

int Replenishment::nextRunningNumber(const QString &pattern) const
{
    const auto p = parse(pattern.trimmed());
    if (!p)
        return 1;
    // Only used numbers with matching ends (TextKey-equal) and a digits-only middle count, and the
    // middle may have any length: with "ORD-###", the numbers "ord-007" and "ORD-12" give 12, so
    // the next is 13.
    int highest = 0;
    for (const QString &used : PurchaseOrders(m_db).usedNumbers()) {
        // The store holds po-2026-001 and PO-2026-001 as one number.
        const QString n = used.trimmed();
        // A number no longer than prefix plus suffix has no running number and is skipped.
        if (n.size() <= p->prefix.size() + p->suffix.size()
            || !TextKey::equal(n.left(p->prefix.size()), p->prefix)
            || !TextKey::equal(n.right(p->suffix.size()), p->suffix))
            continue;
        const QString digits = n.mid(p->prefix.size(), n.size() - p->prefix.size() - p->suffix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        bool ok = false;
        // toInt fails on digits beyond int's range, and such a number is skipped.
        const int value = digits.toInt(&ok);
        if (ok)
            highest = std::max(highest, value);
    }
    // When no used number matches, numbering starts at 1.
    return highest + 1;
}

QString Replenishment::nextNumber(const QString &pattern) const
{
    const auto p = parse(pattern.trimmed());
    // An unusable pattern gives a null string.
    return p ? number(*p, nextRunningNumber(pattern)) : QString();
}

std::optional<Refusal> Replenishment::check(const QVector<ProposalLine> &lines, const QString &pattern, int *line)
{
    // Stays -1 unless a particular line causes the refusal.
    if (line)
        *line = -1;
    // The checks run in a fixed order: something ticked, the pattern, then each ticked line's
    // vendor, rate and quantity. The first failure is returned.
    if (std::none_of(lines.begin(), lines.end(), [](const ProposalLine &l) { return l.ticked; }))
        return Refusal{nothingTickedText(), QStringLiteral("LV_replenish")};
    if (auto r = checkPattern(pattern))
        return r;
    for (int i = 0; i < lines.size(); ++i) {
        const ProposalLine &l = lines.at(i);
        if (!l.ticked)
            continue;
        std::optional<Refusal> r;
        if (l.vendor.trimmed().isEmpty())
            r = Refusal{QStringLiteral("Choose a vendor for %1").arg(l.matCode), QStringLiteral("cmb_vendor")};
        else if (l.rate <= 0)
            r = Refusal{QStringLiteral("Item Rate of %1 can not be zero").arg(l.matCode), QStringLiteral("txt_rate")};
        else if (l.quantity <= 0)
            r = Refusal{QStringLiteral("Order quantity of %1 can not be zero").arg(l.matCode),
                        QStringLiteral("txt_order_qty")};
        if (r) {
            if (line)
                *line = i;
            return r;
        }
    }
    return std::nullopt;
}

QVector<Replenishment::Order> Replenishment::plan(const QVector<ProposalLine> &lines, const QString &pattern, int first,
                                                  const QDate &date)
{
    QVector<Order> orders;
    const auto p = parse(pattern.trimmed());
    // create checks the pattern first, so it reaches this point only with a usable one.
    if (!p)
        return orders;
    QHash<QString, int> byVendor;
    QVector<const ProposalLine *> ticked;
    for (const ProposalLine &l : lines)
        if (l.ticked)
            ticked.append(&l);
    // Sorting by trimmed vendor, then by code, numbers the orders in vendor order: the first
    // vendor gets `first`, the next `first`+1, and so on.
    std::stable_sort(ticked.begin(), ticked.end(), [](const ProposalLine *a, const ProposalLine *b) {
        const int v = TextKey::compare(a->vendor.trimmed(), b->vendor.trimmed());
        return v != 0 ? v < 0 : TextKey::less(a->matCode, b->matCode);
    });
    for (const ProposalLine *l : ticked) {
        // Vendors are grouped by their folded, trimmed names, so names that fold alike share one
        // order, whose header keeps the first spelling in sorted order.
        const QString k = fold(l->vendor);
        auto it = byVendor.find(k);
        if (it == byVendor.end()) {
            Order o;
            o.header.poNo = number(*p, first + int(orders.size()));
            o.header.poDate = date;
            o.header.vendor = l->vendor.trimmed();
            it = byVendor.insert(k, int(orders.size()));
            orders.append(o);
        }
        Order &o = orders[*it];
        // One line per material: a material ticked twice adds up.
        auto same = std::find_if(o.lines.begin(), o.lines.end(), [&](const PoLine &x) {
            return TextKey::equal(x.matCode, l->matCode);
        });
        if (same != o.lines.end()) {
            // Each addition is rounded to two decimals.
            same->qty = Values::round2(same->qty + l->quantity);
            continue;
        }
        PoLine line;
        line.poNo = o.header.poNo;
        line.matCode = l->matCode;
        line.qty = Values::round2(l->quantity);
        line.rate = l->rate;
        o.lines.append(line);
    }
    return orders;
}

Replenishment::Created Replenishment::create(const QVector<ProposalLine> &lines, const QString &pattern,
                                             const QDate &date)
{
    Created result;
    // check also sets result.line to the index of the line it refuses.
    if ((result.refusal = check(lines, pattern, &result.line)))
        return result;
    const QString doing = QStringLiteral("Creating the purchase orders");
    // The numbers are taken inside the transaction, so two buyers creating
    // orders at the same moment never get the same one.
    Transaction tx(m_db, doing);
    QVector<Order> orders = plan(lines, pattern, nextRunningNumber(pattern), date);
    // Every header and line is checked before anything is saved, so a refused create writes no
    // order.
    for (const Order &o : orders) {
        if (auto r = PurchaseOrders::checkHeader(o.header.poNo)) {
            result.refusal = r;
            result.refusal->focus = QStringLiteral("txt_po_pattern");
            return result;
        }
        for (const PoLine &l : o.lines)
            if (auto r = PurchaseOrders::checkLine(l.poNo, l.taxes.otherName, l.qty, l.rate)) {
                result.refusal = r;
                return result;
            }
    }
    PurchaseOrders po(m_db);
    // Each order's header is saved before its lines; the single commit below makes all the orders
    // permanent together.
    for (const Order &o : orders) {
        po.saveHeader(o.header);
        for (const PoLine &l : o.lines)
            po.saveLine(l);
    }
    tx.commit();
    // The orders are returned only when every one was saved.
    result.orders = orders;
    return result;
}
