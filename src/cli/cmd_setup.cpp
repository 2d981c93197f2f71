// init and add-user: creating a data folder and its users.
#include "admin/passwordhash.h"
#include "admin/userslogic.h"
#include "cli/command.h"
#include "cli/demodata.h"
#include "db/serverconfig.h"
#include "setup/storesetup.h"

namespace Cli {

int init(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    // --demo is named as the one accepted bare flag.
    if (!options(args, 3, opts, flags, {QStringLiteral("--demo")}))
        return usage();
    // Only --server and --user are accepted as options.
    for (const QString &name : opts.keys())
        if (name != QLatin1String("--server") && name != QLatin1String("--user"))
            return usage();
    // Any option means a server folder, and then both --server and --user are required.
    if (!opts.isEmpty()) {
        if (!opts.contains(QStringLiteral("--server")) || !opts.contains(QStringLiteral("--user")))
            return usage();
        // Exit code 2 separates this conflicting combination from store failures, which give 1.
        if (flags.contains(QStringLiteral("--demo"))) {
            err() << "A demonstration firm is made in a folder of its own, without --server.\n";
            return 2;
        }
        ServerConfig server;
        server.server = opts.value(QStringLiteral("--server")).trimmed();
        server.userId = opts.value(QStringLiteral("--user")).trimmed();
        // An empty line (or none) leaves the password to the user's password file.
        server.password = readPassword();
        // An empty returned string means success. Any other text is the reason for failing and is
        // printed.
        const QString why = StoreSetup::createServerFolder(args.at(2), server);
        if (!why.isEmpty()) {
            err() << why << "\n";
            return 1;
        }
        out() << "Created the data folder " << args.at(2) << " with its main store on " << server.server << "\n";
        return 0;
    }
    // For a local folder, the filler is DemoData::fill when --demo is given and a
    // default-constructed DemoFiller otherwise.
    const QString why = StoreSetup::createDataFolder(args.at(2), flags.contains(QStringLiteral("--demo")) ? StoreSetup::DemoFiller(DemoData::fill) : StoreSetup::DemoFiller());
    if (!why.isEmpty()) {
        err() << why << "\n";
        return 1;
    }
    out() << "Created the data folder " << args.at(2) << "\n";
    return 0;
}

int addUser(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty())
        return usage();
    // All four options are required, and any one missing leads to usage().
    for (const char *need : {"--empid", "--name", "--userid", "--role"})
        if (!opts.contains(QLatin1String(need)))
            return usage();
    bool ok = false;
    // toInt accepts only a whole number, so a value such as "12a" or "3.5" is refused here.
    const int empid = opts.value(QStringLiteral("--empid")).toInt(&ok);
    if (!ok) {
        err() << "The employee id must be a whole number.\n";
        return 1;
    }
    // An unknown role text would give a user whom nothing restricts.
    const QString role = UsersLogic::canonicalRole(opts.value(QStringLiteral("--role")));
    // canonicalRole returns an empty string for text it does not know, and the refusal message
    // comes from roleRefusal.
    if (role.isEmpty()) {
        err() << UsersLogic::roleRefusal(opts.value(QStringLiteral("--role"))) << "\n";
        return 1;
    }
    // The password is read and checked before the folder is touched. A non-empty refusal stops the
    // run with exit code 1.
    const QString password = readPassword();
    if (const QString weak = PasswordHash::refusal(password); !weak.isEmpty()) {
        err() << weak << "\n";
        return 1;
    }
    // The name and user id are passed as given. Only the confirmation line below trims the user
    // id.
    const QString why = StoreSetup::addUser(args.at(2), empid, opts.value(QStringLiteral("--name")),
                                            opts.value(QStringLiteral("--userid")), password, role);
    if (!why.isEmpty()) {
        err() << why << "\n";
        return 1;
    }
    out() << "Saved user " << opts.value(QStringLiteral("--userid")).trimmed() << "\n";
    return 0;
}

} // namespace Cli
