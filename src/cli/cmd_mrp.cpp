// mrp: the consolidation of material requirements without a window, as a
// firm runs it at night before printing shortages.
#include "cli/command.h"

#include "db/dberror.h"
#include "planning/mrpconsolidation.h"

namespace Cli {

int mrp(const QStringList &args)
{
    if (args.size() != 3)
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
    } catch (const DbError &e) {
        err() << "The consolidation did not run; the last run's figures are kept.\n"
              << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    return 0;
}

} // namespace Cli
