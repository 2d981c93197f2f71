#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// Bills of sub-assemblies, known by name only.
QList<Table> subassemblyBomTables()
{
    return {
        {QStringLiteral("fmrp_bom_assly"),
         {{QStringLiteral("fmrp_assly"), Type::Text},
          {QStringLiteral("fmrp_itemno"), Type::Text, 6},
          {QStringLiteral("fmrp_matcode"), Type::Text},
          {QStringLiteral("fmrp_item_desc"), Type::Text, 255},
          {QStringLiteral("fmrp_qty"), Type::Decimal},
          {QStringLiteral("fmrp_nature"), Type::Text}},
         {{QStringLiteral("ix_fmrp_bom_assly_item"), {QStringLiteral("fmrp_assly"), QStringLiteral("fmrp_itemno")}},
          {QStringLiteral("ix_fmrp_bom_assly_matcode"), {QStringLiteral("fmrp_matcode")}}}},
    };
}

} // namespace Schema
