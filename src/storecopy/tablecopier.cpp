#include "storecopy/tablecopier.h"

#include "db/db.h"
#include "db/dialect.h"
#include "schema/schema.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString errorText(const QSqlError &e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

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
    QList<bool> whole;    // per column: holds whole numbers only
};

// Several rows to one INSERT, within what either engine takes in bound
// values per statement.
int rowsPerStatement(int columns)
{
    return std::clamp(4000 / std::max(columns, 1), 1, 200);
}

QString insertSql(const QString &table, const QStringList &columns, int rows)
{
    QStringList marks(columns.size(), QStringLiteral("?"));
    const QString one = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList all(rows, one);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(QLatin1Char(',')), all.join(QLatin1Char(',')));
}

class TableCopy
{
public:
    TableCopy(const QSqlDatabase &from, const QSqlDatabase &to, const Plan &plan)
        : m_from(from), m_to(to), m_plan(plan),
          m_what(QStringLiteral("Copying the rows of %1").arg(plan.table.name)),
          m_perStatement(rowsPerStatement(plan.columns.size()))
    {
    }

    qint64 run()
    {
        const int keyAt = m_plan.columns.indexOf(Schema::keyColumn());
        QSqlQuery read(m_from);
        read.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3")
                                .arg(m_plan.columns.join(QLatin1Char(',')), m_plan.sourceName,
                                     keyAt >= 0 ? QStringLiteral(" ORDER BY ") + Schema::keyColumn() : QString());
        if (!read.exec(sql))
            throw DbError(m_what, errorText(read.lastError()));
        qint64 count = 0;
        QList<QVariantList> group;
        group.reserve(m_perStatement);
        while (read.next()) {
            QVariantList row;
            row.reserve(m_plan.columns.size());
            for (int i = 0; i < m_plan.columns.size(); ++i) {
                QVariant v = read.value(i);
                // Qt's PostgreSQL driver hands a positive bigint over as
                // unsigned, which not every driver binds as a number.
                if (v.typeId() == QMetaType::ULongLong && !v.isNull())
                    v = QVariant(v.toLongLong());
                // A fraction in a whole-number column would be rounded away
                // by the destination without a word.
                if (m_plan.whole.at(i) && !v.isNull() && v.typeId() == QMetaType::Double
                    && v.toDouble() != std::floor(v.toDouble()))
                    throw DbError(m_what, QStringLiteral("%1 holds %2 in the column %3, which takes whole numbers only")
                                              .arg(rowName(keyAt >= 0 ? read.value(keyAt) : QVariant()), v.toString(),
                                                   m_plan.columns.at(i)));
                row << v;
            }
            group << row;
            ++count;
            if (group.size() == m_perStatement) {
                write(group, keyAt);
                group.clear();
            }
        }
        if (read.lastError().isValid())
            throw DbError(m_what, errorText(read.lastError()));
        if (!group.isEmpty())
            write(group, keyAt);
        return count;
    }

private:
    static QString rowName(const QVariant &key)
    {
        return key.isValid() ? QStringLiteral("The row with id %1").arg(key.toString()) : QStringLiteral("A row");
    }

    // Returns an empty string when the rows went in, else what the
    // destination said; the rows of a failed statement are undone.
    QString insert(QSqlQuery &q, const QList<QVariantList> &rows)
    {
        int at = 0;
        for (const QVariantList &row : rows)
            for (const QVariant &v : row)
                q.bindValue(at++, v);
        Transaction part(m_to, m_what);
        if (!q.exec())
            return errorText(q.lastError());
        part.commit();
        return QString();
    }

    void write(const QList<QVariantList> &rows, int keyAt)
    {
        QSqlQuery *q = nullptr;
        QSqlQuery tail(m_to);
        if (rows.size() == m_perStatement) {
            if (!m_full) {
                m_full = std::make_unique<QSqlQuery>(m_to);
                if (!m_full->prepare(insertSql(m_plan.table.name, m_plan.columns, m_perStatement)))
                    throw DbError(m_what, errorText(m_full->lastError()));
            }
            q = m_full.get();
        } else {
            if (!tail.prepare(insertSql(m_plan.table.name, m_plan.columns, int(rows.size()))))
                throw DbError(m_what, errorText(tail.lastError()));
            q = &tail;
        }
        const QString failed = insert(*q, rows);
        if (failed.isEmpty())
            return;
        // Find the row the destination refuses, so the message names it.
        QSqlQuery one(m_to);
        if (!one.prepare(insertSql(m_plan.table.name, m_plan.columns, 1)))
            throw DbError(m_what, failed);
        for (const QVariantList &row : rows) {
            const QString why = insert(one, {row});
            if (!why.isEmpty())
                throw DbError(m_what, QStringLiteral("%1: %2").arg(rowName(keyAt >= 0 ? row.at(keyAt) : QVariant()), why));
        }
    }

    QSqlDatabase m_from;
    QSqlDatabase m_to;
    const Plan &m_plan;
    QString m_what;
    int m_perStatement;
    std::unique_ptr<QSqlQuery> m_full;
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
        Plan p{t, named(sourceTables, t.name), {}, {}};
        if (!p.sourceName.isEmpty()) {
            QHash<QString, bool> known{{Schema::keyColumn(), true}};
            QStringList names{Schema::keyColumn()};
            for (const Schema::Column &c : t.columns) {
                known.insert(c.name.toLower(), c.type == Schema::Type::Integer);
                names << c.name;
            }
            for (const QString &c : source.columns(m_from, p.sourceName, QStringLiteral("Reading the columns of %1").arg(t.name))) {
                const QString name = named(names, c);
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
        if (c.inSource && !p.columns.isEmpty()) {
            if (emptyFirst)
                Db::exec(m_to, QStringLiteral("DELETE FROM %1").arg(p.table.name), {},
                         QStringLiteral("Emptying %1").arg(p.table.name));
            c.rows = TableCopy(m_from, m_to, p).run();
            const qint64 inSource = Db::scalar(m_from, QStringLiteral("SELECT count(*) FROM %1").arg(p.sourceName), {},
                                               QStringLiteral("Counting the rows of %1").arg(p.table.name)).toLongLong();
            const qint64 arrived = Db::scalar(m_to, QStringLiteral("SELECT count(*) FROM %1").arg(p.table.name), {},
                                              QStringLiteral("Counting the rows of %1").arg(p.table.name)).toLongLong();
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
    for (const QString &t : Dialect(m_from).tables(m_from, QStringLiteral("Listing the tables to copy")))
        if (named(ours, t).isEmpty())
            out << t;
    return out;
}
