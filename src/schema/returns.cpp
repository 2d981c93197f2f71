/*
 * Describes the material returns table: each row holds its MRN, the issue and receipt numbers, the
 * material, the quantity, the return date and who returned it.
 */
#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// Material returns, one row per MRN.
QList<Table> returnTables()
{
    // One index is on the MRN alone, and one is on the issue and receipt pair, the same pair that
    // keys the mir_grrnos index.
    return {
        {QStringLiteral("ferm_returns"),
         {{QStringLiteral("ferm_mrn"), Type::Text, 25},
          {QStringLiteral("ferm_mirno"), Type::Text},
          {QStringLiteral("ferm_grrno"), Type::Text},
          {QStringLiteral("ferm_mat_code"), Type::Text},
          {QStringLiteral("ferm_qty"), Type::Decimal},
          {QStringLiteral("ferm_ret_dt"), Type::Date},
          {QStringLiteral("ferm_ret_by"), Type::Text}},
         {{QStringLiteral("ix_ferm_returns_mrn"), {QStringLiteral("ferm_mrn")}},
          {QStringLiteral("ix_ferm_returns_mir_grr"), {QStringLiteral("ferm_mirno"), QStringLiteral("ferm_grrno")}}}},
    };
}

} // namespace Schema
