#include "schema/tables.h"

// owner: admin
// readers: reports whole-store

namespace Schema {

// Users and their roles; the users logic of admin/ is the one owner.
QList<Table> userTables()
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
    };
}

} // namespace Schema
