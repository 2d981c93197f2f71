/*
 * Returns one table, orphans, holding a single text column orphan_name.
 */
#include "schema/tables.h"

QList<Table> orphanTables()
{
    return {
        {QStringLiteral("orphans"),
         {{QStringLiteral("orphan_name"), Type::Text}}},
    };
}
