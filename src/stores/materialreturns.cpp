#include "stores/materialreturns.h"

#include "db/db.h"
#include "shell/staffdirectory.h"
#include "db/dialect.h"
#include "stores/stockevents.h"
#include "base/values.h"
#include "stores/stockrecords.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {

double num(const QString &text)
{
    return Values::numericValue(text);
}

// Balances are kept to a millionth; comparing at the same precision keeps
// 0.1 + 0.2 returned against an issue of 0.3 from being refused by a crumb.
double qtyRound(double value)
{
    return std::round(value * 1e6) / 1e6;
}

// Thrown inside the return transaction to undo everything written so far.
struct Undo
{
    MaterialReturns::Outcome outcome;
};

QString kept(const QString &text)
{
    return text.trimmed();
}

} // namespace

QStringList MaterialReturns::mirNumbers() const
{
    return Db::column(m_db, QStringLiteral("SELECT ferm_mirno FROM matl_issues WHERE ferm_mirno IS NOT NULL "
                                           "GROUP BY ferm_mirno ORDER BY MIN(id)"),
                      {}, QStringLiteral("Reading the MIR numbers"));
}

QStringList MaterialReturns::employeeNames() const
{
    return StaffDirectory::employeeNames(m_db);
}

QStringList MaterialReturns::grrNumbers(const QString &mirNo) const
{
    return Db::column(m_db, QStringLiteral("SELECT ferm_grrno FROM mir_grrnos WHERE ferm_mirno=? "
                                           "AND ferm_grrno IS NOT NULL GROUP BY ferm_grrno ORDER BY MIN(id)"),
                      {mirNo}, QStringLiteral("Reading the receipts of MIR %1").arg(mirNo));
}

QStringList MaterialReturns::materials(const QString &mirNo, const QString &grrNo) const
{
    // One material drawn twice from the receipt under one MIR is one choice.
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT ferm_mat_code FROM mir_grrnos WHERE ferm_mirno=? "
                                           "AND ferm_grrno=? AND ferm_mat_code IS NOT NULL ORDER BY ferm_mat_code"),
                      {mirNo, grrNo}, QStringLiteral("Reading the materials of MIR %1").arg(mirNo));
}

std::optional<QString> MaterialReturns::description(const QString &matCode) const
{
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_matl_desc FROM master_matl WHERE ferm_mat_code=? "
                                              "ORDER BY id LIMIT 1"),
                               {matCode}, QStringLiteral("Reading material %1").arg(matCode));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

QVector<ReturnRow> MaterialReturns::returns(const QString &mrn) const
{
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_mrn, ferm_mirno, ferm_grrno, ferm_mat_code, ferm_qty, "
                                              "ferm_ret_dt, ferm_ret_by FROM ferm_returns WHERE ferm_mrn=? ORDER BY id"),
                               {kept(mrn)}, QStringLiteral("Reading the returns of MRN %1").arg(mrn));
    QVector<ReturnRow> out;
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toDouble(), r.value(5).toDate(), r.value(6).toString()});
    return out;
}

double MaterialReturns::stillIssued(const QString &mirNo, const QString &grrNo, const QString &matCode) const
{
    // Lines are matched on the material as well: opening-balance rows of
    // different materials share one GRR number.
    return qtyRound(Db::scalar(m_db,
                               QStringLiteral("SELECT COALESCE(SUM(ferm_issued_qty),0) FROM mir_grrnos WHERE ferm_mirno=? "
                                              "AND ferm_grrno=? AND ferm_mat_code=?"),
                               {mirNo, grrNo, matCode},
                               QStringLiteral("Reading what MIR %1 issued from %2").arg(mirNo, grrNo))
                        .toDouble());
}

bool MaterialReturns::mrnTaken(const QString &mrn) const
{
    return Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM ferm_returns WHERE ferm_mrn=?"), {kept(mrn)},
                      QStringLiteral("Looking up MRN %1").arg(mrn))
               .toInt()
           > 0;
}

std::optional<Refusal> MaterialReturns::check(const ReturnEntry &e) const
{
    if (e.mrn.trimmed().isEmpty())
        return Refusal{QStringLiteral("MRN box is blank"), QStringLiteral("txt_mrn")};
    if (e.mirNo.isEmpty())
        return Refusal{QStringLiteral("MIR No is blank"), QStringLiteral("cmb_mirno")};
    if (e.returnedBy.isEmpty())
        return Refusal{QStringLiteral("Returned By is blank"), QStringLiteral("cmb_ret_by")};
    if (e.grrNo.isEmpty())
        return Refusal{QStringLiteral("GRR No is blank"), QStringLiteral("cmb_grrno")};
    if (e.matCode.isEmpty())
        return Refusal{QStringLiteral("Material Code is blank"), QStringLiteral("cmb_mat_code")};
    if (e.qty.trimmed().isEmpty())
        return Refusal{QStringLiteral("Quantity Returned is blank"), QStringLiteral("txt_qty")};
    // A pasted minus sign would turn the return round and take stock off the
    // shelf without an issue.
    if (num(e.qty) < 0)
        return Refusal{QStringLiteral("Quantity Returned can not be less than zero"), QStringLiteral("txt_qty")};
    // Nothing issued means nothing can come back: a return against no issue
    // line would put stock on the shelf that never left it.
    if (qtyRound(num(e.qty)) > stillIssued(e.mirNo, e.grrNo, e.matCode))
        return Refusal{QStringLiteral("Quantity being returned is more than issued quantity"), QStringLiteral("txt_qty")};
    // One return per MRN: saving over it would lose the earlier return while
    // the stock it moved stayed moved.
    if (mrnTaken(e.mrn))
        return Refusal{message(Outcome::MrnTaken, e), QStringLiteral("txt_mrn")};
    if (Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM matl_receipts WHERE ferm_grrno=? AND ferm_mat_code=?"),
                   {e.grrNo, e.matCode}, QStringLiteral("Looking up receipt %1").arg(e.grrNo))
            .toInt()
        == 0)
        return Refusal{message(Outcome::NoReceipt, e), QStringLiteral("cmb_grrno")};
    return std::nullopt;
}

MaterialReturns::Outcome MaterialReturns::save(const ReturnEntry &e)
{
    const QString mrn = kept(e.mrn);
    const double qty = qtyRound(num(e.qty));
    const QString doing = QStringLiteral("Returning material %1 under MRN %2").arg(e.matCode, mrn);
    try {
        Transaction tx(m_db, doing);
        // The issue lines the return comes off, locked on a server before
        // what they hold is added up: a second return against them waits for
        // this one and then finds what it left.
        const auto lines = Db::rows(m_db,
                                    QStringLiteral("SELECT id, ferm_issued_qty FROM mir_grrnos WHERE ferm_mirno=? "
                                                   "AND ferm_grrno=? AND ferm_mat_code=? AND ferm_issued_qty>0 "
                                                   "ORDER BY id")
                                        + Dialect(m_db).lockRows(),
                                    {e.mirNo, e.grrNo, e.matCode}, doing);
        // Tested again inside the transaction: another window may have saved
        // under this MRN or returned from the same issue since the checks.
        Db::lockKey(m_db, QStringLiteral("ferm_returns"), {mrn}, doing);
        if (mrnTaken(mrn))
            throw Undo{Outcome::MrnTaken};
        if (qty > stillIssued(e.mirNo, e.grrNo, e.matCode))
            throw Undo{Outcome::MoreThanIssued};

        Db::insert(m_db, QStringLiteral("ferm_returns"),
                   {{QStringLiteral("ferm_mrn"), mrn},
                    {QStringLiteral("ferm_mirno"), e.mirNo},
                    {QStringLiteral("ferm_grrno"), e.grrNo},
                    {QStringLiteral("ferm_mat_code"), e.matCode},
                    {QStringLiteral("ferm_qty"), qty},
                    {QStringLiteral("ferm_ret_dt"), e.returnedOn},
                    {QStringLiteral("ferm_ret_by"), e.returnedBy}},
                   doing);

        // The same material may have left the receipt in several issues
        // under one MIR; the return comes off those lines oldest first.
        double remainder = qty;
        for (const auto &line : lines) {
            if (remainder <= 0)
                break;
            const double taken = std::min(remainder, qtyRound(line.value(1).toDouble()));
            // Tested by the update itself as well: nothing is taken from a
            // line that does not hold it, whatever was read before.
            const QString after = Dialect(m_db).round(QStringLiteral("ferm_issued_qty-?"), 6);
            QSqlQuery q = Db::exec(m_db,
                                   QStringLiteral("UPDATE mir_grrnos SET ferm_issued_qty=%1 WHERE id=? AND %1>=0").arg(after),
                                   {taken, line.value(0), taken}, doing);
            if (q.numRowsAffected() != 1)
                throw Undo{Outcome::MoreThanIssued};
            remainder = qtyRound(remainder - taken);
        }
        if (remainder > 0)
            throw Undo{Outcome::MoreThanIssued};

        if (!StockRecords::putBack(m_db, e.grrNo, e.matCode, qty)) {
            const bool exists = Db::scalar(m_db,
                                           QStringLiteral("SELECT count(*) FROM matl_receipts WHERE ferm_grrno=? "
                                                          "AND ferm_mat_code=?"),
                                           {e.grrNo, e.matCode}, doing)
                                    .toInt()
                                > 0;
            throw Undo{exists ? Outcome::AboveAccepted : Outcome::NoReceipt};
        }
        tx.commit();
    } catch (const Undo &u) {
        return u.outcome;
    }
    emit StockEvents::instance()->stockMoved(e.matCode);
    return Outcome::Returned;
}

QString MaterialReturns::confirmQuestion()
{
    return QStringLiteral("Are you sure to save this return of material?");
}

QString MaterialReturns::message(Outcome outcome, const ReturnEntry &e)
{
    switch (outcome) {
    case Outcome::Returned:
        return QString();
    case Outcome::MoreThanIssued:
        return QStringLiteral("Quantity being returned is more than issued quantity");
    case Outcome::MrnTaken:
        return QStringLiteral("A return is already recorded under MRN No %1. Please enter a new MRN No")
            .arg(e.mrn.trimmed());
    case Outcome::NoReceipt:
        return QStringLiteral("Receipt %1 of material %2 can not be found. Nothing was returned")
            .arg(e.grrNo, e.matCode);
    case Outcome::AboveAccepted:
        return QStringLiteral("Receipt %1 of material %2 would then hold more than was accepted on it. Nothing was "
                              "returned")
            .arg(e.grrNo, e.matCode);
    }
    return QString();
}
