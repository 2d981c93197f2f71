#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/progress.h"
#include "base/refusal.h"

// A product of a project's material estimate (est_products).
struct EstimateProduct
{
    QString product;
    double qty = 0;
};

// Material estimation from the bills of materials: the products a project
// will deliver, and the run that walks their bills (three levels of
// sub-assemblies) into the project's material lines (matl_estimation), each
// priced at the unit price of its material's newest receipt.
//
// One line per product, path, item and description, as the consolidation of
// requirements keeps them: a path met again (the same material under two
// item numbers, a sub-assembly used twice) adds its total to the line; items
// are told apart by their code and description together. A run replaces all of
// the project's lines, those added by hand included, in one transaction.
class MaterialEstimation
{
public:
    struct Result
    {
        int lines = 0;  // lines written for the project
        int priced = 0; // lines of the project priced from a receipt (rate above 0)
        int steps = 0;  // bill rows handled
        QStringList withoutBill; // listed products that have no bill: no lines
    };

    explicit MaterialEstimation(const QSqlDatabase &db) : m_db(db) {}

    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    QStringList allProducts() const;
    QVector<EstimateProduct> products(const QString &project) const;

    static std::optional<Refusal> checkProduct(const QString &qtyText);
    // Checks, then sets the product's quantity (adding the product).
    std::optional<Refusal> saveProduct(const QString &project, const QString &product, const QString &qtyText) const;
    // False when the project has no such product.
    bool removeProduct(const QString &project, const QString &product) const;

    // Runs the estimate; refused when the project has no products.
    std::optional<Refusal> run(const QString &project, Result *result = nullptr);

    // Sets the rate of every line of the project from its material's newest
    // receipt; other projects' estimates keep the rates they were made with.
    // Part of a run; runs in the caller's transaction. Returns how many
    // lines found a price above 0.
    static int priceProject(const QSqlDatabase &db, const QString &project);
    // The unit price of the material's newest receipt, as the stores give it
    // (StockRecords::newestReceiptPrice): 0 without a receipt.
    static double latestRate(const QSqlDatabase &db, const QString &code);
    // The estimates' copies of a product's name follow its rename (in the
    // caller's transaction).
    static void renameProduct(const QSqlDatabase &db, const QString &from, const QString &to);

    static QString blankQtyText() { return QStringLiteral("Quantity is blank"); }
    static QString negativeQtyText() { return QStringLiteral("Quantity can not be below 0"); }
    static QString noProductsText() { return QStringLiteral("No products are selected"); }
    // Said after a run when listed products gave no line.
    static QString withoutBillText(const QStringList &products)
    {
        return QStringLiteral("These products have no bill of materials, so they gave no material lines: %1")
            .arg(products.join(QStringLiteral(", ")));
    }
    static QString deleteQuestion(const QString &product) { return QStringLiteral("Do you wish to delete :") + product; }
    static constexpr int qtyLength = 2;

private:
    QSqlDatabase m_db;
    Progress *m_progress = &Progress::silent();
};
