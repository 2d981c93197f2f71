#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "base/progress.h"

// The priced stores ledger of a period into the scratch table dummy_report.
// For every material of the master, in code order:
//   - an opening row: code, description, opening quantity and value (the
//     accepted quantities and amounts paid of the receipts dated before the
//     period, less what was issued from those receipts before the period, at
//     the issue lines' costs);
//   - when the period has receipts of it, a heading row (code, description)
//     and one row per receipt (GRR number, accepted quantity, amount paid);
//   - when the period has issue lines of it, a heading row and one row per
//     line (MIR number, issued quantity, cost, project of the issue).
// Both ends of the period belong to it. Receipt rows without a date (opening
// balances) are neither in the opening figures nor in the period. Issue costs
// are read as stamped: run issue costing up to the period's end first.
// The table is emptied and refilled in one transaction.
class StoresLedger
{
public:
    StoresLedger(const QSqlDatabase &db, const QSqlDatabase &scratch) : m_db(db), m_scratch(scratch) {}

    void setProgress(Progress *progress) { m_progress = &Progress::orSilent(progress); }

    // Returns the number of rows written.
    int run(const QDate &from, const QDate &to);

    // The Reports screen's ledger: costs the issues up to the period's end
    // first, exactly as IssueCosting::costUpTo does, then writes the ledger
    // at those costs. The receipts and issue lines are read once for both.
    // Returns the rows written; `costed` receives the lines stamped.
    int costAndRun(const QDate &from, const QDate &to, int *costed = nullptr);

    static QString cleaningText() { return QStringLiteral("Cleaning up ..."); }
    static QString computingText() { return QStringLiteral("Getting Opening balances, Receipts & Issues"); }

private:
    int write(const QDate &from, const QDate &to, bool cost, int *costed);

    QSqlDatabase m_db;
    QSqlDatabase m_scratch;
    Progress *m_progress = &Progress::silent();
};
