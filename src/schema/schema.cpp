/*
 * Collects the area table lists into the two stores, turns each Table into SQL for a Dialect and
 * runs that SQL. mainStoreTables marks every main-store table with rowKey, so createStatements
 * puts the key column first; report-store tables keep the default false and get none. create runs
 * the dialect's prelude, then each table's CREATE TABLE and CREATE INDEX statements in list order,
 * all inside one transaction.
 */
#include "schema/schema.h"
#include "schema/tables.h"

#include "db/db.h"

namespace Schema {

QList<Table> mainStoreTables()
{
    QList<Table> all;
    for (const auto &part : {coreTables(), storesTables(), planningTables(), estimationTables(),
                             shopfloorTables()})
        all += part;
    // Set here for every gathered table, whatever its area file declared.
    for (Table &t : all)
        t.rowKey = true;
    return all;
}

QList<Table> reportStoreTables()
{
    return inventoryReportTables() + mrpReportTables() + loadReportTables();
}

QStringList createStatements(const Table &table)
{
    return createStatements(table, Dialect(Dialect::Engine::SQLite));
}

QStringList createStatements(const Table &table, const Dialect &dialect)
{
    QStringList cols;
    // SQLite: an INTEGER PRIMARY KEY is the rowid itself, so it costs nothing
    // and numbers new rows on its own.
    if (table.rowKey)
        cols << dialect.rowKeyColumn(keyColumn());
    // Text and Memo map to the same text type, and Column::length never reaches the SQL, so
    // lengths bind only the screens.
    for (const Column &c : table.columns) {
        QString type;
        switch (c.type) {
        case Type::Text:
        case Type::Memo: type = dialect.textType(); break;
        case Type::Integer: type = dialect.integerType(); break;
        case Type::Decimal: type = dialect.decimalType(); break;
        case Type::Date: type = dialect.dateType(); break;
        }
        cols << c.name + QLatin1Char(' ') + type;
    }
    QStringList out;
    out << QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, cols.join(QStringLiteral(", ")));
    for (const Index &ix : table.indexes)
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.name, table.name, ix.columns.join(QLatin1Char(',')));
    return out;
}

namespace {
void create(const QSqlDatabase &db, const QList<Table> &tables)
{
    const Dialect dialect(db);
    Transaction tx(db, QStringLiteral("Creating the tables"));
    for (const QString &sql : dialect.storePrelude())
        Db::execPlain(db, sql, QStringLiteral("Preparing the store"));
    for (const Table &t : tables)
        for (const QString &sql : createStatements(t, dialect))
            Db::execPlain(db, sql, QStringLiteral("Creating table %1").arg(t.name));
    // Commit is reached only when every statement has run; a DbError from execPlain skips it.
    tx.commit();
}
}

void createMainStore(const QSqlDatabase &db)
{
    create(db, mainStoreTables());
}

void createReportStore(const QSqlDatabase &db)
{
    create(db, reportStoreTables());
}

} // namespace Schema
