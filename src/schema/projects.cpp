#include "schema/tables.h"

// owner: records
// readers: reports preparations whole-store

namespace Schema {

// Customers' projects and the products each one orders.
QList<Table> projectTables()
{
    return {
        // co_closed holds the text "YES" or "NO".
        {QStringLiteral("fmrp_cust_ord"),
         {{QStringLiteral("co_cust_id"), Type::Text, 50},
          {QStringLiteral("co_ord_id"), Type::Text, 50},
          {QStringLiteral("co_ord_dt"), Type::Date},
          {QStringLiteral("co_cust_name"), Type::Text, 50},
          {QStringLiteral("co_del_ad1"), Type::Text, 50},
          {QStringLiteral("co_del_ad2"), Type::Text, 50},
          {QStringLiteral("co_del_city"), Type::Text, 50},
          {QStringLiteral("co_del_zip"), Type::Integer},
          {QStringLiteral("co_del_ph"), Type::Text, 15},
          {QStringLiteral("co_prj_type"), Type::Text},
          {QStringLiteral("co_closed"), Type::Text}},
         {{QStringLiteral("ix_fmrp_cust_ord_cust_ord"), {QStringLiteral("co_cust_id"), QStringLiteral("co_ord_id")}},
          {QStringLiteral("ix_fmrp_cust_ord_ord"), {QStringLiteral("co_ord_id")}}}},
        // ferm_po_no holds the project id, not a purchase order.
        {QStringLiteral("co_items"),
         {{QStringLiteral("ferm_cust_id"), Type::Text},
          {QStringLiteral("ferm_po_no"), Type::Text},
          {QStringLiteral("ferm_product"), Type::Text},
          {QStringLiteral("ferm_item_qty"), Type::Integer},
          {QStringLiteral("ferm_dt_del"), Type::Date}},
         {{QStringLiteral("ix_co_items_cust_proj_prod"), {QStringLiteral("ferm_cust_id"), QStringLiteral("ferm_po_no"), QStringLiteral("ferm_product")}},
          {QStringLiteral("ix_co_items_project"), {QStringLiteral("ferm_po_no")}}}},
    };
}

} // namespace Schema
