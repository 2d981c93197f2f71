#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include "db/serverconfig.h"

struct sqlite3;

// Every connection to a store is opened, named and closed here: the main
// store (the folder's tarv.mdb or the database tarv on its server), the
// scratch store tarvreps.mdb, any other store file, and a second connection
// to a store already open, for work on another thread. Callers say what a
// connection is for; the name Qt keeps it under is made here, so two owners
// never share one by accident.
//
// The open functions return an empty string on success and the reason
// otherwise (never a password); a failed open leaves `db` closed and its
// name forgotten. Opening into a `db` that holds a connection closes that
// one first.
namespace Connections {

enum class Access { ReadWrite, ReadOnly };

// How long a connection waits for another one's write lock before it gives up.
constexpr int kBusyTimeoutMs = 10000;

// A connection name no other connection of this run has had: `purpose` and a
// number.
QString name(const QString &purpose);

// The main store of `dataDir`.
QString openMain(QSqlDatabase &db, const QString &purpose, const QString &dataDir);

// The scratch store tarvreps.mdb of `dataDir`, refilled before each report.
QString openScratch(QSqlDatabase &db, const QString &purpose, const QString &dataDir);

// A store file that exists already; nothing is ever created here.
// ReadWrite: checked to be a database and set up as the program keeps its
// stores (journal, sync). ReadOnly: the file is never written, not even its
// journal mode, and is checked by its first read only.
QString openFile(QSqlDatabase &db, const QString &purpose, const QString &path, Access access = Access::ReadWrite,
                 int busyTimeoutMs = kBusyTimeoutMs);

// A new, empty store file (the set-up tool, a backup being written, tests).
// Throws DbError when it cannot be made.
QSqlDatabase createFile(const QString &purpose, const QString &path);

// The database `database` on the server `config` names; the store's own
// database unless told otherwise (an administrator's maintenance database).
QString openServer(QSqlDatabase &db, const QString &purpose, const ServerConfig &config,
                   const QString &database = ServerConfig::databaseName());

// Another connection to the store `of` is open on, as another window would
// hold it: for a second transaction beside the first, or for another thread
// (called on that thread; `of` is only read).
QString openSecond(QSqlDatabase &db, const QString &purpose, const QSqlDatabase &of,
                   int busyTimeoutMs = kBusyTimeoutMs);

// Closes the connection and forgets its name.
void close(QSqlDatabase &db);

// A second handle to the SQLite file behind a Qt connection, straight through
// SQLite's own calls, for a thread that must not touch Qt's connection.
// Taken on the thread of the connection; open() runs on the other thread.
class SqliteSecond
{
public:
    // Reads what the second handle needs from `of`; throws DbError saying
    // `what` when `of` cannot be asked.
    SqliteSecond(const QSqlDatabase &of, const QString &what);

    // False when `of` is no SQLite file, or holds an open transaction whose
    // rows a second connection would not see: the caller works on `of`
    // itself then.
    bool usable() const { return !m_file.isEmpty(); }

    // A handle of its own to the file, for one thread at a time, waiting as
    // `of` does for a lock and, for writing, syncing its commits as `of`
    // does. Nullptr with the reason when the file cannot be opened.
    sqlite3 *open(Access access, QString *why) const;
    static void close(sqlite3 *handle);

private:
    QByteArray m_file;
    int m_synchronous = -1;
};

} // namespace Connections
