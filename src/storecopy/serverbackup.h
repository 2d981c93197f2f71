#pragma once
#include <QString>
#include <QStringList>

struct ServerConfig;

// Backup and restore of a main store kept on a PostgreSQL server (the
// database tarv that servername.cfg names).
//
// Backup: with pg_dump on the machine, its archive (custom format; pg_dump
// reads one consistent snapshot); otherwise, or when pg_dump fails, the
// program's own copy: every table read inside one REPEATABLE READ transaction
// into an SQLite file of the main store's tables, the same file a folder's own
// tarv.mdb is. Either is written beside the destination and renamed over it
// only when complete. The tools run with an argument list, never through a
// shell; a password from servername.cfg reaches them as PGPASSWORD in their
// own environment only, otherwise they read the user's password file.
//
// Restore takes either kind back (and a folder's tarv.mdb backup too): the
// file is checked first, then every table the file holds is replaced in one
// transaction (pg_restore --single-transaction for an archive, the program's
// own copy for an SQLite file). A file that is no such backup is refused and
// nothing changes.
namespace ServerBackup {

struct Outcome
{
    QString error;          // empty: done
    QString method;         // how it was done, for the user
    QStringList keptTables; // restore: tables the backup lacks, left as they were
};

Outcome backup(const ServerConfig &server, const QString &target);

// Empty when `path` is a backup restore() takes, else why not.
QString check(const QString &path);

Outcome restore(const ServerConfig &server, const QString &source);

// The full path of a PostgreSQL client program on this machine; empty when
// there is none.
QString tool(const QString &name);

} // namespace ServerBackup
