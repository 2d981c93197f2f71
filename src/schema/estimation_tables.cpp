/*
 * Gathers the estimation tables into one list: the catalogue first, then effort, then material.
 */
#include "schema/tables.h"

namespace Schema {

QList<Table> estimationTables()
{
    QList<Table> all;
    for (const auto &owner : {estimationCatalogueTables(), effortEstimationTables(), materialEstimationTables()})
        all += owner;
    return all;
}

} // namespace Schema
