/*
 * Opens, names and closes every store connection: SQLite files through Qt's QSQLITE driver, server
 * stores through QPSQL, and raw SQLite handles for other threads. Each open first closes what `db`
 * held and adds a new Qt connection under a name made unique by a counter shared by the whole
 * process. On failure it closes that connection again through failed(), so the name leaves both Qt
 * and Db's per-connection bookkeeping. openMain picks the folder's server or file, and openSecond
 * rebuilds the same route from a connection already open. SqliteSecond reads the file name and
 * sync mode on the owning thread so that open() can run on another.
 */
#include "db/connections.h"

#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "db/sqlitefile.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <sqlite3.h>

namespace Connections {

namespace {

// Process-wide counter behind name(); atomic, so connections added from several threads never get
// the same number.
QAtomicInt g_serial;

const QString kMainFile = QStringLiteral("tarv.mdb");
const QString kScratchFile = QStringLiteral("tarvreps.mdb");

// The engine's own message when it gave one, otherwise Qt's, so the reason shown is the most
// specific one available.
QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// The name from name() is always fresh, so addDatabase never replaces a connection another owner
// holds.
QSqlDatabase added(const QString &driver, const QString &purpose)
{
    return QSqlDatabase::addDatabase(driver, name(purpose));
}

// Closes and forgets the half-opened connection, then passes the reason on, so each failure path
// leaves `db` closed.
QString failed(QSqlDatabase &db, const QString &why)
{
    close(db);
    return why;
}

// "Today" and the local time of day are the desktop's, as with a store in
// the folder, whatever zone the server runs in. A zone the server does not
// know leaves its own.
void useDesktopTimeZone(const QSqlDatabase &db)
{
    // An empty id means the desktop's zone is unknown; the session then keeps the server's zone.
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (zone.isEmpty())
        return;
    QSqlQuery q(db);
    // With false as the last argument the zone holds for the whole session, not just one
    // transaction; a failed prepare or exec is ignored, so a zone the server lacks leaves its own.
    if (q.prepare(QStringLiteral("SELECT set_config('TimeZone', ?, false)"))) {
        q.addBindValue(zone);
        q.exec();
    }
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    // For QSQLITE the driver handle is a QVariant holding a sqlite3 pointer; the type-name check
    // returns nullptr for any other driver, such as QPSQL.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

} // namespace

QString name(const QString &purpose)
{
    // E.g. purpose "report" gives "report_0", then "report_1"; fetchAndAddRelaxed returns the
    // value from before the increment.
    return QStringLiteral("%1_%2").arg(purpose).arg(g_serial.fetchAndAddRelaxed(1));
}

QString openMain(QSqlDatabase &db, const QString &purpose, const QString &dataDir)
{
    // A server configured for the folder takes the place of its file.
    if (const auto server = Db::mainStoreServer(dataDir))
        return openServer(db, purpose, *server);
    return openFile(db, purpose, QDir(dataDir).filePath(kMainFile));
}

QString openScratch(QSqlDatabase &db, const QString &purpose, const QString &dataDir)
{
    return openFile(db, purpose, QDir(dataDir).filePath(kScratchFile));
}

QString openFile(QSqlDatabase &db, const QString &purpose, const QString &path, Access access, int busyTimeoutMs)
{
    close(db);
    const bool readOnly = access == Access::ReadOnly;
    // Only read-write opens check the path first, so a missing file is reported instead of being
    // opened as a new one; a read-only open fails in db.open() instead.
    if (!readOnly) {
        const QFileInfo fi(path);
        if (!fi.exists() || !fi.isFile())
            return QStringLiteral("The file %1 does not exist.").arg(path);
    }
    db = added(QStringLiteral("QSQLITE"), purpose);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open())
        return failed(db, errorText(db.lastError()));
    // A read-only store is neither probed nor reconfigured, so its file and journal mode stay
    // untouched.
    if (readOnly)
        return QString();
    // firstRead checks that the file is a database before keepAsStore changes any of its settings.
    if (const QString why = SqliteFile::firstRead(db); !why.isEmpty())
        return failed(db, why);
    try {
        // True only for the scratch file's name, compared without case, e.g. "TARVREPS.MDB" counts
        // too.
        SqliteFile::keepAsStore(db, QFileInfo(path).fileName().compare(kScratchFile, Qt::CaseInsensitive) == 0);
    } catch (const DbError &e) {
        return failed(db, e.dbText());
    }
    return QString();
}

QSqlDatabase createFile(const QString &purpose, const QString &path)
{
    // No existence check here: opening a missing path through QSQLITE makes the new file.
    QSqlDatabase db = added(QStringLiteral("QSQLITE"), purpose);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    try {
        if (!db.open())
            throw DbError(QStringLiteral("Creating %1").arg(path), errorText(db.lastError()));
        SqliteFile::keepAsStore(db, QFileInfo(path).fileName().compare(kScratchFile, Qt::CaseInsensitive) == 0);
    } catch (const DbError &) {
        // Removes the connection before rethrowing, so a failed creation leaves no registered name
        // behind.
        close(db);
        throw;
    }
    return db;
}

QString openServer(QSqlDatabase &db, const QString &purpose, const ServerConfig &config, const QString &database)
{
    close(db);
    const QString driver = QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return QStringLiteral("The PostgreSQL driver of Qt is not installed (Debian package libqt6sql6-psql).");
    QString host;
    int port = 0;
    QString why;
    if (!config.hostAndPort(&host, &port, &why))
        return why;
    db = added(driver, purpose);
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(config.userId);
    // Blank: libpq looks in the user's password file itself.
    db.setPassword(config.password.isEmpty() ? QString() : config.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (db.open()) {
        useDesktopTimeZone(db);
        return QString();
    }
    // The server's text is masked before any use, so the password never reaches a returned
    // message.
    const QString server = config.masked(errorText(db.lastError()));
    close(db);
    if (server.contains(QStringLiteral("database \"%1\" does not exist").arg(database)))
        return QStringLiteral("The server %1 has no database %2. Its administrator creates it first, e.g. %3.")
            .arg(config.server, database, Dialect::createdbLine(config.userId));
    QString hint;
    // Only a blank password met by the "no password supplied" refusal gets the hint about the
    // password file.
    if (config.password.isEmpty() && server.contains(QLatin1String("no password supplied")))
        hint = QStringLiteral(" (the password is taken from the password file ~/.pgpass, or the file PGPASSFILE "
                              "names, when servername.cfg leaves it blank)");
    return QStringLiteral("Cannot connect to the database %1 on the server %2 as user %3: %4%5")
        .arg(database, config.server, config.userId, server, hint);
}

QString openSecond(QSqlDatabase &db, const QString &purpose, const QSqlDatabase &of, int busyTimeoutMs)
{
    if (Dialect(of).isSQLite())
        return openFile(db, purpose, of.databaseName(), Access::ReadWrite, busyTimeoutMs);
    ServerConfig server;
    server.userId = of.userName();
    server.password = of.password();
    // An IPv6 host holds colons, so it is bracketed before the port is added, e.g. host "::1" on
    // port 5432 becomes "[::1]:5432".
    const QString host = of.hostName().contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(of.hostName())
                                                                  : of.hostName();
    // A port of 0 or less means none was set, and the host stands alone.
    server.server = of.port() > 0 ? QStringLiteral("%1:%2").arg(host).arg(of.port()) : host;
    return openServer(db, purpose, server, of.databaseName());
}

void close(QSqlDatabase &db)
{
    // The name is kept before `db` is reset, because removeDatabase needs it after no handle here
    // refers to the connection.
    const QString connection = db.connectionName();
    if (db.isOpen())
        db.close();
    // Reset before removeDatabase, which otherwise warns that the connection is still in use.
    db = QSqlDatabase();
    if (connection.isEmpty())
        return;
    // Drops the written-row tally and transaction depth kept under this name.
    Db::forgetConnection(connection);
    if (QSqlDatabase::contains(connection))
        QSqlDatabase::removeDatabase(connection);
}

SqliteSecond::SqliteSecond(const QSqlDatabase &of, const QString &what)
{
    sqlite3 *h = sqliteHandle(of);
    const char *file = h ? sqlite3_db_filename(h, "main") : nullptr;
    // No second handle for a non-SQLite connection, a database without a file name, or one inside
    // a transaction (autocommit off); m_file then stays empty and usable() is false.
    if (!h || !sqlite3_get_autocommit(h) || !file || !*file)
        return;
    // Read here, on the owning thread, since open() runs on another thread and must not touch
    // `of`.
    m_synchronous = SqliteFile::synchronous(of, what);
    m_file = QByteArray(file);
}

sqlite3 *SqliteSecond::open(Access access, QString *why) const
{
    sqlite3 *own = nullptr;
    // NOMUTEX: the handle serves one thread at a time, so SQLite's per-connection mutex is
    // skipped.
    const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(m_file.constData(), &own, flags, nullptr) != SQLITE_OK) {
        *why = own ? QString::fromUtf8(sqlite3_errmsg(own)) : QString();
        sqlite3_close(own);
        return nullptr;
    }
    // The same wait for another connection's write lock as the Qt connections get.
    sqlite3_busy_timeout(own, kBusyTimeoutMs);
    // Only a writing handle gets the store's sync mode; a reader commits nothing.
    if (access == Access::ReadWrite && !SqliteFile::setSynchronous(own, m_synchronous)) {
        *why = QString::fromUtf8(sqlite3_errmsg(own));
        sqlite3_close(own);
        return nullptr;
    }
    return own;
}

void SqliteSecond::close(sqlite3 *handle)
{
    sqlite3_close(handle);
}

} // namespace Connections
