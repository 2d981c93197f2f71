/*
 * Describes the two tables of a project's material estimate: the products estimated with their
 * quantities, and material lines broken down to sub-sub-assembly. Like the other schema files, it
 * returns each table's name, typed columns and named indexes for estimationTables() to merge.
 */
#include "schema/tables.h"

// owner: estimation
// readers: reports preparations whole-store

namespace Schema {

// Products of a project's material estimate and the material lines drawn from their bills.
QList<Table> materialEstimationTables()
{
    // Both tables name the project fvq_ep_proj_id, not fvq_ep_project_id as the effort tables do.
    // matl_estimation has two indexes, each led by the project: one continues by product, the
    // other by material code.
    return {
        {QStringLiteral("est_products"),
         {{QStringLiteral("fvq_ep_proj_id"), Type::Text},
          {QStringLiteral("fvq_ep_product"), Type::Text},
          {QStringLiteral("fvq_ep_qty"), Type::Decimal}},
         {{QStringLiteral("ix_est_products_key"), {QStringLiteral("fvq_ep_proj_id"), QStringLiteral("fvq_ep_product")}}}},
        {QStringLiteral("matl_estimation"),
         {{QStringLiteral("fvq_ep_proj_id"), Type::Text},
          {QStringLiteral("fmrp_product"), Type::Text},
          {QStringLiteral("fmrp_assly"), Type::Text},
          {QStringLiteral("fmrp_sub_assly"), Type::Text},
          {QStringLiteral("fmrp_sub_sub_assly"), Type::Text},
          {QStringLiteral("fmrp_item_desc"), Type::Text},
          {QStringLiteral("fmrp_mat_code"), Type::Text},
          {QStringLiteral("fmrp_unit_qty"), Type::Decimal},
          {QStringLiteral("fmrp_tot_qty"), Type::Decimal},
          {QStringLiteral("fmrp_rate"), Type::Decimal}},
         {{QStringLiteral("ix_matl_estimation_project"), {QStringLiteral("fvq_ep_proj_id"), QStringLiteral("fmrp_product")}},
          {QStringLiteral("ix_matl_estimation_mat"), {QStringLiteral("fvq_ep_proj_id"), QStringLiteral("fmrp_mat_code")}}}},
    };
}

} // namespace Schema
