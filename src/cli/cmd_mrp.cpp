// mrp: the consolidation of material requirements without a window, as a
// firm runs it at night before printing shortages.
#include "cli/command.h"

#include "db/dberror.h"
#include "planning/mrpconsolidation.h"

namespace Cli {

// mrp DIR [--exceptions]: with --exceptions, the run's exceptions follow,
// one line each.
int mrp(const QStringList &args)
{
    const bool exceptions = args.size() == 4 && args.at(3) == QLatin1String("--exceptions");
    if (args.size() != 3 && !exceptions)
        return usage();
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    try {
        const MrpConsolidation::Result r = MrpConsolidation(stores.main, stores.scratch).run();
        out() << "Planned " << r.projects << " project(s): " << r.requirements << " requirement row(s), "
              << r.bottlenecks << " bottleneck(s)";
        if (r.nothingToPlan)
            out() << " - " << MrpConsolidation::noProjectsText();
        out() << "\n";
        if (exceptions) {
            out() << r.exceptions.size() << " exception(s)\n";
            for (const MrpConsolidation::Exception &e : r.exceptions)
                out() << "  " << MrpConsolidation::kindText(e.kind) << ": " << MrpConsolidation::describe(e) << "\n";
        }
    } catch (const DbError &e) {
        err() << "The consolidation did not run; the last run's figures are kept.\n"
              << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    return 0;
}

} // namespace Cli
