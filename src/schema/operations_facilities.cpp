/*
 * Describes two shop-floor lookup tables: operations with their descriptions, and facilities with
 * their locations.
 */
#include "schema/tables.h"

// owner: shopfloor
// readers: reports preparations whole-store

namespace Schema {

// Shop-floor operations and facilities.
QList<Table> operationsFacilitiesTables()
{
    // tarv_ops is indexed on its code alone, and tarv_facilities on facility and location
    // together. Every Text column here carries a length.
    return {
        {QStringLiteral("tarv_ops"),
         {{QStringLiteral("tarv_opcode"), Type::Text, 20},
          {QStringLiteral("tarv_operation"), Type::Text, 255}},
         {{QStringLiteral("ix_tarv_ops_opcode"), {QStringLiteral("tarv_opcode")}}}},
        {QStringLiteral("tarv_facilities"),
         {{QStringLiteral("tarv_facility"), Type::Text, 50},
          {QStringLiteral("tarv_location"), Type::Text, 50}},
         {{QStringLiteral("ix_tarv_facilities_key"), {QStringLiteral("tarv_facility"), QStringLiteral("tarv_location")}}}},
    };
}

} // namespace Schema
