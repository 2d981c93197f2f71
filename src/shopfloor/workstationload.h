#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include "base/progress.h"
#include "shopfloor/operationtimes.h"
#include "shopfloor/workflow.h"
#include "shopfloor/workstations.h"

// What one project line needs made of one item (its product, or a
// made-in-house item under it), and the date it is needed on.
struct LoadRequirement
{
    QString customer;
    QString project;
    QString product;
    QString item;
    double qty = 0;
    QDate need;
};

// One operation of one requirement on the workstation that does it, in the
// week it must run. Times in minutes, load in hours.
struct LoadEntry
{
    QString customer;
    QString project;
    QString product;
    QString item;
    double qty = 0;
    QDate need;
    QString opcode;
    int sequence = 0;
    QString facility;
    QString workstation;
    double setupMinutes = 0;
    double stdMinutes = 0;  // per piece
    double waitMinutes = 0; // after the operation, before the next may start
    double hours = 0;       // (set-up + standard x quantity) / 60
    QDate scheduled;        // Monday of the week back-scheduling placed it in
    QDate week;             // where its load counts: the scheduled week, or the run date's when late
    bool late = false;      // scheduled before the run date's week
};

// The load of one workstation in one week against what it can do.
struct StationWeek
{
    QString facility;
    QString workstation;
    QDate week;             // its Monday
    double loadHours = 0;
    double capacityHours = 0;
    QStringList projects;   // distinct, sorted
    QVector<int> entries;   // into LoadResult::entries, in their order
    bool overloaded() const { return loadHours > capacityHours + 1e-9; }
};

// What the load cannot count, and why: never a silent zero.
struct LoadNotice
{
    enum class Kind { NoWorkflow, NoWorkstation };
    Kind kind = Kind::NoWorkflow;
    QString item;
    QString opcode;         // NoWorkstation: the operation no workstation does
    QStringList projects;   // the projects whose lines need the item, distinct, sorted
    QString text() const;
};

// Another workstation that can do an operation of an overloaded week, and its
// own load in that week.
struct LoadAlternative
{
    int entry = -1;          // into LoadResult::entries
    QString facility;
    QString workstation;
    int preference = 0;
    double hours = 0;        // what the operation would take there
    double loadHours = 0;    // that workstation's load in the same week
    double capacityHours = 0;
};

struct LoadInput
{
    QDate runDate;
    QVector<LoadRequirement> requirements;
    QVector<WorkflowStep> steps;   // the routings of every item
    QVector<OperationTime> times;  // which workstation does which operation, how long
    QVector<Workstation> stations; // their working pattern
};

struct LoadResult
{
    QDate runDate;
    QVector<LoadEntry> entries;             // by requirement, then its operations last first
    QVector<StationWeek> weeks;             // with load: by facility, workstation, week
    QVector<LoadNotice> notices;            // no workflow first, then no workstation; by item
    QVector<LoadAlternative> alternatives;  // by entry, then preference
    bool nothingToPlan = false;

    // The weeks of one workstation, in order.
    QVector<const StationWeek *> weeksOf(const QString &facility, const QString &workstation) const;
    // The alternatives of one entry.
    QVector<const LoadAlternative *> alternativesOf(int entry) const;
};

namespace WorkstationLoad {

// The load of every operation the requirements need, back-scheduled from
// their need dates (docs/planning.md, "Will the shop cope"). Pure: no store.
LoadResult compute(const LoadInput &input);

// The days of a week a workstation works: seven less its weekly days off (the
// second one only for a five-day week or one without days set), never more
// than its days per week when they are set.
int workingDays(const Workstation &w);
// Hours a day times working days.
double capacityHours(const Workstation &w);
// The Monday of a date's week.
QDate weekOf(const QDate &date);
// "Fabrication Shop / Welding Bay WB-1"
QString stationText(const QString &facility, const QString &workstation);
// Two decimals, point as separator.
QString hoursText(double hours);
// "2026-12-14"
QString dateText(const QDate &date);

} // namespace WorkstationLoad

// The load over the stores: the made-in-house needs of the planned lines
// (through the dated plan, which explodes the bills as the consolidation
// does), the routings, times and workstations through their owners. Nothing
// in the main store changes.
class WorkstationLoadRun
{
public:
    WorkstationLoadRun(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}
    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    LoadInput gather(const QDate &runDate) const;
    // Gathers and computes; keeps the result in the report store for the
    // layout. nothingToPlan when the open program plans no line.
    LoadResult run(const QDate &runDate);

    // Replaces the report store's rep_load by the result's weeks.
    static void keep(const QSqlDatabase &scratch, const LoadResult &result);

private:
    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
