/*
 * Defines the five screen entries of the estimation area and hands them to the shell's screen
 * registry. Each entry holds a name, a caption, an optional menu place, the permission it needs
 * and a factory that builds a new widget. The three catalogue entries have an empty menu and need
 * Administer. Effort and costing name a menu under "mnu_est" and need OpenEstimation. Registration
 * also gives planning a source of project types and a follower for product renames.
 */
#include "estimation/estimationscreens.h"

#include "estimation/estimationcatalogue.h"
#include "estimation/frm_costing.h"
#include "estimation/frm_phases.h"
#include "estimation/frm_prjtypes.h"
#include "estimation/frm_task_based_estimation.h"
#include "estimation/frm_tasks.h"
#include "estimation/materialestimation.h"
#include "planning/products.h"
#include "planning/projects.h"

namespace EstimationScreens {

// No visible menu item leads to the catalogue's screens; Go to Screen does.
constinit const ScreenEntry projectTypes{
    .name = "frm_prjtypes",
    .caption = "Maintain Project Types",
    .menu = {},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_prjtypes; },
};

constinit const ScreenEntry phases{
    .name = "frm_phases",
    .caption = "Maintain Development Phases",
    .menu = {},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_phases; },
};

constinit const ScreenEntry tasks{
    .name = "frm_tasks",
    .caption = "Maintain Tasks",
    .menu = {},
    .access = Permission::Administer,
    .create = []() -> QWidget * { return new frm_tasks; },
};

constinit const ScreenEntry effort{
    .name = "Frm_Task_Based_Estimation",
    .caption = "Project Effort  Estimation",
    .menu = {"mnu_est", 10, "mnu_eff_est", "Effort Estimation"},
    .access = Permission::OpenEstimation,
    .create = []() -> QWidget * { return new Frm_Task_Based_Estimation; },
};

constinit const ScreenEntry costing{
    .name = "frm_costing",
    .caption = "Project Cost Estimation",
    .menu = {"mnu_est", 20, "mnu_costing", "Cost Estimation"},
    .access = Permission::OpenEstimation,
    .create = []() -> QWidget * { return new frm_costing; },
};

} // namespace EstimationScreens

void registerEstimationScreens()
{
    using namespace EstimationScreens;
    ScreenRegistry::add({&projectTypes, &phases, &tasks, &effort, &costing});
    // A customer order takes one of the catalogue's project types; the
    // catalogue is this area's, above planning, so it hands the list down.
    Projects::setProjectTypeSource([](const QSqlDatabase &db) {
        // A new catalogue is built on the database handed in for each call. Empty names are
        // dropped so that planning is never offered a blank project type.
        QStringList types = EstimationCatalogue(db).projectTypes();
        types.removeAll(QString());
        return types;
    });
    // Products calls MaterialEstimation::renameProduct whenever it renames a product.
    Products::addRenameFollower(&MaterialEstimation::renameProduct);
}
