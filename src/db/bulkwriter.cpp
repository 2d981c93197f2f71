#include "db/bulkwriter.h"

#include "db/dberror.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

struct BulkWriter::Sqlite
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;

    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
};

namespace {

// A query read once from front to back: rows are not kept by Qt.
QSqlQuery forwardQuery(const QSqlDatabase &db, const QString &sql, const Db::Binds &binds, const QString &what)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(what, q.lastError().text());
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw DbError(what, q.lastError().text());
    return q;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

} // namespace

BulkWriter::BulkWriter(const QSqlDatabase &db, const QString &sql, const QString &what)
    : m_query(db), m_what(what)
{
    if (sqlite3 *h = sqliteHandle(db)) {
        m_sqlite = std::make_unique<Sqlite>();
        m_sqlite->db = h;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &m_sqlite->stmt, nullptr) != SQLITE_OK)
            throw DbError(what, m_sqlite->error());
        return;
    }
    if (!m_query.prepare(sql))
        throw DbError(what, m_query.lastError().text());
}

BulkWriter::~BulkWriter()
{
    if (m_sqlite && m_sqlite->stmt)
        sqlite3_finalize(m_sqlite->stmt);
}

BulkWriter &BulkWriter::null()
{
    if (m_sqlite)
        sqlite3_bind_null(m_sqlite->stmt, ++m_next);
    else
        m_query.bindValue(m_next++, QVariant());
    return *this;
}

BulkWriter &BulkWriter::number(double v)
{
    if (m_sqlite)
        sqlite3_bind_double(m_sqlite->stmt, ++m_next, v);
    else
        m_query.bindValue(m_next++, v);
    return *this;
}

BulkWriter &BulkWriter::integer(qint64 v)
{
    if (m_sqlite)
        sqlite3_bind_int64(m_sqlite->stmt, ++m_next, v);
    else
        m_query.bindValue(m_next++, v);
    return *this;
}

BulkWriter &BulkWriter::text(const QString &v)
{
    if (m_sqlite) {
        // The stores keep UTF-8: handing that over spares the engine a conversion.
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(m_sqlite->stmt, ++m_next, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else
        m_query.bindValue(m_next++, v);
    return *this;
}

BulkWriter &BulkWriter::value(const QVariant &v)
{
    if (v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return number(v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return integer(v.toLongLong());
    default:
        return text(v.toString());
    }
}

int BulkWriter::row()
{
    m_next = 0;
    if (m_sqlite) {
        const int rc = sqlite3_step(m_sqlite->stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const QString why = m_sqlite->error();
            sqlite3_reset(m_sqlite->stmt);
            throw DbError(m_what, why);
        }
        sqlite3_reset(m_sqlite->stmt);
        sqlite3_clear_bindings(m_sqlite->stmt);
        return sqlite3_changes(m_sqlite->db);
    }
    if (!m_query.exec())
        throw DbError(m_what, m_query.lastError().text());
    return m_query.numRowsAffected();
}

struct BulkReader::Sqlite
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
};

BulkReader::BulkReader(const QSqlDatabase &db, const QString &sql, const Db::Binds &binds, const QString &what)
    : m_db(db), m_sql(sql), m_what(what)
{
    sqlite3 *h = sqliteHandle(db);
    if (!h) {
        m_query = forwardQuery(db, sql, binds, what);
        return;
    }
    m_sqlite = std::make_unique<Sqlite>();
    m_sqlite->db = h;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &m_sqlite->stmt, nullptr) != SQLITE_OK)
        throw DbError(what, QString::fromUtf8(sqlite3_errmsg(h)));
    bind(binds);
}

void BulkReader::rerun(const Db::Binds &binds)
{
    if (!m_sqlite) {
        m_query = forwardQuery(m_db, m_sql, binds, m_what);
        return;
    }
    sqlite3_reset(m_sqlite->stmt);
    sqlite3_clear_bindings(m_sqlite->stmt);
    bind(binds);
}

void BulkReader::bind(const Db::Binds &binds)
{
    int i = 0;
    for (const QVariant &b : binds) {
        ++i;
        int rc = SQLITE_OK;
        if (b.isNull())
            rc = sqlite3_bind_null(m_sqlite->stmt, i);
        else if (b.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(m_sqlite->stmt, i, b.toDouble());
        else if (b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong)
            rc = sqlite3_bind_int64(m_sqlite->stmt, i, b.toLongLong());
        else {
            // Dates are stored as ISO text, as Qt's own binding stores them.
            const QByteArray t = b.typeId() == QMetaType::QDate ? b.toDate().toString(Qt::ISODate).toUtf8()
                                                                 : b.toString().toUtf8();
            rc = sqlite3_bind_text(m_sqlite->stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw DbError(m_what, QString::fromUtf8(sqlite3_errmsg(m_sqlite->db)));
    }
}

BulkReader::~BulkReader()
{
    if (m_sqlite && m_sqlite->stmt)
        sqlite3_finalize(m_sqlite->stmt);
}

bool BulkReader::next()
{
    if (!m_sqlite)
        return m_query.next();
    const int rc = sqlite3_step(m_sqlite->stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        throw DbError(m_what, QString::fromUtf8(sqlite3_errmsg(m_sqlite->db)));
    return false;
}

bool BulkReader::isNull(int column) const
{
    if (!m_sqlite)
        return m_query.value(column).isNull();
    return sqlite3_column_type(m_sqlite->stmt, column) == SQLITE_NULL;
}

double BulkReader::number(int column) const
{
    if (!m_sqlite)
        return m_query.value(column).toDouble();
    // Text holding a number reads as that number, as QVariant::toDouble does;
    // other text as 0.
    if (sqlite3_column_type(m_sqlite->stmt, column) == SQLITE_TEXT)
        return text(column).toDouble();
    return sqlite3_column_double(m_sqlite->stmt, column);
}

qint64 BulkReader::integer(int column) const
{
    if (!m_sqlite)
        return m_query.value(column).toLongLong();
    return sqlite3_column_int64(m_sqlite->stmt, column);
}

QString BulkReader::text(int column) const
{
    if (!m_sqlite)
        return m_query.value(column).toString();
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_sqlite->stmt, column));
    if (!t)
        return QString();
    return QString::fromUtf8(t, sqlite3_column_bytes(m_sqlite->stmt, column));
}

QVariant BulkReader::value(int column) const
{
    if (!m_sqlite)
        return m_query.value(column);
    switch (sqlite3_column_type(m_sqlite->stmt, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_sqlite->stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_sqlite->stmt, column));
    default: return QVariant(text(column));
    }
}

IndexesSetAside::IndexesSetAside(const QSqlDatabase &db, const QString &table, const QString &what)
    : m_db(db), m_what(what)
{
    if (!sqliteHandle(db))
        return;
    const auto rows = Db::rows(db,
                               QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                              "AND sql IS NOT NULL"),
                               {table}, what);
    for (const QSqlRecord &r : rows) {
        m_create << r.value(1).toString();
        Db::exec(db, QStringLiteral("DROP INDEX \"%1\"").arg(r.value(0).toString()), {}, what);
    }
}

void IndexesSetAside::rebuild()
{
    for (const QString &sql : std::as_const(m_create))
        Db::exec(m_db, sql, {}, m_what);
    m_create.clear();
}
