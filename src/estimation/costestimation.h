#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/refusal.h"

// The figures of a project's cost summary as the boxes hold them: plain
// decimal texts, read back by their numeric value (empty reads as 0).
struct CostFigures
{
    // Person hours and rates per category: engineering, QA, technical
    // assistants, shopfloor.
    QString engHours, qaHours, asstHours, laborHours;
    QString engRate, qaRate, asstRate, laborRate;
    QString ohPers;   // indirect personnel cost %
    QString matlCost; // direct material cost
    QString ohMatl;   // indirect material %
    QString ohMgt;    // other overheads %
    QString profit;   // profit %
    QString totPrice; // total cost of the project after profit
};

// The totals the cost chain works out, each rounded to 2 decimals.
struct CostChain
{
    QString ohPersAmt; // personnel cost with its indirect part
    QString persCost;  // the same figure: total personnel cost
    QString totMatlCost;
    QString cost;      // before profit
    QString projCost;  // after profit
};

// Project cost estimation: person cost from the effort estimate's hours and
// the rates entered, overheads, the direct material cost of the material
// list, profit and the project's total price, kept in est_summary.
class CostEstimation
{
public:
    explicit CostEstimation(const QSqlDatabase &db) : m_db(db) {}

    QStringList customers() const;
    QStringList projectsOf(const QString &customer) const;

    // Hours times rate, not rounded: 12.5 h at 80.25 give "1003.125".
    static QString amount(const QString &hours, const QString &rate);
    // Each step is rounded to 2 decimals (halves to even) and the next step
    // reads the rounded figure, as the boxes show it.
    static CostChain chain(const QString &engAmt, const QString &qaAmt, const QString &laborAmt,
                           const QString &asstAmt, const QString &ohPers, const QString &matlCost,
                           const QString &ohMatl, const QString &ohMgt, const QString &profit);

    // The project's total price after profit worked out from its figures,
    // as the screen's cost chain works it out.
    static double totalPrice(const CostFigures &f);

    // The project's stored row as box texts; every text empty when there is
    // none, "0" for a column without value.
    CostFigures load(const QString &project, bool *found = nullptr) const;
    // A rate or percentage below 0 (pasted) would price the project below
    // its cost: the first such box is named, in the order of the screen.
    static std::optional<Refusal> check(const CostFigures &f);
    // Writes what the cost screen owns (rates, percentages and the total
    // price) to the project's row, adding the row when there is none. The
    // person hours (the effort estimate's) and the direct material cost (the
    // material list's) are not written: the total is refused when those
    // stored figures are no longer the ones `f` was worked out from.
    std::optional<Refusal> save(const QString &project, const CostFigures &f) const;
    // The direct material cost as the material list totals it; the stored
    // total price follows it.
    void storeMaterialCost(const QString &project, double total) const;
    // Works the stored total price out again from the stored figures, after
    // one of them changed elsewhere (runs in the caller's transaction).
    void refreshTotal(const QString &project) const;

    static QString noProjectText() { return QStringLiteral("Please select the Customer and the Project first"); }
    static QString changedElsewhereText()
    {
        return QStringLiteral("The person hours or the material cost of this project changed since they were "
                              "shown. They are shown again now: check the total and save again.");
    }

    static constexpr int entryLength = 8;

private:
    QSqlDatabase m_db;
};
