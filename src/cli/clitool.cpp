/*
 * Implements the quellora-cli command line. run() picks a command by the second argument, and each
 * command checks its own arguments, writes to shared stdout and stderr streams, and returns 0 on
 * success, 1 on a failure it reports, or 2 after printing usage. init creates a data folder,
 * optionally filled with demo data. add-user reads the password from standard input. report loads
 * a layout, fills its parameters in position order and exports a PDF, CSV or XLSX file.
 */
#include "cli/clitool.h"
#include "cli/demodata.h"

#include "reporting/reportengine.h"
#include "reporting/reportexporter.h"
#include "reporting/reportlayout.h"
#include "reporting/reportrequest.h"
#include "setup/storesetup.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace Cli {

namespace {

// One stream per process, built on first use; run() flushes it before returning.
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

// Returns 2, the code that argument errors end with.
int usage()
{
    err() << "usage:\n"
             "  quellora-cli init DIR [--demo]\n"
             "  quellora-cli add-user DIR --empid N --name NAME --userid ID --role ROLE\n"
             "      (the password is read from standard input)\n"
             "  quellora-cli report DIR LAYOUT [--param VALUE]... --pdf FILE | --csv FILE | --xlsx FILE\n"
             "      (values fill the layout's parameters in order, dates as YYYY-MM-DD;\n"
             "       the company name is taken from the data folder; add --scratch to\n"
             "       read the report tables of tarvreps.mdb)\n";
    err().flush();
    return 2;
}

// --name value pairs after the positional arguments.
bool options(const QStringList &args, int from, QMap<QString, QString> &opts, QStringList &flags)
{
    // Every argument from `from` on must start with --. --demo is the only flag taken alone; any
    // other option takes the next argument as its value, a repeat replacing the earlier one. For
    // example, "--role Admin --demo" gives opts {--role: Admin} and flags [--demo].
    for (int i = from; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (!a.startsWith(QLatin1String("--")))
            return false;
        if (a == QLatin1String("--demo")) {
            flags << a;
            continue;
        }
        // An option that is the last argument has no value, and the whole line is refused.
        if (i + 1 >= args.size())
            return false;
        opts.insert(a, args.at(++i));
    }
    return true;
}

QString readPassword()
{
#ifdef Q_OS_UNIX
    // Echo is switched off only for a terminal; piped input is read as it comes, so a script can
    // feed the password.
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
        // Restores the saved terminal settings and ends the prompt line that the unechoed Enter
        // left open.
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        err() << "\n";
        err().flush();
    }
#endif
    // Drops a carriage return left by Windows-style line endings in piped input.
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

int init(const QStringList &args)
{
    if (args.size() < 3)
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    // init takes only the --demo flag; any option with a value is refused.
    if (!options(args, 3, opts, flags) || !opts.isEmpty())
        return usage();
    // Without --demo an empty DemoFiller is passed; a non-empty returned text is the reason the
    // folder was not created.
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
    // add-user takes no flags, and all four options must be present.
    if (!options(args, 3, opts, flags) || !flags.isEmpty())
        return usage();
    for (const char *need : {"--empid", "--name", "--userid", "--role"})
        if (!opts.contains(QLatin1String(need)))
            return usage();
    bool ok = false;
    // toInt fails on text such as "12a" or an empty value, which ends with code 1 rather than
    // usage.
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

int report(const QStringList &args)
{
    if (args.size() < 4)
        return usage();
    const QString dir = args.at(2);
    const QString layoutName = args.at(3);
    QStringList values;
    QString outPath;
    ReportExporter::Format format = ReportExporter::Format::Pdf;
    bool scratch = false;
    int outputs = 0;
    // Arguments after the layout are scanned by hand: --scratch stands alone, and every other
    // option takes the next argument.
    for (int i = 4; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--scratch")) {
            scratch = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--param"))
            values << args.at(++i);
        else if (a == QLatin1String("--pdf") || a == QLatin1String("--csv") || a == QLatin1String("--xlsx")) {
            format = a == QLatin1String("--pdf") ? ReportExporter::Format::Pdf
                : a == QLatin1String("--csv")    ? ReportExporter::Format::Csv
                                                 : ReportExporter::Format::Xlsx;
            outPath = args.at(++i);
            ++outputs;
        } else
            return usage();
    }
    // Exactly one of --pdf, --csv and --xlsx must be given; if the same option is repeated, the
    // count still refuses the line.
    if (outputs != 1)
        return usage();
    // Checks for tarv.mdb before the layout is loaded, so a wrong folder gets its own message.
    if (!QFileInfo(QDir(dir).filePath(QStringLiteral("tarv.mdb"))).isFile()) {
        err() << "There is no data folder with a main store at " << dir << "\n";
        return 1;
    }

    ReportLayout layout;
    QString why;
    if (!layout.load(layoutName, dir, &why)) {
        err() << why << "\n";
        return 1;
    }
    // The values fill the parameters in position order; the company name
    // parameters are filled by the engine from the data folder.
    ReportRequest request(layoutName, scratch ? ReportRequest::Store::Scratch : ReportRequest::Store::Main);
    QList<ReportParameter> params = layout.parameters;
    // Sorting by position lets the values match the parameters in order, whatever order the layout
    // lists them in.
    std::sort(params.begin(), params.end(), [](const ReportParameter &a, const ReportParameter &b) { return a.position < b.position; });
    int next = 0;
    for (const ReportParameter &p : params) {
        // Company parameters take no value, so they do not use up one of the given values.
        if (p.kind == ReportParameter::Kind::Company)
            continue;
        // Fewer values than parameters leave the remaining parameters unset.
        if (next >= values.size())
            break;
        const QString v = values.at(next++);
        if (p.kind == ReportParameter::Kind::Date) {
            const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) {
                err() << "Parameter " << p.position << " (" << p.caption << ") must be a date as YYYY-MM-DD, not \"" << v << "\".\n";
                return 1;
            }
            request.setParameter(p.position, d);
        } else if (p.kind == ReportParameter::Kind::Number) {
            bool ok = false;
            const double x = v.toDouble(&ok);
            if (!ok) {
                err() << "Parameter " << p.position << " (" << p.caption << ") must be a number, not \"" << v << "\".\n";
                return 1;
            }
            request.setParameter(p.position, x);
        } else {
            request.setParameter(p.position, v);
        }
    }
    // Leftover values mean the layout has fewer fillable parameters than were given. next is then
    // the count it took: 2 parameters and 3 values report "takes 2".
    if (next < values.size()) {
        err() << "The layout " << ReportLayout::fileName(layoutName) << " takes " << next << " parameter value(s), "
              << values.size() << " were given.\n";
        return 1;
    }

    ReportEngine engine(QDir(dir).absolutePath());
    if (!engine.run(request)) {
        err() << engine.errorText() << "\n";
        return 1;
    }
    if (!ReportExporter::write(format, engine, outPath, &why)) {
        err() << why << "\n";
        return 1;
    }
    out() << "Wrote " << outPath << " (" << engine.pageCount() << " page(s), " << engine.detailCount() << " row(s))\n";
    return 0;
}

} // namespace

int run(const QStringList &args)
{
    // Built once. A name not in the map prints usage and returns 2.
    static const std::map<QString, std::function<int(const QStringList &)>> commands = {
        {QStringLiteral("init"), init},
        {QStringLiteral("add-user"), addUser},
        {QStringLiteral("report"), report},
    };
    if (args.size() < 2)
        return usage();
    const auto it = commands.find(args.at(1));
    const int rc = it == commands.end() ? usage() : it->second(args);
    // Flushed here so all output is written before the exit code goes back to the caller.
    out().flush();
    err().flush();
    return rc;
}

} // namespace Cli
