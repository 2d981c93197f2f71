#include "schema/tables.h"

namespace Schema {

// Users, label nomenclature and company details.
QList<Table> coreTables()
{
    return {
        {QStringLiteral("emp_table"),
         {{QStringLiteral("ferm_empid"), Type::Integer},
          {QStringLiteral("ferm_emp_name"), Type::Text, 50},
          {QStringLiteral("ferm_userid"), Type::Text, 12},
          // An Argon2id hash string, never the password itself.
          {QStringLiteral("ferm_passwd"), Type::Text, 0},
          {QStringLiteral("ferm_role"), Type::Text, 50}},
         {{QStringLiteral("ix_emp_empid"), {QStringLiteral("ferm_empid")}},
          {QStringLiteral("ix_emp_userid"), {QStringLiteral("ferm_userid")}}}},
        {QStringLiteral("fmrp_lables"),
         {{QStringLiteral("old_label"), Type::Text, 50},
          {QStringLiteral("new_label"), Type::Text, 50}},
         {}},
        {QStringLiteral("Tvqep_CompanyDetails"),
         {{QStringLiteral("fvq_ep_companyname"), Type::Text, 50},
          {QStringLiteral("fvq_ep_address"), Type::Memo}},
         {}},
    };
}

} // namespace Schema
