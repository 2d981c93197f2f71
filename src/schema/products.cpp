#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// Product names; other tables copy the name as plain text.
QList<Table> productTables()
{
    return {
        {QStringLiteral("products"),
         {{QStringLiteral("fmrp_product"), Type::Text, 50}},
         {{QStringLiteral("ix_products_product"), {QStringLiteral("fmrp_product")}}}},
    };
}

} // namespace Schema
