#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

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

// The one owner of customers' projects (fmrp_cust_ord) and the products they
// order (co_items). A project is known by its customer and project id
// together; stores, planning, estimation, the reports and the set-up tool
// all read them here, so every list of customers or projects is the same.
//
// Every list gives each value once, compared as the store compares text
// (without letter case, blanks counting), spelled as on the first row that
// carries it, in the order those first rows were entered. Screens whose
// drop-down is sorted sort it themselves; the others show entry order.
class ProjectRecords
{
public:
    explicit ProjectRecords(const QSqlDatabase &db) : m_db(db) {}

    QStringList customers() const;
    // Every project id, whichever customer it belongs to.
    QStringList projects() const;
    QStringList projectsOf(const QString &customer) const;
    // Delivery cities of all projects.
    QStringList cities() const;

    // The project id as stored (its own spelling), nullopt when no project
    // has that id under any customer.
    std::optional<QString> projectSpelling(const QString &projectId) const;
    // The customer of the first project with that id.
    std::optional<QString> customerOf(const QString &projectId) const;
    std::optional<ProjectHeader> project(const QString &customer, const QString &projectId) const;
    // False as well when there is no such project.
    bool isClosed(const QString &customer, const QString &projectId) const;
    QVector<ProjectLine> lines(const QString &customer, const QString &projectId) const;

    // Adds the project or replaces its header fields.
    void saveHeader(const ProjectHeader &h) const;
    // Adds the product line or replaces its quantity and delivery date.
    void saveLine(const QString &customer, const QString &projectId, const QString &product, double qty,
                  const QDate &delivery) const;
    bool removeLine(const QString &customer, const QString &projectId, const QString &product) const;
    // The product lines follow a product that is renamed (inside the
    // caller's transaction).
    void renameProduct(const QString &from, const QString &to) const;

private:
    QSqlDatabase m_db;
};
