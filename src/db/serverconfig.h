#pragma once
#include <QString>
#include <optional>

// servername.cfg in a data folder: one line "user id, password, server name"
// (the server name is a host, or host:port). Its presence with a server name
// makes the main store the database `tarv` on that PostgreSQL server; without
// it the folder's own tarv.mdb is the main store. A blank password leaves the
// password to libpq, which takes it from the user's password file (~/.pgpass
// or the file PGPASSFILE names), so no password needs to stand in the folder.
struct ServerConfig
{
    QString userId;
    QString password;
    QString server;
    // Set when the line cannot be taken as written (a comma in the password
    // field): why, without any part of the password. Nothing is opened then.
    QString refusal;

    static QString fileName() { return QStringLiteral("servername.cfg"); }
    // The database every firm's main store lives in on its server.
    static QString databaseName() { return QStringLiteral("tarv"); }

    // The settings of a data folder; nothing when the file is missing or
    // names no server (the file of older folders was read and never used).
    // A line with more than three fields comes back with `refusal` set.
    static std::optional<ServerConfig> read(const QString &dataDir);
    // The file's first line as written, server name or not; nothing when
    // there is no file. The one reading of the file.
    static std::optional<ServerConfig> readLine(const QString &dataDir);

    // Host and port of `server` ("db1", "db1:5433", "[::1]:5433"); the port is
    // 5432 unless given. False with the reason when the port is no port, or
    // with the refusal of a line that is refused.
    bool hostAndPort(QString *host, int *port, QString *why = nullptr) const;

    // The file's line, the password field always left blank.
    QString lineWithoutPassword() const;

    // `text` with every occurrence of the password masked, for messages built
    // from what a driver reported.
    QString masked(const QString &text) const;
};
