#include "schema/tables.h"

// owner: shopfloor
// readers: reports preparations whole-store

namespace Schema {

// The sequence of operations of each item made in-house.
QList<Table> workflowTables()
{
    return {
        {QStringLiteral("tarv_workflow"),
         {{QStringLiteral("tarv_sub_assly"), Type::Text},
          {QStringLiteral("tarv_opcode"), Type::Text},
          {QStringLiteral("tarv_seqs"), Type::Integer},
          {QStringLiteral("tarv_qty"), Type::Integer}},
         {{QStringLiteral("ix_tarv_workflow_key"), {QStringLiteral("tarv_sub_assly"), QStringLiteral("tarv_opcode"), QStringLiteral("tarv_seqs")}}}},
    };
}

} // namespace Schema
