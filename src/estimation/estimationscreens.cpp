#include "estimation/estimationscreens.h"

#include "estimation/estimationcatalogue.h"
#include "estimation/frm_costing.h"
#include "estimation/frm_phases.h"
#include "estimation/frm_prjtypes.h"
#include "estimation/frm_task_based_estimation.h"
#include "estimation/frm_tasks.h"
#include "planning/projects.h"
#include "shell/screenregistry.h"

void registerEstimationScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_prjtypes"), [] { return new frm_prjtypes; });
    ScreenRegistry::provide(QStringLiteral("frm_phases"), [] { return new frm_phases; });
    ScreenRegistry::provide(QStringLiteral("frm_tasks"), [] { return new frm_tasks; });
    ScreenRegistry::provide(QStringLiteral("Frm_Task_Based_Estimation"), [] { return new Frm_Task_Based_Estimation; });
    ScreenRegistry::provide(QStringLiteral("frm_costing"), [] { return new frm_costing; });
    // A customer order takes one of the catalogue's project types; the
    // catalogue is this area's, above planning, so it hands the list down.
    Projects::setProjectTypeSource([](const QSqlDatabase &db) {
        QStringList types = EstimationCatalogue(db).projectTypes();
        types.removeAll(QString());
        return types;
    });
}
