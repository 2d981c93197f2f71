#pragma once
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// The pieces every command of the set-up tool shares. A command is a
// function taking the whole argument list (arguments()[1] is its name) and
// returning the exit code: 0 done, 1 refused or failed (with a message on
// standard error), 2 wrong arguments (with the usage).
namespace Cli {

using CommandFn = std::function<int(const QStringList &args)>;
struct Command
{
    const char *name;
    const char *usage; // lines shown by `quellora-cli` without a command
    CommandFn run;
    // What `quellora-cli COMMAND --help` adds below the usage lines.
    const char *help = nullptr;
};

// Every command, in the order the usage lists them (commands.cpp).
const QList<Command> &commands();

QTextStream &out();
QTextStream &err();
int usage(); // prints every command's usage, returns 2
// Prints one command's usage and explanation on standard output, returns 0.
int help(const Command &command);

// --name value pairs after the positional arguments; the names in `flagNames`
// take no value. False on a stray word or a missing value.
bool options(const QStringList &args, int from, QMap<QString, QString> &opts, QStringList &flags,
             const QStringList &flagNames = {});

// A line from standard input, not echoed when it is a terminal.
QString readPassword();

// Both stores of a data folder, opened for one command and closed after it.
// `ok()` false: `why()` says what is wrong (no such folder, not a store).
class Stores
{
public:
    explicit Stores(const QString &dir);
    ~Stores();
    Stores(const Stores &) = delete;
    Stores &operator=(const Stores &) = delete;
    bool ok() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    QSqlDatabase main;
    QSqlDatabase scratch;

private:
    QString m_why;
};

// A date given as YYYY-MM-DD; an invalid date when it is not one.
QDate isoDate(const QString &text);

// True when every option given is one of `allowed`.
bool onlyOptions(const QMap<QString, QString> &opts, const QStringList &allowed);
// The run date of a command: --date YYYY-MM-DD, else today. False, with a
// message, when the option is not a date.
bool runDateOption(const QMap<QString, QString> &opts, QDate &date);
// A CSV line: each field quoted where it must be and guarded against
// spreadsheet formulas.
QString csvLine(QStringList fields);
// Writes the lines whole or not at all (a message on failure).
bool writeLines(const QString &path, const QStringList &lines);

// The commands.
int init(const QStringList &args);
int migrate(const QStringList &args);
int addUser(const QStringList &args);
int report(const QStringList &args);
int stockValuation(const QStringList &args);
int costIssues(const QStringList &args);
int ledger(const QStringList &args);
int mrp(const QStringList &args);
int propose(const QStringList &args);
int plan(const QStringList &args);
int load(const QStringList &args);
int today(const QStringList &args);
int import(const QStringList &args);
int estimateMaterial(const QStringList &args);
int estimateVsActual(const QStringList &args);

} // namespace Cli
