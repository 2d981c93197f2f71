/*
 * Concatenates the stores owners' table lists in the order shown, the order in which they are
 * created.
 */
#include "schema/tables.h"

namespace Schema {

QList<Table> storesTables()
{
    QList<Table> all;
    for (const auto &owner : {materialMasterTables(), unitsCategoriesTables(), vendorTables(), purchaseOrderTables(),
                              stockRecordTables(), issueTables(), returnTables()})
        all += owner;
    return all;
}

} // namespace Schema
