/*
 * Describes two shop-floor tables. tarv_wstns holds the workstations of each facility with hours,
 * days and two woff columns. tarv_ops2stns ties an operation code to a facility and workstation,
 * with standard, set-up and wait times and a tarv_pref integer.
 */
#include "schema/tables.h"

// owner: shopfloor
// readers: reports preparations whole-store

namespace Schema {

// Workstations of each facility and the time each operation takes there.
QList<Table> workstationTables()
{
    // Each table gets one index over the columns that name a row, facility then workstation, or
    // operation then facility then workstation. They are not unique, so duplicates are not refused
    // by the store.
    return {
        {QStringLiteral("tarv_wstns"),
         {{QStringLiteral("tarv_facility"), Type::Text, 50},
          {QStringLiteral("tarv_wstn"), Type::Text, 50},
          {QStringLiteral("tarv_hrs"), Type::Decimal},
          {QStringLiteral("tarv_days"), Type::Integer},
          {QStringLiteral("tarv_woff"), Type::Text},
          {QStringLiteral("tarv_woff2"), Type::Text}},
         {{QStringLiteral("ix_tarv_wstns_key"), {QStringLiteral("tarv_facility"), QStringLiteral("tarv_wstn")}}}},
        {QStringLiteral("tarv_ops2stns"),
         {{QStringLiteral("tarv_opcode"), Type::Text},
          {QStringLiteral("tarv_facility"), Type::Text},
          {QStringLiteral("tarv_wstn"), Type::Text},
          {QStringLiteral("tarv_stdtime"), Type::Decimal},
          {QStringLiteral("tarv_setup_time"), Type::Decimal},
          {QStringLiteral("tarv_wait_time"), Type::Decimal},
          {QStringLiteral("tarv_pref"), Type::Integer}},
         {{QStringLiteral("ix_tarv_ops2stns_key"), {QStringLiteral("tarv_opcode"), QStringLiteral("tarv_facility"), QStringLiteral("tarv_wstn")}}}},
    };
}

} // namespace Schema
