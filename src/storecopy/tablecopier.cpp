/*
 * Copies the main store's tables between two connections in two passes. copyMainStore first builds
 * a Plan for each table definition, matching source tables and columns case-insensitively, and
 * throws DbError on any source column it does not know, so no row is written until every table has
 * passed. It then runs a TableCopy for each table the source holds, which streams the rows ordered
 * by key into BulkInsert, and compares the source count, the rows read and the destination count.
 * On PostgreSQL each table's key sequence is then set past its largest key. foreignTables lists
 * the source again to find the tables outside the definitions.
 */
#include "storecopy/tablecopier.h"

#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/dialect.h"
#include "schema/schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

// Prefers the driver's database text and falls back to Qt's own text when that is empty.
QString errorText(const QSqlError &e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Returns the entry of names that matches wanted regardless of case, in the list's own spelling:
// named({"Items"}, "items") gives "Items". Gives an empty string when nothing matches.
QString named(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

struct Plan
{
    Schema::Table table;
    QString sourceName;   // empty: the source lacks the table
    QStringList columns;  // as the program names them, in the source's order
    // True for the key column and for columns typed Schema::Type::Integer.
    QList<bool> whole;    // per column: holds whole numbers only
};

class TableCopy
{
public:
    TableCopy(const QSqlDatabase &from, const QSqlDatabase &to, const Plan &plan)
        : m_from(from), m_to(to), m_plan(plan), m_what(QStringLiteral("Copying the rows of %1").arg(plan.table.name))
    {
    }

    qint64 run()
    {
        // -1 when the table has no key column: the rows are then read in no set order, and a bad
        // row is named only as "A row".
        const int keyAt = m_plan.columns.indexOf(Schema::keyColumn());
        QSqlQuery read(m_from);
        // Rows are read once, front to back, so the driver need not keep them.
        read.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3")
                                .arg(m_plan.columns.join(QLatin1Char(',')), m_plan.sourceName,
                                     keyAt >= 0 ? QStringLiteral(" ORDER BY ") + Schema::keyColumn() : QString());
        if (!read.exec(sql))
            throw DbError(m_what, errorText(read.lastError()));
        BulkInsert write(m_to, m_plan.table.name, m_plan.columns, m_what);
        // Tells BulkInsert which value of a row is its key, keyAt being -1 when there is none, so
        // a refused row can be named.
        write.nameRefusedRows(keyAt);
        qint64 count = 0;
        while (read.next()) {
            for (int i = 0; i < m_plan.columns.size(); ++i) {
                // For example, 3.5 in an Integer column throws, while 4.0 passes because
                // floor(4.0) equals 4.0; only values of type Double are checked.
                const QVariant v = read.value(i);
                // A fraction in a whole-number column would be rounded away
                // by the destination without a word.
                if (m_plan.whole.at(i) && !v.isNull() && v.typeId() == QMetaType::Double
                    && v.toDouble() != std::floor(v.toDouble()))
                    throw DbError(m_what, QStringLiteral("%1 holds %2 in the column %3, which takes whole numbers only")
                                              .arg(rowName(keyAt >= 0 ? read.value(keyAt) : QVariant()), v.toString(),
                                                   m_plan.columns.at(i)));
                write.value(v);
            }
            write.row();
            ++count;
        }
        // next() also returns false on a read error; this tells such an error apart from the end
        // of the rows.
        if (read.lastError().isValid())
            throw DbError(m_what, errorText(read.lastError()));
        // Sends whatever rows are still gathered for a statement.
        write.finish();
        return count;
    }

private:
    static QString rowName(const QVariant &key)
    {
        return key.isValid() ? QStringLiteral("The row with id %1").arg(key.toString()) : QStringLiteral("A row");
    }

    QSqlDatabase m_from;
    QSqlDatabase m_to;
    // A reference: the Plan must outlive the copy, which holds in copyMainStore, where each
    // TableCopy is a temporary inside the loop over plans.
    const Plan &m_plan;
    QString m_what;
};

} // namespace

TableCopier::TableCopier(const QSqlDatabase &from, const QSqlDatabase &to)
    : m_from(from), m_to(to)
{
}

QList<TableCopier::Copied> TableCopier::copyMainStore(bool emptyFirst)
{
    const Dialect source(m_from);
    const Dialect destination(m_to);
    const QStringList sourceTables = source.tables(m_from, QStringLiteral("Listing the tables to copy"));

    // Every check before the first row is written.
    QList<Plan> plans;
    for (const Schema::Table &t : Schema::mainStoreTables()) {
        // sourceName is empty when the source has no such table; its columns then stay empty, and
        // nothing is copied for it.
        Plan p{t, named(sourceTables, t.name), {}, {}};
        if (!p.sourceName.isEmpty()) {
            QHash<QString, bool> known{{Schema::keyColumn(), true}};
            QStringList names{Schema::keyColumn()};
            for (const Schema::Column &c : t.columns) {
                // Stored lowered, so that the lookup by name.toLower() below finds it.
                known.insert(c.name.toLower(), c.type == Schema::Type::Integer);
                names << c.name;
            }
            for (const QString &c : source.columns(m_from, p.sourceName, QStringLiteral("Reading the columns of %1").arg(t.name))) {
                const QString name = named(names, c);
                // Throws while plans are still being built, before any table is emptied or
                // written.
                if (name.isEmpty())
                    throw DbError(QStringLiteral("Checking the table %1").arg(t.name),
                                  QStringLiteral("its column %1 is not one of this program's, so its values would be lost; "
                                                 "nothing was copied")
                                      .arg(c));
                p.columns << name;
                p.whole << known.value(name.toLower());
            }
        }
        plans << p;
    }

    QList<Copied> out;
    for (const Plan &p : plans) {
        Copied c{p.table.name, 0, !p.sourceName.isEmpty()};
        // Copying also needs at least one column read from the source; otherwise rows stays 0.
        if (c.inSource && !p.columns.isEmpty()) {
            // Only tables the source holds are emptied; a table the source lacks keeps the
            // destination's rows.
            if (emptyFirst)
                Db::exec(m_to, QStringLiteral("DELETE FROM %1").arg(p.table.name), {},
                         QStringLiteral("Emptying %1").arg(p.table.name));
            c.rows = TableCopy(m_from, m_to, p).run();
            const qint64 inSource = Db::scalar(m_from, QStringLiteral("SELECT count(*) FROM %1").arg(p.sourceName), {},
                                               QStringLiteral("Counting the rows of %1").arg(p.table.name)).toLongLong();
            const qint64 arrived = Db::scalar(m_to, QStringLiteral("SELECT count(*) FROM %1").arg(p.table.name), {},
                                              QStringLiteral("Counting the rows of %1").arg(p.table.name)).toLongLong();
            // All three counts must agree: for example, 120 in the source, 120 read and 119
            // arrived throws, naming all three numbers.
            if (inSource != c.rows || arrived != c.rows)
                throw DbError(QStringLiteral("Checking the rows of %1").arg(p.table.name),
                              QStringLiteral("%1 rows in the source, %2 read, %3 arrived").arg(inSource).arg(c.rows).arg(arrived));
        }
        // SQLite numbers a new row past the largest key by itself; a server's
        // identity sequence knows nothing of keys that were copied in.
        if (destination.isPostgreSQL())
            Db::exec(m_to,
                     QStringLiteral("SELECT setval(pg_get_serial_sequence(?, '%1'), "
                                    "COALESCE((SELECT max(%1) FROM %2), 0) + 1, false)")
                         .arg(Schema::keyColumn(), p.table.name),
                     {p.table.name}, QStringLiteral("Numbering new rows of %1").arg(p.table.name));
        out << c;
    }
    return out;
}

QStringList TableCopier::foreignTables() const
{
    QStringList ours;
    for (const Schema::Table &t : Schema::mainStoreTables())
        ours << t.name;
    QStringList out;
    // Lists the source afresh and matches regardless of case, as copyMainStore does.
    for (const QString &t : Dialect(m_from).tables(m_from, QStringLiteral("Listing the tables to copy")))
        if (named(ours, t).isEmpty())
            out << t;
    return out;
}
