#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "reporting/reportrequest.h"
#include "base/progress.h"

class rep_class;

// The inputs a report type asks for on the report screen.
enum class ReportInputs {
    None,          // nothing to choose
    Dates,         // a from and a to date
    DatesMaterial, // dates and a material code (with its description)
    DatesVendor,   // dates and a vendor name, in the same drop-down
    Project,       // a project (customer order)
    Category,      // a material category
    Days           // a number of days
};

// What must be computed before a layout can be shown.
enum class ReportPreparation {
    None,
    IssueCosting,          // cost the issue lines up to the to-date
    IssueCostingAndLedger, // issue costing, then the priced stores ledger
    ProjectIssueCosting,   // cost the issue lines of one project
    StockValuation         // value the stock into the scratch table
};

// One value handed to the layout, in its position.
enum class ReportParam { Company, From, To, Category, ListChoice, Project, Days };

struct InventoryReportType
{
    QString name;
    ReportInputs inputs;
    ReportPreparation preparation;
    QString layout;
    ReportRequest::Store store;
    QVector<ReportParam> params; // position 1 first
};

// What the user has chosen on the screen when pressing Generate.
struct InventoryReportChoice
{
    QString company;
    QDate from;
    QDate to;
    QString category;   // text of the category list
    QString listChoice; // text of the material / vendor list
    QString project;    // text of the project list
    QString days;       // text of the number-of-days box
};

// The stores reports of the inventory report screen: which types there are,
// what each asks for and prepares, the lists the screen offers and the
// request handed to the viewer. No widgets.
class InventoryReports
{
public:
    // `rep` is the screen's connection to the scratch store, opened again by
    // the preparations that fill it; without one those reports cannot be
    // prepared.
    explicit InventoryReports(const QSqlDatabase &db, rep_class *rep = nullptr) : m_db(db), m_rep(rep) {}

    // Where the long preparations report their status and running count.
    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // Every report type, in the order of the table below (by name).
    static const QVector<InventoryReportType> &types();
    static const InventoryReportType *find(const QString &name);

    // The firm's name heading the reports; empty without company details.
    QString companyName() const;

    // List contents.
    QStringList materialCodes() const; // code order
    QStringList vendorNames() const;   // name order
    QStringList projectIds() const;    // each once, in the order entered
    QStringList categories() const;    // store order
    // Description of a material; nothing when the code is not in the master.
    std::optional<QString> materialDescription(const QString &code) const;

    // The Generate check: a days report needs a number of days. Returns the
    // message to show, nothing when the choice may be reported.
    static std::optional<QString> checkChoice(const InventoryReportType &type, const InventoryReportChoice &choice);

    // Computes what the type's layout reads. Returns the message to show
    // instead of the report when it cannot be computed; nothing when the
    // layout may be shown.
    std::optional<QString> prepare(const InventoryReportType &type, const InventoryReportChoice &choice);

    // The same computation on given connections (the scratch store is needed
    // by the ledger and the stock valuation): what the screen, the set-up
    // tool's commands and its `report` command all run.
    static std::optional<QString> prepareOn(const QSqlDatabase &db, const QSqlDatabase &scratch,
                                            const InventoryReportType &type, const InventoryReportChoice &choice,
                                            Progress &progress);

    // The choice a request was built from: the inverse of request(), for the
    // values a type's layout takes.
    static InventoryReportChoice choiceOf(const InventoryReportType &type, const ReportRequest &request);

    // Hands every layout that needs a computation to the report preparations.
    static void registerPreparations();

    // The request for the viewer: the type's layout and store, the values in
    // the type's parameter order.
    static ReportRequest request(const InventoryReportType &type, const InventoryReportChoice &choice);

private:
    QSqlDatabase m_db;
    rep_class *m_rep = nullptr;
    Progress *m_progress = &Progress::silent();
};
