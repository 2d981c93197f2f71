// load: the workstation load without a window: per workstation and week, the
// hours the plan's operations need against the hours it can work, as CSV.
// Nothing in the main store changes.
#include "cli/command.h"

#include "db/db.h"
#include "reporting/reportexporter.h"
#include "shopfloor/workstationload.h"

#include <QSaveFile>

namespace Cli {

int load(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty() || !opts.contains(QStringLiteral("--csv")))
        return usage();
    for (const QString &k : opts.keys())
        if (k != QLatin1String("--csv") && k != QLatin1String("--date"))
            return usage();
    QDate runDate = QDate::currentDate();
    if (opts.contains(QStringLiteral("--date"))) {
        runDate = isoDate(opts.value(QStringLiteral("--date")));
        if (!runDate.isValid()) {
            err() << "Not a date (YYYY-MM-DD): " << opts.value(QStringLiteral("--date")) << "\n";
            return 2;
        }
    }
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    LoadResult result;
    try {
        result = WorkstationLoadRun(stores.main, stores.scratch).run(runDate);
    } catch (const DbError &e) {
        err() << "No load: " << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    if (result.nothingToPlan)
        err() << "No projects to plan\n";

    QStringList lines{QStringLiteral("workstation,week,load_hours,capacity_hours,projects")};
    int over = 0;
    for (const StationWeek &w : result.weeks) {
        QStringList fields{WorkstationLoad::stationText(w.facility, w.workstation), WorkstationLoad::dateText(w.week),
                           WorkstationLoad::hoursText(w.loadHours), WorkstationLoad::hoursText(w.capacityHours),
                           w.projects.join(QLatin1Char(';'))};
        for (QString &f : fields)
            f = ReportExporter::csvField(f);
        lines << fields.join(QLatin1Char(','));
        over += w.overloaded() ? 1 : 0;
    }
    const QString path = opts.value(QStringLiteral("--csv"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << "Cannot write " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) {
        err() << "Cannot write " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    for (const LoadNotice &n : result.notices)
        err() << n.text() << "\n";
    out() << result.weeks.size() << " workstation week(s), " << over << " overloaded, " << result.notices.size()
          << " notice(s) on " << WorkstationLoad::dateText(runDate) << "\n";
    return 0;
}

} // namespace Cli
