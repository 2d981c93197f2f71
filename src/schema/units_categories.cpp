#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// Units of measure and material categories; the description itself is the key.
QList<Table> unitsCategoriesTables()
{
    return {
        {QStringLiteral("units_matl"),
         {{QStringLiteral("feru_units"), Type::Text, 15}},
         {{QStringLiteral("ix_units_matl_units"), {QStringLiteral("feru_units")}}}},
        {QStringLiteral("matl_category"),
         {{QStringLiteral("ferm_cats"), Type::Text, 20}},
         {{QStringLiteral("ix_matl_category_cats"), {QStringLiteral("ferm_cats")}}}},
    };
}

} // namespace Schema
