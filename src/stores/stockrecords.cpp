#include "stores/stockrecords.h"

#include "db/db.h"
#include "db/dialect.h"

#include <QSqlQuery>

namespace StockRecords {

double receiptPrice(double amountPaid, double qtyAccepted, double qtyReceived)
{
    if (qtyAccepted > 0)
        return amountPaid / qtyAccepted;
    if (qtyReceived != 0)
        return amountPaid / qtyReceived;
    return 0.0;
}

double receiptPrice(const QSqlDatabase &db, const QString &grrNo, const QString &matCode)
{
    const auto rows = Db::rows(db,
                               QStringLiteral("SELECT ferm_amt_paid, ferm_qty_accepted, ferm_qty_recd FROM matl_receipts "
                                              "WHERE ferm_grrno=? AND ferm_mat_code=? ORDER BY id LIMIT 1"),
                               {grrNo, matCode}, QStringLiteral("Reading the receipt price"));
    if (rows.isEmpty())
        return 0.0;
    const auto &r = rows.first();
    return receiptPrice(r.value(0).toDouble(), r.value(1).toDouble(), r.value(2).toDouble());
}

double quantityInStock(const QSqlDatabase &db, const QString &matCode)
{
    return recordedStock(db, matCode).value_or(0.0);
}

std::optional<double> recordedStock(const QSqlDatabase &db, const QString &matCode)
{
    // SUM over no rows is Null.
    const QVariant sum = Db::scalar(db, QStringLiteral("SELECT SUM(ferm_balance_qty) FROM matl_receipts WHERE ferm_mat_code=?"),
                                    {matCode}, QStringLiteral("Reading the stock of a material"));
    if (sum.isNull())
        return std::nullopt;
    return sum.toDouble();
}

double quantityOnOrder(const QSqlDatabase &db, const QString &matCode)
{
    // Receipts are added up per order once, then set against every line of
    // that order: one pass over each table whatever the number of lines.
    static const QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(i.ferm_item_qty),0) - COALESCE(SUM(r.recd),0) "
        "FROM po_items i "
        "LEFT JOIN (SELECT ferm_pono, SUM(ferm_qty_recd) AS recd FROM matl_receipts "
        "           WHERE ferm_mat_code=? GROUP BY ferm_pono) r ON i.ferm_po_no = r.ferm_pono "
        "WHERE i.ferm_mat_code=?");
    const double total = Db::scalar(db, sql, {matCode, matCode}, QStringLiteral("Reading the quantity on order of a material"))
                             .toDouble();
    return total < 0 ? 0.0 : total;
}

double quantityReceivedAgainst(const QSqlDatabase &db, const QString &poNo, const QString &matCode)
{
    return Db::scalar(db,
                      QStringLiteral("SELECT COALESCE(SUM(ferm_qty_recd),0) FROM matl_receipts WHERE ferm_pono=? AND ferm_mat_code=?"),
                      {poNo, matCode}, QStringLiteral("Reading the quantity received against an order"))
        .toDouble();
}

bool drawFrom(const QSqlDatabase &db, const QString &grrNo, const QString &matCode, double qty)
{
    // Two writers drawing from one row at once: the second waits for the
    // first and tests the balance the first left (SQLite: one writer at a
    // time; PostgreSQL: the update re-reads a row changed meanwhile).
    const Dialect d(db);
    const QString after = d.round(QStringLiteral("ferm_balance_qty-?"), 6);
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty=%1 "
                                          "WHERE id=(SELECT id FROM matl_receipts WHERE ferm_grrno=? "
                                          "AND ferm_mat_code=? ORDER BY id LIMIT 1) AND %1>=0")
                               .arg(after),
                           {qty, grrNo, matCode, qty}, QStringLiteral("Drawing stock from receipt %1").arg(grrNo));
    return q.numRowsAffected() == 1;
}

bool putBack(const QSqlDatabase &db, const QString &grrNo, const QString &matCode, double qty)
{
    const Dialect d(db);
    const QString after = d.round(QStringLiteral("ferm_balance_qty+?"), 6);
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty=%1 "
                                          "WHERE id=(SELECT id FROM matl_receipts WHERE ferm_grrno=? "
                                          "AND ferm_mat_code=? ORDER BY id LIMIT 1) AND %1<=%2")
                               .arg(after, d.round(QStringLiteral("COALESCE(ferm_qty_accepted,0)"), 6)),
                           {qty, grrNo, matCode, qty}, QStringLiteral("Returning stock to receipt %1").arg(grrNo));
    return q.numRowsAffected() == 1;
}

} // namespace StockRecords
