#pragma once
#include <QSqlDatabase>
#include <QString>

struct ServerConfig;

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

// The cluster as servername.cfg names a server, with its user and password.
ServerConfig config();

// Writes a PostgreSQL password file for the cluster at `path` (readable by its
// owner only) and points PGPASSFILE at it, so a folder whose servername.cfg
// holds no password, and the server's own tools, sign in.
bool usePasswordFile(const QString &path);

// A connection to `database` on the cluster for a test's own checks, closed
// with the object.
class Connection
{
public:
    explicit Connection(const QString &database);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    const QSqlDatabase &db() const { return m_db; }
    // Empty when open, why not otherwise.
    const QString &error() const { return m_error; }

private:
    QSqlDatabase m_db;
    QString m_error;
};

// Drops the database tarv (closing whatever is still connected to it) and
// creates it empty again, with the character type `ctype` (see
// createDatabaseSql). Empty on success, the reason otherwise.
QString freshDatabase(const QString &ctype = QStringLiteral("C"));

// The statement that creates the database `name` as the README's createdb
// line does: UTF-8 with the C character type and collation, whatever the
// cluster's own default, so citext folds A to Z only, as the program does.
// Another `ctype` (C.UTF-8) makes a database the program must refuse.
QString createDatabaseSql(const QString &name, const QString &ctype = QStringLiteral("C"));

} // namespace TestCluster
