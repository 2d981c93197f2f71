#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "base/refusal.h"
#include "records/projectrecords.h"

// The customer orders screen's rules for customers' projects. The projects
// themselves (fmrp_cust_ord, co_items) are kept by their one owner,
// records/projectrecords.h; this class checks what is typed and hands it on.
class Projects
{
public:
    explicit Projects(const QSqlDatabase &db) : m_db(db) {}

    QStringList customers() const;
    QStringList projectIds(const QString &customer) const;
    // The project types of the estimation catalogue, from the source the
    // estimation area sets (none set: no types).
    QStringList projectTypes() const;
    using ProjectTypeSource = std::function<QStringList(const QSqlDatabase &)>;
    static void setProjectTypeSource(ProjectTypeSource source);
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
