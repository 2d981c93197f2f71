#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// Purchase order headers and their lines (one line per material of an order).
QList<Table> purchaseOrderTables()
{
    return {
        // ferm_closed holds 1 for a closed order; anything else means open.
        {QStringLiteral("master_pos"),
         {{QStringLiteral("ferm_pono"), Type::Text, 50},
          {QStringLiteral("ferm_podt"), Type::Date},
          {QStringLiteral("ferm_vendor"), Type::Text},
          {QStringLiteral("ferm_closed"), Type::Integer},
          {QStringLiteral("ferm_closed_dt"), Type::Date}},
         {{QStringLiteral("ix_master_pos_pono"), {QStringLiteral("ferm_pono")}},
          {QStringLiteral("ix_master_pos_vendor"), {QStringLiteral("ferm_vendor")}}}},
        {QStringLiteral("po_items"),
         {{QStringLiteral("ferm_po_no"), Type::Text},
          {QStringLiteral("ferm_mat_code"), Type::Text},
          {QStringLiteral("ferm_item_qty"), Type::Decimal},
          {QStringLiteral("ferm_item_rate"), Type::Decimal},
          {QStringLiteral("ferm_ex_tax"), Type::Decimal},
          {QStringLiteral("ferm_sales_tax"), Type::Decimal},
          {QStringLiteral("ferm_customs"), Type::Decimal},
          {QStringLiteral("ferm_octroi"), Type::Decimal},
          {QStringLiteral("ferm_oth_tax_desc"), Type::Text, 50},
          {QStringLiteral("ferm_oth_tax"), Type::Decimal},
          {QStringLiteral("ferm_item_amt"), Type::Decimal}},
         {{QStringLiteral("ix_po_items_po_mat"), {QStringLiteral("ferm_po_no"), QStringLiteral("ferm_mat_code")}},
          {QStringLiteral("ix_po_items_mat"), {QStringLiteral("ferm_mat_code")}}}},
    };
}

} // namespace Schema
