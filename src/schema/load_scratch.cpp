#include "schema/tables.h"

// owner: shopfloor
// readers: reports whole-store

namespace Schema {

// The last workstation load (report store), one row per workstation and week
// with load, for its layout: hours of load against hours of capacity.
QList<Table> loadReportTables()
{
    return {
        {QStringLiteral("rep_load"),
         {{QStringLiteral("fload_line_no"), Type::Integer},
          {QStringLiteral("fload_facility"), Type::Text},
          {QStringLiteral("fload_wstn"), Type::Text},
          {QStringLiteral("fload_week"), Type::Date},
          {QStringLiteral("fload_load_hrs"), Type::Decimal},
          {QStringLiteral("fload_capacity_hrs"), Type::Decimal},
          {QStringLiteral("fload_over"), Type::Integer},
          {QStringLiteral("fload_projects"), Type::Text},
          {QStringLiteral("fload_run_date"), Type::Date}},
         {}},
    };
}

} // namespace Schema
