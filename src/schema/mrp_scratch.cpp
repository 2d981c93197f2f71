#include "schema/tables.h"

// owner: planning
// readers: reports preparations whole-store

namespace Schema {

// Scratch tables of the consolidation run (report store): requirements,
// stock and order figures per material, bottlenecks over all projects and
// the exceptions of the plan; the last dated plan.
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
        // The last dated plan, kept so the plan's layouts and the Today window
        // show it without planning again: one row for the run itself, then its
        // planned orders and notices in the plan's own order.
        {QStringLiteral("rep_plan_run"),
         {{QStringLiteral("fmrp_run_date"), Type::Date},
          {QStringLiteral("fmrp_computed"), Type::Text},
          {QStringLiteral("fmrp_nothing"), Type::Integer}},
         {}},
        {QStringLiteral("rep_plan"),
         {{QStringLiteral("fmrp_line_no"), Type::Integer},
          {QStringLiteral("fmrp_mat_code"), Type::Text},
          {QStringLiteral("fmrp_mat_desc"), Type::Text},
          {QStringLiteral("fmrp_vendor"), Type::Text},
          {QStringLiteral("fmrp_qty"), Type::Decimal},
          {QStringLiteral("fmrp_due"), Type::Date},
          {QStringLiteral("fmrp_order_by"), Type::Date},
          {QStringLiteral("fmrp_lead_days"), Type::Integer},
          {QStringLiteral("fmrp_lead_source"), Type::Text},
          {QStringLiteral("fmrp_late"), Type::Integer},
          // "P1:4.00;P2:1.50;SAFETY:2.00"
          {QStringLiteral("fmrp_serves"), Type::Memo}},
         {}},
        {QStringLiteral("rep_plan_notice"),
         {{QStringLiteral("fmrp_line_no"), Type::Integer},
          {QStringLiteral("fmrp_kind"), Type::Text},
          {QStringLiteral("fmrp_mat_code"), Type::Text},
          {QStringLiteral("fmrp_mat_desc"), Type::Text},
          {QStringLiteral("fmrp_document"), Type::Text},
          {QStringLiteral("fmrp_needed"), Type::Date},
          {QStringLiteral("fmrp_expected"), Type::Date},
          {QStringLiteral("fmrp_qty"), Type::Decimal},
          // The projects the notice holds up, "P1;P2"
          {QStringLiteral("fmrp_projects"), Type::Memo}},
         {}},
    };
}

} // namespace Schema
