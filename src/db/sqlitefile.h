#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// What only a SQLite store file does, the one place that spells it: how a
// connection to a store file is set up, its catalogue with attached files,
// its integrity check, a copy of the whole file, the journal kept beside it,
// the page cache, and the exclusive hold of a file about to be moved. Code
// that serves either engine asks `Dialect`; code that works on a store file
// as such (backup, restore, the move to a server, the second connections of
// the bulk writers) asks this.
namespace SqliteFile {

// Why the file behind `db` is no database, found by its first read (SQLite
// opens lazily); empty when it is one.
QString firstRead(const QSqlDatabase &db);

// Sets up a connection the way the program keeps its stores: a journal that
// lets several windows and running copies share the file, and every commit
// synced unless `scratch` (the report store, refilled before each report).
// Throws DbError.
void keepAsStore(const QSqlDatabase &db, bool scratch);

// How the connection syncs its commits, for a second connection that is to
// do the same (setSynchronous). Throws DbError saying `what`.
int synchronous(const QSqlDatabase &db, const QString &what);
bool setSynchronous(sqlite3 *handle, int level);

// Empty when SQLite's integrity check finds the file whole; otherwise what it
// (or the failed check) said.
QString integrityProblem(const QSqlDatabase &db);

// The tables of the file attached as `schema` ("main" for the connection's
// own), with SQLite's own counters (sqlite_sequence) but none of its other
// tables; and the columns of one of them. Throw DbError.
QStringList tables(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));
QStringList columns(const QSqlDatabase &db, const QString &schema, const QString &table);

// Writes a consistent copy of the whole store to `path` (which must not exist
// yet), whatever other connections commit meanwhile. Empty on success, what
// the store said otherwise.
QString copyInto(const QSqlDatabase &db, const QString &path);

// Folds the journal into the file, so the file alone is the whole store (a
// backup to be handed on). Throws DbError saying `what`.
void selfContained(const QSqlDatabase &db, const QString &what);

// Copies the file behind `db` (at `path`) byte for byte to `copy`, which must
// not exist yet, after folding the journal into it, and syncs the copy to the
// disk: unlike copyInto, every hidden row number stays as it was. Empty on
// success, otherwise why not (for the user). A reader elsewhere that keeps
// part of the journal from the file makes the copy refused, never partial.
QString copyFileAsIs(const QSqlDatabase &db, const QString &path, const QString &copy);

// The counter SQLite raises whenever another connection commits to the file:
// equal readings mean nobody else wrote in between. Throws DbError.
qint64 dataVersion(const QSqlDatabase &db);

// The tables of the connection's own file that lack an INTEGER PRIMARY KEY
// column named `key` (any letter case), as the file spells them. Throws DbError.
QStringList tablesLackingKey(const QSqlDatabase &db, const QString &key);

// How `table` was created, and the statements of its indexes and triggers in
// the order they were made: what rebuilding it needs. Throws DbError saying `what`.
QString tableDefinition(const QSqlDatabase &db, const QString &table, const QString &what);
QStringList companionDefinitions(const QSqlDatabase &db, const QString &table, const QString &what);

// While it lives, renaming a table leaves the views and triggers elsewhere
// that name it as they are, so they find a rebuilt table under its old name.
class LegacyRename
{
public:
    explicit LegacyRename(const QSqlDatabase &db);
    ~LegacyRename();
    LegacyRename(const LegacyRename &) = delete;
    LegacyRename &operator=(const LegacyRename &) = delete;

private:
    QSqlDatabase m_db;
};

// More room in the page cache of `db` while it lives, the cache the
// connection had once it goes: for a job whose indexes outgrow the usual
// cache. Nothing on other engines.
class LargerCache
{
public:
    LargerCache(const QSqlDatabase &db, int kibibytes);
    ~LargerCache();
    LargerCache(const LargerCache &) = delete;
    LargerCache &operator=(const LargerCache &) = delete;

private:
    QSqlDatabase m_db;
    QVariant m_size;
};

// Holds the file of `db` so that nobody else reads or writes it until the
// hold ends: a file about to be moved away. Needs the only connection to the
// file; folds the journal into the file, so the file alone is the whole
// store. Ending the hold without moved() gives the file back as it was kept.
class ExclusiveHold
{
public:
    ExclusiveHold(const QSqlDatabase &db, int busyTimeoutMs);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold &) = delete;
    ExclusiveHold &operator=(const ExclusiveHold &) = delete;

    // Empty when the file is held; otherwise what kept it from being held.
    QString why() const { return m_why; }
    // The file is gone from its place: nothing to give back.
    void moved() { m_moved = true; }

private:
    QSqlDatabase m_db;
    QString m_why;
    bool m_leftWal = false;
    bool m_holding = false;
    bool m_moved = false;
};

} // namespace SqliteFile
