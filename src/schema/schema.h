#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include "db/dialect.h"
#include "schema/tabledef.h"

namespace Schema {

QList<Table> mainStoreTables();   // tarv.mdb
QList<Table> reportStoreTables(); // tarvreps.mdb

// The CREATE TABLE and CREATE INDEX statements of a table, for SQLite or in
// the engine the dialect names.
QStringList createStatements(const Table &table);
QStringList createStatements(const Table &table, const Dialect &dialect);

// Creates every table of the store in `db`, in the engine of the connection
// (one transaction; on PostgreSQL the citext extension first).
void createMainStore(const QSqlDatabase &db);
void createReportStore(const QSqlDatabase &db);

} // namespace Schema
