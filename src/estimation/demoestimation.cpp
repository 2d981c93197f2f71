/*
 * Fills a store with demonstration rows: a task catalogue by project type, phase and task, and the
 * person-hour estimate of one hydraulic press project. Catalogue rows go in directly through put.
 * Effort entries go through EffortEstimation::save, so the figures worked out from them follow the
 * screen's own rules. An entry that save refuses stops the fill with a DbError that carries the
 * refusal's message.
 */
#include "estimation/demoestimation.h"

#include "base/values.h"
#include "db/demorows.h"
#include "estimation/effortestimation.h"

#include <iterator>
#include <utility>

namespace DemoEstimation {

namespace {

using namespace DemoRows;


// One row of tvqep_task_master: a project type, one of its phases and a task within that phase.
struct CatalogueRow
{
    const char *type, *phase, *task;
};

// Every stage and operation named in kEfforts is a Special Machine row here.
const CatalogueRow kCatalogue[] = {
    {"Material Handling", "Requirements analysis", "Conduct Phase Kickoff Meeting"},
    {"Material Handling", "Requirements analysis", "Site survey and capacity study"},
    {"Material Handling", "Design", "General arrangement drawing"},
    {"Material Handling", "Design", "Structural design calculations"},
    {"Material Handling", "Design", "Detail drawings and bill of materials"},
    {"Material Handling", "Fabrication", "Cutting and welding of frames"},
    {"Material Handling", "Fabrication", "Machining of shafts and pulleys"},
    {"Material Handling", "Fabrication", "Surface preparation and painting"},
    {"Material Handling", "Assembly and Testing", "Mechanical assembly"},
    {"Material Handling", "Assembly and Testing", "Electrical wiring"},
    {"Material Handling", "Assembly and Testing", "No-load trial run"},
    {"Special Machine", "Requirements analysis", "Conduct Phase Kickoff Meeting"},
    {"Special Machine", "Requirements analysis", "Customer specification review"},
    {"Special Machine", "Design", "Hydraulic circuit design"},
    {"Special Machine", "Design", "Frame design and stress check"},
    {"Special Machine", "Manufacturing", "Frame fabrication"},
    {"Special Machine", "Manufacturing", "Power pack assembly"},
    {"Special Machine", "Manufacturing", "Cylinder mounting and alignment"},
    {"Special Machine", "Testing", "Pressure test of hydraulic circuit"},
    {"Special Machine", "Testing", "Load trial with customer"},
};

// One estimate entry: sub-assembly, phase, task and person type, with optimistic, most likely and
// pessimistic hours.
struct Effort
{
    const char *module, *stage, *operation, *person;
    double optimistic, mostLikely, pessimistic;
};

// Person-hour estimate of the hydraulic press project; sub-assemblies are
// kept in capitals as the estimate screen stores them.
const Effort kEfforts[] = {
    {"PRESS FRAME", "Design", "Frame design and stress check", "Engineering Staff", 16, 24, 40},
    {"PRESS FRAME", "Manufacturing", "Frame fabrication", "Shopfloor Staff", 60, 80, 110},
    {"PRESS FRAME", "Testing", "Load trial with customer", "Technical Assistant", 6, 8, 12},
    {"HYDRAULIC POWER PACK", "Design", "Hydraulic circuit design", "Engineering Staff", 12, 18, 30},
    {"HYDRAULIC POWER PACK", "Manufacturing", "Power pack assembly", "Shopfloor Staff", 24, 32, 46},
    {"HYDRAULIC POWER PACK", "Testing", "Pressure test of hydraulic circuit", "QA Staff", 4, 6, 10},
};

} // namespace

void fill(const QSqlDatabase &db)
{
    // The catalogue goes in before the effort entries that name its phases and tasks.
    for (const CatalogueRow &c : kCatalogue)
        put(db, "tvqep_task_master", Row()("fvq_ep_prjtype", c.type)("fvq_ep_phase", c.phase)("fvq_ep_task", c.task));

    // Effort estimate, entered as on the estimate screen, so each entry's
    // expected hours and the project's hours per person type in est_summary
    // are what the screen itself would have written.
    EffortEstimation effort(db);
    for (const Effort &e : kEfforts) {
        // Every entry belongs to project GSM-HP-01, and its hours are passed as plain number
        // texts, as the screen's boxes would hold them.
        const auto refused = effort.save({QStringLiteral("GSM-HP-01"), QString::fromUtf8(e.module),
                                          QString::fromUtf8(e.stage), QString::fromUtf8(e.operation),
                                          QString::fromUtf8(e.person), Values::plainNumber(e.optimistic),
                                          Values::plainNumber(e.mostLikely), Values::plainNumber(e.pessimistic)});
        // The refusal's message goes into the DbError, with DemoRows::what() as the step that
        // failed.
        if (refused)
            throw DbError(DemoRows::what(), refused->message);
    }
}

} // namespace DemoEstimation
