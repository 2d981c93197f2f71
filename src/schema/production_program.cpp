#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// The production program.
QList<Table> productionProgramTables()
{
    return {
        // fmrp_product holds a project id despite its name; fmrp_closed is "YES" or "NO".
        {QStringLiteral("fmrp_prod_pgm"),
         {{QStringLiteral("fmrp_product"), Type::Text},
          {QStringLiteral("fmrp_prod_dt"), Type::Date},
          {QStringLiteral("fmrp_end_dt"), Type::Date},
          {QStringLiteral("fmrp_closed"), Type::Text}},
         {{QStringLiteral("ix_fmrp_prod_pgm_project_dt"), {QStringLiteral("fmrp_product"), QStringLiteral("fmrp_prod_dt")}},
          {QStringLiteral("ix_fmrp_prod_pgm_closed"), {QStringLiteral("fmrp_closed")}}}},
    };
}

} // namespace Schema
