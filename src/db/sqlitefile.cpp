#include "db/sqlitefile.h"

#include "db/db.h"
#include "db/dialect.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace SqliteFile {

namespace {

QString errorText(const QSqlError &e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The copy must be on the disk before the store changes: a power cut right
// after a conversion must not leave half a copy.
bool syncedToDisk(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(f.handle()) == 0;
#else
    return f.flush();
#endif
}

} // namespace

QString firstRead(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return errorText(q.lastError());
    return QString();
}

void keepAsStore(const QSqlDatabase &db, bool scratch)
{
    // WAL lets several windows and several running copies share one folder:
    // readers never block the writer.
    Db::exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), {}, QStringLiteral("Setting the store's journal mode"));
    // A receipt or issue the user was told is saved must survive a power cut:
    // the main store syncs every commit. The scratch store is refilled before
    // each report, so losing its last run costs nothing.
    Db::exec(db, scratch ? QStringLiteral("PRAGMA synchronous=NORMAL") : QStringLiteral("PRAGMA synchronous=FULL"), {},
             QStringLiteral("Setting the store's sync mode"));
}

int synchronous(const QSqlDatabase &db, const QString &what)
{
    return Db::scalar(db, QStringLiteral("PRAGMA synchronous"), {}, what).toInt();
}

bool setSynchronous(sqlite3 *handle, int level)
{
    const QByteArray pragma = "PRAGMA synchronous=" + QByteArray::number(level);
    return sqlite3_exec(handle, pragma.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString integrityProblem(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return errorText(q.lastError());
    if (!q.next())
        return QStringLiteral("The integrity check gave no answer.");
    const QString verdict = q.value(0).toString();
    if (verdict != QLatin1String("ok"))
        return QStringLiteral("The integrity check failed: %1").arg(verdict);
    return QString();
}

QStringList tables(const QSqlDatabase &db, const QString &schema)
{
    return Db::column(db,
                      QStringLiteral("select name from %1.sqlite_master where type = 'table' and "
                                     "(name not like 'sqlite_%' or name = 'sqlite_sequence') order by name")
                          .arg(quoted(schema)),
                      {}, QStringLiteral("Listing the tables"));
}

QStringList columns(const QSqlDatabase &db, const QString &schema, const QString &table)
{
    QStringList out;
    const auto rows = Db::rows(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoted(schema), quoted(table)), {},
                               QStringLiteral("Reading the columns of %1").arg(table));
    for (const QSqlRecord &r : rows)
        out << r.value(QStringLiteral("name")).toString();
    return out;
}

QString copyInto(const QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(path);
    if (!q.exec())
        return errorText(q.lastError());
    return QString();
}

void selfContained(const QSqlDatabase &db, const QString &what)
{
    Db::execPlain(db, QStringLiteral("PRAGMA journal_mode=DELETE"), what);
}

QString copyFileAsIs(const QSqlDatabase &db, const QString &path, const QString &copy)
{
    const QSqlRecord ck = Db::rows(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {},
                                   QStringLiteral("Writing the store's log into the store"))
                              .value(0);
    // busy, frames in the log, frames written back: a reader elsewhere can
    // keep part of the log from being written back.
    if (ck.value(0).toInt() != 0 || ck.value(1).toInt() != ck.value(2).toInt())
        return QStringLiteral("The store is in use by another Quellora window or computer, so a whole copy of it "
                              "could not be made. Close Quellora everywhere else and start it again.");
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part); // a copy broken off earlier, never a finished one
    if (!QFile::copy(path, part)) {
        QFile::remove(part);
        return QStringLiteral("The copy %1 could not be written; check the free space and the rights on the "
                              "folder %2.")
            .arg(copy, QFileInfo(path).absolutePath());
    }
    if (!syncedToDisk(part)) {
        QFile::remove(part);
        return QStringLiteral("The copy %1 could not be written to the disk.").arg(copy);
    }
    // Renaming never replaces an existing file: an earlier copy stays whole
    // even when two programs start at once.
    if (!QFile::rename(part, copy)) {
        QFile::remove(part);
        return QStringLiteral("The copy %1 could not be written: a file of that name appeared meanwhile.").arg(copy);
    }
    return QString();
}

qint64 dataVersion(const QSqlDatabase &db)
{
    return Db::scalar(db, QStringLiteral("PRAGMA data_version"), {}, QStringLiteral("Reading the store's version"))
        .toLongLong();
}

QStringList tablesLackingKey(const QSqlDatabase &db, const QString &key)
{
    // One query however many tables there are, so a store that has its keys
    // costs nothing to look at.
    return Db::column(
        db,
        QStringLiteral("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND NOT EXISTS "
                       "(SELECT 1 FROM pragma_table_info(m.name) p "
                       " WHERE p.name = ? COLLATE NOCASE AND p.pk = 1 AND upper(p.type) = 'INTEGER')"),
        {key}, QStringLiteral("Looking for tables without a key column"));
}

QString tableDefinition(const QSqlDatabase &db, const QString &table, const QString &what)
{
    return Db::scalar(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table},
                      what)
        .toString();
}

QStringList companionDefinitions(const QSqlDatabase &db, const QString &table, const QString &what)
{
    return Db::column(db,
                      QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ? "
                                     "AND sql IS NOT NULL ORDER BY rowid"),
                      {table}, what);
}

LegacyRename::LegacyRename(const QSqlDatabase &db) : m_db(db)
{
    Db::exec(m_db, QStringLiteral("PRAGMA legacy_alter_table = ON"), {}, QStringLiteral("Preparing the conversion"));
}

LegacyRename::~LegacyRename()
{
    try {
        Db::exec(m_db, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    } catch (const DbError &) {
    }
}

LargerCache::LargerCache(const QSqlDatabase &db, int kibibytes) : m_db(db)
{
    if (!Dialect(db).isSQLite())
        return;
    m_size = Db::scalar(db, QStringLiteral("PRAGMA cache_size"));
    // A negative size counts kibibytes rather than pages.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(-qint64(kibibytes)));
}

LargerCache::~LargerCache()
{
    if (m_size.isValid())
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_size.toLongLong()));
}

ExclusiveHold::ExclusiveHold(const QSqlDatabase &db, int busyTimeoutMs) : m_db(db)
{
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs));
    // Leaving WAL mode needs the only connection to the file: a window still
    // open on it would go on writing into the file after the move. It also
    // folds the WAL into the file itself, so the file alone is the whole
    // store once renamed.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !q.next()
        || q.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
        m_why = q.lastError().isValid() ? errorText(q.lastError()) : QStringLiteral("busy");
        return;
    }
    m_leftWal = true;
    // Nobody reads or writes it until the hold ends.
    if (!q.exec(QStringLiteral("BEGIN EXCLUSIVE"))) {
        m_why = errorText(q.lastError());
        return;
    }
    m_holding = true;
}

ExclusiveHold::~ExclusiveHold()
{
    QSqlQuery q(m_db);
    if (m_holding)
        q.exec(QStringLiteral("ROLLBACK"));
    // A store that stays in use goes back to how the program keeps it.
    if (m_leftWal && !m_moved)
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

} // namespace SqliteFile
