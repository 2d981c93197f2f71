#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

// One material of the comparison. A material estimated and never issued has
// no issue figures, one issued and never estimated no estimate figures.
struct EstimateActualLine
{
    QString matCode;
    QString description; // from the material master; empty when unknown
    bool estimated = false;
    bool issued = false;
    double estQty = 0;
    double estAmount = 0;  // the estimate's lines of the material: quantity times rate
    double issuedQty = 0;  // issued to the project, after returns
    double issuedCost = 0; // each line at its receipt row's price
    double qtyDifference() const { return issuedQty - estQty; }
    double amountDifference() const { return issuedCost - estAmount; }
};

// A project's material estimate beside what was issued to it so far.
struct EstimateActualFigures
{
    QString project;
    QVector<EstimateActualLine> lines; // by material code
    double estimatedMaterial = 0;      // the direct material cost of the estimate
    double actualMaterial = 0;         // the cost of everything issued
    double personnelCost = 0;          // the estimate's total personnel cost
    // Actual material as a percentage of the estimated material; none when
    // nothing was estimated.
    std::optional<double> shareUsed;
};

// Estimate against Actual: per material, the quantity and amount of the
// project's material estimate (matl_estimation) beside the quantity issued
// and its cost as the Project Consumption report costs it (read through the
// stores' StockRecords, nothing written), with the difference; then the
// totals, the estimate's personnel cost and the share of the material
// estimate used so far. Lines of the estimate without a material code
// (sub-contracted work, assemblies without a bill) carry no material and are
// left out of the lines; their amount is 0 anyway.
class EstimateActual
{
public:
    explicit EstimateActual(const QSqlDatabase &db) : m_db(db) {}

    EstimateActualFigures compare(const QString &project) const;

    // The comparison as CSV (comma-separated, point decimals, quoted where
    // needed): a heading row, one row per material, then the totals.
    static QString csv(const EstimateActualFigures &f);

private:
    QSqlDatabase m_db;
};
