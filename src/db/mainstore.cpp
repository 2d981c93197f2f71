#include "db/mainstore.h"

#include "db/db.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

namespace Db {

namespace {
QString mainStoreFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("tarv.mdb"));
}
} // namespace

std::optional<ServerConfig> mainStoreServer(const QString &dataDir)
{
    if (QFileInfo::exists(mainStoreFile(dataDir)))
        return std::nullopt;
    return ServerConfig::read(dataDir);
}

QString openMainStore(QSqlDatabase &db, const QString &connectionName, const QString &dataDir)
{
    if (const auto server = mainStoreServer(dataDir))
        return openServerStore(db, connectionName, *server);
    return openStore(db, connectionName, mainStoreFile(dataDir));
}

QString openServerStore(QSqlDatabase &db, const QString &connectionName, const ServerConfig &config)
{
    const QString driver = QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return QStringLiteral("The PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql).");
    QString host;
    int port = 0;
    QString why;
    if (!config.hostAndPort(&host, &port, &why))
        return why;
    if (QSqlDatabase::contains(connectionName)) {
        db = QSqlDatabase::database(connectionName, false);
        if (db.driverName() != driver) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
        }
    }
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(driver, connectionName);
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(ServerConfig::databaseName());
    db.setUserName(config.userId);
    // Blank: libpq looks in the user's password file itself.
    db.setPassword(config.password.isEmpty() ? QString() : config.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (db.open()) {
        // "Today" and the local time of day are the desktop's, as with a
        // store in the folder, whatever zone the server runs in. A zone the
        // server does not know leaves its own.
        const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        if (!zone.isEmpty()) {
            QSqlQuery q(db);
            if (q.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"))) {
                q.addBindValue(zone);
                q.exec();
            }
        }
        return QString();
    }
    const QSqlError e = db.lastError();
    QString server = e.databaseText().trimmed();
    if (server.isEmpty())
        server = e.text().trimmed();
    server = config.masked(server);
    db.close();
    if (server.contains(QStringLiteral("database \"%1\" does not exist").arg(ServerConfig::databaseName())))
        return QStringLiteral("The server %1 has no database %2. Its administrator creates it first, "
                              "e.g. createdb -O %3 %2.")
            .arg(config.server, ServerConfig::databaseName(), config.userId);
    QString hint;
    if (config.password.isEmpty() && server.contains(QLatin1String("no password supplied")))
        hint = QStringLiteral(" (the password is taken from the password file ~/.pgpass, or the file PGPASSFILE "
                              "names, when servername.cfg leaves it blank)");
    return QStringLiteral("Cannot connect to the database %1 on the server %2 as user %3: %4%5")
        .arg(ServerConfig::databaseName(), config.server, config.userId, server, hint);
}

bool hasMainStore(const QString &dataDir)
{
    return QFileInfo(mainStoreFile(dataDir)).isFile() || mainStoreServer(dataDir).has_value();
}

} // namespace Db
