// migrate: moving a folder's main store to a PostgreSQL server.
#include "cli/command.h"
#include "db/serverconfig.h"
#include "storecopy/storemigration.h"

namespace Cli {

int migrate(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty())
        return usage();
    // Only --to-server and --user are accepted. Any other option name leads to usage().
    for (const QString &name : opts.keys())
        if (name != QLatin1String("--to-server") && name != QLatin1String("--user"))
            return usage();
    // Both options are required. Their values are trimmed before use.
    if (!opts.contains(QStringLiteral("--to-server")) || !opts.contains(QStringLiteral("--user")))
        return usage();
    ServerConfig server;
    server.server = opts.value(QStringLiteral("--to-server")).trimmed();
    server.userId = opts.value(QStringLiteral("--user")).trimmed();
    // An empty line (or none) leaves the password to the user's password file.
    server.password = readPassword();

    const QString dir = args.at(2);
    // toServer does the whole move. On failure only its error text is printed, and the exit code
    // is 1.
    const StoreMigration::Outcome m = StoreMigration::toServer(dir, server);
    if (!m.ok) {
        err() << m.error << "\n";
        return 1;
    }
    out() << "Moved the main store of " << dir << " to the database " << ServerConfig::databaseName() << " on "
          << server.server << ": " << m.tables.size() << " tables, " << m.rows() << " rows, each row with its id.\n";
    // Each copied table is listed with its row count. A table that was absent from the source is
    // marked as created empty.
    for (const TableCopier::Copied &t : m.tables)
        out() << "  " << t.table << ": " << t.rows << (t.inSource ? "" : " (not in tarv.mdb; created empty)") << "\n";
    // Tables that were not copied are listed only when there are any.
    if (!m.leftBehind.isEmpty())
        out() << "Not copied (tables of no part of the program): " << m.leftBehind.join(QStringLiteral(", ")) << "\n";
    out() << "Renamed tarv.mdb to " << m.keptAs << " (kept as it was; the folder no longer uses it).\n";
    out() << (m.replacedConfig ? "Replaced servername.cfg" : "Wrote servername.cfg") << " naming the server, without "
          << "the password: the folder now opens the main store on " << server.server << ".\n";
    // The reminder appears only when a password was typed, since the written configuration does
    // not hold it.
    if (!server.password.isEmpty())
        out() << "Keep the password in the password file ~/.pgpass (or the file PGPASSFILE names) of each user "
                 "who works on this folder.\n";
    return 0;
}

} // namespace Cli
