#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// Bill of materials of a product, one row per item number.
QList<Table> productBomTables()
{
    return {
        // Items that are not bought out carry the material code " " (one blank).
        {QStringLiteral("fmrp_bom"),
         {{QStringLiteral("fmrp_product"), Type::Text},
          {QStringLiteral("fmrp_itemno"), Type::Text, 6},
          {QStringLiteral("fmrp_matcode"), Type::Text},
          {QStringLiteral("fmrp_item_desc"), Type::Text, 255},
          {QStringLiteral("fmrp_qty"), Type::Decimal},
          {QStringLiteral("fmrp_nature"), Type::Text}},
         {{QStringLiteral("ix_fmrp_bom_product_item"), {QStringLiteral("fmrp_product"), QStringLiteral("fmrp_itemno")}},
          {QStringLiteral("ix_fmrp_bom_matcode"), {QStringLiteral("fmrp_matcode")}}}},
    };
}

} // namespace Schema
