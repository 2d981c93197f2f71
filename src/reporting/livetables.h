#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A layout on the report store may read main-store tables as live.<table>.
// With the main store in the folder that is the file attached as `live`; with
// the main store on a server the report store cannot reach it, so the tables
// the queries name are copied into an in-memory database attached as `live`
// to the report connection, for this run only. Only the columns the queries
// mention are copied (every column where a query selects `*`), and the
// copies compare text without letter case as the store's own tables do.
namespace LiveTables {

// The main-store tables the queries read as live.<table>, in lower case.
QStringList named(const QStringList &queries);

// The columns of `available` that the queries mention, in that order; all of
// them when a query selects `*`.
QStringList columnsUsed(const QStringList &queries, const QStringList &available);

// Attaches the copies of the tables `queries` name from `main` to `scratch`.
// Empty on success, the reason otherwise. Nothing is attached when the
// queries name no live table.
QString copyInto(const QSqlDatabase &scratch, const QSqlDatabase &main, const QStringList &queries);

} // namespace LiveTables
