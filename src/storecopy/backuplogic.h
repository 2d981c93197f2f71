#pragma once
#include <QString>
#include <QStringList>

// Backup and restore of the main store tarv.mdb (the report store holds only
// scratch tables and is left alone).
//
// Backup writes a consistent snapshot of the live store (SQLite VACUUM INTO on
// a connection of its own), so screens may go on working meanwhile; the copy
// is written beside the destination first and then renamed over it, so a
// failed backup never leaves half a file behind.
//
// Backup refuses to write onto a store of the data folder (tarv.mdb,
// tarvreps.mdb or the files SQLite keeps beside them).
//
// Restore first checks the chosen file (a database, integrity check passes,
// the tables of this program present), keeps the store it replaces as
// "tarv.mdb.before-restore-YYYYMMDD-HHMMSS" beside it ("-2", "-3"... for a
// further restore within the same second; the newest five are kept), and then
// replaces every table's rows with the file's in one transaction through the
// live store. A table the file lacks keeps its rows and is named in the result.
// The file itself is never swapped under open connections, so they stay
// valid; StoreEvents::storeReplaced() tells open windows their data changed.
// A refused or failed restore changes nothing.
//
// A folder whose main store is on a PostgreSQL server is backed up and
// restored through ServerBackup (pg_dump and pg_restore, or the program's own
// copy); its safety copy before a restore is
// "tarv-server.before-restore-YYYYMMDD-HHMMSS" in the data folder.
class BackupLogic
{
public:
    struct Result
    {
        bool ok = false;
        QString error;        // the reason, as the system or the store gives it
        QString safetyCopy;   // restore: where the replaced store was kept
        QStringList keptTables; // restore: tables the file lacks, left as they were
        QString method;       // a server store: how it was copied (pg_dump, ...); empty for tarv.mdb
    };

    // Tables a file must hold to count as a main store of this program.
    static QStringList requiredTables();

    static Result backup(const QString &destination);
    static Result restore(const QString &source);
    // How many safety copies of restores the data folder keeps.
    static int safetyCopiesKept();

    // Empty when `path` is a readable main store of this program, else why not.
    static QString checkStore(const QString &path);

    // How long a restore waits for another window's write to finish.
    static void setBusyTimeout(int milliseconds);
};
