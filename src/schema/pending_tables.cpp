#include "schema/tables.h"

// Placeholder until the other areas' table files exist.
namespace Schema {
QList<Table> storesTables() { return {}; }
QList<Table> planningTables() { return {}; }
QList<Table> estimationTables() { return {}; }
QList<Table> shopfloorTables() { return {}; }
QList<Table> inventoryReportTables() { return {}; }
QList<Table> mrpReportTables() { return {}; }
}
