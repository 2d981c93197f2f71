/*
 * Describes the vendor address book, pbook: a name, address lines, contact numbers and web
 * details, a long note and an update date, with one lookup index on the name.
 */
#include "schema/tables.h"

// owner: stores
// readers: reports preparations whole-store

namespace Schema {

// The vendor address book; names are kept trimmed and in upper case.
QList<Table> vendorTables()
{
    // The name index serves lookups by vendor name. Text compares without letter case, so a lookup
    // finds the name in any case. The Memo length of 250 limits the screens only, since lengths
    // are not written into the SQL.
    return {
        {QStringLiteral("pbook"),
         {{QStringLiteral("fvq_pb_name"), Type::Text, 50},
          {QStringLiteral("fvq_pb_Ad1"), Type::Text, 100},
          {QStringLiteral("fvq_pb_Ad2"), Type::Text, 100},
          {QStringLiteral("fvq_pb_City"), Type::Text, 50},
          {QStringLiteral("fvq_pb_state"), Type::Text, 50},
          {QStringLiteral("fvq_pb_zip"), Type::Text, 10},
          {QStringLiteral("fvq_pb_country_code"), Type::Text, 15},
          {QStringLiteral("fvq_pb_home_no"), Type::Text, 50},
          {QStringLiteral("fvq_pb_work_no"), Type::Text, 50},
          {QStringLiteral("fvq_pb_mobile"), Type::Text, 50},
          {QStringLiteral("fvq_pb_email"), Type::Text, 50},
          {QStringLiteral("fvq_pb_url"), Type::Text, 50},
          {QStringLiteral("fvq_pb_addl_info"), Type::Memo, 250},
          {QStringLiteral("fvq_pb_dtupd"), Type::Date}},
         {{QStringLiteral("ix_pbook_name"), {QStringLiteral("fvq_pb_name")}}}},
    };
}

} // namespace Schema
