/*
 * Finds breaches of the stock invariant with three queries run through Db::rows: one per receipt
 * group for the balance checks, one for issue lines below zero, and one for issue lines whose
 * receipt group has no row. Each breach becomes one text line naming its receipt or issue. The
 * lines are joined by newlines, so the result is empty only when every check passes.
 */
#include "support/stockinvariant.h"

#include "db/db.h"

#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace StockInvariant {

namespace {

// Balances are kept to a millionth.
bool same(double a, double b)
{
    // Differences under half a millionth count as equal: 100.0000004 and 100 pass, 100.000001 and
    // 100 do not.
    return std::fabs(a - b) < 5e-7;
}

QString num(const QVariant &v)
{
    // Fifteen significant digits show a stored value without binary noise; 0.1 prints as 0.1.
    return QString::number(v.toDouble(), 'g', 15);
}

} // namespace

QString breaches(const QSqlDatabase &db)
{
    QStringList out;
    const QString what = QStringLiteral("Checking that stock is conserved");
    // Receipt rows are taken together per GRR number and material, as issue
    // lines and returns name them.
    const auto receipts = Db::rows(db,
                                   QStringLiteral(
                                       "SELECT r.ferm_grrno, r.ferm_mat_code, r.accepted, r.balance, r.lowest, "
                                       "COALESCE((SELECT SUM(l.ferm_issued_qty) FROM mir_grrnos l "
                                       "          WHERE l.ferm_grrno=r.ferm_grrno AND l.ferm_mat_code=r.ferm_mat_code),0) "
                                       "FROM (SELECT ferm_grrno, ferm_mat_code, COALESCE(SUM(ferm_qty_accepted),0) AS accepted, "
                                       "      COALESCE(SUM(ferm_balance_qty),0) AS balance, MIN(COALESCE(ferm_balance_qty,0)) AS lowest "
                                       "      FROM matl_receipts GROUP BY ferm_grrno, ferm_mat_code) r"),
                                   {}, what);
    // Columns are GRR number, material, summed accepted, summed balance, lowest single balance and
    // summed issued quantity; NULL quantities count as 0, and a group with no issue lines gets 0
    // issued. Example: accepted 500, balance 100 and issue lines of 250 and 150 give 100 + 400 =
    // 500, no breach.
    for (const QSqlRecord &r : receipts) {
        const QString row = QStringLiteral("%1 / %2").arg(r.value(0).toString(), r.value(1).toString());
        const double accepted = r.value(2).toDouble();
        const double balance = r.value(3).toDouble();
        const double out_ = r.value(5).toDouble();
        // The lowest single row is checked rather than the sum, so one row at -2 beside another at
        // +5 still shows even though the group sums to 3.
        if (r.value(4).toDouble() < -5e-7)
            out << QStringLiteral("%1: balance %2 below 0").arg(row, num(r.value(4)));
        if (!same(balance + out_, accepted))
            out << QStringLiteral("%1: balance %2 + still issued %3 differs from accepted %4")
                       .arg(row, num(balance), num(out_), num(accepted));
    }
    const auto negative = Db::rows(db,
                                   QStringLiteral("SELECT ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_qty FROM mir_grrnos "
                                                  "WHERE ferm_issued_qty < -0.0000005"),
                                   {}, what);
    for (const QSqlRecord &r : negative)
        out << QStringLiteral("MIR %1, %2 / %3: issue line of %4 below 0")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), num(r.value(3)));
    // Lines at zero are left out, so a line issued down to 0 is not reported when its receipt is
    // gone.
    const auto orphans = Db::rows(db,
                                  QStringLiteral("SELECT l.ferm_mirno, l.ferm_grrno, l.ferm_mat_code FROM mir_grrnos l "
                                                 "WHERE l.ferm_issued_qty > 0.0000005 AND NOT EXISTS (SELECT 1 FROM matl_receipts r "
                                                 "WHERE r.ferm_grrno=l.ferm_grrno AND r.ferm_mat_code=l.ferm_mat_code)"),
                                  {}, what);
    for (const QSqlRecord &r : orphans)
        out << QStringLiteral("MIR %1: issue line points at receipt %2 / %3, which is gone")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out.join(QLatin1Char('\n'));
}

} // namespace StockInvariant
