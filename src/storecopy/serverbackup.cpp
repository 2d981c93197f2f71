/*
 * Backs up and restores a main store held on a PostgreSQL server. backup() tries pg_dump into a
 * part file; when pg_dump is absent or fails, it falls back to copying every table into a new
 * SQLite store through TableCopier. Either result replaces the target only once complete. check()
 * tells a pg_dump archive from a SQLite file by their first bytes, then checks that the required
 * tables are present and that their columns are the program's own. restore() runs check() and then
 * either hands a filtered table of contents to pg_restore or copies the file's rows into the
 * server in one transaction.
 */
#include "storecopy/serverbackup.h"

#include "storecopy/backuplogic.h"
#include "storecopy/partfile.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "db/sqlitefile.h"
#include "db/serverconfig.h"
#include "schema/schema.h"
#include "storecopy/tablecopier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <functional>

namespace ServerBackup {

namespace {

// An empty file beside `target` for the copy; it goes unless put in place.
bool partFile(PartFile &file, const QString &target, QString &error)
{
    // Checked before any copying, so a folder named as the target is refused at once rather than
    // after a whole copy has been written beside it.
    if (QFileInfo(target).isDir()) {
        error = QStringLiteral("%1 is a folder; name a file for the backup.").arg(target);
        return false;
    }
    // This message replaces the system's words for a missing folder; %1 becomes the folder's path.
    return file.create(target, &error, QStringLiteral("%1: there is no such folder."));
}

// Runs a PostgreSQL client program on the server's database. Empty when it
// succeeded, else what it said.
QString runTool(const QString &program, QStringList args, const ServerConfig &server, QByteArray *output = nullptr)
{
    QString host;
    int port = 0;
    QString why;
    // When the configuration cannot give a host and port, its reason is returned and no process is
    // started.
    if (!server.hostAndPort(&host, &port, &why))
        return why;
    // --no-password makes the tool fail instead of prompting, since nobody could answer a prompt
    // on its closed input.
    args << QStringLiteral("--no-password") << QStringLiteral("--host") << host << QStringLiteral("--port")
         << QString::number(port) << QStringLiteral("--username") << server.userId;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password never stands on a command line, where every user of the
    // machine could read it; blank leaves it to the password file.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password);
    // Limits only the connection attempt, to ten seconds; the run itself is waited for without
    // limit below.
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted())
        return QStringLiteral("%1 did not start: %2").arg(QFileInfo(program).fileName(), p.errorString());
    // Nothing is fed to the tool; closing its input keeps it from waiting to read.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    if (output)
        *output = out;
    // Success needs both a normal exit and code 0; a crash or any other code falls through to the
    // error text.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    // The tool's standard error is its own explanation; when it printed nothing, the exit code is
    // reported instead.
    QString said = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (said.isEmpty())
        said = QStringLiteral("it ended with code %1").arg(p.exitCode());
    return server.masked(QStringLiteral("%1: %2").arg(QFileInfo(program).fileName(), said));
}

// --format=custom writes the archive that kindOf() later recognises by its PGDMP header and that
// pg_restore --list can read; it is renamed over target only when pg_dump ends with code 0.
QString pgDump(const ServerConfig &server, const QString &target)
{
    PartFile part;
    QString error;
    if (!partFile(part, target, error))
        return error;
    error = runTool(tool(QStringLiteral("pg_dump")),
                    {QStringLiteral("--format=custom"), QStringLiteral("--file"), part.path(), QStringLiteral("--dbname"),
                     ServerConfig::databaseName()},
                    server);
    return error.isEmpty() ? part.putInPlace(target) : error;
}

// Builds a SQLite store with the program's schema and fills it from the server, for machines where
// pg_dump is missing or failed.
QString ownCopy(const ServerConfig &server, const QString &target)
{
    PartFile part;
    QString error;
    if (!partFile(part, target, error))
        return error;
    QSqlDatabase serverDb, file;
    error = Connections::openServer(serverDb, QStringLiteral("server_backup_read"), server);
    if (error.isEmpty()) {
        try {
            // One snapshot of every table, whatever others commit meanwhile.
            Db::execPlain(serverDb, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"),
                          QStringLiteral("Starting the backup"));
            // The empty part file is removed so createFile() makes the store at that path afresh;
            // the path itself still belongs to `part`.
            QFile::remove(part.path());
            file = Connections::createFile(QStringLiteral("server_backup_file"), part.path());
            Schema::createMainStore(file);
            {
                Transaction tx(file, QStringLiteral("Writing the backup"));
                // restoreStoreFile() passes true and reads the returned entries; here the results
                // are not used.
                TableCopier(serverDb, file).copyMainStore(false);
                tx.commit();
            }
            Db::execPlain(serverDb, QStringLiteral("COMMIT"), QStringLiteral("Ending the backup"));
            // One self-contained file, like a folder's tarv.mdb copy.
            SqliteFile::selfContained(file, QStringLiteral("Closing the backup"));
        } catch (const DbError &e) {
            // Any failure in the copy leaves error set, so the part file is never put in place and
            // goes with `part`.
            error = server.masked(QStringLiteral("%1: %2").arg(e.doing(), e.dbText()));
        }
    }
    // Both connections are closed before the rename, on success and failure alike, so the file is
    // not held open when it is moved.
    Connections::close(file);
    Connections::close(serverDb);
    return error.isEmpty() ? part.putInPlace(target) : error;
}

// Archive is a pg_dump custom archive, StoreFile a SQLite database, and Other anything else,
// including a file that cannot be read.
enum class Kind { Archive, StoreFile, Other };

Kind kindOf(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        // Other with error set means unreadable; check() then reports this error instead of its
        // generic refusal.
        return Kind::Other;
    }
    // Sixteen bytes are enough: a custom archive begins with PGDMP, and every SQLite 3 file begins
    // with the 16-byte header "SQLite format 3" followed by a NUL byte.
    const QByteArray head = f.read(16);
    if (head.startsWith("PGDMP"))
        return Kind::Archive;
    if (head == QByteArray("SQLite format 3\0", 16))
        return Kind::StoreFile;
    return Kind::Other;
}

QString notABackup(const QString &path, const QString &why)
{
    return QStringLiteral("%1 is not a backup of this program's database.\n%2").arg(path, why);
}

// The archive's table of contents, or why it has none.
QString archiveContents(const QString &path, QStringList *lines)
{
    // Empty when findExecutable() finds no pg_restore on the PATH; the archive can then be neither
    // listed nor restored.
    const QString restoreTool = tool(QStringLiteral("pg_restore"));
    if (restoreTool.isEmpty())
        return QStringLiteral("%1 was written by pg_dump; restoring it needs pg_restore, which is not on this machine "
                              "(Debian package postgresql-client).")
            .arg(path);
    QProcess p;
    p.setProgram(restoreTool);
    // --list prints the archive's table of contents one entry per line; restoreArchive() later
    // passes a filtered copy back through --use-list.
    p.setArguments({QStringLiteral("--list"), path});
    p.start();
    // Any of these failures means the file is not a readable archive, and pg_restore's own words
    // are given as the reason.
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return notABackup(path, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    *lines = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    return QString();
}

// The tables whose rows an archive holds, in lower case.
QSet<QString> archiveTables(const QStringList &lines)
{
    // Matches a row-data entry such as "215; 0 16390 TABLE DATA public emp_table owner", capturing
    // the table name after the schema; the trailing whitespace requires an owner field to follow.
    static const QRegularExpression data(QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE DATA\\s+\\S+\\s+(\\S+)\\s"));
    QSet<QString> out;
    for (const QString &l : lines)
        if (const auto m = data.match(l); m.hasMatch())
            out.insert(m.captured(1).toLower());
    return out;
}

// A required table counts as missing when the archive has no TABLE DATA entry for it, even if its
// definition is there.
QStringList missingTables(const QSet<QString> &present)
{
    QStringList missing;
    for (const QString &t : BackupLogic::requiredTables())
        if (!present.contains(t.toLower()))
            missing << t;
    return missing;
}

// The columns each table of an archive is made with, in lower case, read
// from the definitions pg_restore would run; or why they cannot be read.
QString archiveColumns(const QString &path, QHash<QString, QStringList> *columns)
{
    QProcess p;
    p.setProgram(tool(QStringLiteral("pg_restore")));
    // --file=- writes the SQL that pg_restore would run to standard output, instead of into a
    // database.
    p.setArguments({QStringLiteral("--schema-only"), QStringLiteral("--file=-"), path});
    p.start();
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return notABackup(path, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    // Matches a line like CREATE TABLE public."Tvqep_CompanyDetails" ( and captures the bare name;
    // the line must end at the parenthesis.
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (?:\\S+\\.)?\"?([^\"\\s]+)\"? \\($"));
    static const QRegularExpression column(QStringLiteral("^\\s+\"?([^\"\\s]+)\"?\\s"));
    QStringList *current = nullptr;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (const auto m = table.match(line); m.hasMatch()) {
            // operator[] creates the entry, so a table defined with no columns still appears, with
            // an empty list.
            current = &(*columns)[m.captured(1).toLower()];
        } else if (current && line.startsWith(QLatin1Char(')'))) {
            current = nullptr;
        } else if (current) {
            const auto c = column.match(line);
            // Table constraints are indented like columns, so their leading CONSTRAINT word must
            // not be taken for a column name.
            if (c.hasMatch() && c.captured(1) != QLatin1String("CONSTRAINT"))
                *current << c.captured(1).toLower();
        }
    }
    return QString();
}

// Why the tables of this program that a backup holds are not made as this
// program makes them (`columns` gives each table's, in lower case); empty
// when they are. Tables of another program's database can bear the same
// names: restored over ours, nobody could sign in or find a material again.
// An archive's tables replace ours as they were made, so each must have
// every column ours has (`whole`); a store file's rows are copied into our
// tables, so a store from before a column was added is still one of ours.
QString foreignColumns(const std::function<QStringList(const QString &)> &columns, bool whole)
{
    QStringList problems;
    for (const Schema::Table &t : Schema::mainStoreTables()) {
        const QStringList theirs = columns(t.name);
        // A table the backup lacks, or lists no columns for, is not judged here; missing required
        // tables are caught by other checks.
        if (theirs.isEmpty())
            continue;
        // The key column is added to each table's own columns, so a backup that holds it is not
        // refused for it.
        QStringList ours{Schema::keyColumn()}, unknown, missing;
        for (const Schema::Column &c : t.columns)
            ours << c.name.toLower();
        // An unknown column makes a table foreign in both modes; whole only adds the check for
        // missing columns.
        for (const QString &c : theirs)
            if (!ours.contains(c.toLower()))
                unknown << c;
        if (whole)
            for (const QString &c : ours)
                if (!theirs.contains(c, Qt::CaseInsensitive))
                    missing << c;
        // Unknown columns are reported in preference to missing ones, so a table with an extra
        // column b that also lacks column c is named only for b.
        if (!unknown.isEmpty())
            problems << QStringLiteral("%1 has columns this program does not know (%2)")
                            .arg(t.name, unknown.join(QStringLiteral(", ")));
        else if (!missing.isEmpty())
            problems << QStringLiteral("%1 lacks columns of this program (%2)").arg(t.name, missing.join(QStringLiteral(", ")));
    }
    if (problems.isEmpty())
        return QString();
    return QStringLiteral("Its tables are not made as this program's are: %1.").arg(problems.join(QStringLiteral("; ")));
}

// The columns of the tables of a store file, checked as above.
QString storeFileColumns(const QString &path)
{
    QSqlDatabase file;
    // Opened read-only, so checking never writes to the user's file.
    QString why = Connections::openFile(file, QStringLiteral("server_backup_check"), path, Connections::Access::ReadOnly);
    if (why.isEmpty()) {
        try {
            const QStringList present = SqliteFile::tables(file);
            // With whole false, an older store lacking some of our columns still passes; only
            // unknown columns fail it.
            why = foreignColumns(
                [&](const QString &table) {
                    // The file's own spelling of the name is used to read its columns; a table the
                    // file lacks yields an empty list and is skipped.
                    for (const QString &t : present)
                        if (t.compare(table, Qt::CaseInsensitive) == 0)
                            return SqliteFile::columns(file, QStringLiteral("main"), t);
                    return QStringList();
                },
                false);
        } catch (const DbError &e) {
            why = e.dbText();
        }
    }
    Connections::close(file);
    return why;
}

Outcome restoreArchive(const ServerConfig &server, const QString &source, const QStringList &contents)
{
    Outcome r;
    // The store's own objects only: the extension and the schema belong to
    // the database, and the user restoring need not own them.
    static const QRegularExpression skip(
        QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+(EXTENSION\\s|SCHEMA\\s|COMMENT\\s+\\S+\\s+(EXTENSION|SCHEMA)\\s)"));
    // --use-list reads its entries from a file, so the filtered list is written to a temporary
    // one, removed when `list` goes.
    QTemporaryFile list;
    if (!list.open()) {
        r.error = list.errorString();
        return r;
    }
    for (const QString &l : contents)
        if (!skip.match(l).hasMatch())
            list.write((l + QLatin1Char('\n')).toLocal8Bit());
    list.close();
    // --clean with --if-exists drops each object before recreating it without failing on absent
    // ones; --single-transaction with --exit-on-error rolls the whole restore back on the first
    // error; --no-owner and --no-privileges skip ownership and grants the restoring user may not
    // be able to set.
    r.error = runTool(tool(QStringLiteral("pg_restore")),
                      {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                       QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--use-list"), list.fileName(), QStringLiteral("--dbname"), ServerConfig::databaseName(),
                       source},
                      server);
    // The kept list is built from the contents whatever pg_restore returned; restoreServer() uses
    // it only when error is empty.
    const QSet<QString> present = archiveTables(contents);
    for (const Schema::Table &t : Schema::mainStoreTables())
        if (!present.contains(t.name.toLower()))
            r.keptTables << t.name;
    r.method = QStringLiteral("pg_restore");
    return r;
}

Outcome restoreStoreFile(const ServerConfig &server, const QString &source)
{
    Outcome r;
    r.method = QStringLiteral("the program's own copy");
    QSqlDatabase file, serverDb;
    // Read only: the user's file is never written, not even its journal mode.
    r.error = Connections::openFile(file, QStringLiteral("server_backup_source"), source, Connections::Access::ReadOnly);
    // The server is opened only when the file opened, and the copy runs only when both did.
    if (r.error.isEmpty())
        r.error = Connections::openServer(serverDb, QStringLiteral("server_backup_write"), server);
    if (r.error.isEmpty()) {
        try {
            Transaction tx(serverDb, QStringLiteral("Restoring the database"));
            // Entries with inSource false are tables the file did not hold; they keep their rows
            // and are reported as kept.
            for (const TableCopier::Copied &c : TableCopier(file, serverDb).copyMainStore(true))
                if (!c.inSource)
                    r.keptTables << c.table;
            tx.commit();
        } catch (const DbError &e) {
            r.error = server.masked(QStringLiteral("%1: %2").arg(e.doing(), e.dbText()));
            // After the rollback nothing was replaced, so no table is reported as kept either.
            r.keptTables.clear();
        }
    }
    // Closed on every path, including when an open failed.
    Connections::close(serverDb);
    Connections::close(file);
    return r;
}

} // namespace

// Empty when the program is not found on the PATH; backup() and archiveContents() read that as the
// tool not being installed.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

Outcome backup(const ServerConfig &server, const QString &target)
{
    Outcome r;
    QString dumpFailed;
    // pg_dump is preferred when installed; only its absence or failure leads to ownCopy().
    if (!tool(QStringLiteral("pg_dump")).isEmpty()) {
        dumpFailed = pgDump(server, target);
        if (dumpFailed.isEmpty()) {
            r.method = QStringLiteral("pg_dump");
            return r;
        }
    }
    r.error = ownCopy(server, target);
    r.method = dumpFailed.isEmpty()
        ? QStringLiteral("the program's own copy (pg_dump is not on this machine)")
        : QStringLiteral("the program's own copy (pg_dump failed: %1)").arg(dumpFailed);
    // When both fail, both reasons are returned, pg_dump's first; when only pg_dump failed, error
    // stays empty and the method carries pg_dump's reason.
    if (!r.error.isEmpty() && !dumpFailed.isEmpty())
        r.error = dumpFailed + QLatin1Char('\n') + r.error;
    return r;
}

QString check(const QString &path)
{
    QString error;
    switch (kindOf(path, &error)) {
    case Kind::Archive: {
        QStringList lines;
        error = archiveContents(path, &lines);
        if (!error.isEmpty())
            return error;
        // Presence is judged from the TABLE DATA entries first, so an archive lacking a required
        // table is refused before pg_restore is run a second time.
        const QStringList missing = missingTables(archiveTables(lines));
        if (!missing.isEmpty())
            return notABackup(path, QStringLiteral("Tables of this program are missing: %1").arg(missing.join(QStringLiteral(", "))));
        QHash<QString, QStringList> columns;
        error = archiveColumns(path, &columns);
        if (error.isEmpty())
            error = foreignColumns([&](const QString &table) { return columns.value(table.toLower()); }, true);
        return error.isEmpty() ? QString() : notABackup(path, error);
    }
    case Kind::StoreFile:
        // Integrity and the required tables are checked first, as for a folder's restore, and the
        // column comparison runs only after they pass.
        error = BackupLogic::checkStore(path);
        if (error.isEmpty())
            error = storeFileColumns(path);
        return error.isEmpty() ? QString() : notABackup(path, error);
    case Kind::Other:
        break;
    }
    // An unreadable file gives kindOf()'s error; a readable file of another kind gets the generic
    // refusal.
    return error.isEmpty() ? notABackup(path, QStringLiteral("It is neither a pg_dump archive nor a database file.")) : error;
}

Outcome restore(const ServerConfig &server, const QString &source)
{
    Outcome r;
    // The file is checked here as well, so restore() refuses anything that is not a backup
    // whatever its caller checked.
    r.error = check(source);
    if (!r.error.isEmpty())
        return r;
    QString ignored;
    // check() has already read the file, so the error from this second kindOf() call is not
    // needed.
    if (kindOf(source, &ignored) == Kind::Archive) {
        QStringList lines;
        // The contents are read again because check() does not return them; restoreArchive()
        // filters them into the --use-list file.
        r.error = archiveContents(source, &lines);
        if (!r.error.isEmpty())
            return r;
        return restoreArchive(server, source, lines);
    }
    return restoreStoreFile(server, source);
}

} // namespace ServerBackup
