#include "schema/tables.h"

// owner: high
// readers: whole-store nowhere

QList<Table> otherTables()
{
    return {
        {QStringLiteral("others"),
         {{QStringLiteral("other_name"), Type::Text}}},
    };
}
