#pragma once
#include <QString>

// The throw-away PostgreSQL cluster that scripts/pg-cluster.sh starts, as its
// settings arrive in the environment (QUELLORA_PG_HOST, _PORT, _USER,
// _PASSWORD and _SOCKET). Tests run their main store there when
// QUELLORA_TEST_ENGINE is "postgresql"; otherwise in the folder's SQLite file.
namespace TestCluster {

// True when the tests of this run keep their main store on the cluster.
bool wanted();

// Empty when the settings name a cluster made by scripts/pg-cluster.sh (its
// socket folder holds the settings file), the reason otherwise. Only such a
// cluster is ever wiped: freshDatabase() drops a whole database.
QString missing();

QString host();
int port();
QString user();
QString password();
// host:port, as servername.cfg names a server.
QString server();

// Drops the database tarv (closing whatever is still connected to it) and
// creates it empty again. Empty on success, the reason otherwise.
QString freshDatabase();

} // namespace TestCluster
