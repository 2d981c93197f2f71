#include "inventory_reports/issuecosting.h"

#include "db/db.h"
#include "stores/stockrecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// Each line with the first receipt row of its GRR number and material (the
// row the line was drawn from); lines whose receipt is missing are left out,
// so they keep their cost.
const QString kLinesWithReceipt = QStringLiteral(
    "SELECT g.rowid, g.ferm_issued_qty, r.ferm_amt_paid, r.ferm_qty_accepted, r.ferm_qty_recd "
    "FROM mir_grrnos g "
    "JOIN matl_receipts r ON r.rowid = (SELECT r2.rowid FROM matl_receipts r2 "
    "     WHERE r2.ferm_grrno = g.ferm_grrno AND r2.ferm_mat_code = g.ferm_mat_code ORDER BY r2.rowid LIMIT 1) ");

struct Stamp
{
    qint64 rowid;
    double cost;
};

} // namespace

int IssueCosting::costUpTo(const QDate &to)
{
    // A line without a cost at all is as uncosted as one at 0.
    return stamp(kLinesWithReceipt
                     + QStringLiteral("WHERE g.ferm_issued_dt <= ? AND COALESCE(g.ferm_cost, 0) <= 0 ORDER BY g.rowid"),
                 {to.toString(Qt::ISODate)}, true);
}

int IssueCosting::costProject(const QString &project)
{
    return stamp(kLinesWithReceipt
                     + QStringLiteral("WHERE g.ferm_mirno IN (SELECT ferm_mirno FROM matl_issues WHERE ferm_project_id = ?) "
                                      "ORDER BY g.rowid"),
                 {project}, false);
}

int IssueCosting::stamp(const QString &select, const QVariantList &binds, bool withProgress)
{
    if (withProgress && m_progress)
        m_progress(statusText(), 1);

    QVector<Stamp> stamps;
    {
        QSqlQuery q = Db::exec(m_db, select, binds, QStringLiteral("Reading the issue lines to cost"));
        while (q.next()) {
            const double price = StockRecords::receiptPrice(q.value(2).toDouble(), q.value(3).toDouble(),
                                                            q.value(4).toDouble());
            stamps.push_back({q.value(0).toLongLong(), q.value(1).toDouble() * price});
        }
    }

    Transaction tx(m_db, QStringLiteral("Costing the material issues"));
    QSqlQuery upd(m_db);
    upd.prepare(QStringLiteral("UPDATE mir_grrnos SET ferm_cost = ? WHERE rowid = ?"));
    int count = 0;
    for (const Stamp &s : stamps) {
        upd.bindValue(0, s.cost);
        upd.bindValue(1, s.rowid);
        if (!upd.exec())
            throw DbError(QStringLiteral("Costing the material issues"), upd.lastError().text());
        ++count;
        if (withProgress && m_progress && PreparationSteps::due(count))
            m_progress(statusText(), count);
    }
    tx.commit();

    if (withProgress && m_progress) {
        m_progress(statusText(), count);
        m_progress(QString(), -1);
    }
    return count;
}
