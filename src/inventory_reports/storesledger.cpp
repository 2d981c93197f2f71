#include "inventory_reports/storesledger.h"

#include "db/db.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

const QString kMaterials = QStringLiteral(
    "SELECT ferm_mat_code, ferm_matl_desc FROM master_matl "
    "WHERE rowid IN (SELECT MIN(rowid) FROM master_matl GROUP BY ferm_mat_code) ORDER BY ferm_mat_code");
const QString kReceiptsBefore = QStringLiteral(
    "SELECT ferm_mat_code, ferm_grrno, ferm_qty_accepted, ferm_amt_paid FROM matl_receipts WHERE ferm_recd_dt < ?");
const QString kIssuedBefore = QStringLiteral(
    "SELECT ferm_grrno, ferm_mat_code, SUM(ferm_issued_qty), SUM(ferm_cost) FROM mir_grrnos "
    "WHERE ferm_issued_dt < ? GROUP BY ferm_grrno, ferm_mat_code");
const QString kReceiptsIn = QStringLiteral(
    "SELECT ferm_mat_code, ferm_grrno, ferm_qty_accepted, ferm_amt_paid FROM matl_receipts "
    "WHERE ferm_recd_dt >= ? AND ferm_recd_dt <= ? ORDER BY rowid");
const QString kIssuesIn = QStringLiteral(
    "SELECT g.ferm_mat_code, g.ferm_mirno, g.ferm_issued_qty, g.ferm_cost, "
    "       (SELECT i.ferm_project_id FROM matl_issues i WHERE i.ferm_mirno = g.ferm_mirno ORDER BY i.rowid LIMIT 1) "
    "FROM mir_grrnos g WHERE g.ferm_issued_dt >= ? AND g.ferm_issued_dt <= ? ORDER BY g.rowid");

// Text keys compare as the stores compare them: without letter case.
QString key(const QVariant &v)
{
    return v.toString().toLower();
}
QString key(const QVariant &grr, const QVariant &code)
{
    return key(grr) + QChar(0x1f) + key(code);
}

struct Amounts
{
    double qty = 0;
    double value = 0;
};

// One row of dummy_report; null columns stay empty.
struct Row
{
    QVariant code, desc, bal, amt, grr, qtyRecd, amtRecd, mir, qtyIssued, amtIssued, project;
};

} // namespace

int StoresLedger::run(const QDate &from, const QDate &to)
{
    const QString f = from.toString(Qt::ISODate);
    const QString t = to.toString(Qt::ISODate);
    if (m_progress)
        m_progress(cleaningText(), 1);

    // What was issued before the period from each receipt row.
    QHash<QString, Amounts> issuedBefore;
    {
        QSqlQuery q = Db::exec(m_db, kIssuedBefore, {f}, QStringLiteral("Reading the issues before the period"));
        while (q.next()) {
            Amounts &a = issuedBefore[key(q.value(0), q.value(1))];
            a.qty += q.value(2).toDouble();
            a.value += q.value(3).toDouble();
        }
    }
    // Opening figures: each receipt before the period, less its issues before
    // the period.
    QHash<QString, Amounts> opening;
    {
        QSqlQuery q = Db::exec(m_db, kReceiptsBefore, {f}, QStringLiteral("Reading the receipts before the period"));
        while (q.next()) {
            Amounts &a = opening[key(q.value(0))];
            a.qty += q.value(2).toDouble();
            a.value += q.value(3).toDouble();
            const auto it = issuedBefore.constFind(key(q.value(1), q.value(0)));
            if (it != issuedBefore.constEnd()) {
                a.qty -= it->qty;
                a.value -= it->value;
            }
        }
    }
    QHash<QString, QVector<Row>> receipts;
    {
        QSqlQuery q = Db::exec(m_db, kReceiptsIn, {f, t}, QStringLiteral("Reading the receipts of the period"));
        while (q.next())
            receipts[key(q.value(0))].push_back(
                {q.value(0), {}, {}, {}, q.value(1), q.value(2), q.value(3), {}, {}, {}, {}});
    }
    QHash<QString, QVector<Row>> issues;
    {
        QSqlQuery q = Db::exec(m_db, kIssuesIn, {f, t}, QStringLiteral("Reading the issues of the period"));
        while (q.next())
            issues[key(q.value(0))].push_back({q.value(0), {}, {}, {}, {}, {}, {}, q.value(1), q.value(2), q.value(3), q.value(4)});
    }

    if (m_progress)
        m_progress(computingText(), 1);
    QVector<Row> out;
    int count = 0;
    {
        QSqlQuery q = Db::exec(m_db, kMaterials, {}, QStringLiteral("Reading the materials"));
        while (q.next()) {
            const QVariant code = q.value(0), desc = q.value(1);
            const QString k = key(code);
            const Amounts open = opening.value(k);
            out.push_back({code, desc, open.qty, open.value, {}, {}, {}, {}, {}, {}, {}});
            for (const auto *part : {&receipts, &issues}) {
                const auto it = part->constFind(k);
                if (it == part->constEnd())
                    continue;
                out.push_back({code, desc, {}, {}, {}, {}, {}, {}, {}, {}, {}});
                for (Row r : *it) {
                    r.code = code;
                    out.push_back(r);
                }
            }
            ++count;
            if (m_progress && PreparationSteps::due(count))
                m_progress(computingText(), count);
        }
    }

    Transaction tx(m_scratch, QStringLiteral("Writing the priced stores ledger"));
    Db::exec(m_scratch, QStringLiteral("DELETE FROM dummy_report"), {}, QStringLiteral("Cleaning up the ledger"));
    QSqlQuery ins(m_scratch);
    ins.prepare(QStringLiteral("INSERT INTO dummy_report (rep_mat_code, rep_mat_desc, rep_mat_bal, rep_mat_amt, rep_grrno, "
                               "rep_qty_recd, rep_amt_recd, rep_mirno, rep_qty_issued, rep_amt_issued, rep_prjid) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    for (const Row &r : out) {
        int i = 0;
        for (const QVariant *v : {&r.code, &r.desc, &r.bal, &r.amt, &r.grr, &r.qtyRecd, &r.amtRecd, &r.mir, &r.qtyIssued,
                                  &r.amtIssued, &r.project})
            ins.bindValue(i++, *v);
        if (!ins.exec())
            throw DbError(QStringLiteral("Writing the priced stores ledger"), ins.lastError().text());
    }
    tx.commit();

    if (m_progress) {
        m_progress(computingText(), count);
        m_progress(QString(), -1);
    }
    return int(out.size());
}
