/*
 * Lets a query on the report store read main-store tables written as live.<table> when the main
 * store has its own connection. prepare returns a query without such names unchanged; otherwise it
 * opens the main store once, runs on the server each WITH part that reads only main-store tables,
 * loading its rows into a temporary table named after the part and dropping the part from the
 * query, then copies each live table the query still names into an in-memory database attached as
 * live. The attachment and the set of copied tables stay with the object, so a table is copied
 * once however many queries are prepared; the main connection is closed by the destructor.
 */
#include "reporting/livetables.h"
#include "reporting/reportsource.h"

#include "db/bulkwriter.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "db/dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Every identifier-like word of the queries in lower case, keywords and words inside quoted text
// included, so a column counts as used when its name appears anywhere.
QSet<QString> wordsOf(const QStringList &queries)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> out;
    for (const QString &q : queries)
        for (auto it = word.globalMatch(q); it.hasNext();)
            out.insert(it.next().captured(0).toLower());
    return out;
}

// Matches SELECT *, SELECT DISTINCT * and any qualified t.*, in any letter case.
bool selectsEverything(const QStringList &queries)
{
    static const QRegularExpression star(QStringLiteral("(\\bSELECT\\s+(DISTINCT\\s+)?\\*|\\.\\*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &q : queries)
        if (star.match(q).hasMatch())
            return true;
    return false;
}

// The local column type of a value read from the server.
QString localType(const QSqlField &field, const Dialect &local)
{
    // Dates, decimals and integers (bool included) get the local dialect's matching type; every
    // other type becomes text.
    switch (field.metaType().id()) {
    case QMetaType::QDate: return local.dateType();
    case QMetaType::Double: case QMetaType::Float: return local.decimalType();
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return local.integerType();
    default: return local.textType();
    }
}


// Every row of `read` into `write`; dates as the folder's store keeps them.
void copyRows(QSqlQuery &read, int columns, BulkInsert &write)
{
    // Non-null dates are written as ISO text; null dates and all other values go through
    // unchanged. finish is called after the last row.
    while (read.next()) {
        for (int i = 0; i < columns; ++i) {
            const QVariant v = read.value(i);
            if (v.typeId() == QMetaType::QDate && !v.isNull())
                write.text(v.toDate().toString(Qt::ISODate));
            else
                write.value(v);
        }
        write.row();
    }
    write.finish();
}

bool isIdentChar(QChar c)
{
    // Non-ASCII letters and digits count as well.
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Past white space and comments from `pos`.
int skipSpace(const QString &q, int pos)
{
    const int n = q.size();
    while (pos < n) {
        if (q.at(pos).isSpace()) {
            ++pos;
        } else if (q.mid(pos, 2) == QLatin1String("--")) {
            // A line comment runs up to the newline, which the next pass then skips as white
            // space.
            while (pos < n && q.at(pos) != QLatin1Char('\n'))
                ++pos;
        } else if (q.mid(pos, 2) == QLatin1String("/*")) {
            const int end = q.indexOf(QLatin1String("*/"), pos + 2);
            // An unterminated block comment skips to the end of the text.
            pos = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return pos;
}

bool keywordAt(const QString &q, int pos, QLatin1String word)
{
    // Case-insensitive and must not run on into an identifier, so WITH does not match the start of
    // WITHOUT, nor AS the start of ASC.
    return q.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) == 0
        && (pos + word.size() >= q.size() || !isIdentChar(q.at(pos + word.size())));
}

// A name at `pos` (plain or in double quotes); empty when there is none.
QString nameAt(const QString &q, int *pos)
{
    int i = *pos;
    // A quoted name comes back without its quotes; when the closing quote is missing the result is
    // empty and pos stays where it was.
    if (i < q.size() && q.at(i) == QLatin1Char('"')) {
        const int end = q.indexOf(QLatin1Char('"'), i + 1);
        if (end < 0)
            return QString();
        *pos = end + 1;
        return q.mid(i + 1, end - i - 1);
    }
    // An unquoted name is the run of identifier characters; empty when pos is not on one.
    while (i < q.size() && isIdentChar(q.at(i)))
        ++i;
    const QString name = q.mid(*pos, i - *pos);
    *pos = i;
    return name;
}

// The position of the bracket closing the one at `open`, past quoted text
// and comments; -1 when it is missing.
int closingBracket(const QString &q, int open)
{
    // Counts brackets from the one at open; brackets inside quoted text or comments do not count.
    int depth = 0;
    const int n = q.size();
    for (int i = open; i < n; ++i) {
        const QChar c = q.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            // Stops at a quote that is not doubled; a doubled quote is jumped over as text, so
            // 'it''s' ends at the final quote.
            while (j < n && !(q.at(j) == c && (j + 1 >= n || q.at(j + 1) != c)))
                j += q.at(j) == c ? 2 : 1;
            i = j;
        } else if (q.mid(i, 2) == QLatin1String("--") || q.mid(i, 2) == QLatin1String("/*")) {
            // Minus one because the loop's increment moves onto the first character after the
            // comment.
            i = skipSpace(q, i) - 1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

const QRegularExpression &livePrefix()
{
    // The lookahead leaves the table name in place, so replacing a match removes just the live.
    // prefix.
    static const QRegularExpression re(QStringLiteral("\\blive\\s*\\.\\s*(?=[A-Za-z_])"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

LiveTables::LiveTables(const QSqlDatabase &scratch, const QString &dataDir, const QString &purpose)
    : m_scratch(scratch), m_dataDir(dataDir), m_purpose(purpose)
{
}

LiveTables::~LiveTables()
{
    Connections::close(m_main);
}

// Distinct names in order of first mention; live.CO_Items and LIVE.co_items give the single entry
// co_items.
QStringList LiveTables::named(const QStringList &queries)
{
    static const QRegularExpression live(QStringLiteral("\\blive\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &q : queries)
        for (auto it = live.globalMatch(q); it.hasNext();) {
            const QString table = it.next().captured(1).toLower();
            if (!out.contains(table))
                out << table;
        }
    return out;
}

QStringList LiveTables::columnsUsed(const QStringList &queries, const QStringList &available)
{
    // The names keep the spelling and order of available.
    if (selectsEverything(queries))
        return available;
    const QSet<QString> words = wordsOf(queries);
    QStringList out;
    for (const QString &c : available)
        if (words.contains(c.toLower()))
            out << c;
    return out;
}

// Accepts name [(columns)] AS [NOT] [MATERIALIZED] (body), repeated after commas; any other shape
// returns false, possibly with some parts already filled.
bool LiveTables::splitWith(const QString &query, QList<Part> *parts, bool *recursive, QString *rest)
{
    parts->clear();
    *recursive = false;
    int pos = skipSpace(query, 0);
    if (!keywordAt(query, pos, QLatin1String("WITH")))
        return false;
    // The numbers added here and below are the keyword lengths: WITH 4, RECURSIVE 9, AS 2, NOT 3,
    // MATERIALIZED 12.
    pos = skipSpace(query, pos + 4);
    if (keywordAt(query, pos, QLatin1String("RECURSIVE"))) {
        *recursive = true;
        pos = skipSpace(query, pos + 9);
    }
    for (;;) {
        Part part;
        const int start = pos;
        part.name = nameAt(query, &pos);
        if (part.name.isEmpty())
            return false;
        pos = skipSpace(query, pos);
        if (pos < query.size() && query.at(pos) == QLatin1Char('(')) {
            const int close = closingBracket(query, pos);
            if (close < 0)
                return false;
            // The column list is split at commas with double quotes removed.
            for (const QString &c : query.mid(pos + 1, close - pos - 1).split(QLatin1Char(',')))
                part.columns << c.trimmed().remove(QLatin1Char('"'));
            pos = skipSpace(query, close + 1);
        }
        if (!keywordAt(query, pos, QLatin1String("AS")))
            return false;
        pos = skipSpace(query, pos + 2);
        if (keywordAt(query, pos, QLatin1String("NOT")))
            pos = skipSpace(query, pos + 3);
        if (keywordAt(query, pos, QLatin1String("MATERIALIZED")))
            pos = skipSpace(query, pos + 12);
        if (pos >= query.size() || query.at(pos) != QLatin1Char('('))
            return false;
        const int close = closingBracket(query, pos);
        if (close < 0)
            return false;
        part.body = query.mid(pos + 1, close - pos - 1);
        // From the name to the closing bracket, so a part that stays can be written back
        // unchanged.
        part.text = query.mid(start, close + 1 - start);
        parts->append(part);
        pos = skipSpace(query, close + 1);
        if (pos < query.size() && query.at(pos) == QLatin1Char(',')) {
            pos = skipSpace(query, pos + 1);
            continue;
        }
        break;
    }
    *rest = query.mid(pos);
    return true;
}

bool LiveTables::openMain(QString *why)
{
    if (m_main.isOpen())
        return true;
    *why = Connections::openMain(m_main, m_purpose, m_dataDir);
    // Connections::openMain returns the error text; empty means the store is open.
    return why->isEmpty();
}

// A prepare or exec failure returns false with why untouched, so prepare keeps the part; a failure
// writing the temporary table sets why, which makes prepare give up.
bool LiveTables::runOnServer(const Part &part, const QMap<int, QVariant> &params, QString *why)
{
    QList<int> order;
    // order lists the ?N number of each positional placeholder in turn, so a number used twice is
    // bound twice.
    QString sql = ReportSource::bindableQuery(part.body, &order);
    // The server's own tables carry no live. prefix.
    sql.replace(livePrefix(), QString());
    QSqlQuery read(m_main);
    read.setForwardOnly(true);
    if (!read.prepare(sql))
        return false;
    for (int pos : order) {
        QVariant v = params.value(pos);
        if (v.typeId() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        // A parameter the caller did not give binds as an empty string.
        read.addBindValue(v.isValid() ? v : QVariant(QString()));
    }
    if (!read.exec())
        return false;
    const QSqlRecord rec = read.record();
    // A column list whose count differs from the result's columns cannot name them.
    if (!part.columns.isEmpty() && part.columns.size() != rec.count())
        return false;
    const Dialect local(m_scratch);
    QStringList names, definitions;
    for (int i = 0; i < rec.count(); ++i) {
        names << (part.columns.isEmpty() ? rec.fieldName(i) : part.columns.at(i));
        definitions << names.last() + QLatin1Char(' ') + localType(rec.field(i), local);
    }
    // The temporary table is dropped and created again, so a second run under the same part name
    // replaces the earlier rows.
    try {
        Transaction tx(m_scratch, QStringLiteral("Reading the main store for the report"));
        Db::execPlain(m_scratch, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(part.name));
        Db::execPlain(m_scratch, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(part.name, definitions.join(QStringLiteral(", "))));
        BulkInsert write(m_scratch, QStringLiteral("temp.") + part.name, names, QStringLiteral("Reading the main store for the report"));
        copyRows(read, rec.count(), write);
        tx.commit();
    } catch (const DbError &e) {
        *why = e.doing() + QStringLiteral(": ") + e.dbText();
        return false;
    }
    return true;
}

QString LiveTables::prepare(const QString &query, const QMap<int, QVariant> &params, QString *why)
{
    // Cleared first: after a false from runOnServer, an empty why means only that the part stays
    // in the query.
    why->clear();
    if (named({query}).isEmpty())
        return query;
    if (!openMain(why))
        return QString();
    QString out = query;
    QList<Part> parts;
    bool recursive = false;
    QString rest;
    if (splitWith(query, &parts, &recursive, &rest)) {
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        QStringList kept;
        bool anyRun = false;
        for (const Part &p : parts) {
            // Only a part that reads the main store and none of the parts
            // before it (which live in the report store) can run there.
            bool local = named({p.body}).isEmpty();
            for (auto it = word.globalMatch(p.body); !local && it.hasNext();) {
                const QString w = it.next().captured(0);
                for (const Part &other : parts)
                    if (other.name.compare(w, Qt::CaseInsensitive) == 0)
                        local = true;
            }
            if (!local && runOnServer(p, params, why)) {
                anyRun = true;
                continue;
            }
            // why is set only by a real failure, which ends the preparation; otherwise the part
            // stays as written.
            if (!why->isEmpty())
                return QString();
            kept << p.text;
        }
        // Only rebuilt when a part moved. For WITH a AS (... live.x ...), b AS (... a ...) SELECT
        // ..., a becomes a temporary table and the query becomes WITH b AS (...) followed by the
        // SELECT; with every part moved, only the main statement is left.
        if (anyRun)
            out = kept.isEmpty() ? rest
                                 : QStringLiteral("WITH %1%2\n%3")
                                       .arg(recursive ? QStringLiteral("RECURSIVE ") : QString(),
                                            kept.join(QStringLiteral(",\n")), rest);
    }
    // Live tables still named by kept parts or the main statement are copied now.
    if (!copyTables(out, why))
        return QString();
    return out;
}

bool LiveTables::copyTables(const QString &query, QString *why)
{
    const QStringList tables = named({query});
    if (tables.isEmpty())
        return true;
    const Dialect server(m_main);
    const Dialect local(m_scratch);
    try {
        // Attached once per object; later calls reuse the same in-memory database.
        if (!m_attached) {
            Db::execPlain(m_scratch, QStringLiteral("ATTACH DATABASE ':memory:' AS live"), QStringLiteral("Preparing the report"));
            m_attached = true;
        }
        Transaction tx(m_scratch, QStringLiteral("Copying the main-store rows the report reads"));
        for (const QString &table : tables) {
            if (m_copied.contains(table))
                continue;
            // A table the main store lacks stays missing: the query names it.
            const QStringList columns = columnsUsed({query}, server.columns(m_main, table));
            // Also skips a table whose columns none of the query mentions.
            if (columns.isEmpty())
                continue;
            QSqlQuery read(m_main);
            read.setForwardOnly(true);
            // Reads every row of the table; the query's filters apply only later on the copy.
            if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table))) {
                *why = QStringLiteral("Reading %1 from the main store: %2").arg(table, read.lastError().text());
                return false;
            }
            const QSqlRecord rec = read.record();
            QStringList definitions;
            for (int i = 0; i < rec.count(); ++i)
                definitions << columns.at(i) + QLatin1Char(' ') + localType(rec.field(i), local);
            Db::execPlain(m_scratch, QStringLiteral("CREATE TABLE live.%1 (%2)").arg(table, definitions.join(QStringLiteral(", "))),
                          QStringLiteral("Preparing the report"));
            BulkInsert write(m_scratch, QStringLiteral("live.") + table, columns,
                             QStringLiteral("Copying %1 for the report").arg(table));
            copyRows(read, rec.count(), write);
            m_copied.insert(table);
        }
        // All tables copied in this call are committed together.
        tx.commit();
    } catch (const DbError &e) {
        *why = e.doing() + QStringLiteral(": ") + e.dbText();
        return false;
    }
    return true;
}
