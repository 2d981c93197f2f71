// stock-valuation, cost-issues and ledger: the inventory computations of the
// Reports screen, for unattended runs (a month-end job, a nightly valuation).
// Each leaves the report tables and issue costs exactly as the screen would.
#include "cli/command.h"

#include "db/db.h"
#include "db/dberror.h"
#include "inventory_reports/issuecosting.h"
#include "inventory_reports/stockvaluation.h"
#include "inventory_reports/storesledger.h"

namespace Cli {

namespace {

// Runs `fn` on the folder's stores; a store failure is printed, exit code 1.
int onStores(const QString &dir, const std::function<int(Stores &)> &fn)
{
    // If the folder's stores cannot be opened, the reason from why() is printed and 1 is returned
    // before fn runs at all.
    Stores stores(dir);
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    // Only DbError is caught, printed as what was being done and the database's text, and turned
    // into exit code 1. Otherwise fn's own return value passes through unchanged, so a lambda can
    // return 1 for its own refusals, as the unknown-project case in costIssues does.
    try {
        return fn(stores);
    } catch (const DbError &e) {
        err() << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
}

// The parsed value is written into *date even when it is invalid. On failure the message quotes
// the raw option text and false is returned, so callers stop with exit code 1 and not usage().
bool dateOption(const QMap<QString, QString> &opts, const QString &name, QDate *date)
{
    *date = isoDate(opts.value(name));
    if (date->isValid())
        return true;
    err() << name << " must be a date as YYYY-MM-DD, not \"" << opts.value(name) << "\".\n";
    return false;
}

} // namespace

int stockValuation(const QStringList &args)
{
    QMap<QString, QString> opts;
    QStringList flags;
    // Exactly three arguments means nothing may follow the folder, so any option at all leads to
    // usage().
    if (args.size() != 3 || !options(args, 3, opts, flags))
        return usage();
    return onStores(args.at(2), [](Stores &s) {
        const int rows = StockValuation(s.main, s.scratch).run();
        out() << "Stock valuation: " << rows << " material row(s) written\n";
        return 0;
    });
}

int costIssues(const QStringList &args)
{
    QMap<QString, QString> opts;
    QStringList flags;
    // Exactly one option is accepted, and it must be --to or --project. Giving both, or neither,
    // leads to usage().
    if (args.size() < 3 || !options(args, 3, opts, flags) || opts.size() != 1
        || !(opts.contains(QStringLiteral("--to")) || opts.contains(QStringLiteral("--project"))))
        return usage();
    QDate to;
    // The date is parsed only when --to was given. Otherwise `to` stays a default-constructed,
    // invalid QDate, which later selects the project branch.
    if (opts.contains(QStringLiteral("--to")) && !dateOption(opts, QStringLiteral("--to"), &to))
        return 1;
    const QString project = opts.value(QStringLiteral("--project"));
    return onStores(args.at(2), [&](Stores &s) {
        // Since only one option is allowed, an invalid `to` here can only mean that --project was
        // given.
        if (to.isValid()) {
            const int lines = IssueCosting(s.main).costUpTo(to);
            out() << "Issue costing up to " << to.toString(Qt::ISODate) << ": " << lines << " line(s) costed\n";
            return 0;
        }
        // An unknown project returns 1 from inside the lambda, and onStores passes that code on
        // unchanged.
        if (!IssueCosting(s.main).knowsProject(project)) {
            err() << "There is no project " << project << ".\n";
            return 1;
        }
        const int lines = IssueCosting(s.main).costProject(project);
        out() << "Issue costing of project " << project << ": " << lines << " line(s) costed\n";
        return 0;
    });
}

int ledger(const QStringList &args)
{
    QMap<QString, QString> opts;
    QStringList flags;
    // Both --from and --to must be present and nothing else, which is why dateOption below never
    // sees a missing option.
    if (args.size() < 3 || !options(args, 3, opts, flags) || opts.size() != 2
        || !opts.contains(QStringLiteral("--from")) || !opts.contains(QStringLiteral("--to")))
        return usage();
    QDate from, to;
    // The || short-circuits. A bad --from is reported alone, and --to is not parsed at all.
    if (!dateOption(opts, QStringLiteral("--from"), &from) || !dateOption(opts, QStringLiteral("--to"), &to))
        return 1;
    // Equal dates pass this check and make a one-day period.
    if (from > to) {
        err() << "The period starts (" << from.toString(Qt::ISODate) << ") after it ends ("
              << to.toString(Qt::ISODate) << ").\n";
        return 1;
    }
    return onStores(args.at(2), [&](Stores &s) {
        // As the Reports screen: issues are costed up to the period's end first.
        int lines = 0;
        // costAndRun reports the number of issue lines it costed through the pointer. `lines`
        // starts at 0 so the figure printed is defined.
        const int rows = StoresLedger(s.main, s.scratch).costAndRun(from, to, &lines);
        out() << "Priced stores ledger " << from.toString(Qt::ISODate) << " to " << to.toString(Qt::ISODate) << ": "
              << rows << " row(s) written, " << lines << " issue line(s) costed\n";
        return 0;
    });
}

} // namespace Cli
