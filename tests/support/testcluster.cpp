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
int port() { return qEnvironmentVariableIntValue("QUELLORA_PG_PORT"); }
QString user() { return qEnvironmentVariable("QUELLORA_PG_USER"); }
QString password() { return qEnvironmentVariable("QUELLORA_PG_PASSWORD"); }
QString server() { return host() + QLatin1Char(':') + QString::number(port()); }

QString missing()
{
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

QString createDatabaseSql(const QString &name, const QString &ctype)
{
    return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE '%2'")
        .arg(name, ctype);
}

QString freshDatabase(const QString &ctype)
{
    const QString why = missing();
    if (!why.isEmpty())
        return why;
    QString error;
    {
        ServerConfig cluster;
        cluster.userId = user();
        cluster.password = password();
        cluster.server = server();
        QSqlDatabase admin;
        error = Connections::openServer(admin, QStringLiteral("test_cluster_admin"), cluster, QStringLiteral("postgres"));
        if (error.isEmpty()) {
            try {
                const QString name = ServerConfig::databaseName();
                Db::execPlain(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                Db::execPlain(admin, createDatabaseSql(name, ctype));
            } catch (const DbError &e) {
                error = e.message();
            }
        }
        Connections::close(admin);
    }
    return error;
}

} // namespace TestCluster
