#include "schema/tables.h"

// owner: low
// readers: reports preparations whole-store mid

QList<Table> thingTables()
{
    return {
        {QStringLiteral("things"),
         {{QStringLiteral("thing_name"), Type::Text}}},
    };
}
