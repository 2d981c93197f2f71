/*
 * Describes the schema of a project's effort estimate as two table descriptions: task-level
 * person-hour figures and a cost summary keyed by the project id. Each entry gives a table name,
 * its typed columns and its named indexes. The list is returned by value, and estimationTables()
 * joins it with the other estimation areas.
 */
#include "schema/tables.h"

// owner: estimation
// readers: reports preparations whole-store

namespace Schema {

// Person-hour estimates per project and the project's cost summary.
QList<Table> effortEstimationTables()
{
    // tvqep_task_values has one index over the five text columns that name a task row, from
    // project and module through phase and task down to personnel category. est_summary is indexed
    // on the project id alone. Every figure column in both tables is Decimal, and no Text column
    // here is given a length.
    return {
        {QStringLiteral("tvqep_task_values"),
         {{QStringLiteral("fvq_ep_project_id"), Type::Text},
          {QStringLiteral("fvq_ep_task_module"), Type::Text},
          {QStringLiteral("fvq_ep_phase_name"), Type::Text},
          {QStringLiteral("fvq_ep_task_name"), Type::Text},
          {QStringLiteral("fvq_ep_pers_cat"), Type::Text},
          {QStringLiteral("fvq_ep_optimistic"), Type::Decimal},
          {QStringLiteral("fvq_ep_mostlikely"), Type::Decimal},
          {QStringLiteral("fvq_ep_pessimistic"), Type::Decimal},
          {QStringLiteral("fvq_ep_average"), Type::Decimal}},
         {{QStringLiteral("ix_tvqep_task_values_key"), {QStringLiteral("fvq_ep_project_id"), QStringLiteral("fvq_ep_task_module"), QStringLiteral("fvq_ep_phase_name"), QStringLiteral("fvq_ep_task_name"), QStringLiteral("fvq_ep_pers_cat")}}}},
        {QStringLiteral("est_summary"),
         {{QStringLiteral("fvq_ep_project_id"), Type::Text},
          {QStringLiteral("fvq_ep_engr"), Type::Decimal},
          {QStringLiteral("fvq_ep_qa"), Type::Decimal},
          {QStringLiteral("fvq_ep_labor"), Type::Decimal},
          {QStringLiteral("fvq_ep_asst"), Type::Decimal},
          {QStringLiteral("fvq_ep_engr_rate"), Type::Decimal},
          {QStringLiteral("fvq_ep_qa_rate"), Type::Decimal},
          {QStringLiteral("fvq_ep_labor_rate"), Type::Decimal},
          {QStringLiteral("fvq_ep_asst_rate"), Type::Decimal},
          {QStringLiteral("fvq_ep_oh_pers"), Type::Decimal},
          {QStringLiteral("fvq_ep_matl"), Type::Decimal},
          {QStringLiteral("fvq_ep_oh_matl"), Type::Decimal},
          {QStringLiteral("fvq_oh_mgt"), Type::Decimal},
          {QStringLiteral("fvq_ep_profit"), Type::Decimal},
          {QStringLiteral("fvq_ep_tot_price"), Type::Decimal}},
         {{QStringLiteral("ix_est_summary_project"), {QStringLiteral("fvq_ep_project_id")}}}},
    };
}

} // namespace Schema
