#pragma once
#include <QDate>
#include <QString>
#include <QVector>

#include "reporting/reportrequest.h"

// The planning reports of "Consolidation of Material Requirements": each
// type's layout, the store it reads and its parameters. Every one of them is
// drawn after a consolidation run, the "Production Program" too, so each shows
// the stores and plans as they are when it is asked for.
namespace MrpReports {

struct Type
{
    QString name;   // as listed
    QString layout; // "\rpt_mrp_bn.rpt"
    ReportRequest::Store store;
    bool dates;     // takes the "Select Dates" range
};

// The fifteen types in list order (the run's exceptions last).
const QVector<Type> &types();
const Type *find(const QString &name);

// The request of a type: company name first, then the dates when it takes them.
ReportRequest request(const Type &type, const QString &company, const QDate &from, const QDate &to);

// Makes every planning layout run the consolidation first, wherever it is
// printed from (the set-up tool's `report` command included).
void registerPreparations();

} // namespace MrpReports

// The dated plan's layouts, printed from "Material Plan" and the set-up tool.
// They read the plan kept last in the report store; printed without a window,
// the plan is made first for today.
namespace PlanReports {

// "\rpt_plan.rpt": the planned orders by order-by date, with their pegging.
QString ordersLayout();
// "\rpt_plan_notices.rpt": expedite, late and not needed.
QString noticesLayout();
// A layout's request: the company name.
ReportRequest request(const QString &layout, const QString &company);
// Makes both layouts plan first (for today) wherever nothing else kept a plan
// just before them: the set-up tool's `report` command.
void registerPreparations();

} // namespace PlanReports
