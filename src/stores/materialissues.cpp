/*
 * Reads and writes material issues: the material master, the stock left on each receipt, MIR
 * headers with their issue lines, and what each project still holds. An issue is checked against a
 * list of available receipts that the caller read earlier. It is then planned as draws from those
 * receipts in list order, which is the oldest first by id. Writing happens in one transaction that
 * locks the MIR, writes its header only once and draws from each receipt; if any draw finds less
 * stock than planned, StockMoved undoes it all. A completed issue announces the material through
 * StockEvents.
 */
#include "stores/materialissues.h"

#include "db/db.h"
#include "records/projectrecords.h"
#include "shell/staffdirectory.h"
#include "stores/stockevents.h"
#include "base/values.h"
#include "stores/stockrecords.h"
#include "db/textkey.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

double num(const QString &text)
{
    return Values::numericValue(text);
}

// Quantities are subtracted one receipt after another; rounding each step to
// a millionth keeps 0.3 - 0.1 - 0.2 at 0 instead of a binary crumb that
// would refuse an exact issue or leave a sliver of stock behind.
double qtyRound(double value)
{
    return std::round(value * 1e6) / 1e6;
}

// Stock is short when something of the quantity is left after the last row.
bool covers(double qty, const QVector<AvailableReceipt> &listed)
{
    // covers works through an example like this: for 5 against receipts of 3 and 4, 5 − 3 leaves
    // 2, then 2 − 4 goes below 0, so the stock covers it. Against 3 and 1, 1 is left over, so it
    // does not. An empty list never covers any quantity.
    double remainder = qtyRound(qty);
    for (const AvailableReceipt &r : listed) {
        remainder = qtyRound(remainder - r.qty);
        if (remainder <= 0)
            return true;
    }
    return false;
}

// Thrown inside the issue transaction to undo everything written so far.
struct StockMoved
{
};

} // namespace

QStringList MaterialIssues::materialCodes() const
{
    // The codes are sorted for the drop-down.
    return Db::column(m_db, QStringLiteral("SELECT ferm_mat_code FROM master_matl ORDER BY ferm_mat_code"), {},
                      QStringLiteral("Reading the material codes"));
}

QStringList MaterialIssues::employeeNames() const
{
    return StaffDirectory::employeeNames(m_db);
}

QStringList MaterialIssues::projectIds() const
{
    return ProjectRecords(m_db).projects();
}

std::optional<std::pair<QString, QString>> MaterialIssues::material(const QString &code) const
{
    // If several master rows share a code, the oldest by id wins. The pair is the description,
    // then the units.
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_matl_desc, ferm_units FROM master_matl WHERE ferm_mat_code=? "
                                              "ORDER BY id LIMIT 1"),
                               {code}, QStringLiteral("Reading material %1").arg(code));
    if (rows.isEmpty())
        return std::nullopt;
    return std::make_pair(rows.first().value(0).toString(), rows.first().value(1).toString());
}

QVector<AvailableReceipt> MaterialIssues::availability(const QString &matCode) const
{
    // Only receipts with a positive balance are listed, oldest id first; plan draws from them in
    // exactly this order.
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_grrno, ferm_balance_qty, ferm_location FROM matl_receipts "
                                              "WHERE ferm_mat_code=? AND ferm_balance_qty>0 ORDER BY id"),
                               {matCode}, QStringLiteral("Reading the stock of material %1").arg(matCode));
    QVector<AvailableReceipt> out;
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.append({r.value(0).toString(), r.value(1).toDouble(), r.value(2).toString()});
    return out;
}

std::optional<MaterialIssues::MirHeader> MaterialIssues::mirHeader(const QString &mirNo) const
{
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_mirdt, ferm_project_id FROM matl_issues WHERE ferm_mirno=? "
                                              "ORDER BY id LIMIT 1"),
                               {mirNo.trimmed()}, QStringLiteral("Reading MIR %1").arg(mirNo));
    if (rows.isEmpty())
        return std::nullopt;
    return MirHeader{rows.first().value(0).toDate(), rows.first().value(1).toString()};
}

QVector<IssueLine> MaterialIssues::lines(const QString &mirNo) const
{
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_mat_code, ferm_grrno, ferm_mir_qty, ferm_issued_qty FROM mir_grrnos "
                                              "WHERE ferm_mirno=? ORDER BY id"),
                               {mirNo.trimmed()}, QStringLiteral("Reading the issues of MIR %1").arg(mirNo));
    QVector<IssueLine> out;
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toDouble(), r.value(3).toDouble()});
    return out;
}

std::optional<Refusal> MaterialIssues::check(const IssueEntry &e, const QVector<AvailableReceipt> &listed,
                                             const QString &listedMaterial)
{
    // The checks run in this order and the first one that fails is returned, naming the control to
    // focus. The dates are compared before anything else.
    if (e.issuedDate < e.mirDate)
        return Refusal{QStringLiteral("Issue date can not be before MIR date"), QStringLiteral("dt_issued")};
    if (num(e.qtyRequested) < num(e.qtyIssued))
        return Refusal{QStringLiteral("Issued Quantity can not be greater than Requested Qunatity"),
                       QStringLiteral("txt_issued_qty")};
    if (e.mirNo.trimmed().isEmpty())
        return Refusal{QStringLiteral("MIR No can not be blank"), QStringLiteral("txt_mirno")};
    if (e.qtyIssued.trimmed().isEmpty())
        return Refusal{QStringLiteral("Quantity issued is blank"), QStringLiteral("txt_issued_qty")};
    // A pasted minus sign would turn the issue round and put stock on the
    // shelf that never arrived.
    if (num(e.qtyIssued) < 0)
        return Refusal{QStringLiteral("Quantity issued can not be less than zero"), QStringLiteral("txt_issued_qty")};
    if (e.issuedTo.trimmed().isEmpty())
        return Refusal{QStringLiteral("Issued To is blank"), QStringLiteral("cmb_issued_to")};
    if (e.project.trimmed().isEmpty())
        return Refusal{QStringLiteral("Project Name is blank"), QStringLiteral("cmb_proj_name")};
    // An empty list means availability was not checked, or no receipt holds this material.
    if (listed.isEmpty())
        return Refusal{QStringLiteral("Ensure availability of material in stock"), QStringLiteral("cmd_avail")};
    // The list holds another material's receipts when the code was changed
    // after the check; drawing from them would take the wrong stock.
    if (!TextKey::equal(listedMaterial, e.matCode))
        return Refusal{QStringLiteral("The availability shown is for material %1. Please check availability of %2 again")
                           .arg(listedMaterial, e.matCode),
                       QStringLiteral("cmd_avail")};
    // The check is for the whole quantity, with the same rounding plan uses, so plan never runs
    // out of receipts after this passes.
    if (!covers(num(e.qtyIssued), listed))
        return Refusal{QStringLiteral("Available quantity is insufficient - reduce issue quantity"),
                       QStringLiteral("txt_issued_qty")};
    return std::nullopt;
}

QVector<Draw> MaterialIssues::plan(double qty, const QVector<AvailableReceipt> &listed)
{
    QVector<Draw> out;
    // As an example, 5 against receipts A of 3 and B of 4: A is short (3 − 5 < 0), so all 3 are
    // drawn and 2 remain. B covers the 2 (4 − 2 ≥ 0), so 2 are drawn and the loop stops, giving A
    // 3 and B 2.
    double remainder = qtyRound(qty);
    for (const AvailableReceipt &r : listed) {
        if (qtyRound(r.qty - remainder) >= 0) {
            out.append({r.grrNo, remainder});
            break;
        }
        out.append({r.grrNo, r.qty});
        remainder = qtyRound(remainder - r.qty);
    }
    return out;
}

MaterialIssues::Outcome MaterialIssues::issue(const IssueEntry &e, const QVector<AvailableReceipt> &listed)
{
    const QString mirNo = e.mirNo.trimmed();
    const QString doing = QStringLiteral("Issuing material %1 under MIR %2").arg(e.matCode, mirNo);
    // The requested quantity is written unchanged on every line this issue writes.
    const double requested = num(e.qtyRequested);
    try {
        Transaction tx(m_db, doing);
        // A later issue under the same MIR keeps the header's date and project;
        // two first issues under one new MIR at once write one header.
        Db::lockKey(m_db, QStringLiteral("matl_issues"), {mirNo}, doing);
        // The count is read while the lock is held, so only the first issue under a new MIR sees 0
        // and writes the header.
        const QVariant known = Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM matl_issues WHERE ferm_mirno=?"),
                                          {mirNo}, doing);
        if (known.toInt() == 0)
            Db::insert(m_db, QStringLiteral("matl_issues"),
                       {{QStringLiteral("ferm_mirno"), mirNo},
                        {QStringLiteral("ferm_mirdt"), e.mirDate},
                        {QStringLiteral("ferm_project_id"), e.project}},
                       doing);
        for (const Draw &d : plan(num(e.qtyIssued), listed)) {
            // The balance is tested again by the update itself: the list is a
            // snapshot, and another window may have issued from this row since.
            if (!StockRecords::drawFrom(m_db, d.grrNo, e.matCode, d.qty))
                throw StockMoved{};
            // One mir_grrnos row is written per draw, holding the receipt, the amount drawn and a
            // cost of 0.
            Db::insert(m_db, QStringLiteral("mir_grrnos"),
                       {{QStringLiteral("ferm_mirno"), mirNo},
                        {QStringLiteral("ferm_grrno"), d.grrNo},
                        {QStringLiteral("ferm_mat_code"), e.matCode},
                        {QStringLiteral("ferm_mir_qty"), requested},
                        {QStringLiteral("ferm_issued_qty"), d.qty},
                        {QStringLiteral("ferm_issued_to"), e.issuedTo},
                        {QStringLiteral("ferm_issued_dt"), e.issuedDate},
                        {QStringLiteral("ferm_cost"), 0.0}},
                       doing);
        }
        // The commit comes only after every draw has succeeded. Exceptions other than StockMoved
        // pass out of this function unchanged.
        tx.commit();
    } catch (const StockMoved &) {
        return Outcome::StockChanged;
    }
    // The signal is sent after the commit and outside the try, so listeners re-read stock that is
    // already written; a StockChanged outcome sends nothing.
    emit StockEvents::instance()->stockMoved(e.matCode);
    return Outcome::Issued;
}

QString MaterialIssues::confirmQuestion()
{
    return QStringLiteral("Confirm Issue of Material");
}

QString MaterialIssues::unknownMaterialMessage(const QString &code)
{
    // The code is trimmed before it goes into the message.
    return QStringLiteral("Material Code %1 does not exist. Please choose a material from the list").arg(code.trimmed());
}

QString MaterialIssues::stockChangedMessage()
{
    return QStringLiteral("The stock of this material changed after the availability was checked "
                          "(another issue may have drawn from the same receipt). Nothing was issued. "
                          "Please check availability again.");
}

QVector<MaterialIssues::ProjectIssued> MaterialIssues::issuedToProjects() const
{
    // A return lowers the issue line it came back against, so the lines hold
    // what is still out. A MIR belongs to the project its first header row
    // names.
    const QString sql = QStringLiteral(
        "SELECT m.ferm_project_id, g.ferm_mat_code, SUM(g.ferm_issued_qty) FROM mir_grrnos g "
        "JOIN matl_issues m ON m.id=(SELECT MIN(x.id) FROM matl_issues x WHERE x.ferm_mirno=g.ferm_mirno) "
        "WHERE m.ferm_project_id IS NOT NULL GROUP BY m.ferm_project_id, g.ferm_mat_code");
    QVector<ProjectIssued> out;
    QSqlQuery q = Db::exec(m_db, sql, {}, QStringLiteral("Reading what was issued to the projects"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), std::max(0.0, q.value(2).toDouble())});
    return out;
}
