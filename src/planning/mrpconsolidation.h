#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "base/progress.h"

// The consolidation of material requirements: the projects of the open
// production program are exploded through their products' bills and the
// bills of their sub-assemblies (three levels below the product) into
// requirement rows (rep_mrp); stock and order figures are gathered for the
// materials they name (rep_mrp_qty); and the requirements of all projects are
// summed per material into bottleneck rows (rep_mrp_bn).
//
// Everything is read with a few set-based queries, exploded in memory and
// written in one transaction on the report store: a run that fails leaves
// the previous run's rows as they were. Nothing in the main store changes.
//
// One requirement row per project, product, path and component. Visiting the
// same row again (the same material under two item numbers, a sub-assembly
// used twice, two lines of one product) adds its total; the unit quantity is
// the sum of the parent bill's rows naming the component. Items without a
// material code are told apart by their description and carry it on their
// row; their bottlenecks are grouped by description, without a code.
class MrpConsolidation
{
public:
    struct ProgramEntry
    {
        QString project;  // fmrp_product: the project id
        QVariant start;   // fmrp_prod_dt
    };

    struct Result
    {
        int projects = 0;     // distinct projects planned
        int requirements = 0; // rows of rep_mrp
        int stockRows = 0;    // rows of rep_mrp_qty
        int bottlenecks = 0;  // rows of rep_mrp_bn
        bool nothingToPlan = false;
    };

    MrpConsolidation(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}

    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // The program entries not completed, in store order.
    static QVector<ProgramEntry> openProgram(const QSqlDatabase &db);

    // Plans the given projects (a project listed twice is planned once).
    // With none, the three tables are emptied and nothingToPlan is set.
    Result run(const QStringList &projects);
    // Plans the open program as it stands.
    Result run();

    static QString cleaningText() { return QStringLiteral("Cleaning up..."); }
    static QString bomText() { return QStringLiteral("Getting BOM Quantities..."); }
    static QString bottleneckText() { return QStringLiteral("Getting Bottlenecks..."); }
    static QString noProjectsText() { return QStringLiteral("No projects to plan"); }

private:
    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
