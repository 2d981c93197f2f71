#include "db/sqlitefile.h"

#include "db/db.h"
#include "db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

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
