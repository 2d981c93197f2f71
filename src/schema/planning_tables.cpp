/*
 * Joins the planning tables in a fixed order: products, product bills, sub-assembly bills,
 * projects, program, lead times.
 */
#include "schema/tables.h"

namespace Schema {

QList<Table> planningTables()
{
    QList<Table> all;
    for (const auto &owner : {productTables(), productBomTables(), subassemblyBomTables(), projectTables(),
                              productionProgramTables(), leadTimeTables()})
        all += owner;
    return all;
}

} // namespace Schema
