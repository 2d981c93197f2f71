#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// Lead times a planner sets by hand for a material: one row per material,
// the days from ordering to receipt. A material without a row has its lead
// time learned from its orders.
QList<Table> leadTimeTables()
{
    return {
        {QStringLiteral("fmrp_lead_time"),
         {{QStringLiteral("fmrp_mat_code"), Type::Text, 20},
          {QStringLiteral("fmrp_lead_days"), Type::Integer}},
         {{QStringLiteral("ix_fmrp_lead_time_mat"), {QStringLiteral("fmrp_mat_code")}}}},
    };
}

} // namespace Schema
