#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// Issue headers (one per MIR) and issue lines (one per receipt row drawn from).
QList<Table> issueTables()
{
    return {
        {QStringLiteral("matl_issues"),
         {{QStringLiteral("ferm_mirno"), Type::Text, 20},
          {QStringLiteral("ferm_mirdt"), Type::Date},
          {QStringLiteral("ferm_project_id"), Type::Text}},
         {{QStringLiteral("ix_matl_issues_mirno"), {QStringLiteral("ferm_mirno")}},
          {QStringLiteral("ix_matl_issues_project"), {QStringLiteral("ferm_project_id")}}}},
        // ferm_cost stays 0 until issue costing prices the line.
        {QStringLiteral("mir_grrnos"),
         {{QStringLiteral("ferm_mirno"), Type::Text},
          {QStringLiteral("ferm_grrno"), Type::Text},
          {QStringLiteral("ferm_mat_code"), Type::Text},
          {QStringLiteral("ferm_mir_qty"), Type::Decimal},
          {QStringLiteral("ferm_issued_qty"), Type::Decimal},
          {QStringLiteral("ferm_issued_to"), Type::Text},
          {QStringLiteral("ferm_issued_dt"), Type::Date},
          {QStringLiteral("ferm_cost"), Type::Decimal}},
         {{QStringLiteral("ix_mir_grrnos_mir_grr"), {QStringLiteral("ferm_mirno"), QStringLiteral("ferm_grrno")}},
          {QStringLiteral("ix_mir_grrnos_grr_mat"), {QStringLiteral("ferm_grrno"), QStringLiteral("ferm_mat_code")}},
          {QStringLiteral("ix_mir_grrnos_mat_dt"), {QStringLiteral("ferm_mat_code"), QStringLiteral("ferm_issued_dt")}},
          {QStringLiteral("ix_mir_grrnos_issued_dt"), {QStringLiteral("ferm_issued_dt")}}}},
    };
}

} // namespace Schema
