#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// A material line of a project's estimate as the list shows it.
struct MaterialCostLine
{
    qint64 id = 0;
    // Product, Sub Assembly, Sub-sub Assembly, Sub-sub-sub Assembly, Item
    // Description, Material Code, Total Quantity, Unit Rate, Amount; a
    // column without value is an empty text.
    QStringList cells;
    double amount = 0;
};

// A line entered by hand: the texts as typed.
struct HandLine
{
    QString assembly; // "Sub Assembly", kept in fmrp_sub_assly
    QString matCode;
    QString qty;      // read by its numeric value
};

// The material cost list of a project: its material lines with unit rates
// and amounts, lines added and deleted by hand, and the direct material cost
// (the running total of the amounts) kept in est_summary.
class MaterialCostList
{
public:
    explicit MaterialCostList(const QSqlDatabase &db) : m_db(db) {}

    QVector<MaterialCostLine> lines(const QString &project) const;
    // Each amount added in list order, the total rounded after each.
    static double total(const QVector<MaterialCostLine> &lines);
    // The lines, with their total stored as the project's direct material
    // cost (0 for an empty list).
    QVector<MaterialCostLine> refresh(const QString &project, double *total) const;

    // The products that have lines in the project.
    QStringList assemblies(const QString &project) const;

    static std::optional<Refusal> check(const HandLine &l);
    // Checks, then sets the quantity and the newest receipt's unit rate on
    // the project's line of that sub-assembly and material (added when
    // there is none), in one transaction.
    std::optional<Refusal> save(const QString &project, const HandLine &l) const;
    // Deletes the line listed; false when it is no longer there.
    bool remove(const QString &project, const MaterialCostLine &line) const;

    // Names the line by its material code, or by its description when it has
    // none (a line taken straight from the product's bill keeps its
    // description in the Sub-sub Assembly column).
    static QString deleteQuestion(const MaterialCostLine &line);

    static QString blankAssemblyText() { return QStringLiteral("Sub Assembly is blank"); }
    static QString longAssemblyText() { return QStringLiteral("Sub Assembly can not have more than 50 characters"); }
    static QString blankQtyText() { return QStringLiteral("Qunatity Required is blank"); }
    static QString negativeQtyText() { return QStringLiteral("Qunatity Required can not be below 0"); }
    static constexpr int assemblyLength = 50;
    static constexpr int qtyLength = 8;

    enum Column { Product, Assly, SubAssly, SubSubAssly, Description, MatCode, TotQty, Rate, Amount };

private:
    QSqlDatabase m_db;
};
