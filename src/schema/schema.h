#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

#include "schema/tabledef.h"

namespace Schema {

QList<Table> mainStoreTables();   // tarv.mdb
QList<Table> reportStoreTables(); // tarvreps.mdb

// The CREATE TABLE and CREATE INDEX statements of a table.
QStringList createStatements(const Table &table);

// Creates every table of the store in `db` (one transaction).
void createMainStore(const QSqlDatabase &db);
void createReportStore(const QSqlDatabase &db);

} // namespace Schema
