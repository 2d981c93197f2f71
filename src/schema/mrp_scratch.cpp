#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// Scratch tables of the consolidation run (report store): requirements,
// stock and order figures per material, bottlenecks over all projects and
// the exceptions of the plan.
QList<Table> mrpReportTables()
{
    return {
        {QStringLiteral("rep_mrp"),
         {{QStringLiteral("fvq_ep_proj_id"), Type::Text},
          {QStringLiteral("fmrp_product"), Type::Text},
          {QStringLiteral("fmrp_assly"), Type::Text},
          {QStringLiteral("fmrp_sub_assly"), Type::Text},
          {QStringLiteral("fmrp_sub_sub_assly"), Type::Text},
          {QStringLiteral("fmrp_mat_code"), Type::Text},
          {QStringLiteral("fmrp_item_desc"), Type::Text},
          {QStringLiteral("fmrp_nature"), Type::Text},
          {QStringLiteral("fmrp_unit_qty"), Type::Decimal},
          {QStringLiteral("fmrp_tot_qty"), Type::Decimal},
          // Every sub-assembly of the path, "Frame > Drive > Shaft": rows
          // below the third level stay told apart.
          {QStringLiteral("fmrp_path"), Type::Text}},
         // The reports look requirements up by material only; every run
         // rebuilds this index over a hundred thousand rows.
         {{QStringLiteral("ix_rep_mrp_mat"), {QStringLiteral("fmrp_mat_code")}}}},
        {QStringLiteral("rep_mrp_qty"),
         {{QStringLiteral("fmrp_mat_code"), Type::Text},
          {QStringLiteral("fmrp_mat_desc"), Type::Text},
          {QStringLiteral("fmrp_stores_qty"), Type::Decimal},
          {QStringLiteral("fmrp_po_qty"), Type::Decimal},
          {QStringLiteral("fmrp_issue_qty"), Type::Decimal},
          {QStringLiteral("fmrp_pono"), Type::Text}},
         {{QStringLiteral("ix_rep_mrp_qty_mat"), {QStringLiteral("fmrp_mat_code")}},
          {QStringLiteral("ix_rep_mrp_qty_desc"), {QStringLiteral("fmrp_mat_desc")}}}},
        {QStringLiteral("rep_mrp_bn"),
         {{QStringLiteral("fmrp_mat_code"), Type::Text},
          {QStringLiteral("fmrp_mat_desc"), Type::Text},
          {QStringLiteral("fmrp_nature"), Type::Text},
          {QStringLiteral("fmrp_tot_qty"), Type::Decimal},
          {QStringLiteral("fmrp_stores_qty"), Type::Decimal},
          {QStringLiteral("fmrp_po_qty"), Type::Decimal},
          {QStringLiteral("fmrp_issue_qty"), Type::Decimal},
          {QStringLiteral("fmrp_pono"), Type::Text},
          // Required - issued - in stock - on order, 0 when covered.
          {QStringLiteral("fmrp_shortage"), Type::Decimal}},
         {{QStringLiteral("ix_rep_mrp_bn_mat"), {QStringLiteral("fmrp_mat_code")}},
          {QStringLiteral("ix_rep_mrp_bn_desc"), {QStringLiteral("fmrp_mat_desc")}}}},
        // What a planner should look at, one line each, in the order met.
        {QStringLiteral("rep_mrp_exc"),
         {{QStringLiteral("fmrp_exc_no"), Type::Integer},
          {QStringLiteral("fmrp_exc_kind"), Type::Text},
          {QStringLiteral("fvq_ep_proj_id"), Type::Text},
          {QStringLiteral("fmrp_product"), Type::Text},
          {QStringLiteral("fmrp_item_desc"), Type::Text},
          {QStringLiteral("fmrp_exc_text"), Type::Text}},
         {}},
    };
}

} // namespace Schema
