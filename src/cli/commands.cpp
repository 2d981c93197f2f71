#include "cli/clitool.h"
#include "cli/command.h"

#include "app/areas.h"
#include "base/session.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "schema/rowkeyupgrade.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace Cli {

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"init",
         "  quellora-cli init DIR [--demo]\n"
         "  quellora-cli init DIR --server HOST[:PORT] --user NAME\n"
         "      (the main store in the existing, empty database tarv on that PostgreSQL\n"
         "       server; the password is read from standard input, an empty line takes\n"
         "       it from the password file ~/.pgpass; servername.cfg never holds it)\n",
         init},
        {"migrate",
         "  quellora-cli migrate DIR --to-server HOST[:PORT] --user NAME\n"
         "      (copies the folder's tarv.mdb into the existing, empty database tarv on\n"
         "       that PostgreSQL server, every row with its id, in one transaction; then\n"
         "       writes servername.cfg and renames tarv.mdb to tarv.mdb.migrated; the\n"
         "       password is read from standard input as for init --server)\n",
         migrate},
        {"add-user",
         "  quellora-cli add-user DIR --empid N --name NAME --userid ID --role ROLE\n"
         "      (the password is read from standard input)\n",
         addUser},
        {"report",
         "  quellora-cli report DIR LAYOUT [--param VALUE]... --pdf FILE | --csv FILE | --xlsx FILE\n"
         "      (values fill the layout's parameters in order, dates as YYYY-MM-DD;\n"
         "       the company name is taken from the data folder; add --scratch to\n"
         "       read the report tables of tarvreps.mdb)\n",
         report},
        {"stock-valuation",
         "  quellora-cli stock-valuation DIR\n"
         "      (values the stock into the report tables, as the Stock Report does)\n",
         stockValuation},
        {"cost-issues",
         "  quellora-cli cost-issues DIR --to YYYY-MM-DD | --project ID\n"
         "      (costs the issue lines up to a date, or recosts one project's)\n",
         costIssues},
        {"ledger",
         "  quellora-cli ledger DIR --from YYYY-MM-DD --to YYYY-MM-DD\n"
         "      (costs the issues up to the to-date, then writes the priced stores ledger)\n",
         ledger},
        {"mrp", "  quellora-cli mrp DIR\n      (runs the consolidation of material requirements into tarvreps.mdb)\n", mrp},
        {"propose", "  quellora-cli propose DIR [--csv FILE]\n      (runs the consolidation, then lists the bought-out materials to order; creates nothing)\n", propose},
        {"plan",
         "  quellora-cli plan DIR [--date YYYY-MM-DD] --csv FILE [--notices FILE]\n"
         "      (runs the consolidation, then dates the plan: what to order by when; changes nothing)\n",
         plan},
        {"import",
         "  quellora-cli import DIR KIND FILE [--dry-run] [--create-lookups]\n"
         "  quellora-cli import DIR KIND --template FILE.csv\n"
         "      (KIND: materials, vendors, opening-stock, bills, subassembly-bills; FILE a CSV\n"
         "       with a header row, commas or semicolons, or an XLSX workbook's first sheet;\n"
         "       a file with any bad row imports nothing and every problem is listed)\n",
         import},
        {"estimate-material",
         "  quellora-cli estimate-material DIR --project ID\n"
         "      (estimates the project's material from the bills of its listed products and prices it)\n",
         estimateMaterial},
    };
    return list;
}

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

int usage()
{
    err() << "usage:\n";
    for (const Command &c : commands())
        err() << c.usage;
    err().flush();
    return 2;
}

bool options(const QStringList &args, int from, QMap<QString, QString> &opts, QStringList &flags,
             const QStringList &flagNames)
{
    for (int i = from; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (!a.startsWith(QLatin1String("--")))
            return false;
        if (flagNames.contains(a)) {
            flags << a;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        opts.insert(a, args.at(++i));
    }
    return true;
}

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

Stores::Stores(const QString &dir)
{
    const QDir d(dir);
    if (!Db::hasMainStore(d.absolutePath())) {
        m_why = QStringLiteral("There is no data folder with a main store at %1").arg(dir);
        return;
    }
    Session::setDataDir(d.absolutePath());
    QString why = Connections::openMain(main, QStringLiteral("cli_main"), Session::dataDir());
    if (why.isEmpty())
        why = Connections::openScratch(scratch, QStringLiteral("cli_scratch"), Session::dataDir());
    if (!why.isEmpty())
        m_why = QStringLiteral("The stores of %1 cannot be opened: %2").arg(dir, why);
}

Stores::~Stores()
{
    Connections::close(scratch);
    Connections::close(main);
}

QDate isoDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

namespace {
// Every command but init works on an existing data folder named right after
// it; init never touches a store that is already there.
bool opensFolder(const Command &c, const QStringList &args)
{
    return args.size() > 2 && qstrcmp(c.name, "init") != 0;
}

// A main store made by an older version is converted before the command reads
// it; the user is told once, on standard error so a command's own output stays
// clean. False when it could not be converted (and was left as it was).
bool convertOlderFolder(const QString &dir)
{
    const RowKeyUpgrade::Outcome up = RowKeyUpgrade::run(QDir(dir).filePath(QStringLiteral("tarv.mdb")));
    if (!up.message.isEmpty()) {
        err() << up.message << "\n";
        err().flush();
    }
    return up.ok;
}
} // namespace

int run(const QStringList &args)
{
    registerAreas();
    if (args.size() < 2)
        return usage();
    int rc = -1;
    for (const Command &c : commands())
        if (args.at(1) == QLatin1String(c.name))
            rc = opensFolder(c, args) && !convertOlderFolder(args.at(2)) ? 1 : c.run(args);
    if (rc == -1)
        rc = usage();
    out().flush();
    err().flush();
    return rc;
}

} // namespace Cli
