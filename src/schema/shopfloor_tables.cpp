/*
 * Concatenates the shop-floor owners' table lists: operations and facilities, then workstations,
 * then workflow.
 */
#include "schema/tables.h"

namespace Schema {

QList<Table> shopfloorTables()
{
    QList<Table> all;
    for (const auto &owner : {operationsFacilitiesTables(), workstationTables(), workflowTables()})
        all += owner;
    return all;
}

} // namespace Schema
