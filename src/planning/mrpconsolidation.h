#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "base/progress.h"

// The consolidation of material requirements: the project lines of the open
// production program (their customer order not closed) are exploded through
// their products' bills and the bills of their sub-assemblies, to any depth,
// into requirement rows (rep_mrp); every material they name gets its figures
// (rep_mrp_qty: stock, on order, issued to the planned projects); the
// requirements of all projects are summed per material into bottleneck rows
// (rep_mrp_bn) carrying the shortage (Netting); and what a planner should
// look at is listed (rep_mrp_exc). docs/planning.md explains every figure.
//
// Everything is read with a few set-based queries, exploded in memory and
// written in one transaction on the report store: a run that fails leaves
// the previous run's rows as they were. Nothing in the main store changes.
//
// One requirement row per project, product, path and component. Visiting the
// same row again (the same material under two item numbers, a sub-assembly
// used twice, two lines of one product) adds its exact total, rounded once
// when written; the unit quantity is the sum of the parent bill's rows naming
// the component. Items without a material code are told apart by their
// description; their bottlenecks are grouped by description and nature. A
// loop in the bills stops the run (DbError naming it) before anything is
// written.
class MrpConsolidation
{
public:
    struct ProgramEntry
    {
        QString project;  // fmrp_product: the project id
        QVariant start;   // fmrp_prod_dt
    };

    // Something in the plan a planner should look at: one line each.
    struct Exception
    {
        enum Kind {
            ClosedProject,      // a project whose customer order is closed is in the open program
            ProductWithoutBill, // a planned line's product has no bill
            PlannedByName,      // a made-in-house item without a bill of its own
            ZeroQuantity,       // a bill row of quantity 0 or none
            OverReceived,       // an open order's line received beyond its quantity
        };
        Kind kind;
        QString project, product, item;
        QString customer; // ClosedProject, ProductWithoutBill
        QString order;    // OverReceived (item holds the material code)
    };
    static QString kindText(Exception::Kind kind);
    // Creates the run's scratch tables a report store made by an older
    // version lacks.
    static void addMissingTables(const QSqlDatabase &scratch, const QString &doing);
    // The exception as one line naming its project, product and item.
    static QString describe(const Exception &e);

    struct Result
    {
        int projects = 0;     // distinct projects planned
        int requirements = 0; // rows of rep_mrp
        int stockRows = 0;    // rows of rep_mrp_qty
        int bottlenecks = 0;  // rows of rep_mrp_bn
        bool nothingToPlan = false;
        QVector<Exception> exceptions; // also written to rep_mrp_exc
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
    // Why a run stopped at a loop in the bills (names first to last, the
    // first again at the end).
    static QString loopText(const QStringList &names);

private:
    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
