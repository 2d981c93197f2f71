#include "schema/tables.h"

// owner: inventory_reports
// readers: reports preparations whole-store

namespace Schema {

// Scratch table of the stock valuation and the priced stores ledger (report
// store); every run empties it first, and a row fills only the columns it uses.
QList<Table> inventoryReportTables()
{
    return {
        {QStringLiteral("dummy_report"),
         {{QStringLiteral("rep_mat_code"), Type::Text, 20},
          {QStringLiteral("rep_mat_desc"), Type::Text, 255},
          {QStringLiteral("rep_mat_bal"), Type::Decimal},
          {QStringLiteral("rep_mat_amt"), Type::Decimal},
          {QStringLiteral("rep_grrno"), Type::Text, 25},
          {QStringLiteral("rep_qty_recd"), Type::Decimal},
          {QStringLiteral("rep_amt_recd"), Type::Decimal},
          {QStringLiteral("rep_mirno"), Type::Text, 20},
          {QStringLiteral("rep_qty_issued"), Type::Decimal},
          {QStringLiteral("rep_amt_issued"), Type::Decimal},
          {QStringLiteral("rep_prjid"), Type::Text}},
         // No index: every run rewrites up to a year's half million rows, and
         // the reports read them whole, grouped and in order, anyway.
         {}},
    };
}

} // namespace Schema
