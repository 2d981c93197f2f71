#include "inventory_reports/stockvaluation.h"

#include "db/db.h"
#include "stores/stockrecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// The open receipt rows of every material of the master, materials in code
// order and each material's rows in store order. A code entered twice in the
// master is taken once, with its first description.
const QString kOpenBatches = QStringLiteral(
    "SELECT m.ferm_mat_code, m.ferm_matl_desc, r.ferm_balance_qty, r.ferm_amt_paid, r.ferm_qty_accepted, r.ferm_qty_recd "
    "FROM master_matl m "
    "JOIN matl_receipts r ON r.ferm_mat_code = m.ferm_mat_code "
    "WHERE m.rowid IN (SELECT MIN(rowid) FROM master_matl GROUP BY ferm_mat_code) AND r.ferm_balance_qty > 0 "
    "ORDER BY m.ferm_mat_code, m.rowid, r.rowid");

struct Valued
{
    QString code;
    QVariant desc;
    double qty = 0;
    double value = 0;
};

} // namespace

int StockValuation::run()
{
    if (m_progress)
        m_progress(computingText(), 1);

    QVector<Valued> rows;
    int count = 0;
    {
        QSqlQuery q = Db::exec(m_db, kOpenBatches, {}, QStringLiteral("Reading the stock"));
        while (q.next()) {
            const QString code = q.value(0).toString();
            // Codes of one material arrive together; the master compares them without letter case.
            if (rows.isEmpty() || rows.last().code.compare(code, Qt::CaseInsensitive) != 0)
                rows.push_back({code, q.value(1), 0.0, 0.0});
            const double balance = q.value(2).toDouble();
            rows.last().qty += balance;
            rows.last().value += balance * StockRecords::receiptPrice(q.value(3).toDouble(), q.value(4).toDouble(),
                                                                      q.value(5).toDouble());
            ++count;
            if (m_progress && PreparationSteps::due(count))
                m_progress(computingText(), count);
        }
    }

    if (m_progress)
        m_progress(cleaningText(), count);
    Transaction tx(m_scratch, QStringLiteral("Writing the stock report"));
    Db::exec(m_scratch, QStringLiteral("DELETE FROM dummy_report"), {}, QStringLiteral("Cleaning up the stock report"));
    QSqlQuery ins(m_scratch);
    ins.prepare(QStringLiteral("INSERT INTO dummy_report (rep_mat_code, rep_mat_desc, rep_mat_bal, rep_mat_amt) "
                               "VALUES (?,?,?,?)"));
    for (const Valued &v : rows) {
        ins.bindValue(0, v.code);
        ins.bindValue(1, v.desc);
        ins.bindValue(2, v.qty);
        ins.bindValue(3, v.value);
        if (!ins.exec())
            throw DbError(QStringLiteral("Writing the stock report"), ins.lastError().text());
    }
    tx.commit();

    if (m_progress) {
        m_progress(computingText(), count);
        m_progress(QString(), -1);
    }
    return int(rows.size());
}
