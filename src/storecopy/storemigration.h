#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "storecopy/tablecopier.h"

struct ServerConfig;

// Moves a data folder's main store from its SQLite file tarv.mdb to the
// database tarv on a PostgreSQL server: the tables are created there as
// `init --server` creates them, every row is copied with its key and values,
// the counts are compared per table, the keys' sequences are set past the
// copied keys, and only then, in one server transaction, it all appears.
// Only after that commit does the folder get servername.cfg (never with the
// password) and its tarv.mdb kept under another name, since a folder holding
// a tarv.mdb keeps using it: a run stopped at any moment leaves the folder
// opening either tarv.mdb as it was or the server holding every row.
//
// While it runs nobody else may have tarv.mdb open: a window still working on
// the file would go on writing into the renamed copy. A failure at any step
// leaves the server database as empty as it was and the folder as it was.
class StoreMigration
{
public:
    struct Outcome
    {
        bool ok = false;
        QString error;                      // why nothing was moved
        QList<TableCopier::Copied> tables;  // what was copied, table by table
        QStringList leftBehind;             // tables of tarv.mdb that are none of the program's
        QString keptAs;                     // where tarv.mdb now is
        bool replacedConfig = false;        // an earlier servername.cfg was replaced
        qint64 rows() const;
    };

    static Outcome toServer(const QString &dir, const ServerConfig &server);

    // Empty when the database tarv that `serverDb` is connected to holds none
    // of the main store's tables, else the refusal naming a few of those it
    // holds: another folder's firm may already live there, and two never mix.
    static QString occupiedServer(const QSqlDatabase &serverDb, const ServerConfig &server);

    // The name tarv.mdb gets once moved: tarv.mdb.migrated, or with "-2",
    // "-3"... when such a file is already there (none is ever replaced).
    static QString keptName(const QString &dir);
};
