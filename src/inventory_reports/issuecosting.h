#pragma once
#include <QVector>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "base/preparationprogress.h"

// Stamps the cost of issue lines (mir_grrnos.ferm_cost): each line is valued
// at the price of the receipt row it was drawn from. The only writer of that
// column. All lines of one run are stamped in one transaction: a failure
// leaves every cost as it was.
class IssueCosting
{
public:
    explicit IssueCosting(const QSqlDatabase &db) : m_db(db) {}

    void setProgress(PreparationProgress progress) { m_progress = std::move(progress); }

    // Costs, once, every line issued up to `to` (that day included) whose
    // cost is still 0 or less (or missing). A line costed before keeps its
    // cost. Returns how many lines were stamped.
    int costUpTo(const QDate &to);

    // Recosts every line of the project's issues, whatever its present cost,
    // so quantities lowered by returns are valued again. Returns how many
    // lines were stamped. Reports no progress.
    int costProject(const QString &project);

    static QString statusText() { return QStringLiteral("Costing material issues"); }

private:
    // Up to this many lines, receipt prices are looked up line by line;
    // beyond it, all receipts are read once.
    static constexpr int kLookupLimit = 20000;
    struct Stamp
    {
        qint64 rowid;
        double cost;
    };
    int stamp(const QString &select, const QVariantList &binds, bool withProgress);
    // Writes the costs in one transaction; returns how many lines were stamped.
    int write(const QVector<Stamp> &stamps, bool withProgress);

    QSqlDatabase m_db;
    PreparationProgress m_progress;
};
