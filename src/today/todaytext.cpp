/*
 * Builds the plain-text Today page from a TodayFigures value. It writes a header with the date and
 * the role, then each panel the role sees, in the order TodayPanels::all gives. The plan's panels
 * open with a line naming the kept plan, or the no-plan text. The overdue and stores panels open
 * with when the stores' figures were read. Rows go one per line, indented two spaces.
 */
#include "today/todaytext.h"

#include "base/values.h"

#include <QTextStream>

namespace TodayText {

// An invalid time, such as a reading never made, prints "never".
QString computedText(const QDateTime &when)
{
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("never");
}

// Singular only for exactly one: 0 and 3 give "0 days late" and "3 days late".
QString daysLateText(int days)
{
    return days == 1 ? QStringLiteral("1 day late") : QStringLiteral("%1 days late").arg(days);
}

// Rounds through Values::round2, then prints with two fixed decimals, so 1250.5 gives "1250.50".
QString moneyText(double value)
{
    return QString::number(Values::round2(value), 'f', 2);
}

namespace {

// Names when the kept plan was computed and its run date.
QString planLine(const TodayFigures &f)
{
    if (!f.planKept)
        return TodayPanels::noPlanText();
    return QStringLiteral("From the plan computed %1 (run date %2)")
        .arg(computedText(f.planComputed), MaterialPlan::dateText(f.planRunDate));
}

// Capitalises only the first letter of what, so receipts with 4 lines on 2 documents gives
// "Receipts in the last 7 days: 4 line(s) on 2 GRR(s)". Zero lines give the short sentence,
// whatever the document count.
QString movementText(const QString &what, const MovementCount &c, const QString &documents)
{
    if (c.lines == 0)
        return QStringLiteral("No %1 in the last %2 days").arg(what).arg(TodayPanels::recentDays);
    return QStringLiteral("%1 in the last %2 days: %3 line(s) on %4 %5")
        .arg(what.at(0).toUpper() + what.mid(1))
        .arg(TodayPanels::recentDays)
        .arg(c.lines)
        .arg(c.documents)
        .arg(documents);
}

} // namespace

QString render(const TodayFigures &f)
{
    QString out;
    QTextStream s(&out);
    s << "Today, " << MaterialPlan::dateText(f.date);
    // An empty role leaves off the parenthesis.
    if (!f.role.isEmpty())
        s << " (" << f.role << ")";
    s << "\n";
    // A panel the role does not see is skipped whole, heading included.
    for (TodayPanel panel : TodayPanels::all()) {
        if (!f.shows(panel))
            continue;
        s << "\n" << TodayPanels::title(panel) << "\n";
        switch (panel) {
        case TodayPanel::OrdersToPlace:
            s << "  " << planLine(f) << "\n";
            // The empty text needs a kept plan; with none, the plan line already says so.
            if (f.planKept && f.toPlace.isEmpty())
                s << "  " << TodayPanels::emptyText(panel) << "\n";
            // "LATE " and five spaces keep the material codes in one column; a missing vendor
            // prints a dash.
            for (const PlannedOrder &o : f.toPlace)
                s << "  " << (o.late ? "LATE " : "     ") << o.matCode << "  " << o.description << "  "
                  << MaterialPlan::qtyText(o.qty) << "  " << (o.vendor.isEmpty() ? QStringLiteral("-") : o.vendor)
                  << "  order by " << MaterialPlan::dateText(o.orderBy) << "  " << MaterialPlan::servesText(o.serves)
                  << "\n";
            break;
        case TodayPanel::OrdersOverdue:
            // This panel is stamped with storesComputed, the same time as the stores panel, not
            // the plan's.
            s << "  Computed " << computedText(f.storesComputed) << "\n";
            if (f.overdue.isEmpty())
                s << "  " << TodayPanels::emptyText(panel) << "\n";
            for (const OverdueLine &l : f.overdue)
                s << "  " << l.poNo << "  " << (l.vendor.isEmpty() ? QStringLiteral("-") : l.vendor) << "  "
                  << l.matCode << "  " << l.description << "  " << MaterialPlan::qtyText(l.remainder)
                  << "  expected " << MaterialPlan::dateText(l.expected) << "  " << daysLateText(l.daysLate) << "\n";
            break;
        case TodayPanel::ProjectsAtRisk:
            s << "  " << planLine(f) << "\n";
            if (f.planKept && f.atRisk.isEmpty())
                s << "  " << TodayPanels::emptyText(panel) << "\n";
            for (const ProjectAtRisk &r : f.atRisk)
                s << "  " << r.project << "  " << r.matCode << "  " << r.description << "  " << r.cause
                  << "  needed " << MaterialPlan::dateText(r.needed) << ", expected "
                  << MaterialPlan::dateText(r.expected) << "  " << daysLateText(r.daysLate) << "\n";
            break;
        case TodayPanel::Stores: {
            const StoresSummary &st = f.stores;
            s << "  Computed " << computedText(f.storesComputed) << "\n";
            // The count can exceed the rows listed: with 14 below and 10 listed the line ends ",
            // the first 10:"; when all are listed it ends with a plain colon.
            if (st.belowReorder == 0)
                s << "  " << TodayPanels::emptyText(panel) << "\n";
            else
                s << "  " << st.belowReorder << " material(s) below their re-order level"
                  << (st.belowReorder > st.firstTen.size() ? QStringLiteral(", the first %1:").arg(st.firstTen.size())
                                                           : QStringLiteral(":"))
                  << "\n";
            for (const BelowReorder &b : st.firstTen)
                s << "    " << b.matCode << "  " << b.description << "  stock " << MaterialPlan::qtyText(b.stock)
                  << " of " << MaterialPlan::qtyText(b.reorderLevel) << "\n";
            // Receipts are counted on GRRs and issues on MIRs, each over TodayPanels::recentDays.
            s << "  " << movementText(QStringLiteral("receipts"), st.received, QStringLiteral("GRR(s)")) << "\n";
            s << "  " << movementText(QStringLiteral("issues"), st.issued, QStringLiteral("MIR(s)")) << "\n";
            if (st.valueByCategory.isEmpty())
                s << "  No stock to value\n";
            else
                s << "  Stock value by category:\n";
            // An empty category prints as "(no category)".
            for (const CategoryValue &c : st.valueByCategory)
                s << "    " << (c.category.isEmpty() ? QStringLiteral("(no category)") : c.category) << "  "
                  << moneyText(c.value) << "\n";
            break;
        }
        case TodayPanel::DataToMend:
            s << "  " << planLine(f) << "\n";
            // Unlike the other plan panels, the empty text shows even when no plan was kept.
            if (f.toMend.isEmpty())
                s << "  " << TodayPanels::emptyText(panel) << "\n";
            for (const KeptException &e : f.toMend)
                s << "  " << e.kind << ": " << e.text << "\n";
            break;
        }
    }
    return out;
}

} // namespace TodayText
