/*
 * Declares the stores area's one receipt table, matl_receipts, as a single Table: eighteen columns
 * with their types and text lengths, and four lookup indexes. Columns given no length keep 0,
 * which for Text means unbounded, as for the material code. No key column is listed;
 * mainStoreTables adds it when it gathers this table into the main store.
 */
#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// Receipt rows: stock lives here. A row is known by GRR number and material
// together, because every opening-balance row shares the GRR "Opening Balance".
QList<Table> stockRecordTables()
{
    // The index on GRR number and material together serves the lookup by which a row is known.
    // Because indexes are never unique, the store itself does not refuse two rows with the same
    // pair; the program decides that.
    return {
        {QStringLiteral("matl_receipts"),
         {{QStringLiteral("ferm_grrno"), Type::Text, 25},
          {QStringLiteral("ferm_pono"), Type::Text, 50},
          {QStringLiteral("ferm_mat_code"), Type::Text},
          {QStringLiteral("ferm_recd_dt"), Type::Date},
          {QStringLiteral("ferm_qty_recd"), Type::Decimal},
          {QStringLiteral("ferm_qty_accepted"), Type::Decimal},
          {QStringLiteral("ferm_balance_qty"), Type::Decimal},
          {QStringLiteral("ferm_item_rate"), Type::Decimal},
          {QStringLiteral("ferm_ex_Paid"), Type::Decimal},
          {QStringLiteral("ferm_sales_tax_paid"), Type::Decimal},
          {QStringLiteral("ferm_customs_paid"), Type::Decimal},
          {QStringLiteral("ferm_octroi_paid"), Type::Decimal},
          {QStringLiteral("ferm_oth_tax_desc"), Type::Text, 50},
          {QStringLiteral("ferm_oth_tax_paid"), Type::Decimal},
          {QStringLiteral("ferm_amt_paid"), Type::Decimal},
          {QStringLiteral("ferm_location"), Type::Text, 20},
          {QStringLiteral("ferm_batch"), Type::Text, 50},
          {QStringLiteral("ferm_batchdt"), Type::Date}},
         {{QStringLiteral("ix_matl_receipts_mat"), {QStringLiteral("ferm_mat_code")}},
          {QStringLiteral("ix_matl_receipts_grr_mat"), {QStringLiteral("ferm_grrno"), QStringLiteral("ferm_mat_code")}},
          {QStringLiteral("ix_matl_receipts_po_mat"), {QStringLiteral("ferm_pono"), QStringLiteral("ferm_mat_code")}},
          {QStringLiteral("ix_matl_receipts_recd_dt"), {QStringLiteral("ferm_recd_dt")}}}},
    };
}

} // namespace Schema
