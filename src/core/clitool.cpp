/*
 * A smaller dispatcher with two commands, init and add-user, each carried out by StoreSetup. All
 * helpers sit in an unnamed namespace, so only run() is visible outside this file. run() looks the
 * command up by args[1] in a static map, runs it and flushes both streams. Each command parses the
 * options after the folder argument. A non-empty reply from StoreSetup goes to standard error with
 * exit code 1; success prints a confirmation on standard output.
 */
#include "core/clitool.h"

#include "core/storesetup.h"

#include <QFile>
#include <QMap>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace Cli {

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Lists only these two commands and returns 2 for wrong arguments.
int usage()
{
    err() << "usage:\n"
             "  quellora-cli init DIR [--demo]\n"
             "  quellora-cli add-user DIR --empid N --name NAME --userid ID --role ROLE\n"
             "      (the password is read from standard input)\n";
    err().flush();
    return 2;
}

// --name value pairs after the positional arguments.
bool options(const QStringList &args, int from, QMap<QString, QString> &opts, QStringList &flags)
{
    // --demo is the one name that takes no value; any other --name must be followed by its value.
    for (int i = from; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (!a.startsWith(QLatin1String("--")))
            return false;
        if (a == QLatin1String("--demo")) {
            flags << a;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        opts.insert(a, args.at(++i));
    }
    return true;
}

// Prompts and hides typing only when stdin is a Unix terminal. Piped input is read as it is,
// except that a trailing CR is dropped.
QString readPassword()
{
#ifdef Q_OS_UNIX
    const bool tty = isatty(STDIN_FILENO);
    termios old {};
    if (tty) {
        err() << "Password: ";
        err().flush();
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
#endif
    QTextStream in(stdin);
    QString line = in.readLine();
#ifdef Q_OS_UNIX
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        err() << "\n";
        err().flush();
    }
#endif
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// Accepts flags only: any --name value pair is refused with the usage. --demo is passed on as a
// boolean, and a non-empty reply from StoreSetup means failure.
int init(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !opts.isEmpty())
        return usage();
    const QString why = StoreSetup::createDataFolder(args.at(2), flags.contains(QStringLiteral("--demo")));
    if (!why.isEmpty()) {
        err() << why << "\n";
        return 1;
    }
    out() << "Created the data folder " << args.at(2) << "\n";
    return 0;
}

// All four options must be present and --empid must be a whole number before the password is read,
// so a wrong call never waits on stdin. The role text is passed to StoreSetup unchecked.
int addUser(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    if (!options(args, 3, opts, flags) || !flags.isEmpty())
        return usage();
    for (const char *need : {"--empid", "--name", "--userid", "--role"})
        if (!opts.contains(QLatin1String(need)))
            return usage();
    bool ok = false;
    const int empid = opts.value(QStringLiteral("--empid")).toInt(&ok);
    if (!ok) {
        err() << "The employee id must be a whole number.\n";
        return 1;
    }
    const QString password = readPassword();
    const QString why = StoreSetup::addUser(args.at(2), empid, opts.value(QStringLiteral("--name")),
                                            opts.value(QStringLiteral("--userid")), password,
                                            opts.value(QStringLiteral("--role")));
    if (!why.isEmpty()) {
        err() << why << "\n";
        return 1;
    }
    out() << "Saved user " << opts.value(QStringLiteral("--userid")) << "\n";
    return 0;
}

} // namespace

// The map is built once. find() matches args[1] exactly and is case-sensitive; an unknown name
// prints the usage and returns 2.
int run(const QStringList &args)
{
    static const std::map<QString, std::function<int(const QStringList &)>> commands = {
        {QStringLiteral("init"), init},
        {QStringLiteral("add-user"), addUser},
    };
    if (args.size() < 2)
        return usage();
    const auto it = commands.find(args.at(1));
    const int rc = it == commands.end() ? usage() : it->second(args);
    out().flush();
    err().flush();
    return rc;
}

} // namespace Cli
