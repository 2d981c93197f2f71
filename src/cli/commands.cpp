/*
 * Holds the shared pieces of the command-line tool declared in command.h, and run(), which picks
 * and runs a command. run() registers the areas, answers help requests, then finds the command
 * whose name matches args[1]. For every command except init that has a folder argument, it first
 * converts that folder's main store and calls the command only when the conversion succeeds.
 * Commands print through the two static streams out() and err(), which run() flushes before
 * returning. Stores opens both connections of a folder for one command and closes them in its
 * destructor. A command such as today calls options(), then onlyOptions(), then runDateOption() to
 * parse and check the --name value pairs that follow its folder.
 */
#include "cli/clitool.h"
#include "cli/command.h"

#include "app/areas.h"
#include "base/session.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/dberror.h"
#include "db/mainstore.h"
#include "records/companylogic.h"
#include "schema/rowkeyupgrade.h"
#include "reporting/reportexporter.h"

#include <QSaveFile>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace Cli {

// Built once, on the first call, as a function-local static, so the list lives until exit. Its
// order is the order in which usage() and the help page print the commands. Each usage text ends
// with a newline because the entries are printed back to back with nothing between them.
const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"init",
         "  quellora-cli init DIR [--demo]\n"
         "  quellora-cli init DIR --server HOST[:PORT] --user NAME\n"
         "      (the main store in the existing, empty database tarv on that PostgreSQL\n"
         "       server; the password is read from standard input, an empty line takes\n"
         "       it from the password file ~/.pgpass; servername.cfg never holds it)\n",
         init,
         "Creates a data folder: the main store tarv.mdb, the report store tarvreps.mdb\n"
         "and the label captions. An existing store is never touched.\n"
         "  --demo            adds the demonstration firm (materials, vendors, orders,\n"
         "                    receipts, issues, bills, projects, estimates)\n"
         "  --server H[:P]    keeps the main store on a PostgreSQL server instead\n"
         "  --user NAME       the server's user name (with --server)\n"},
        {"migrate",
         "  quellora-cli migrate DIR --to-server HOST[:PORT] --user NAME\n"
         "      (copies the folder's tarv.mdb into the existing, empty database tarv on\n"
         "       that PostgreSQL server, every row with its id, in one transaction; then\n"
         "       writes servername.cfg and renames tarv.mdb to tarv.mdb.migrated; the\n"
         "       password is read from standard input as for init --server)\n",
         migrate,
         "Moves a folder's main store to a PostgreSQL server.\n"
         "  --to-server H[:P] the server holding the empty database tarv\n"
         "  --user NAME       the server's user name\n"},
        {"add-user",
         "  quellora-cli add-user DIR --empid N --name NAME --userid ID --role ROLE\n"
         "      (the password is read from standard input)\n",
         addUser,
         "Adds a user who can sign in to the program. The password (8 to 64\n"
         "characters) is read from standard input.\n"
         "  --empid N         employee number\n"
         "  --name NAME       the employee's name\n"
         "  --userid ID       what the user types to sign in\n"
         "  --role ROLE       \"Administrator\", \"Stores Staff\", \"Production Staff\" or\n"
         "                    \"Purchase Staff\"\n"},
        {"report",
         "  quellora-cli report DIR LAYOUT [--param VALUE]... --pdf FILE | --csv FILE | --xlsx FILE\n"
         "      (values fill the layout's parameters in order, dates as YYYY-MM-DD;\n"
         "       the company name is taken from the data folder; add --scratch to\n"
         "       read the report tables of tarvreps.mdb)\n",
         report,
         "Renders a report layout without a window.\n"
         "  --param VALUE     the layout's next parameter (dates as YYYY-MM-DD)\n"
         "  --pdf FILE        writes a PDF\n"
         "  --csv FILE        writes comma-separated values\n"
         "  --xlsx FILE       writes an Excel workbook\n"
         "  --scratch         reads the report tables of tarvreps.mdb\n"},
        {"stock-valuation",
         "  quellora-cli stock-valuation DIR\n"
         "      (values the stock into the report tables, as the Stock Report does)\n",
         stockValuation,
         "Values the stock held into the report tables, as the Stock Report does.\n"},
        {"cost-issues",
         "  quellora-cli cost-issues DIR --to YYYY-MM-DD | --project ID\n"
         "      (costs the issue lines up to a date, or recosts one project's)\n",
         costIssues,
         "Prices the issue lines from the receipts they drew on.\n"
         "  --to YYYY-MM-DD   every issue up to that date\n"
         "  --project ID      every issue of one project\n"},
        {"ledger",
         "  quellora-cli ledger DIR --from YYYY-MM-DD --to YYYY-MM-DD\n"
         "      (costs the issues up to the to-date, then writes the priced stores ledger)\n",
         ledger,
         "Writes the priced stores ledger into the report tables.\n"
         "  --from YYYY-MM-DD first day\n"
         "  --to YYYY-MM-DD   last day\n"},
        {"mrp",
         "  quellora-cli mrp DIR [--exceptions]\n"
         "      (runs the consolidation of material requirements into tarvreps.mdb;\n"
         "       --exceptions lists what the plan met that needs a look)\n",
         mrp,
         "Runs the consolidation of material requirements of the production program\n"
         "into tarvreps.mdb, as MRP Reports does.\n"
         "  --exceptions      then lists what the run met that needs mending: a closed\n"
         "                    project in the program, a product without a bill, an item\n"
         "                    planned by name, a bill row without a quantity, an order\n"
         "                    line received beyond its quantity\n"},
        {"propose", "  quellora-cli propose DIR [--csv FILE]\n      (runs the consolidation, then lists the bought-out materials to order; creates nothing)\n", propose,
         "Runs the consolidation, then lists the bought-out materials to order.\n"
         "Nothing is ordered.\n"
         "  --csv FILE        writes the list as comma-separated values\n"},
        {"plan",
         "  quellora-cli plan DIR [--date YYYY-MM-DD] --csv FILE [--notices FILE]\n"
         "      (runs the consolidation, then dates the plan: what to order by when; changes nothing)\n",
         plan,
         "Runs the consolidation, then plans each bought-out material by date: the\n"
         "orders to place, their due and order-by dates and the projects they serve.\n"
         "Nothing in the main store changes.\n"
         "  --date YYYY-MM-DD the run date (today when left out)\n"
         "  --csv FILE        writes the planned orders as comma-separated values\n"
         "  --notices FILE    writes the notices: expedite, not-needed, late\n"},
        {"today",
         "  quellora-cli today DIR [--role ROLE] [--date YYYY-MM-DD]\n"
         "      (what needs attention: orders to place and overdue, projects at risk, stores, data to mend)\n",
         today,
         "Prints the panels of the Today window as text, for a terminal or a morning\n"
         "e-mail. The planned orders, the projects at risk and the data to mend come\n"
         "from the last material plan (quellora-cli plan, or Refresh in the window);\n"
         "the orders overdue and the stores are read as they are. Changes nothing.\n"
         "  --role ROLE       the panels of that role: Administrator (when left out),\n"
         "                    \"Stores Staff\", \"Production Staff\", \"Purchase Staff\"\n"
         "  --date YYYY-MM-DD the day looked at (today when left out)\n"},
        {"load",
         "  quellora-cli load DIR [--date YYYY-MM-DD] --csv FILE\n"
         "      (loads the workstations week by week from the open program, its bills and routings; changes nothing)\n",
         load,
         "Explodes the open program through its bills, then schedules the operations of\n"
         "every product and made-in-house item back from the date its project line is\n"
         "needed, on the workstation best suited to each, and adds up the hours per\n"
         "workstation and week.\n"
         "Nothing in the main store changes. Items without a workflow and operations\n"
         "without a workstation are listed on standard error.\n"
         "  --date YYYY-MM-DD the run date (today when left out)\n"
         "  --csv FILE        writes workstation,week,load_hours,capacity_hours,projects\n"},
        {"import",
         "  quellora-cli import DIR KIND FILE [--dry-run] [--create-lookups]\n"
         "  quellora-cli import DIR KIND --template FILE.csv | FILE.xlsx\n"
         "      (KIND: materials, vendors, opening-stock, bills, subassembly-bills; FILE a CSV\n"
         "       with a header row, commas or semicolons, or an XLSX workbook's first sheet;\n"
         "       a file with any bad row imports nothing and every problem is listed)\n",
         import,
         "Brings a list kept in a spreadsheet into the data folder. Every row is\n"
         "checked first; a file with any bad row imports nothing.\n"
         "  --dry-run         checks and reports, writes nothing\n"
         "  --create-lookups  adds missing units and categories instead of refusing\n"
         "  --template FILE   writes an empty list of that kind with its headings, and\n"
         "                    what each column may hold (an XLSX file: its second\n"
         "                    sheet; a CSV file: FILE-columns.txt beside it)\n"},
        {"estimate-material",
         "  quellora-cli estimate-material DIR --project ID\n"
         "      (estimates the project's material from the bills of its listed products and prices it)\n",
         estimateMaterial,
         "Estimates the project's material from the bills of its listed products.\n"
         "  --project ID      the project\n"},
        {"estimate-vs-actual",
         "  quellora-cli estimate-vs-actual DIR --project ID [--csv FILE]\n"
         "      (the project's material estimate beside the material issued to it and its cost)\n",
         estimateVsActual,
         "Compares the project's material estimate with what was issued to it.\n"
         "  --project ID      the project\n"
         "  --csv FILE        writes the comparison as comma-separated values\n"},
    };
    return list;
}

// One buffered stream on standard output, shared by every command. Text stays in the QTextStream
// until it is flushed, which help() and run() do before they return.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// The standard-error stream. readPassword() and convertOlderFolder() flush it themselves, so a
// prompt or a notice shows before the program waits for input or goes on.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Goes to standard output and returns 0, unlike usage(), because asking for help is not an error.
// The explanation follows a blank line and is left out when the command's help is null.
int help(const Command &command)
{
    out() << "usage:\n" << command.usage;
    if (command.help)
        out() << "\n" << command.help;
    out().flush();
    return 0;
}

// Lists every command's usage on standard error and returns 2, the exit code for wrong arguments,
// so a command can simply write `return usage();`.
int usage()
{
    err() << "usage:\n";
    for (const Command &c : commands())
        err() << c.usage;
    err().flush();
    return 2;
}

// Scans args from index `from` to the end. Every word must start with --. A name in flagNames goes
// into flags; any other name takes the next word as its value, even when that word also starts
// with --. Example: from 3 over [tool, today, DIR, --role, Stores, --date], --role gets the value
// Stores, then the call fails at --date because no word follows it. A repeated name keeps its last
// value, because QMap::insert replaces. On failure, opts keeps the pairs already read.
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
        // A value-taking name as the last word is an error; it is never read as an empty value.
        if (i + 1 >= args.size())
            return false;
        opts.insert(a, args.at(++i));
    }
    return true;
}

// Reads one line from standard input. On Unix, when stdin is a terminal, it prompts on standard
// error, turns echo off for the read, then restores the saved settings and ends the prompt line.
// Input from a pipe gets no prompt and no change to terminal settings.
QString readPassword()
{
#ifdef Q_OS_UNIX
    const bool tty = isatty(STDIN_FILENO);
    termios old {};
    if (tty) {
        err() << "Password: ";
        err().flush();
        // Saves the current terminal settings so they can be put back unchanged after the read.
        tcgetattr(STDIN_FILENO, &old);
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
#endif
    QTextStream in(stdin);
    // readLine() drops the line end. At end of input it returns an empty string, so an empty stdin
    // gives an empty password.
    QString line = in.readLine();
#ifdef Q_OS_UNIX
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        err() << "\n";
        err().flush();
    }
#endif
    // A line ended with CR LF would keep its CR; it is dropped so it does not become part of the
    // password.
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The steps run in order: the folder must hold a main store, then the session's data folder is set
// to its absolute path, then the main connection opens, then the scratch connection, which is
// tried only if the main one opened. The first failure is kept in m_why and stops the remaining
// steps, so ok() is false with a single reason.
Stores::Stores(const QString &dir)
{
    const QDir d(dir);
    if (!Db::hasMainStore(d.absolutePath())) {
        m_why = QStringLiteral("There is no data folder with a main store at %1").arg(dir);
        return;
    }
    // Set before opening, because both connections are opened from Session::dataDir() and not from
    // dir.
    Session::setDataDir(d.absolutePath());
    QString why = Connections::openMain(main, QStringLiteral("cli_main"), Session::dataDir());
    if (why.isEmpty())
        why = Connections::openScratch(scratch, QStringLiteral("cli_scratch"), Session::dataDir());
    if (!why.isEmpty()) {
        m_why = QStringLiteral("The stores of %1 cannot be opened: %2").arg(dir, why);
        return;
    }
    // Reports and lines written here show dates as the desktop program does.
    try {
        // Runs only after both connections are open. A DbError here leaves them open but marks the
        // object not ok; the destructor closes them either way.
        CompanyLogic(main).applyDateForm();
    } catch (const DbError &e) {
        m_why = QStringLiteral("The stores of %1 cannot be read: %2").arg(dir, e.dbText());
    }
}

// Closes scratch before main, the reverse of the order they were opened. It runs whether ok() is
// true or not.
Stores::~Stores()
{
    Connections::close(scratch);
    Connections::close(main);
}

// Any text that does not match the pattern, or that names no real day, gives an invalid QDate;
// callers test the result with isValid().
QDate isoDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// Checks only the option names, never their values. An empty map is always accepted.
bool onlyOptions(const QMap<QString, QString> &opts, const QStringList &allowed)
{
    for (const QString &name : opts.keys())
        if (!allowed.contains(name))
            return false;
    return true;
}

// date is set to the current date first, so it holds today when --date is absent, and the invalid
// parse result when the option is not a date. The today command turns false into exit code 2.
bool runDateOption(const QMap<QString, QString> &opts, QDate &date)
{
    date = QDate::currentDate();
    if (!opts.contains(QStringLiteral("--date")))
        return true;
    date = isoDate(opts.value(QStringLiteral("--date")));
    if (!date.isValid()) {
        err() << "Not a date (YYYY-MM-DD): " << opts.value(QStringLiteral("--date")) << "\n";
        return false;
    }
    return true;
}

// fields is taken by value so each element can be rewritten in place by ReportExporter::csvField
// before they are joined with commas. No line end is added.
QString csvLine(QStringList fields)
{
    for (QString &f : fields)
        f = ReportExporter::csvField(f);
    return fields.join(QLatin1Char(','));
}

// QSaveFile writes to a temporary file and replaces path only on commit(), so a failed write
// leaves any earlier file as it was. The lines are joined with LF, end with a final newline and
// are encoded as UTF-8. An empty list still writes one newline.
bool writeLines(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        err() << "Cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) {
        err() << "Cannot write " << path << ": " << file.errorString() << "\n";
        return false;
    }
    return true;
}

namespace {
// The tool talks to its user on its own two streams. What Qt says about the
// desktop it runs without (no XDG_RUNTIME_DIR on a server, fonts of the
// offscreen platform) means nothing to that user and would hide the tool's
// own lines; its critical and fatal messages still go to standard error, and
// QT_LOGGING_RULES or QUELLORA_QT_MESSAGES=1 bring the rest back for a
// developer.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    // Debug, info and warning messages are dropped. Critical and fatal text is written straight to
    // stderr with C stdio rather than through err(), so it does not wait in that stream's buffer.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
        std::fflush(stderr);
    }
}

// Installed before main() builds the application object, whose start-up
// already warns about a missing XDG_RUNTIME_DIR.
[[maybe_unused]] const bool g_quietQt = [] {
    // The handler is installed only when both variables are unset or empty. Setting either one
    // keeps Qt's default output.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") && qEnvironmentVariableIsEmpty("QUELLORA_QT_MESSAGES"))
        qInstallMessageHandler(quietQtMessages);
    return true;
}();

// Every command but init works on an existing data folder named right after
// it; init never touches a store that is already there.
bool opensFolder(const Command &c, const QStringList &args)
{
    // True when a folder argument exists (at least three words) and the command is not init, whose
    // folder is never converted.
    return args.size() > 2 && qstrcmp(c.name, "init") != 0;
}

// A main store made by an older version is converted before the command reads
// it; the user is told once, on standard error so a command's own output stays
// clean. False when it could not be converted (and was left as it was).
bool convertOlderFolder(const QString &dir)
{
    // Runs the conversion on the folder's main store file. Any message is printed whether the
    // conversion succeeded or not; only up.ok decides whether the command goes on.
    const RowKeyUpgrade::Outcome up = RowKeyUpgrade::run(QDir(dir).filePath(QStringLiteral("tarv.mdb")));
    if (!up.message.isEmpty()) {
        err() << up.message << "\n";
        err().flush();
    }
    return up.ok;
}
} // namespace

// Registers the areas before anything else. Then a leading help word prints the help, COMMAND
// --help or -h is answered before any folder is converted or opened, and only after that is the
// command run. rc starts at -1 to mark that no command name matched.
int run(const QStringList &args)
{
    registerAreas();
    if (args.size() < 2)
        return usage();
    const auto asksHelp = [](const QString &a) {
        return a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("help");
    };
    // With help, --help or -h as the first word: a known command name after it prints that
    // command's help. Otherwise, including when the name is unknown, every usage is printed on
    // standard output with exit code 0, where usage() would use standard error and 2.
    if (asksHelp(args.at(1))) {
        for (const Command &c : commands())
            if (args.size() > 2 && args.at(2) == QLatin1String(c.name))
                return help(c);
        out() << "usage:\n";
        for (const Command &c : commands())
            out() << c.usage;
        out() << "\nquellora-cli COMMAND --help explains a command.\n";
        out().flush();
        return 0;
    }
    // A command followed directly by --help or -h shows its help. The word help is recognised only
    // as the first word, not here.
    for (const Command &c : commands())
        if (args.at(1) == QLatin1String(c.name) && args.size() > 2
            && (args.at(2) == QLatin1String("--help") || args.at(2) == QLatin1String("-h")))
            return help(c);
    int rc = -1;
    // The loop goes on after a match, but the command names in the list are distinct, so at most
    // one command runs. When convertOlderFolder fails, rc is 1 and the command is not called. The
    // && short-circuits, so conversion is tried only for commands that open a folder. A command
    // with no folder argument runs without conversion and checks its own arguments.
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
