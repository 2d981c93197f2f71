// estimate-material: a project's material estimate from the bills of its
// listed products without a window, as the cost estimation screen runs it.
#include "cli/command.h"

#include "base/values.h"
#include "db/db.h"
#include "estimation/estimateactual.h"
#include "estimation/materialcostlist.h"
#include "estimation/materialestimation.h"
#include "records/projectrecords.h"

#include <QSaveFile>

namespace Cli {

int estimateMaterial(const QStringList &args)
{
    QMap<QString, QString> opts;
    QStringList flags;
    if (args.size() < 3 || !options(args, 3, opts, flags) || opts.size() != 1
        || !opts.contains(QStringLiteral("--project")))
        return usage();
    const QString typed = opts.value(QStringLiteral("--project"));
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    try {
        const auto spelled = ProjectRecords(stores.main).projectSpelling(typed);
        if (!spelled) {
            err() << "There is no project " << typed << ".\n";
            return 1;
        }
        // The lines carry the project as its order spells it, not as typed.
        const QString project = *spelled;
        MaterialEstimation::Result r;
        if (const auto refused = MaterialEstimation(stores.main).run(project, &r)) {
            err() << refused->message << "\n";
            return 1;
        }
        // The stored direct material cost follows the new lines, as the
        // screen keeps it when its lists are shown.
        double total = 0;
        MaterialCostList(stores.main).refresh(project, &total);
        out() << "Material estimate of project " << project << ": " << r.lines << " line(s), " << r.priced
              << " priced from receipts; direct material cost " << Values::plainNumber(total) << "\n";
        if (!r.withoutBill.isEmpty())
            out() << MaterialEstimation::withoutBillText(r.withoutBill) << "\n";
        return 0;
    } catch (const DbError &e) {
        err() << "The estimate did not run; the project's lines are as they were.\n"
              << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
}

// estimate-vs-actual: a project's material estimate beside what was issued
// to it, as CSV into a file (or onto standard output). Reads only.
int estimateVsActual(const QStringList &args)
{
    QMap<QString, QString> opts;
    QStringList flags;
    if (args.size() < 3 || !options(args, 3, opts, flags) || !flags.isEmpty()
        || !opts.contains(QStringLiteral("--project")))
        return usage();
    for (const QString &k : opts.keys())
        if (k != QLatin1String("--project") && k != QLatin1String("--csv"))
            return usage();
    const QString typed = opts.value(QStringLiteral("--project"));
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    QString text;
    try {
        const auto spelled = ProjectRecords(stores.main).projectSpelling(typed);
        if (!spelled) {
            err() << "There is no project " << typed << ".\n";
            return 1;
        }
        text = EstimateActual::csv(EstimateActual(stores.main).compare(*spelled));
    } catch (const DbError &e) {
        err() << "No comparison: " << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    if (!opts.contains(QStringLiteral("--csv"))) {
        out() << text;
        return 0;
    }
    QSaveFile file(opts.value(QStringLiteral("--csv")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        err() << "Cannot write " << file.fileName() << ": " << file.errorString() << "\n";
        return 1;
    }
    file.write(text.toUtf8());
    if (!file.commit()) {
        err() << "Cannot write " << file.fileName() << ": " << file.errorString() << "\n";
        return 1;
    }
    out() << "Estimate against actual of project " << typed << " written to " << file.fileName() << "\n";
    return 0;
}

} // namespace Cli
