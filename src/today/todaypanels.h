#pragma once
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include "base/progress.h"
#include "inventory_reports/stockvaluation.h"
#include "planning/materialplan.h"
#include "planning/mrpexceptions.h"
#include "stores/storesactivity.h"

// The panels of the "Today" page, in the order it shows them.
enum class TodayPanel { OrdersToPlace, OrdersOverdue, ProjectsAtRisk, Stores, DataToMend };

// An open order line whose remainder should have arrived by now: expected on
// the order date plus the lead time of its vendor for the material, as the
// material plan expects it.
struct OverdueLine
{
    QString poNo;
    QString vendor;
    QString matCode;
    QString description;
    double remainder = 0; // ordered less received on that order
    QDate ordered;
    QDate expected;
    int daysLate = 0;
};

// A project held up by a material: a late planned order or an open order
// expected after the project needs it.
struct ProjectAtRisk
{
    QString project;
    QString matCode;
    QString description;
    QString cause;  // "Late planned order" or "Expedite PO-7"
    QDate needed;
    QDate expected;
    int daysLate = 0;
};

struct BelowReorder
{
    QString matCode;
    QString description;
    double stock = 0;
    double reorderLevel = 0;
};

struct StoresSummary
{
    int belowReorder = 0;           // how many materials
    QVector<BelowReorder> firstTen; // by material code
    MovementCount received;         // the last 7 days, the day itself included
    MovementCount issued;
    QVector<CategoryValue> valueByCategory;
};

// Everything the page shows for one role on one day. A panel the role is not
// concerned with is left empty and not shown.
struct TodayFigures
{
    QDate date;
    QString role;
    QDateTime storesComputed;     // when the stores' figures were read
    bool planKept = false;        // false: no material plan was ever made
    QDateTime planComputed;       // when the kept plan was made
    QDate planRunDate;
    QVector<PlannedOrder> toPlace; // late ones first, then by order-by date
    QVector<OverdueLine> overdue;  // most days late first
    QVector<ProjectAtRisk> atRisk; // by project, most days late first
    StoresSummary stores;
    QVector<KeptException> toMend;

    // Whether the role sees the panel.
    bool shows(TodayPanel panel) const;
};

// The figures of the "Today" page and of `quellora-cli today`: the planned
// orders to place within the week, the open order lines overdue, the projects
// at risk and the run's exceptions come from the last material plan and
// consolidation kept in the report store; the stores' figures are read at
// once. Each role gets the panels that concern it (base/roles.cpp).
class TodayPanels
{
public:
    TodayPanels(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}
    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // The page from the last plan kept, as of `date`.
    TodayFigures figures(const QDate &date, const QString &role) const;
    // Plans again first (the consolidation and the dated plan, kept for the
    // next look), then the page.
    TodayFigures refresh(const QDate &date, const QString &role);

    // Whether a user of the stored role name sees the panel; a role outside
    // the four names sees every panel.
    static bool concerns(TodayPanel panel, const QString &role);
    static QList<TodayPanel> all();

    static constexpr int horizonDays = 7;  // orders to place this far ahead
    static constexpr int recentDays = 7;   // movements this far back
    static constexpr int belowListed = 10; // materials below re-order level named

    // The panel's heading ("Orders to place") and what it says with no rows.
    static QString title(TodayPanel panel);
    static QString emptyText(TodayPanel panel);
    static QString noPlanText();

    // Pure parts, for tests: the orders to place as of `date`, the projects
    // at risk from a plan's notices.
    static QVector<PlannedOrder> ordersToPlace(const QVector<PlannedOrder> &orders, const QDate &date);
    static QVector<ProjectAtRisk> projectsAtRisk(const QVector<PlanNotice> &notices);

private:
    QVector<OverdueLine> overdue(const QDate &date) const;
    StoresSummary stores(const QDate &date) const;

    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
