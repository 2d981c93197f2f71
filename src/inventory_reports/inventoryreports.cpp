/*
 * Holds the table of inventory report types, each giving its inputs, preparation, layout, store
 * and parameter order, and turns a user's choice into a request and back. Before a report is
 * shown, prepare() runs the type's preparation on the main store: issue costing alone, or stock
 * valuation or the stores ledger, which also write to the scratch store. registerPreparations lets
 * the same preparations run from a request alone, rebuilding the choice from its parameters in the
 * type's params order. request() and choiceOf() must therefore stay mirror images of each other.
 */
#include "inventory_reports/inventoryreports.h"

#include "db/db.h"
#include "db/rep_class.h"
#include "base/values.h"
#include "inventory_reports/issuecosting.h"
#include "inventory_reports/stockvaluation.h"
#include "inventory_reports/storesledger.h"
#include "records/projectrecords.h"
#include "reporting/reportpreparations.h"
#include "stores/materiallookup.h"
#include "stores/materialmaster.h"
#include "stores/vendorbook.h"

namespace {

using In = ReportInputs;
using Prep = ReportPreparation;
using P = ReportParam;
// Scratch is set for exactly the types whose preparation gets the scratch connection: stock
// valuation, and issue costing with the ledger.
constexpr auto Main = ReportRequest::Store::Main;
constexpr auto Scratch = ReportRequest::Store::Scratch;

QVector<InventoryReportType> makeTypes()
{
    // t builds one type; params is the order in which request() adds values, so a layout's
    // parameter n is params[n - 1].
    auto t = [](const char *name, In in, Prep prep, const char *layout, ReportRequest::Store store,
                QVector<P> params) {
        return InventoryReportType{QString::fromLatin1(name), in, prep, QString::fromLatin1(layout), store,
                                   std::move(params)};
    };
    const QVector<P> companyOnly{P::Company};
    const QVector<P> period{P::Company, P::From, P::To};
    return {
        t("Below Reorder Level Report", In::None, Prep::None, "\\rpt_reord.rpt", Main, companyOnly),
        t("Category-wise Report", In::Category, Prep::None, "\\rpt_catwise.rpt", Main, {P::Company, P::Category}),
        // The one layout that takes the period first and the company last.
        t("Consumption Report", In::Dates, Prep::None, "\\rpt_consumption.rpt", Main, {P::From, P::To, P::Company}),
        // The estimation's comparison, beside the stores' project reports.
        t("Estimate against Actual", In::Project, Prep::None, "\\rpt_est_actual.rpt", Main, {P::Company, P::Project}),
        t("Goods Receipt Register", In::Dates, Prep::None, "\\rpt_grr.rpt", Main, period),
        t("HML Report", In::None, Prep::None, "\\HML_rpt.rpt", Main, companyOnly),
        t("Material Category Report", In::None, Prep::None, "\\rpt_matcat.rpt", Main, companyOnly),
        t("Material Category Summary", In::None, Prep::None, "\\rpt_matcat_summary.rpt", Main, companyOnly),
        t("Material Code Consumption", In::DatesMaterial, Prep::IssueCostingAndLedger, "\\rpt_item_consumption.rpt",
          Scratch, {P::Company, P::From, P::To, P::ListChoice}),
        t("Material Issues Register", In::Dates, Prep::IssueCosting, "\\rpt_mir_register.rpt", Main, period),
        t("Non-Moving Items", In::Days, Prep::None, "\\rpt_nonmoving_items.rpt", Main, {P::Company, P::Days}),
        t("PO Receipts", In::Dates, Prep::None, "\\rpt_po_recpts.rpt", Main, period),
        t("PSL Summary", In::Dates, Prep::IssueCostingAndLedger, "\\rpt_psl_summary.rpt", Scratch, period),
        t("Priced Stores Ledger", In::Dates, Prep::IssueCostingAndLedger, "\\psl_rpt.rpt", Scratch, period),
        t("Project Consumption", In::Project, Prep::ProjectIssueCosting, "\\prj_cost_rpt.rpt", Main,
          {P::Company, P::Project}),
        t("Source-wise Report", In::None, Prep::None, "\\rpt_source.rpt", Main, companyOnly),
        t("Stock Report", In::None, Prep::StockValuation, "\\Stock_Report.rpt", Scratch, companyOnly),
        t("Taxes Paid Report", In::Dates, Prep::None, "\\rpt_tax_paid.rpt", Main, period),
        t("VED Report", In::None, Prep::None, "\\rpt_ved.rpt", Main, companyOnly),
        // The vendor is chosen in the material drop-down, which lists vendors for this type.
        t("Vendor Receipts Report", In::DatesVendor, Prep::None, "\\rpt_vendor.rpt", Main,
          {P::Company, P::From, P::To, P::ListChoice}),
    };
}

} // namespace

const QVector<InventoryReportType> &InventoryReports::types()
{
    // Built once on first use and never changed, so the pointers and references handed out by
    // find() and registerPreparations stay valid for the program's life.
    static const QVector<InventoryReportType> all = makeTypes();
    return all;
}

const InventoryReportType *InventoryReports::find(const QString &name)
{
    // An exact, case-sensitive match on the displayed name, which is where the screen's list comes
    // from.
    for (const auto &t : types())
        if (t.name == name)
            return &t;
    return nullptr;
}

QString InventoryReports::companyName() const
{
    return ReportRequest::readCompanyName(m_db);
}

QStringList InventoryReports::materialCodes() const
{
    return MaterialMaster(m_db).codes();
}

QStringList InventoryReports::vendorNames() const
{
    return VendorBook(m_db).names();
}

QStringList InventoryReports::projectIds() const
{
    return ProjectRecords(m_db).projects();
}

QStringList InventoryReports::categories() const
{
    return MaterialLookup::categories(m_db).all();
}

std::optional<QString> InventoryReports::materialDescription(const QString &code) const
{
    // Returns null when the code is not in the master; the screen then leaves its description box
    // as it was.
    const auto material = MaterialMaster(m_db).find(code);
    if (!material)
        return std::nullopt;
    return material->description;
}

std::optional<QString> InventoryReports::checkChoice(const InventoryReportType &type,
                                                     const InventoryReportChoice &choice)
{
    // Only the days type can be refused here, and only when its box is blank after trimming.
    if (type.inputs == In::Days && choice.days.trimmed().isEmpty())
        return QStringLiteral("Please enter Number of days");
    return std::nullopt;
}

std::optional<QString> InventoryReports::prepare(const InventoryReportType &type, const InventoryReportChoice &choice)
{
    // Only these two preparations write to the scratch store, so only they need m_rep.
    const bool needsScratch = type.preparation == Prep::StockValuation || type.preparation == Prep::IssueCostingAndLedger;
    if (needsScratch) {
        if (!m_rep)
            return QStringLiteral("The report \"%1\" is not available in this version yet.").arg(type.name);
        // The scratch connection is opened for each preparation; the screen closes it after
        // handing the report over.
        m_rep->rConopen();
        return prepareOn(m_db, m_rep->rcn, type, choice, *m_progress);
    }
    // The other preparations get a default-constructed QSqlDatabase, since they use only db.
    return prepareOn(m_db, QSqlDatabase(), type, choice, *m_progress);
}

std::optional<QString> InventoryReports::prepareOn(const QSqlDatabase &db, const QSqlDatabase &scratch,
                                                   const InventoryReportType &type,
                                                   const InventoryReportChoice &choice,
                                                   Progress &progress)
{
    // Every case runs its work to the end and returns nullopt; a refusal can only come from
    // prepare().
    switch (type.preparation) {
    case Prep::None:
        return std::nullopt;
    case Prep::IssueCosting: {
        IssueCosting costing(db);
        costing.setProgress(&progress);
        // Issues are costed up to the end date; the from date plays no part here.
        costing.costUpTo(choice.to);
        return std::nullopt;
    }
    case Prep::ProjectIssueCosting:
        // Project costing runs for the chosen project only, with no progress reported.
        IssueCosting(db).costProject(choice.project);
        return std::nullopt;
    case Prep::StockValuation: {
        StockValuation valuation(db, scratch);
        valuation.setProgress(&progress);
        valuation.run();
        return std::nullopt;
    }
    case Prep::IssueCostingAndLedger: {
        // The ledger prices issues at their costs, stamped up to its end first.
        StoresLedger ledger(db, scratch);
        ledger.setProgress(&progress);
        ledger.costAndRun(choice.from, choice.to);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

InventoryReportChoice InventoryReports::choiceOf(const InventoryReportType &type, const ReportRequest &request)
{
    InventoryReportChoice c;
    // Parameter numbers start at 1: for "Consumption Report", parameter 1 is From, 2 is To and 3
    // is Company.
    for (int i = 0; i < type.params.size(); ++i) {
        const QVariant v = request.parameter(i + 1);
        switch (type.params.at(i)) {
        case P::Company: c.company = v.toString(); break;
        case P::From: c.from = v.toDate(); break;
        case P::To: c.to = v.toDate(); break;
        case P::Category: c.category = v.toString(); break;
        case P::ListChoice: c.listChoice = v.toString(); break;
        case P::Project: c.project = v.toString(); break;
        // Days travels as a number; plainNumber turns it back into text, so the rebuilt choice
        // holds digits as if they had been typed.
        case P::Days: c.days = Values::plainNumber(v.toDouble()); break;
        }
    }
    return c;
}

void InventoryReports::registerPreparations()
{
    // Types without a preparation need nothing done before their layout is opened.
    for (const InventoryReportType &type : types()) {
        if (type.preparation == Prep::None)
            continue;
        // type is captured by reference; it refers into the static vector from types(), which
        // lives until the program ends.
        ReportPreparations::add(type.layout, type.store, [&type](const PreparationContext &context) {
            return prepareOn(context.mainStore, context.scratchStore, type, choiceOf(type, context.request),
                             Progress::orSilent(context.progress));
        });
    }
}

ReportRequest InventoryReports::request(const InventoryReportType &type, const InventoryReportChoice &choice)
{
    ReportRequest r(type.layout, type.store);
    // Values are added in params order, the order the layout numbers them, which is why choiceOf
    // reads parameter i + 1 for params[i].
    for (P p : type.params) {
        switch (p) {
        case P::Company: r.addParameter(choice.company); break;
        case P::From: r.addParameter(choice.from); break;
        case P::To: r.addParameter(choice.to); break;
        case P::Category: r.addParameter(choice.category); break;
        case P::ListChoice: r.addParameter(choice.listChoice); break;
        case P::Project: r.addParameter(choice.project); break;
        // The value of the digits typed, as a number.
        case P::Days: r.addParameter(Values::numericValue(choice.days)); break;
        }
    }
    return r;
}
