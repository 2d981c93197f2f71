#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "base/progress.h"
#include "base/refusal.h"
#include "stores/purchaseorders.h"

// One bought-out material the plans need more of than the stores hold and
// expect: what it lacks, whom to order it from and at what rate.
struct ProposalLine
{
    QString matCode;
    QString description;
    QString units;
    double required = 0;   // the consolidation run's requirement over all projects
    double issued = 0;     // issued to the planned projects, up to each one's requirement (the run's)
    double stock = 0;      // receipt balances now
    double onOrder = 0;    // still expected on open orders now
    double shortage = 0;   // required - issued - stock - onOrder, above 0 (Netting)
    QVariant reorderLevel; // the master's re-order level, Null when not set
    QString vendor;        // empty: never ordered, the buyer chooses
    double rate = 0;       // rate of the newest order line; 0 when none
    double quantity = 0;   // to order; starts at the shortage
    bool ticked = false;
    // From the dated plan: the material's first planned order. Invalid when
    // the plan orders none of it (the shortage is then the totals' alone).
    QDate due;
    QDate orderBy;
    bool late = false;     // order-by date before the run date
};

// Replenishment proposals: from the requirements of the last consolidation
// run and the stores as they stand, the bought-out materials to order, with
// a vendor and rate taken from the newest order line of each; and the draft
// purchase orders made from the lines the buyer ticks, one per vendor.
//
// The shortage is netted exactly as the consolidation run nets it (Netting):
// the requirement and what was issued come from the run; stock and what is
// on order are read from the stores at the moment of the proposal, so an
// order just created counts at once and a second proposal never asks for it
// again. Right after a run, every shortage equals the run's.
class Replenishment
{
public:
    Replenishment(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}

    // The proposal over the last run's requirements: grouped by vendor
    // (names in alphabetical order, letter case aside; lines without a
    // vendor last), materials in code order within a vendor.
    QVector<ProposalLine> propose() const;
    // Runs the consolidation of the open program first, then proposes.
    // `nothingToPlan` tells when the program had no open project.
    QVector<ProposalLine> runAndPropose(Progress *progress = nullptr, bool *nothingToPlan = nullptr);

    // Each line's due and order-by date from the dated plan over the last
    // run's requirements, as of `runDate`.
    void addDates(QVector<ProposalLine> &lines, const QDate &runDate) const;
    // By order-by date, so the late lines come first; lines the dated plan
    // orders nothing of last. Otherwise as they were.
    static void sortByOrderBy(QVector<ProposalLine> &lines);
    // propose(), dated and sorted: what the buyer works through.
    QVector<ProposalLine> proposeDated(const QDate &runDate) const;

    // The vendor master's names, alphabetical.
    QStringList vendorNames() const;
    // The rate of the newest order line of the material from that vendor.
    std::optional<double> lastRate(const QString &matCode, const QString &vendor) const;

    // A quantity typed for a line: refused at 0 or below; below the
    // shortage it needs the buyer's word (belowShortageQuestion).
    static std::optional<Refusal> checkQuantity(double qty);
    static bool belowShortage(const ProposalLine &line, double qty);
    static QString belowShortageQuestion(const ProposalLine &line, double qty);

    // The pattern of new order numbers: one run of "#" for the running
    // number ("PO-2026-###"); the number is padded to the run's width.
    static std::optional<Refusal> checkPattern(const QString &pattern);
    static QString defaultPattern(const QDate &today);
    // The pattern the firm's newest order follows (its last run of digits
    // becomes the running number: "PO/26/006" gives "PO/26/###"); the
    // default pattern when no order number has digits.
    QString suggestedPattern(const QDate &today) const;
    // The first number of the pattern no order (header or line) uses yet:
    // one above the highest running number already taken.
    QString nextNumber(const QString &pattern) const;

    // What "Create Purchase Orders" checks before writing anything, in this
    // order: something ticked, the pattern, then each ticked line in list
    // order (vendor, rate, quantity). `line` gets the offending line's index.
    static std::optional<Refusal> check(const QVector<ProposalLine> &lines, const QString &pattern,
                                        int *line = nullptr);

    struct Order
    {
        PoHeader header;
        QVector<PoLine> lines;
    };
    // The draft orders of the ticked lines: one per vendor (letter case
    // aside), vendors in alphabetical order, one line per material at the
    // line's rate and quantity, no taxes, dated `date`, numbered from
    // `first` on. Pure.
    static QVector<Order> plan(const QVector<ProposalLine> &lines, const QString &pattern, int first,
                               const QDate &date);

    struct Created
    {
        std::optional<Refusal> refusal; // nothing written when set
        int line = -1;                  // the offending line, when known
        QVector<Order> orders;
    };
    // Checks, numbers and writes the orders through the purchase order
    // logic, all in one transaction: every order or none.
    Created create(const QVector<ProposalLine> &lines, const QString &pattern, const QDate &date);

    static QString nothingTickedText() { return QStringLiteral("Tick the materials to order first"); }

private:
    int nextRunningNumber(const QString &pattern) const;

    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
};
