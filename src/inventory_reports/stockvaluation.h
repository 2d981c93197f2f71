#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include "base/progress.h"

// Values the stock into the scratch table dummy_report: one row per material
// of the master holding stock, in material-code order, with the quantity in
// stock (the balances of its open receipt rows, opening balance included) and
// its value (each row's balance at that row's receipt price). The table is
// emptied and refilled in one transaction: a failure leaves the last run's
// rows as they were.
// What the stock of one material category is worth, valued as run() values
// it; `category` as first spelled, empty for materials without one.
struct CategoryValue
{
    QString category;
    double value = 0;
};

// A material of the master holding stock: its code, category, quantity in
// stock and value, as run() values them.
struct MaterialHolding
{
    QString code;
    QString category;
    double qty = 0;
    double value = 0;
};

class StockValuation
{
public:
    StockValuation(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}

    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // Returns the number of rows written.
    int run();

    // The value of the stock per category of the materials holding stock,
    // in the store's order of category names; nothing is written.
    QVector<CategoryValue> byCategory() const;
    // Every material of the master holding stock, in code order; nothing is
    // written (one read of the open receipt rows, as run() makes).
    QVector<MaterialHolding> holdings() const;
    // Holdings added up per category (letter case ignored, the first
    // spelling kept), in the store's order of category names.
    static QVector<CategoryValue> byCategory(const QVector<MaterialHolding> &holdings);

    static QString cleaningText() { return QStringLiteral("Cleaning up..."); }
    static QString computingText() { return QStringLiteral("Computing Stock..."); }

private:
    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
