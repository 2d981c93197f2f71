/*
 * Parses the first line of servername.cfg into user id, password and server, and refuses a line
 * with more than three comma fields. read keeps only lines that name a server or carry a refusal.
 * hostAndPort reports a refusal before it parses anything, then splits the server into host and
 * port.
 */
#include "db/serverconfig.h"

#include <QDir>
#include <QFile>
#include <QStringList>

std::optional<ServerConfig> ServerConfig::readLine(const QString &dataDir)
{
    QFile f(QDir(dataDir).filePath(fileName()));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Only the first line is read; a line with no comma, such as "sa", gives only the user id.
    const QStringList parts = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
    ServerConfig c;
    if (parts.size() > 0) c.userId = parts.at(0).trimmed();
    if (parts.size() > 3) {
        // No server name holds a comma, so the password does: what follows
        // its comma would be taken for the server and shown in every
        // message about it. Neither is kept.
        c.refusal = QStringLiteral("%1 holds more than the three fields user id, password and server name: "
                                   "a password with a comma can not stand in the file. Leave the password "
                                   "field blank and keep the password in the password file ~/.pgpass.")
                        .arg(fileName());
        return c;
    }
    if (parts.size() > 1) c.password = parts.at(1).trimmed();
    if (parts.size() > 2) c.server = parts.at(2).trimmed();
    return c;
}

std::optional<ServerConfig> ServerConfig::read(const QString &dataDir)
{
    auto c = readLine(dataDir);
    if (!c || (c->server.isEmpty() && c->refusal.isEmpty()))
        return std::nullopt;
    return c;
}

bool ServerConfig::hostAndPort(QString *host, int *port, QString *why) const
{
    if (!refusal.isEmpty()) {
        if (why)
            *why = refusal;
        return false;
    }
    QString h = server.trimmed();
    QString p;
    // In the bracketed form, "[::1]:5433" gives host ::1 and port text 5433; with no closing
    // bracket the whole text stays the host.
    if (h.startsWith(QLatin1Char('['))) {
        const int close = h.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString rest = h.mid(close + 1);
            h = h.mid(1, close - 1);
            if (rest.startsWith(QLatin1Char(':')))
                p = rest.mid(1);
        }
    } else if (h.count(QLatin1Char(':')) == 1) {
        // Exactly one colon means host:port, so a bare IPv6 address, with its several colons,
        // stays whole and takes the default port.
        p = h.section(QLatin1Char(':'), 1);
        h = h.section(QLatin1Char(':'), 0, 0);
    }
    int n = 5432;
    // p stays null when no port was written, which keeps 5432; a written port must parse as a
    // number from 1 to 65535.
    if (!p.isNull()) {
        bool ok = false;
        n = p.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 65535) {
            if (why)
                *why = QStringLiteral("The server name %1 has no valid port after the colon.").arg(server);
            return false;
        }
    }
    if (h.trimmed().isEmpty()) {
        if (why)
            *why = QStringLiteral("The server name %1 names no host.").arg(server);
        return false;
    }
    *host = h.trimmed();
    *port = n;
    return true;
}

QString ServerConfig::lineWithoutPassword() const
{
    // The empty middle field keeps the three-field shape, as in "sa,,db1:5433".
    return userId + QStringLiteral(",,") + server;
}

QString ServerConfig::masked(const QString &text) const
{
    if (password.isEmpty())
        return text;
    QString t = text;
    // replace changes every occurrence and matches letter case exactly.
    return t.replace(password, QStringLiteral("********"));
}
