/*
 * Moves many rows in and out of the store with fewer statements than one per row. BulkInsert keeps
 * each row's values as typed Held entries and, once m_group rows are complete, sends them in one
 * multi-row INSERT; on SQLite it binds directly on the engine's statement, elsewhere through a
 * prepared QSqlQuery. BulkUpdate collects key and value rows and writes them at finish, with CASE
 * statements on SQLite or one UPDATE per row elsewhere; BackgroundUpdate runs that on a thread
 * over a second SQLite connection. BulkReader steps a query through the engine or a forward-only
 * QSqlQuery, optionally over BackgroundReading's connection, and IndexesSetAside drops a table's
 * indexes until rebuild.
 */
#include "db/bulkwriter.h"

#include "db/connections.h"
#include "db/dberror.h"
#include "db/db.h"
#include "db/dialect.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>
#include <utility>


namespace {

// A query read once from front to back: rows are not kept by Qt.
QSqlQuery forwardQuery(const QSqlDatabase &db, const QString &sql, const Db::Binds &binds, const QString &what)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(what, q.lastError().text());
    // Binds are positional, in list order.
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw DbError(what, q.lastError().text());
    return q;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    // Qt's SQLite driver hands out its connection as a QVariant holding a sqlite3*; any other
    // driver or type name gives null, which callers take as the signal to use the Qt path.
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// What the store said, without Qt's own words where the store said anything.
QString errorText(const QSqlError &e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Binds a value to the engine's statement as what it is: Null, a number or
// text (dates as ISO text, as Qt's own binding stores them).
int bindVariant(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // Bools bind as 0 or 1.
        return sqlite3_bind_int64(st, i, v.toLongLong());
    default: {
        const QByteArray t = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate).toUtf8()
                                                             : v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, needed because t is freed when this
        // function returns.
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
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

// One value kept until its group is sent; kind says which of the other fields holds it.
struct BulkInsert::Held
{
    enum Kind : quint8 { Null, Number, Integer, Text, Borrowed } kind = Null;
    double number = 0;
    qint64 integer = 0;
    QByteArray text;                   // Text: its own copy
    // Only the address is kept, so the array passed to utf8 must outlive the sending of its row.
    const QByteArray *borrowed = nullptr; // Borrowed: the caller's
};

// A prepared INSERT for a fixed number of rows: stmt on SQLite, query on other engines; the
// destructor finalizes stmt.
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
// already take most of the gain. A server takes more values a statement and
// gains more from fewer round trips.
constexpr int kMaxValues = 999;
constexpr int kMaxGroup = 64;
constexpr int kMaxServerValues = 4000;
constexpr int kMaxServerGroup = 200;
} // namespace

BulkInsert::BulkInsert(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &what)
    : m_db(db), m_table(table), m_columns(columns), m_what(what)
{
    const int n = int(columns.size());
    // On SQLite, 10 columns give 999 / 10 = 99, capped at 64 rows, and 20 columns give 49; on a
    // server, 10 columns give 400, capped at 200. With more columns than the value limit the group
    // is still 1 row.
    m_group = sqliteHandle(db) ? std::max(1, std::min(kMaxGroup, kMaxValues / std::max(n, 1)))
                               : std::max(1, std::min(kMaxServerGroup, kMaxServerValues / std::max(n, 1)));
    m_held.reserve(size_t(m_group) * size_t(n));
    // The full-group statement is prepared at once, so a bad table or column name throws here
    // rather than at the first send.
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
    // A default Held has kind Null.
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
    // m_held must hold exactly one value per column for every completed row plus this one; with 3
    // columns and 2 rows done, 9 values are needed when the third row ends. The message counts
    // only this row's values.
    if (m_held.size() != size_t(m_rows + 1) * size_t(m_columns.size()))
        throw DbError(m_what, QStringLiteral("A row of %1 was given %2 values for %3 columns")
                                  .arg(m_table)
                                  .arg(qsizetype(m_held.size()) - qsizetype(m_rows) * m_columns.size())
                                  .arg(m_columns.size()));
    // A full group is sent at once, which also empties m_held.
    if (++m_rows == m_group)
        send(m_rows);
}

int BulkInsert::finish()
{
    // Leftover rows go out in a statement sized for them; the result counts every row written over
    // the object's life.
    if (m_rows > 0)
        send(m_rows);
    return m_written;
}

void BulkInsert::nameRefusedRows(int keyColumn)
{
    // Makes send run each group in its own transaction, so a refused group can be retried row by
    // row; keyColumn picks the value that names the refused row.
    m_nameRows = true;
    m_keyColumn = keyColumn;
}

QString BulkInsert::rowName(int row) const
{
    // A key column out of range, including a negative one, gives a generic name.
    if (m_keyColumn < 0 || m_keyColumn >= m_columns.size())
        return QStringLiteral("A row");
    // Row 2 with 3 columns and key column 0 reads m_held[6].
    const Held &h = m_held.at(size_t(row) * size_t(m_columns.size()) + size_t(m_keyColumn));
    QString key;
    switch (h.kind) {
    case Held::Null: return QStringLiteral("A row");
    case Held::Number: key = QString::number(h.number); break;
    case Held::Integer: key = QString::number(h.integer); break;
    case Held::Text: key = QString::fromUtf8(h.text); break;
    case Held::Borrowed: key = QString::fromUtf8(*h.borrowed); break;
    }
    return QStringLiteral("The row with id %1").arg(key);
}

QString BulkInsert::run(Statement &st, int first, int count)
{
    // from and to select count rows starting at row first; first 5, count 1 and 4 columns give
    // entries 20 to 23.
    const size_t from = size_t(first) * size_t(m_columns.size());
    const size_t to = from + size_t(count) * size_t(m_columns.size());
    if (st.stmt) {
        int i = 0;
        for (size_t at = from; at < to; ++at) {
            const Held &h = m_held[at];
            // SQLite parameters count from 1, so i is raised before binding.
            ++i;
            switch (h.kind) {
            case Held::Null: sqlite3_bind_null(st.stmt, i); break;
            case Held::Number: sqlite3_bind_double(st.stmt, i, h.number); break;
            case Held::Integer: sqlite3_bind_int64(st.stmt, i, h.integer); break;
            case Held::Text:
                // SQLITE_STATIC means the bytes are not copied; they stay valid because m_held and
                // the borrowed arrays are untouched until the bindings are cleared below.
                sqlite3_bind_text(st.stmt, i, h.text.constData(), int(h.text.size()), SQLITE_STATIC);
                break;
            case Held::Borrowed:
                sqlite3_bind_text(st.stmt, i, h.borrowed->constData(), int(h.borrowed->size()), SQLITE_STATIC);
                break;
            }
        }
        const int rc = sqlite3_step(st.stmt);
        const QString why = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(st.db));
        // Reset and clear_bindings ready the statement for the next group and drop its pointers
        // into m_held before m_held is cleared.
        sqlite3_reset(st.stmt);
        sqlite3_clear_bindings(st.stmt);
        return why;
    }
    // Qt's positional bindValue counts from 0.
    int i = 0;
    for (size_t at = from; at < to; ++at) {
        const Held &h = m_held[at];
        switch (h.kind) {
        case Held::Null: st.query->bindValue(i, QVariant()); break;
        case Held::Number: st.query->bindValue(i, h.number); break;
        case Held::Integer: st.query->bindValue(i, h.integer); break;
        case Held::Text: st.query->bindValue(i, QString::fromUtf8(h.text)); break;
        case Held::Borrowed: st.query->bindValue(i, QString::fromUtf8(*h.borrowed)); break;
        }
        ++i;
    }
    return st.query->exec() ? QString() : errorText(st.query->lastError());
}

void BulkInsert::send(int rows)
{
    // Full groups reuse m_full; a short last group uses m_tail, prepared again only when its size
    // differs from the cached one.
    std::unique_ptr<Statement> &slot = rows == m_group ? m_full : m_tail;
    if (!slot || slot->rows != rows)
        slot = statementFor(rows);
    if (!m_nameRows) {
        const QString why = run(*slot, 0, rows);
        if (!why.isEmpty())
            throw DbError(m_what, why);
    } else {
        QString why;
        {
            // The group runs in its own transaction and is committed only if the store accepted
            // it. Otherwise each row is tried alone in its own transaction with a one-row
            // statement prepared once, and the first refused row throws, as "The row with id 42: "
            // followed by the store's text.
            Transaction part(m_db, m_what);
            why = run(*slot, 0, rows);
            if (why.isEmpty())
                part.commit();
        }
        if (!why.isEmpty()) {
            // Find the row the store refuses, so the message names it.
            if (!m_one)
                m_one = statementFor(1);
            for (int r = 0; r < rows; ++r) {
                Transaction part(m_db, m_what);
                const QString refused = run(*m_one, r, 1);
                if (!refused.isEmpty())
                    throw DbError(m_what, QStringLiteral("%1: %2").arg(rowName(r), refused));
                part.commit();
            }
        }
    }
    // Reached only when the group went through; a throw above leaves the held rows in place.
    m_written += rows;
    m_rows = 0;
    m_held.clear();
}

BulkUpdate::BulkUpdate(const QSqlDatabase &db, const QString &table, const QString &column, const QString &key,
                       const QString &what)
    : BulkUpdate(db, table, QStringList{column}, key, what)
{
}

BulkUpdate::BulkUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QString &key,
                       const QString &what)
    : m_db(db), m_table(table), m_columns(columns), m_key(key), m_what(what)
{
}

void BulkUpdate::set(qint64 key, double value)
{
    // The single-value form fits only a one-column update.
    if (m_columns.size() != 1)
        throw DbError(m_what, QStringLiteral("A row of %1 was given 1 value for %2 columns").arg(m_table).arg(m_columns.size()));
    // Rows are stored flat: keys[i], with its values at i * width through i * width + width - 1.
    m_rows.keys.push_back(key);
    m_rows.values.emplace_back(value);
}

void BulkUpdate::set(qint64 key, const QVariantList &values)
{
    if (values.size() != m_columns.size())
        throw DbError(m_what, QStringLiteral("A row of %1 was given %2 values for %3 columns")
                                  .arg(m_table)
                                  .arg(values.size())
                                  .arg(m_columns.size()));
    m_rows.keys.push_back(key);
    m_rows.values.insert(m_rows.values.end(), values.begin(), values.end());
}

int BulkUpdate::grouped(void *handle, const QString &table, const QStringList &columns, const QString &key,
                        const Rows &rows, QString *error)
{
    auto *h = static_cast<sqlite3 *>(handle);
    const size_t width = size_t(columns.size());
    // Up to kGroup rows a statement: "SET c = CASE k WHEN ?1 THEN ?2 ... END,
    // d = CASE k WHEN ?1 THEN ?3 ... END WHERE k IN (?1, ...)"; the last,
    // smaller group gets its own statement. Within SQLite's oldest limit of
    // 999 values a statement.
    const size_t kGroup = std::max<size_t>(1, std::min<size_t>(32, 999 / (width + 1)));
    // Parameters are numbered row by row: row i's key is ?(i * (width + 1) + 1) and its values
    // follow. Width 1 and two rows give "SET c = CASE k WHEN ?1 THEN ?2 WHEN ?3 THEN ?4 END WHERE
    // k IN (?1,?3)"; reusing the key number in both CASE and IN keeps the count at n * (width +
    // 1). With one column, 999 / 2 = 499 is capped at 32 rows; 40 columns give 24.
    auto prepare = [&](size_t n) -> sqlite3_stmt * {
        QStringList sets;
        for (size_t c = 0; c < width; ++c) {
            QString cases;
            for (size_t i = 0; i < n; ++i)
                cases += QStringLiteral(" WHEN ?%1 THEN ?%2").arg(i * (width + 1) + 1).arg(i * (width + 1) + 2 + c);
            sets << QStringLiteral("%1 = CASE %2%3 END").arg(columns.at(int(c)), key, cases);
        }
        QString keys;
        for (size_t i = 0; i < n; ++i)
            keys += QStringLiteral("%1?%2").arg(i ? QStringLiteral(",") : QString()).arg(i * (width + 1) + 1);
        const QByteArray sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN (%4)")
                                   .arg(table, sets.join(QStringLiteral(", ")), key, keys)
                                   .toUtf8();
        sqlite3_stmt *st = nullptr;
        // On failure the message goes to *error and null comes back, which stops the loop below.
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(h));
            return nullptr;
        }
        return st;
    };
    int changed = 0;
    sqlite3_stmt *full = nullptr;
    const size_t count = rows.keys.size();
    for (size_t at = 0; at < count;) {
        const size_t n = std::min(kGroup, count - at);
        // Full-size groups share one statement kept in full; the short last group gets a fresh
        // one, finalized after use.
        sqlite3_stmt *st = n == kGroup ? (full ? full : (full = prepare(n))) : prepare(n);
        if (!st)
            break;
        for (size_t i = 0; i < n; ++i) {
            const int base = int(i * (width + 1));
            sqlite3_bind_int64(st, base + 1, rows.keys[at + i]);
            for (size_t c = 0; c < width; ++c)
                bindVariant(st, base + 2 + int(c), rows.values[(at + i) * width + c]);
        }
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(st);
        if (st != full)
            sqlite3_finalize(st);
        if (!ok)
            break;
        // sqlite3_changes counts rows the last statement changed, so keys missing from the table
        // add nothing.
        changed += sqlite3_changes(h);
        at += n;
    }
    // Finalizing a null statement does nothing, which covers the case where no full group ran.
    sqlite3_finalize(full);
    // After an error, changed counts only the groups before it; callers check error first.
    return changed;
}

int BulkUpdate::finish()
{
    Rows rows;
    // The swap empties m_rows before writing, so the object can take new rows even after a throw.
    std::swap(rows, m_rows);
    if (sqlite3 *h = sqliteHandle(m_db)) {
        QString error;
        const int changed = grouped(h, m_table, m_columns, m_key, rows, &error);
        if (!error.isEmpty())
            throw DbError(m_what, error);
        return changed;
    }
    QStringList sets;
    for (const QString &c : std::as_const(m_columns))
        sets << c + QStringLiteral(" = ?");
    QSqlQuery q(m_db);
    // Other engines get "UPDATE t SET a = ?, b = ? WHERE k = ?", run once per row with the key
    // bound last, at index width.
    if (!q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, sets.join(QStringLiteral(", ")), m_key)))
        throw DbError(m_what, q.lastError().text());
    const size_t width = size_t(m_columns.size());
    int changed = 0;
    for (size_t r = 0; r < rows.keys.size(); ++r) {
        for (size_t c = 0; c < width; ++c)
            q.bindValue(int(c), rows.values[r * width + c]);
        q.bindValue(int(width), rows.keys[r]);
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

BackgroundUpdate::BackgroundUpdate(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                                   const QString &key, const QString &what)
    : m_update(db, table, columns, key, what)
{
}

BackgroundUpdate::~BackgroundUpdate()
{
    // Joining here keeps the thread from outliving m_update, which it reads.
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundUpdate::start()
{
    const QSqlDatabase &db = m_update.m_db;
    const Connections::SqliteSecond second(db, m_update.m_what);
    // Without a usable second connection the update runs on the caller's thread inside a
    // transaction, and finish only returns the count.
    if (!second.usable()) {
        Transaction tx(db, m_update.m_what);
        m_changed = m_update.finish();
        tx.commit();
        return;
    }
    // Runs on the thread: nothing there touches Qt's connection.
    m_thread = std::thread([this, second] {
        auto fail = [&](const QString &why) {
            m_failed = true;
            m_error = why;
        };
        QString why;
        // The thread opens its own read-write connection; BEGIN IMMEDIATE takes SQLite's write
        // lock from the start.
        sqlite3 *own = second.open(Connections::Access::ReadWrite, &why);
        if (!own) {
            fail(why.isEmpty() ? QStringLiteral("The store could not be opened.") : why);
            return;
        }
        if (sqlite3_exec(own, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(QString::fromUtf8(sqlite3_errmsg(own)));
            Connections::SqliteSecond::close(own);
            return;
        }
        QString error;
        const BulkUpdate &u = m_update;
        // The thread reads m_update's rows in place, so no rows may be added before finish has
        // joined it.
        m_changed = BulkUpdate::grouped(own, u.m_table, u.m_columns, u.m_key, u.m_rows, &error);
        if (error.isEmpty() && sqlite3_exec(own, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(own));
        // Any error rolls back the whole update and reports zero rows changed.
        if (!error.isEmpty()) {
            sqlite3_exec(own, "ROLLBACK", nullptr, nullptr, nullptr);
            m_changed = 0;
            fail(error);
        }
        Connections::SqliteSecond::close(own);
    });
}

int BackgroundUpdate::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    // A failure is thrown once; m_failed is reset, so a later call returns the count.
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
    const Connections::SqliteSecond second(m_db, QStringLiteral("Opening the store a second time"));
    // Without a second connection the work runs at once on the caller's thread, and any exception
    // is kept for wait.
    if (!second.usable()) {
        try {
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        return;
    }
    m_thread = std::thread([this, second, work = std::move(work)] {
        sqlite3 *own = nullptr;
        try {
            QString why;
            own = second.open(Connections::Access::ReadOnly, &why);
            if (!own)
                throw DbError(QStringLiteral("Opening the store a second time"), why);
            // m_own lets BulkReaders built inside work read over this connection; it is cleared
            // before the connection closes.
            m_own = own;
            work();
        } catch (...) {
            m_error = std::current_exception();
        }
        m_own = nullptr;
        Connections::SqliteSecond::close(own);
    });
}

void BackgroundReading::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    // The kept exception is rethrown once; exchange empties it, so a second wait returns normally.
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
    // A BackgroundReading with no connection of its own leads to the same choice as the plain
    // constructor.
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
    // On the Qt path the query is prepared and run again; on SQLite the statement is reset and
    // rebound, so the next call to next starts from the first row.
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
    // sqlite3_column_double converts integers and nulls, null reading as 0.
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
    // The length comes from sqlite3_column_bytes, called after sqlite3_column_text, so it matches
    // the UTF-8 text.
    return QString::fromUtf8(t, sqlite3_column_bytes(m_sqlite->stmt, column));
}

QByteArray BulkReader::utf8(int column) const
{
    if (!m_sqlite)
        return m_query.value(column).toString().toUtf8();
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_sqlite->stmt, column));
    if (!t)
        return QByteArray();
    // fromRawData copies nothing: the array points into SQLite's row and holds only until the next
    // next, rerun or destruction.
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
    // Text and blob columns both come back as text.
    default: return QVariant(text(column));
    }
}

IndexesSetAside::IndexesSetAside(const QSqlDatabase &db, const QString &table, const QString &what)
    : m_db(db), m_what(what)
{
    // Indexes are set aside only on SQLite; elsewhere nothing is dropped and rebuild has nothing
    // to run.
    if (!sqliteHandle(db))
        return;
    for (const Dialect::IndexInfo &index : Dialect(db).indexes(db, table, what)) {
        // Each definition is kept before its index is dropped, so rebuild can run the same
        // statements.
        m_create << index.definition;
        Db::exec(db, QStringLiteral("DROP INDEX \"%1\"").arg(index.name), {}, what);
    }
}

void IndexesSetAside::rebuild()
{
    for (const QString &sql : std::as_const(m_create))
        Db::exec(m_db, sql, {}, m_what);
    // Clearing the list makes a second rebuild run nothing.
    m_create.clear();
}
