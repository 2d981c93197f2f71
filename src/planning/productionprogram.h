#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// One entry of the production program (fmrp_prod_pgm): a project put into
// production from a starting date. Only open entries are planned.
struct ProgramEntry
{
    QString projectId;
    QDate start;
    QDate end;      // invalid when none is recorded
    bool completed = false;
};

// The production program, keyed by project id and starting date.
class ProductionProgram
{
public:
    explicit ProductionProgram(const QSqlDatabase &db) : m_db(db) {}

    // Every entry in store order.
    QVector<ProgramEntry> entries() const;
    // Every project id of the customer orders, each once, in the order
    // entered (records/projectrecords.h).
    QStringList projectIds() const;
    // The first customer found with that project id; empty when none.
    QString customerOf(const QString &projectId) const;

    // Adds the entry, or sets the completed mark of the one with that
    // project and starting date.
    void save(const QString &projectId, const QDate &start, bool completed) const;
    bool remove(const QString &projectId, const QDate &start) const;

    static QString deleteQuestion(const QString &projectId) { return QStringLiteral("Do you wish to delete :") + projectId; }

private:
    QSqlDatabase m_db;
};
