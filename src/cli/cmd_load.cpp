// load: the workstation load without a window: per workstation and week, the
// hours the plan's operations need against the hours it can work, as CSV.
// Nothing in the main store changes.
#include "cli/command.h"

#include "db/db.h"
#include "shopfloor/workstationload.h"


namespace Cli {

int load(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    // --csv is required, and no bare flags are accepted.
    if (!options(args, 3, opts, flags) || !flags.isEmpty() || !opts.contains(QStringLiteral("--csv")))
        return usage();
    // Any option other than --csv and --date leads to usage().
    if (!onlyOptions(opts, {QStringLiteral("--csv"), QStringLiteral("--date")}))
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
    LoadResult result;
    // On a DbError no CSV is written at all.
    try {
        result = WorkstationLoadRun(stores.main, stores.scratch).run(runDate);
    } catch (const DbError &e) {
        err() << "No load: " << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    // Having nothing to plan only prints a message. The CSV is still written, with whatever weeks
    // the result holds.
    if (result.nothingToPlan)
        err() << "No projects to plan\n";

    // The header's column order must match the order of the fields passed to csvLine below.
    QStringList lines{QStringLiteral("workstation,week,load_hours,capacity_hours,projects")};
    int over = 0;
    for (const StationWeek &w : result.weeks) {
        // A week's projects are joined with ';' into the single projects field.
        lines << csvLine({WorkstationLoad::stationText(w.facility, w.workstation), WorkstationLoad::dateText(w.week),
                          WorkstationLoad::hoursText(w.loadHours), WorkstationLoad::hoursText(w.capacityHours),
                          w.projects.join(QLatin1Char(';'))});
        // Overloaded weeks are counted only for the summary line.
        over += w.overloaded() ? 1 : 0;
    }
    if (!writeLines(opts.value(QStringLiteral("--csv")), lines))
        return 1;
    // Notices are printed only after the CSV was written. A failed write returns 1 before any
    // notice appears.
    for (const LoadNotice &n : result.notices)
        err() << n.text() << "\n";
    out() << result.weeks.size() << " workstation week(s), " << over << " overloaded, " << result.notices.size()
          << " notice(s) on " << WorkstationLoad::dateText(runDate) << "\n";
    return 0;
}

} // namespace Cli
