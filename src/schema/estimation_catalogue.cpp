#include "schema/tables.h"

// owner: estimation
// readers: reports preparations whole-store

namespace Schema {

// Project types, their phases and the tasks of each phase.
QList<Table> estimationCatalogueTables()
{
    return {
        {QStringLiteral("tvqep_task_master"),
         {{QStringLiteral("fvq_ep_prjtype"), Type::Text, 20},
          {QStringLiteral("fvq_ep_phase"), Type::Text, 35},
          {QStringLiteral("fvq_ep_task"), Type::Text, 100}},
         {{QStringLiteral("ix_tvqep_task_master_key"), {QStringLiteral("fvq_ep_prjtype"), QStringLiteral("fvq_ep_phase"), QStringLiteral("fvq_ep_task")}}}},
    };
}

} // namespace Schema
