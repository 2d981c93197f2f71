/*
 * Reads the cluster's settings from the environment on each call, checks them before anything
 * touches the server, and opens connections to it under unique names. freshDatabase connects to
 * the postgres database, drops the program's database and recreates it with createDatabaseSql. It
 * returns errors as text rather than throwing.
 */
#include "support/testcluster.h"

#include "db/connections.h"
#include "db/db.h"
#include "db/serverconfig.h"

#include <QDir>
#include <QFile>
#include <QSqlError>

namespace TestCluster {

bool wanted()
{
    return qEnvironmentVariable("QUELLORA_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

QString host() { return qEnvironmentVariable("QUELLORA_PG_HOST"); }
// 0 when the variable is unset or not a number, which missing treats as no cluster.
int port() { return qEnvironmentVariableIntValue("QUELLORA_PG_PORT"); }
QString user() { return qEnvironmentVariable("QUELLORA_PG_USER"); }
QString password() { return qEnvironmentVariable("QUELLORA_PG_PASSWORD"); }
QString server() { return host() + QLatin1Char(':') + QString::number(port()); }

QString missing()
{
    // The first check that fails gives the reason; the later ones are not reached.
    if (host().isEmpty() || port() == 0 || user().isEmpty())
        return QStringLiteral("No PostgreSQL test cluster: start one with `eval \"$(bash scripts/pg-cluster.sh start DIR)\"`, "
                              "which sets QUELLORA_PG_HOST, QUELLORA_PG_PORT, QUELLORA_PG_USER and QUELLORA_PG_PASSWORD");
    const QString socket = qEnvironmentVariable("QUELLORA_PG_SOCKET");
    if (socket.isEmpty() || !QFile::exists(QDir(socket).filePath(QStringLiteral("settings"))))
        return QStringLiteral("QUELLORA_PG_SOCKET does not name the folder of a cluster made by scripts/pg-cluster.sh; "
                              "the tests drop the database tarv, so they run on no other server");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return QStringLiteral("Qt's PostgreSQL driver is missing (libqt6sql6-psql)");
    return QString();
}

ServerConfig config()
{
    ServerConfig cluster;
    cluster.userId = user();
    cluster.password = password();
    cluster.server = server();
    return cluster;
}

bool usePasswordFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // libpq ignores a password file others may read.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // One line in the password file format host:port:database:user:password, with * matching any
    // database.
    f.write(QStringLiteral("%1:%2:*:%3:%4\n").arg(host()).arg(port()).arg(user(), password()).toUtf8());
    f.close();
    qputenv("PGPASSFILE", QFile::encodeName(path));
    return f.error() == QFile::NoError;
}

Connection::Connection(const QString &database)
{
    // Qt keys connections by name, so the counter makes each one distinct: test_cluster_1,
    // test_cluster_2 and so on.
    static int made = 0;
    m_error = Connections::openServer(m_db, QStringLiteral("test_cluster_%1").arg(++made), config(), database);
}

Connection::~Connection()
{
    Connections::close(m_db);
}

QString createDatabaseSql(const QString &name, const QString &ctype)
{
    // template0 allows a collation and character type other than the cluster's default; with ctype
    // C.UTF-8 the statement ends LC_CTYPE 'C.UTF-8'.
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE '%2'")
        .arg(name, ctype);
}

QString freshDatabase(const QString &ctype)
{
    const QString why = missing();
    if (!why.isEmpty())
        return why;
    // A database cannot be dropped by a session connected to it, so this connection goes to
    // postgres; it closes when the function returns.
    const Connection admin(QStringLiteral("postgres"));
    if (!admin.error().isEmpty())
        return admin.error();
    try {
        const QString name = ServerConfig::databaseName();
        Db::execPlain(admin.db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        Db::execPlain(admin.db(), createDatabaseSql(name, ctype));
    } catch (const DbError &e) {
        return e.message();
    }
    return QString();
}

} // namespace TestCluster
