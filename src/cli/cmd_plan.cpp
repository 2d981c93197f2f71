// plan: the dated material plan without a window: when each bought-out
// material is needed, what to order and by when, written as CSV, with the
// notices (expedite, not needed, late) beside it. The consolidation runs
// first; nothing in the main store changes.
#include "cli/command.h"

#include "db/db.h"
#include "planning/materialplan.h"


namespace Cli {

namespace {

// The result is one header line and then one line per planned order, in the order the result holds
// them. The field order must match the header.
QStringList orderLines(const MaterialPlanResult &r)
{
    QStringList lines{QStringLiteral("material,description,vendor,quantity,due,order_by,lead_days,lead_source,late,projects")};
    for (const PlannedOrder &o : r.orders)
        lines << csvLine({o.matCode, o.description, o.vendor, MaterialPlan::qtyText(o.qty),
                          MaterialPlan::dateText(o.due), MaterialPlan::dateText(o.orderBy),
                          QString::number(o.lead.days), leadSourceWord(o.lead.source),
                          o.late ? QStringLiteral("yes") : QStringLiteral("no"), MaterialPlan::servesText(o.serves)});
    return lines;
}

// The notices table is built the same way: a header line, then one line per notice.
QStringList noticeLines(const MaterialPlanResult &r)
{
    QStringList lines{QStringLiteral("kind,material,document,needed,expected,quantity")};
    for (const PlanNotice &n : r.notices)
        lines << csvLine({PlanNotice::kindWord(n.kind), n.matCode, n.document, MaterialPlan::dateText(n.needed),
                          MaterialPlan::dateText(n.expected), MaterialPlan::qtyText(n.qty)});
    return lines;
}

} // namespace

int plan(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty() || !opts.contains(QStringLiteral("--csv")))
        return usage();
    // --notices is optional. Only --csv, --notices and --date are accepted.
    if (!onlyOptions(opts, {QStringLiteral("--csv"), QStringLiteral("--notices"), QStringLiteral("--date")}))
        return usage();
    QDate runDate;
    // A refused run date gives exit code 2. Store and database failures below give 1.
    if (!runDateOption(opts, runDate))
        return 2;
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    MaterialPlanResult result;
    try {
        // On a DbError neither file is written.
        result = MaterialPlan(stores.main, stores.scratch).run(runDate);
    } catch (const DbError &e) {
        err() << "No plan: " << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    // Having nothing to plan is reported but does not stop the run. The files are still written.
    if (result.nothingToPlan)
        err() << "No projects to plan\n";
    // The orders file is written first. If it fails, the notices file is not attempted. If the
    // notices file then fails, the orders file already exists and the exit code is still 1.
    if (!writeLines(opts.value(QStringLiteral("--csv")), orderLines(result)))
        return 1;
    if (opts.contains(QStringLiteral("--notices")) && !writeLines(opts.value(QStringLiteral("--notices")), noticeLines(result)))
        return 1;
    // Late orders are counted only for the summary line.
    int late = 0;
    for (const PlannedOrder &o : result.orders)
        late += o.late ? 1 : 0;
    out() << result.orders.size() << " planned order(s), " << late << " late, " << result.notices.size()
          << " notice(s) on " << MaterialPlan::dateText(runDate) << "\n";
    return 0;
}

} // namespace Cli
