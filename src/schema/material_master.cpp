#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// The material catalogue: every other table refers to a material by its code.
QList<Table> materialMasterTables()
{
    return {
        {QStringLiteral("master_matl"),
         {{QStringLiteral("ferm_mat_code"), Type::Text, 20},
          {QStringLiteral("ferm_matl_desc"), Type::Text, 255},
          {QStringLiteral("ferm_units"), Type::Text, 15},
          {QStringLiteral("ferm_reord_lvl"), Type::Decimal},
          {QStringLiteral("ferm_ord_qty"), Type::Decimal},
          {QStringLiteral("ferm_safe_stk"), Type::Decimal},
          {QStringLiteral("ferm_category"), Type::Text, 20},
          {QStringLiteral("ferm_ved"), Type::Text},
          {QStringLiteral("ferm_iil"), Type::Text}},
         {{QStringLiteral("ix_master_matl_code"), {QStringLiteral("ferm_mat_code")}},
          {QStringLiteral("ix_master_matl_category"), {QStringLiteral("ferm_category")}}}},
    };
}

} // namespace Schema
