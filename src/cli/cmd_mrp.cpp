// mrp: the consolidation of material requirements without a window, as a
// firm runs it at night before printing shortages.
#include "cli/command.h"

#include "db/db.h"
#include "planning/mrpconsolidation.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {

int mrp(const QStringList &args)
{
    if (args.size() != 3)
        return usage();
    const QDir dir(args.at(2));
    const QString mainPath = dir.filePath(QStringLiteral("tarv.mdb"));
    const QString scratchPath = dir.filePath(QStringLiteral("tarvreps.mdb"));
    if (!QFileInfo(mainPath).isFile()) {
        err() << "There is no data folder with a main store at " << args.at(2) << "\n";
        return 1;
    }
    QSqlDatabase db, scratch;
    int rc = 0;
    QString why = Db::openStore(db, QStringLiteral("cli_mrp_main"), mainPath);
    if (why.isEmpty())
        why = Db::openStore(scratch, QStringLiteral("cli_mrp_reports"), scratchPath);
    if (!why.isEmpty()) {
        err() << why << "\n";
        rc = 1;
    } else {
        try {
            const MrpConsolidation::Result r = MrpConsolidation(db, scratch).run();
            if (r.nothingToPlan)
                out() << MrpConsolidation::noProjectsText() << "\n";
            out() << "Planned " << r.projects << " project(s): " << r.requirements << " requirement row(s), "
                  << r.bottlenecks << " bottleneck(s)\n";
        } catch (const DbError &e) {
            err() << "The consolidation did not run; the last run's figures are kept.\n"
                  << e.doing() << ": " << e.dbText() << "\n";
            rc = 1;
        }
    }
    if (scratch.isValid())
        Db::closeStore(scratch);
    if (db.isValid())
        Db::closeStore(db);
    return rc;
}

} // namespace Cli
