#include "db/bulkwriter.h"

#include "db/dberror.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <utility>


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

// A stored value as read, handed on as what it is: Null, a number or text.
template <class Writer>
Writer &byType(Writer &w, const QVariant &v)
{
    if (v.isNull())
        return w.null();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return w.number(v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return w.integer(v.toLongLong());
    default:
        return w.text(v.toString());
    }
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

BulkWriter &BulkWriter::utf8(const QByteArray &v)
{
    if (m_sqlite)
        sqlite3_bind_text(m_sqlite->stmt, ++m_next, v.constData(), int(v.size()), SQLITE_STATIC);
    else
        m_query.bindValue(m_next++, QString::fromUtf8(v));
    return *this;
}

BulkWriter &BulkWriter::value(const QVariant &v)
{
    return byType(*this, v);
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

struct BulkInsert::Held
{
    enum Kind : quint8 { Null, Number, Integer, Text, Borrowed } kind = Null;
    double number = 0;
    qint64 integer = 0;
    QByteArray text;                   // Text: its own copy
    const QByteArray *borrowed = nullptr; // Borrowed: the caller's
};

struct BulkInsert::Statement
{
    int rows = 0;
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    std::unique_ptr<QSqlQuery> query; // engines other than SQLite

    ~Statement()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};

namespace {
// SQLite's oldest limit on a statement's values is 999; 64 rows a statement
// already take most of the gain.
constexpr int kMaxValues = 999;
constexpr int kMaxGroup = 64;
} // namespace

BulkInsert::BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &what)
    : m_db(db), m_table(table), m_columns(columns), m_what(what)
{
    const int n = int(columns.size());
    m_group = sqliteHandle(db) && n > 0 ? std::max(1, std::min(kMaxGroup, kMaxValues / n)) : 1;
    m_held.reserve(size_t(m_group) * size_t(n));
    m_full = statementFor(m_group);
}

BulkInsert::~BulkInsert() = default;

std::unique_ptr<BulkInsert::Statement> BulkInsert::statementFor(int rows)
{
    auto st = std::make_unique<Statement>();
    st->rows = rows;
    QStringList marks;
    for (int i = 0; i < m_columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << one;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(m_table, m_columns.join(QStringLiteral(", ")), values.join(QLatin1Char(',')));
    if (sqlite3 *h = sqliteHandle(m_db)) {
        st->db = h;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st->stmt, nullptr) != SQLITE_OK)
            throw DbError(m_what, QString::fromUtf8(sqlite3_errmsg(h)));
    } else {
        st->query = std::make_unique<QSqlQuery>(m_db);
        if (!st->query->prepare(sql))
            throw DbError(m_what, st->query->lastError().text());
    }
    return st;
}

BulkInsert &BulkInsert::null()
{
    m_held.push_back({});
    return *this;
}

BulkInsert &BulkInsert::number(double v)
{
    Held h;
    h.kind = Held::Number;
    h.number = v;
    m_held.push_back(std::move(h));
    return *this;
}

BulkInsert &BulkInsert::integer(qint64 v)
{
    Held h;
    h.kind = Held::Integer;
    h.integer = v;
    m_held.push_back(std::move(h));
    return *this;
}

BulkInsert &BulkInsert::text(const QString &v)
{
    Held h;
    h.kind = Held::Text;
    h.text = v.toUtf8();
    m_held.push_back(std::move(h));
    return *this;
}

BulkInsert &BulkInsert::utf8(const QByteArray &v)
{
    Held h;
    h.kind = Held::Borrowed;
    h.borrowed = &v;
    m_held.push_back(std::move(h));
    return *this;
}

BulkInsert &BulkInsert::value(const QVariant &v)
{
    return byType(*this, v);
}

void BulkInsert::row()
{
    if (m_held.size() != size_t(m_rows + 1) * size_t(m_columns.size()))
        throw DbError(m_what, QStringLiteral("A row of %1 was given %2 values for %3 columns")
                                  .arg(m_table)
                                  .arg(qsizetype(m_held.size()) - qsizetype(m_rows) * m_columns.size())
                                  .arg(m_columns.size()));
    if (++m_rows == m_group)
        send(m_rows);
}

int BulkInsert::finish()
{
    if (m_rows > 0)
        send(m_rows);
    return m_written;
}

void BulkInsert::send(int rows)
{
    std::unique_ptr<Statement> &slot = rows == m_group ? m_full : m_tail;
    if (!slot || slot->rows != rows)
        slot = statementFor(rows);
    Statement &st = *slot;
    if (st.stmt) {
        int i = 0;
        for (const Held &h : m_held) {
            ++i;
            switch (h.kind) {
            case Held::Null: sqlite3_bind_null(st.stmt, i); break;
            case Held::Number: sqlite3_bind_double(st.stmt, i, h.number); break;
            case Held::Integer: sqlite3_bind_int64(st.stmt, i, h.integer); break;
            case Held::Text:
                sqlite3_bind_text(st.stmt, i, h.text.constData(), int(h.text.size()), SQLITE_STATIC);
                break;
            case Held::Borrowed:
                sqlite3_bind_text(st.stmt, i, h.borrowed->constData(), int(h.borrowed->size()), SQLITE_STATIC);
                break;
            }
        }
        const int rc = sqlite3_step(st.stmt);
        const QString why = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(st.db));
        sqlite3_reset(st.stmt);
        sqlite3_clear_bindings(st.stmt);
        if (rc != SQLITE_DONE)
            throw DbError(m_what, why);
    } else {
        int i = 0;
        for (const Held &h : m_held) {
            switch (h.kind) {
            case Held::Null: st.query->bindValue(i, QVariant()); break;
            case Held::Number: st.query->bindValue(i, h.number); break;
            case Held::Integer: st.query->bindValue(i, h.integer); break;
            case Held::Text: st.query->bindValue(i, QString::fromUtf8(h.text)); break;
            case Held::Borrowed: st.query->bindValue(i, QString::fromUtf8(*h.borrowed)); break;
            }
            ++i;
        }
        if (!st.query->exec())
            throw DbError(m_what, st.query->lastError().text());
    }
    m_written += rows;
    m_rows = 0;
    m_held.clear();
}

BulkUpdate::BulkUpdate(const QSqlDatabase &db, const QString &table, const QString &column, const QString &key,
                       const QString &what)
    : m_db(db), m_table(table), m_column(column), m_key(key), m_what(what)
{
}

int BulkUpdate::grouped(void *handle, const QString &table, const QString &column, const QString &key,
                        const Rows &rows, QString *error)
{
    auto *h = static_cast<sqlite3 *>(handle);
    // Up to kGroup rows a statement: "SET c = CASE k WHEN ?1 THEN ?2 ... END
    // WHERE k IN (?1, ...)"; the last, smaller group gets its own statement.
    constexpr size_t kGroup = 32;
    auto prepare = [&](size_t n) -> sqlite3_stmt * {
        QString cases, keys;
        for (size_t i = 0; i < n; ++i) {
            cases += QStringLiteral(" WHEN ?%1 THEN ?%2").arg(2 * i + 1).arg(2 * i + 2);
            keys += QStringLiteral("%1?%2").arg(i ? QStringLiteral(",") : QString()).arg(2 * i + 1);
        }
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 = CASE %3%4 END WHERE %3 IN (%5)")
                                   .arg(table, column, key, cases, keys)
                                   .toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(h));
            return nullptr;
        }
        return st;
    };
    int changed = 0;
    sqlite3_stmt *full = nullptr;
    for (size_t at = 0; at < rows.size();) {
        const size_t n = std::min(kGroup, rows.size() - at);
        sqlite3_stmt *st = n == kGroup ? (full ? full : (full = prepare(n))) : prepare(n);
        if (!st)
            break;
        for (size_t i = 0; i < n; ++i) {
            sqlite3_bind_int64(st, int(2 * i + 1), rows[at + i].first);
            sqlite3_bind_double(st, int(2 * i + 2), rows[at + i].second);
        }
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(st);
        if (st != full)
            sqlite3_finalize(st);
        if (!ok)
            break;
        changed += sqlite3_changes(h);
        at += n;
    }
    sqlite3_finalize(full);
    return changed;
}

int BulkUpdate::finish()
{
    Rows rows;
    rows.swap(m_rows);
    if (sqlite3 *h = sqliteHandle(m_db)) {
        QString error;
        const int changed = grouped(h, m_table, m_column, m_key, rows, &error);
        if (!error.isEmpty())
            throw DbError(m_what, error);
        return changed;
    }
    QSqlQuery q(m_db);
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(m_table, m_column, m_key)))
        throw DbError(m_what, q.lastError().text());
    int changed = 0;
    for (const auto &[key, value] : rows) {
        q.bindValue(0, value);
        q.bindValue(1, key);
        if (!q.exec())
            throw DbError(m_what, q.lastError().text());
        changed += q.numRowsAffected();
    }
    return changed;
}

BackgroundUpdate::BackgroundUpdate(const QSqlDatabase &db, const QString &table, const QString &column,
                                   const QString &key, const QString &what)
    : m_update(db, table, column, key, what)
{
}

BackgroundUpdate::~BackgroundUpdate()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundUpdate::start()
{
    const QSqlDatabase &db = m_update.m_db;
    sqlite3 *h = sqliteHandle(db);
    const char *file = h ? sqlite3_db_filename(h, "main") : nullptr;
    if (!h || !sqlite3_get_autocommit(h) || !file || !*file) {
        Transaction tx(db, m_update.m_what);
        m_changed = m_update.finish();
        tx.commit();
        return;
    }
    const int sync = Db::scalar(db, QStringLiteral("PRAGMA synchronous"), {}, m_update.m_what).toInt();
    // Runs on the thread: nothing there touches Qt's connection.
    m_thread = std::thread([this, path = QByteArray(file), sync] {
        sqlite3 *own = nullptr;
        auto fail = [&](const QString &why) {
            m_failed = true;
            m_error = why;
        };
        if (sqlite3_open_v2(path.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            fail(own ? QString::fromUtf8(sqlite3_errmsg(own)) : QStringLiteral("The store could not be opened."));
            sqlite3_close(own);
            return;
        }
        sqlite3_busy_timeout(own, 10000);
        const QByteArray pragma = "PRAGMA synchronous=" + QByteArray::number(sync);
        if (sqlite3_exec(own, pragma.constData(), nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(own, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(QString::fromUtf8(sqlite3_errmsg(own)));
            sqlite3_close(own);
            return;
        }
        QString error;
        const BulkUpdate &u = m_update;
        m_changed = BulkUpdate::grouped(own, u.m_table, u.m_column, u.m_key, u.m_rows, &error);
        if (error.isEmpty() && sqlite3_exec(own, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(own));
        if (!error.isEmpty()) {
            sqlite3_exec(own, "ROLLBACK", nullptr, nullptr, nullptr);
            m_changed = 0;
            fail(error);
        }
        sqlite3_close(own);
    });
}

int BackgroundUpdate::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_failed) {
        m_failed = false;
        throw DbError(m_update.m_what, m_error);
    }
    return m_changed;
}

BackgroundReading::~BackgroundReading()
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundReading::start(std::function<void()> work)
{
    sqlite3 *h = sqliteHandle(m_db);
    const char *file = h ? sqlite3_db_filename(h, "main") : nullptr;
    if (!h || !sqlite3_get_autocommit(h) || !file || !*file) {
        try {
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        return;
    }
    m_thread = std::thread([this, path = QByteArray(file), work = std::move(work)] {
        sqlite3 *own = nullptr;
        try {
            if (sqlite3_open_v2(path.constData(), &own, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
                throw DbError(QStringLiteral("Opening the store a second time"),
                              own ? QString::fromUtf8(sqlite3_errmsg(own)) : QString());
            sqlite3_busy_timeout(own, 10000);
            m_own = own;
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        m_own = nullptr;
        sqlite3_close(own);
    });
}

void BackgroundReading::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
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
    open(h, binds);
}

BulkReader::BulkReader(const BackgroundReading &source, const QString &sql, const Db::Binds &binds,
                       const QString &what)
    : m_db(source.m_db), m_sql(sql), m_what(what)
{
    if (!source.m_own) {
        sqlite3 *h = sqliteHandle(m_db);
        if (!h) {
            m_query = forwardQuery(m_db, sql, binds, what);
            return;
        }
        open(h, binds);
        return;
    }
    open(static_cast<sqlite3 *>(source.m_own), binds);
}

void BulkReader::open(void *handle, const Db::Binds &binds)
{
    auto *h = static_cast<sqlite3 *>(handle);
    m_sqlite = std::make_unique<Sqlite>();
    m_sqlite->db = h;
    const QByteArray text = m_sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &m_sqlite->stmt, nullptr) != SQLITE_OK)
        throw DbError(m_what, QString::fromUtf8(sqlite3_errmsg(h)));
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

QByteArray BulkReader::utf8(int column) const
{
    if (!m_sqlite)
        return m_query.value(column).toString().toUtf8();
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_sqlite->stmt, column));
    if (!t)
        return QByteArray();
    return QByteArray::fromRawData(t, sqlite3_column_bytes(m_sqlite->stmt, column));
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
