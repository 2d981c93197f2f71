#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QVector>
#include <QSqlDatabase>
#include <QString>

#include "base/progress.h"

// The price of issue lines at their receipt row: the first row, in store
// order, of the line's GRR number and material. Each (GRR number, material)
// pair that lines name is known by a number; keys are folded from the
// stores' UTF-8, so a year of lines is matched without a string per line.
class ReceiptPricing
{
public:
    // `spelled`: keep each pair as first read, for grr() and code().
    explicit ReceiptPricing(bool spelled = true) : m_keepSpelling(spelled) {}

    // The number of a line's pair, added on first sight.
    int pair(QByteArrayView grr, QByteArrayView code);
    // The number of a pair some line names, or -1.
    int find(QByteArrayView grr, QByteArrayView code) const;
    // A receipt row, offered in store order: the first of a pair sets its price.
    void offer(int pair, double price);
    bool priced(int pair) const { return m_priced.at(pair); }
    double price(int pair) const { return m_price.at(pair); }
    int size() const { return int(m_price.size()); }
    // The pair as first read, for looking it up in the store.
    QString grr(int pair) const { return QString::fromUtf8(m_spelled.at(pair).first); }
    QString code(int pair) const { return QString::fromUtf8(m_spelled.at(pair).second); }

private:
    bool m_keepSpelling;
    mutable QByteArray m_key;
    QHash<QByteArray, int> m_pairs;
    QVector<std::pair<QByteArray, QByteArray>> m_spelled;
    QVector<double> m_price;
    QVector<bool> m_priced;
};

// Stamps the cost of issue lines (mir_grrnos.ferm_cost): each line is valued
// at the price of the receipt row it was drawn from. The only writer of that
// column. All lines of one run are stamped in one transaction: a failure
// leaves every cost as it was.
class IssueCosting
{
public:
    explicit IssueCosting(const QSqlDatabase &db) : m_db(db) {}

    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // Costs, once, every line issued up to `to` (that day included) whose
    // cost is still 0 or less (or missing). A line costed before keeps its
    // cost. Returns how many lines were stamped.
    int costUpTo(const QDate &to);

    // Recosts every line of the project's issues, whatever its present cost,
    // so quantities lowered by returns are valued again. Returns how many
    // lines were stamped. Reports no progress.
    int costProject(const QString &project);
    // True for a project of the customer orders and for a project id some
    // issue names (issues may outlive their project's header).
    bool knowsProject(const QString &project) const;

    static QString statusText() { return QStringLiteral("Costing material issues"); }

private:
    struct Stamp
    {
        qint64 id;
        double cost;
    };
    // Up to this many lines, receipt prices are looked up line by line;
    // beyond it, all receipts are read once.
    static constexpr int kLookupLimit = 20000;
    int stamp(const QString &select, const QVariantList &binds, bool withProgress);
    // Writes the costs in one transaction; returns how many lines were stamped.
    int write(const QVector<Stamp> &stamps, bool withProgress);

    QSqlDatabase m_db;
    Progress *m_progress = &Progress::silent();
};
