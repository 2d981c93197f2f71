// estimate-material: a project's material estimate from the bills of its
// listed products without a window, as the cost estimation screen runs it.
#include "cli/command.h"

#include "base/values.h"
#include "db/db.h"
#include "estimation/materialcostlist.h"
#include "estimation/materialestimation.h"
#include "records/projectrecords.h"

namespace Cli {

int estimateMaterial(const QStringList &args)
{
    QMap<QString, QString> opts;
    QStringList flags;
    if (args.size() < 3 || !options(args, 3, opts, flags) || opts.size() != 1
        || !opts.contains(QStringLiteral("--project")))
        return usage();
    const QString project = opts.value(QStringLiteral("--project"));
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    try {
        if (!ProjectRecords(stores.main).projectSpelling(project)) {
            err() << "There is no project " << project << ".\n";
            return 1;
        }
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
              << " line(s) of all projects priced; direct material cost " << Values::plainNumber(total) << "\n";
        return 0;
    } catch (const DbError &e) {
        err() << "The estimate did not run; the project's lines are as they were.\n"
              << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
}

} // namespace Cli
