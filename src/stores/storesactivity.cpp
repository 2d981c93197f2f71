/*
 * Counts, between two dates with both ends included, how many receipt rows and issue lines there
 * were and how many distinct GRRs or MIRs they fall on. Each count is one aggregate query on the
 * stored connection, and counted reads its single result row.
 */
#include "stores/storesactivity.h"

#include "db/db.h"
#include "stores/stockrecords.h"

#include <QSqlQuery>

namespace {

const QString kReceipts = QStringLiteral(
    "SELECT COUNT(*), COUNT(DISTINCT ferm_grrno) FROM matl_receipts "
    "WHERE ferm_recd_dt>=? AND ferm_recd_dt<=? AND ferm_grrno<>?");
const QString kIssues = QStringLiteral(
    "SELECT COUNT(*), COUNT(DISTINCT ferm_mirno) FROM mir_grrnos WHERE ferm_issued_dt>=? AND ferm_issued_dt<=?");

MovementCount counted(QSqlQuery q)
{
    MovementCount c;
    // If no row comes back, both counts stay 0.
    if (q.next()) {
        c.lines = q.value(0).toInt();
        c.documents = q.value(1).toInt();
    }
    return c;
}

} // namespace

MovementCount StoresActivity::receipts(const QDate &from, const QDate &to) const
{
    return counted(Db::exec(m_db, kReceipts, {from, to, StockRecords::openingBalanceGrr()},
                            QStringLiteral("Counting the recent receipts")));
}

MovementCount StoresActivity::issues(const QDate &from, const QDate &to) const
{
    return counted(Db::exec(m_db, kIssues, {from, to}, QStringLiteral("Counting the recent issues")));
}
