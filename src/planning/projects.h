#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// A project header as entered on the customer orders screen (texts as typed).
struct ProjectHeader
{
    QString customer;
    QString projectId;
    QDate date;
    QString contact;
    QString address1;
    QString address2;
    QString city;
    QString zip;      // stored by its numeric value
    QString phone;
    QString projectType;
    bool closed = false;
};

// A product line of a project (co_items).
struct ProjectLine
{
    QString product;
    double qty = 0;
    QDate delivery;  // invalid when the store holds none
};

// Customers' projects (fmrp_cust_ord) and the products they order
// (co_items). A project is known by its customer and project id together.
class Projects
{
public:
    explicit Projects(const QSqlDatabase &db) : m_db(db) {}

    QStringList customers() const;
    QStringList projectIds(const QString &customer) const;
    QStringList projectTypes() const;
    QStringList cities() const;
    QStringList products() const; // in name order
    std::optional<ProjectHeader> project(const QString &customer, const QString &projectId) const;
    QVector<ProjectLine> lines(const QString &customer, const QString &projectId) const;

    // The header checks in the order they are made; `today` is the latest
    // date a project may carry.
    static std::optional<Refusal> checkHeader(const ProjectHeader &h, const QDate &today);
    // Adds the project or replaces its header fields.
    void saveHeader(const ProjectHeader &h) const;

    static std::optional<Refusal> checkLine(const QString &product, const QString &projectId, const QString &qty);
    // Adds the product line or replaces its quantity and delivery date.
    void saveLine(const QString &customer, const QString &projectId, const QString &product, const QString &qty,
                  const QDate &delivery) const;
    bool removeLine(const QString &customer, const QString &projectId, const QString &product) const;

    static QString saveQuestion() { return QStringLiteral("Do you want to save Customer order Details?"); }
    static QString deleteQuestion(const QString &product) { return QStringLiteral("You are Deleting : ") + product; }

    static constexpr int textLength = 50;
    static constexpr int phoneLength = 15;
    static constexpr int zipLength = 6;
    static constexpr int qtyLength = 8;

private:
    QSqlDatabase m_db;
};
