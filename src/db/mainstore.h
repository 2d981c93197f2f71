#pragma once
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "db/serverconfig.h"

// Where a data folder's main store lives. With a servername.cfg naming a
// server it is the database tarv on that PostgreSQL server, shared by every
// machine of the firm; otherwise the folder's own SQLite file tarv.mdb. A
// folder that holds a tarv.mdb keeps using it whatever servername.cfg says:
// folders of older versions carry the file, read and never used. The report
// store is always the folder's tarvreps.mdb, so two people's report runs
// never mix. Connections opens them.
namespace Db {

// The server of the folder's main store; nothing when the main store is the
// folder's tarv.mdb.
std::optional<ServerConfig> mainStoreServer(const QString &dataDir);

// True when the folder names a server or holds a tarv.mdb file: what a
// command checks before it opens the stores.
bool hasMainStore(const QString &dataDir);

} // namespace Db
