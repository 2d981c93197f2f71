#pragma once
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include "base/progress.h"
#include "planning/leadtimes.h"

// What one planned project line (or the safety stock) needs of a material, and
// when.
struct PlanDemand
{
    QDate date;
    QString project;  // empty for the safety stock
    QString customer;
    QString product;
    double qty = 0;
    bool safety = false;
};

// What the stores hold or expect of a material: the stock (no order number)
// or an open order's remainder on its expected date.
struct PlanSupply
{
    QDate date;
    QString poNo;     // empty: the stock
    double qty = 0;
};

// A project (or the safety stock) a planned order serves, and how much of it.
struct PlanPeg
{
    QString project;  // empty for the safety stock
    double qty = 0;
    bool safety = false;
};

struct PlannedOrder
{
    QString matCode;
    QString description;
    QString vendor;   // of the material's newest order line; empty when never ordered
    double qty = 0;
    QDate due;
    QDate orderBy;
    LeadTime lead;
    bool late = false; // order-by date before the run date
    QVector<PlanPeg> serves;
};

struct PlanNotice
{
    enum class Kind { Expedite, NotNeeded, Late };
    Kind kind = Kind::Expedite;
    QString matCode;
    QString document; // the order (expedite, not needed); empty for a late planned order
    QDate needed;     // invalid for an order not needed
    QDate expected;   // the order's expected date; for a late planned order, when it
                      // arrives if ordered on the run date
    double qty = 0;
    QStringList projects; // the projects it holds up (expedite, late); none for an order not needed
    QString description;  // the material's

    static QString kindWord(Kind kind); // "expedite", "not-needed", "late"
};

// One demand met by one supply: the pegging a planner looks through.
struct PlanPegging
{
    PlanDemand demand;
    QString source;   // the order number; empty for the stock; "planned" for a planned order
    QDate arrives;
    double qty = 0;
};

// Everything one material needs to be planned.
struct MaterialNeeds
{
    QString matCode;
    QString description;
    double orderQty = 0;     // ferm_ord_qty
    double safetyStock = 0;  // ferm_safe_stk
    QVector<PlanDemand> demands;
    QVector<PlanSupply> supplies;
    QString vendor;          // of a planned order
    LeadTime lead;           // of a planned order
};

struct MaterialOutcome
{
    QVector<PlannedOrder> orders;
    QVector<PlanNotice> notices;
    QVector<PlanPegging> pegging;
    QVector<PlanDemand> demands;   // as taken, in order
    QVector<PlanSupply> supplies;  // as used, in order
};

// The dated plan of one material: demands taken in order of date (the safety
// stock first on the run date, then project, customer, product), each taking
// what it can from the supplies in order of date and order number, later
// arrivals included (an expedite notice for what comes after it is needed).
// What a demand cannot get becomes a planned order due on its date, raised to
// the order quantity; the excess is a supply from that date for later
// demands. Order-by = due - lead time, late when before the run date. What no
// demand takes of an open order is not needed. Dates before the run date
// count as the run date. Pure: no store.
MaterialOutcome planMaterial(const MaterialNeeds &needs, const QDate &runDate);

// One week of a material's plan, Monday to Sunday.
struct PlanWeek
{
    QDate monday;
    double required = 0;  // demands needed that week (the safety stock on the run date)
    double arriving = 0;  // open orders expected that week
    double planned = 0;   // planned orders due that week
    double projected = 0; // stock at the week's end: stock + arrivals + planned - required so far
};
// The weeks from the run date's to the last one any date falls in.
QVector<PlanWeek> planWeeks(const MaterialOutcome &outcome, const QDate &runDate);

// A project line the plan covers, with the date it is needed on: the
// production date of its project's earliest open program entry, else its
// delivery date, else the run date; never before the run date.
struct PlannedLine
{
    QString customer;
    QString project;
    QString product;
    double qty = 0;
    QDate need;
};

// What one planned line needs made in-house: its product itself, and every
// made-in-house item its bills lead to, to any depth: a sub-assembly once for
// each place it stands in the bills, an item without a bill of its own where
// it is reached; the places of one item added together, rounded to 2
// decimals.
struct MadeInHouseNeed
{
    PlannedLine line;
    QString item;     // the product, or the bill item's description
    double qty = 0;
};

// The whole plan.
struct MaterialPlanResult
{
    QDate runDate;
    QVector<PlannedOrder> orders;   // by order-by date, then material
    QVector<PlanNotice> notices;    // by material, then kind, then date
    bool nothingToPlan = false;
};

// The last plan made, as kept in the report store.
struct KeptPlan
{
    bool present = false;   // false: no plan has been made in this report store
    QDateTime computed;     // when it was made
    MaterialPlanResult plan;
};

// The dated plan over the stores: runs the consolidation of the open program
// (its rows go to the report store, nothing in the main store changes),
// gathers demands and supplies per material and plans each one.
class MaterialPlan
{
public:
    MaterialPlan(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}
    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // The needs of every planned material, from the last consolidation run.
    QVector<MaterialNeeds> gather(const QDate &runDate) const;
    // The lines of the open program's projects, in the order of the
    // customers, their projects and their lines.
    QVector<PlannedLine> plannedLines(const QDate &runDate) const;
    // Per planned line, what it needs made in-house, through the bills as the
    // consolidation explodes them; lines in the order of plannedLines(). A
    // loop in the bills is a DbError naming it.
    QVector<MadeInHouseNeed> madeInHouseNeeds(const QDate &runDate) const;
    // Consolidates, gathers and plans.
    MaterialPlanResult run(const QDate &runDate);
    // Plans gathered needs (no store).
    static MaterialPlanResult plan(const QVector<MaterialNeeds> &needs, const QDate &runDate);

    // Keeps a plan in the report store in place of the last one (rep_plan_run,
    // rep_plan, rep_plan_notice), for the plan's layouts and the Today window.
    static void keep(const QSqlDatabase &scratch, const MaterialPlanResult &plan,
                     const QDateTime &computed = QDateTime::currentDateTime());
    // The plan kept last; not present when none was made or the report store
    // predates kept plans.
    static KeptPlan kept(const QSqlDatabase &scratch);

    // "P1:4.00;P2:1.50;SAFETY:2.00"
    static QString servesText(const QVector<PlanPeg> &serves);
    // "2026-12-14"
    static QString dateText(const QDate &date);
    // Two decimals at least, up to four, point as separator.
    static QString qtyText(double qty);

private:
    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
