/*
 * Builds a new data folder and adds users to an existing one. createDataFolder makes two local
 * store files, the main store and the report store. createServerFolder makes the report file and a
 * config file locally, and creates the main store's tables in a server database. Both first refuse
 * when a target file already exists, then create, and on a DbError remove what they made. Every
 * function returns its failure as a message string instead of throwing.
 */
#include "setup/storesetup.h"

#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "admin/labelseed.h"
#include "admin/passwordhash.h"
#include "admin/userslogic.h"
#include "records/labelslogic.h"
#include "schema/schema.h"
#include "storecopy/storemigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace StoreSetup {

namespace {
// The rows every new main store is delivered with.
void writeDeliveredRows(const QSqlDatabase &mainDb)
{
    // Seeds the label rows through the labels logic, the same writer the program uses.
    LabelsLogic(mainDb).seed(LabelSeed::rows());
}

// The folders that making `dir` would create, deepest first: a failed
// set-up removes them again, so it leaves no empty folder behind.
QStringList foldersToMake(const QString &dir)
{
    QStringList out;
    QString path = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    // Climbs until an existing ancestor is found. Example: for /a/b/c where only /a exists, the
    // result is [/a/b/c, /a/b].
    while (!QFileInfo::exists(path)) {
        out << path;
        const QString parent = QFileInfo(path).absolutePath();
        // A missing root is its own parent; stopping here prevents an endless loop.
        if (parent == path)
            break;
        path = parent;
    }
    return out;
}

// Removes those of `made` that are empty, deepest first; a folder someone
// has put a file into meanwhile stays.
void removeEmptyFolders(const QStringList &made)
{
    // rmdir fails on a folder that is not empty. The loop stops at the first failure because every
    // folder after it is a parent of the one kept.
    for (const QString &folder : made)
        if (!QDir().rmdir(folder))
            break;
}

void removeStoreFiles(const QString &path)
{
    // Removes the store file with its SQLite -wal and -shm companions; files that are absent are
    // simply skipped.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}
} // namespace

QString createDataFolder(const QString &dir, const DemoFiller &demo)
{
    QDir d(dir);
    const QString mainPath = d.filePath(QStringLiteral("tarv.mdb"));
    const QString repPath = d.filePath(QStringLiteral("tarvreps.mdb"));
    // Both names are checked before anything is created, so a refusal changes nothing.
    for (const QString &p : {mainPath, repPath})
        if (QFile::exists(p))
            return QStringLiteral("%1 already exists; nothing was changed.").arg(p);
    if (!d.mkpath(QStringLiteral(".")))
        return QStringLiteral("Cannot create the folder %1.").arg(dir);

    QString error;
    {
        // The handles live in this block so both connections are closed before any file is removed
        // below.
        QSqlDatabase mainDb, repDb;
        try {
            mainDb = Connections::createFile(QStringLiteral("setup_main"), mainPath);
            Schema::createMainStore(mainDb);
            writeDeliveredRows(mainDb);
            // A DbError from the demo filler lands in the catch below, and both store files are
            // then removed.
            if (demo)
                demo(mainDb);
            // The report store is made only after the main store succeeded; if it fails, the main
            // file is removed too.
            repDb = Connections::createFile(QStringLiteral("setup_rep"), repPath);
            Schema::createReportStore(repDb);
        } catch (const DbError &e) {
            error = e.message();
        }
        // Runs for both handles, including one never opened because an earlier step failed.
        Connections::close(mainDb);
        Connections::close(repDb);
    }
    if (!error.isEmpty()) {
        for (const QString &p : {mainPath, repPath})
            removeStoreFiles(p);
    }
    return error;
}

QString createServerFolder(const QString &dir, const ServerConfig &server)
{
    QDir d(dir);
    const QString repPath = d.filePath(QStringLiteral("tarvreps.mdb"));
    const QString cfgPath = d.filePath(ServerConfig::fileName());
    // A local tarv.mdb also stops the call, along with the report file and the config file.
    for (const QString &p : {d.filePath(QStringLiteral("tarv.mdb")), repPath, cfgPath})
        if (QFile::exists(p))
            return QStringLiteral("%1 already exists; nothing was changed.").arg(p);
    // The file's fields are separated by commas.
    if (server.userId.isEmpty() || server.userId.contains(QLatin1Char(',')))
        return QStringLiteral("The user id must not be empty nor contain a comma.");
    QString host;
    int port = 0;
    QString why;
    if (!server.hostAndPort(&host, &port, &why))
        return why;

    QString error;
    bool madeReportStore = false;
    bool wroteConfig = false;
    // Computed before anything is made, so the list holds exactly the folders this call creates.
    const QStringList newFolders = foldersToMake(dir);
    {
        QSqlDatabase mainDb, repDb;
        // The server is opened before any local file exists, so a failed open returns with nothing
        // to undo.
        why = Connections::openServer(mainDb, QStringLiteral("setup_server"), server);
        if (!why.isEmpty()) {
            Connections::close(mainDb);
            return why;
        }
        try {
            // Both checks run before any change. A message from either leaves the server and the
            // folder untouched, and every later message also passes through masked.
            error = StoreMigration::occupiedServer(mainDb, server);
            if (error.isEmpty())
                error = server.masked(Dialect(mainDb).textFoldingProblem(mainDb, server.userId));
            if (error.isEmpty()) {
                if (!d.mkpath(QStringLiteral(".")))
                    throw DbError(QStringLiteral("Creating the data folder"),
                                  QStringLiteral("Cannot create the folder %1.").arg(dir));
                // Set before the file is created, so a failure partway through still removes what
                // was written.
                madeReportStore = true;
                repDb = Connections::createFile(QStringLiteral("setup_server_rep"), repPath);
                Schema::createReportStore(repDb);
                // QSaveFile writes to a temporary file and renames it only on commit, so a failed
                // write leaves no config file behind.
                QSaveFile cfg(cfgPath);
                if (!cfg.open(QIODevice::WriteOnly | QIODevice::Text)
                    || cfg.write((server.lineWithoutPassword() + QLatin1Char('\n')).toUtf8()) < 0 || !cfg.commit())
                    throw DbError(QStringLiteral("Writing %1").arg(cfgPath), cfg.errorString());
                wroteConfig = true;
                // The tables and their rows appear on the server together or
                // not at all: PostgreSQL takes table definitions into the
                // transaction too. Its commit is the last step.
                Transaction tx(mainDb, QStringLiteral("Creating the main store on the server"));
                Schema::createMainStore(mainDb);
                writeDeliveredRows(mainDb);
                tx.commit();
            }
        } catch (const DbError &e) {
            error = server.masked(e.message());
        }
        Connections::close(mainDb);
        Connections::close(repDb);
    }
    // Cleanup undoes the local steps: report files, then the config file, then the folders made,
    // deepest first.
    if (!error.isEmpty()) {
        if (madeReportStore)
            removeStoreFiles(repPath);
        if (wroteConfig)
            QFile::remove(cfgPath);
        removeEmptyFolders(newFolders);
    }
    return error;
}

QString addUser(const QString &dir, int empid, const QString &name, const QString &userid,
                const QString &password, const QString &role)
{
    // All arguments are checked before the store is opened. The employee id must lie in 0..32000,
    // so 32001 is refused and 0 is accepted. The user id is measured after trimming; the name is
    // not. The password is trimmed only to refuse an all-blank value, and its length is counted
    // untrimmed.
    if (empid < 0 || empid > 32000)
        return QStringLiteral("The employee id must lie between 0 and 32000.");
    if (name.isEmpty() || name.size() > 50)
        return QStringLiteral("The name must have 1 to 50 characters.");
    if (userid.trimmed().isEmpty() || userid.trimmed().size() > 12)
        return QStringLiteral("The user id must have 1 to 12 characters.");
    if (password.trimmed().isEmpty() || password.size() > PasswordHash::kMaximumLength)
        return QStringLiteral("The password must have 1 to %1 characters, not all blanks.").arg(PasswordHash::kMaximumLength);
    QSqlDatabase db;
    const QString why = Connections::openMain(db, QStringLiteral("setup_adduser"), dir);
    if (!why.isEmpty()) {
        Connections::close(db);
        return why;
    }
    QString error;
    // A DbError becomes the returned message, and the connection is closed in every case.
    try {
        // The users' own writer: the same rules as "User Management".
        error = UsersLogic(db).saveAsGiven(empid, name, userid, password, role);
    } catch (const DbError &e) {
        error = e.message();
    }
    Connections::close(db);
    return error;
}

} // namespace StoreSetup
