/*
 * Lists the material-planning report types and builds their print requests. Each type pairs a
 * title with a layout path, the store it reads and whether it takes a date range.
 * registerPreparations ties every layout to a preparation, so printing it first recomputes the
 * scratch tables: a consolidation run for the requirement reports, and a material plan as of today
 * for the two plan layouts.
 */
#include "planning/mrpreports.h"

#include "planning/materialplan.h"
#include "planning/mrpconsolidation.h"
#include "reporting/reportpreparations.h"

namespace MrpReports {

const QVector<Type> &types()
{
    using S = ReportRequest::Store;
    // Built once on first call; find hands out pointers into this list, which stay valid for the
    // program's life. Each entry is name, layout, store, dates.
    static const QVector<Type> list = {
        {QStringLiteral("Bottle-Necks Report"), QStringLiteral("\\rpt_mrp_bn.rpt"), S::Scratch, false},
        {QStringLiteral("Bottle-Necks Report-Bought-out"), QStringLiteral("\\rpt_mrp_bn-bo.rpt"), S::Scratch, false},
        {QStringLiteral("Bottle-Necks Report-Made inhouse"), QStringLiteral("\\rpt_mrp_bn-mi.rpt"), S::Scratch, false},
        {QStringLiteral("Bottle-Necks Report-Sub-contracted"), QStringLiteral("\\rpt_mrp_bn-sc.rpt"), S::Scratch, false},
        {QStringLiteral("Production Program"), QStringLiteral("\\rpt_prod_pgm.rpt"), S::Main, true},
        {QStringLiteral("Requirements-Detailed-All"), QStringLiteral("\\rpt_mrp_dtld.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Detailed-Bought-out"), QStringLiteral("\\rpt_mrp_dtld-bo.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Detailed-Made inhouse"), QStringLiteral("\\rpt_mrp_dtld-mi.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Detailed-Sub-contracted"), QStringLiteral("\\rpt_mrp_dtld-sc.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Summary-All"), QStringLiteral("\\rpt_mrp_summary.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Summary-Bought-out"), QStringLiteral("\\rpt_mrp_summary-bo.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Summary-Made inhouse"), QStringLiteral("\\rpt_mrp_summary-mi.rpt"), S::Scratch, false},
        {QStringLiteral("Requirements-Summary-Sub contracted"), QStringLiteral("\\rpt_mrp_summary-sc.rpt"), S::Scratch, false},
        {QStringLiteral("To be Procured Report"), QStringLiteral("\\rpt_need_proc.rpt"), S::Scratch, false},
        {QStringLiteral("Exceptions"), QStringLiteral("\\rpt_mrp_exc.rpt"), S::Scratch, false},
    };
    return list;
}

const Type *find(const QString &name)
{
    // Exact, case-sensitive match on the title; an unknown name gives nullptr.
    for (const Type &t : types())
        if (t.name == name)
            return &t;
    return nullptr;
}

ReportRequest request(const Type &type, const QString &company, const QDate &from, const QDate &to)
{
    ReportRequest r(type.layout, type.store);
    r.addParameter(company);
    // Parameters go company first, then from and to: Production Program gets three, every other
    // type one.
    if (type.dates) {
        r.addParameter(from);
        r.addParameter(to);
    }
    return r;
}

void registerPreparations()
{
    for (const Type &t : types())
        ReportPreparations::add(t.layout, t.store, [](const PreparationContext &c) -> std::optional<QString> {
            MrpConsolidation run(c.mainStore, c.scratchStore);
            run.setProgress(c.progress);
            run.run();
            return std::nullopt;
        });
}

} // namespace MrpReports

namespace PlanReports {

QString ordersLayout()
{
    return QStringLiteral("\\rpt_plan.rpt");
}

QString noticesLayout()
{
    return QStringLiteral("\\rpt_plan_notices.rpt");
}

ReportRequest request(const QString &layout, const QString &company)
{
    // Always the scratch store, with the company as its only parameter.
    ReportRequest r(layout, ReportRequest::Store::Scratch);
    r.addParameter(company);
    return r;
}

void registerPreparations()
{
    // Both plan layouts share one preparation on the scratch store.
    for (const QString &layout : {ordersLayout(), noticesLayout()})
        ReportPreparations::add(layout, ReportRequest::Store::Scratch,
                                [](const PreparationContext &c) -> std::optional<QString> {
                                    MaterialPlan plan(c.mainStore, c.scratchStore);
                                    plan.setProgress(c.progress);
                                    plan.run(QDate::currentDate()); // keeps what it planned
                                    return std::nullopt;
                                });
}

} // namespace PlanReports
