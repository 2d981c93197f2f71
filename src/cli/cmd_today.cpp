// today: the "Today" page as text, for a terminal or a morning e-mail: what
// the role should look at, from the last material plan kept and the stores as
// they are. Nothing is planned and nothing changes.
#include "cli/command.h"

#include "base/roles.h"
#include "db/dberror.h"
#include "today/todaypanels.h"
#include "today/todaytext.h"

namespace Cli {

int today(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty())
        return usage();
    if (!onlyOptions(opts, {QStringLiteral("--role"), QStringLiteral("--date")}))
        return usage();
    QDate date;
    if (!runDateOption(opts, date))
        return 2;
    QString role = Roles::name(Role::Administrator);
    if (opts.contains(QStringLiteral("--role"))) {
        const std::optional<Role> typed = Roles::fromTyped(opts.value(QStringLiteral("--role")));
        if (!typed) {
            err() << "Not a role: " << opts.value(QStringLiteral("--role")) << " (one of "
                  << Roles::names().join(QStringLiteral(", ")) << ")\n";
            return 2;
        }
        role = Roles::name(*typed);
    }
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    try {
        out() << TodayText::render(TodayPanels(stores.main, stores.scratch).figures(date, role));
    } catch (const DbError &e) {
        err() << "No page: " << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    return 0;
}

} // namespace Cli
