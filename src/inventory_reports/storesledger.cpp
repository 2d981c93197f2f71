#include "inventory_reports/storesledger.h"

#include "db/bulkwriter.h"
#include "inventory_reports/codekey.h"

#include "db/db.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

const QString kMaterials = QStringLiteral(
    "SELECT ferm_mat_code, ferm_matl_desc FROM master_matl "
    "WHERE rowid IN (SELECT MIN(rowid) FROM master_matl GROUP BY ferm_mat_code) ORDER BY ferm_mat_code");
// The ledger reads a large part of the receipts and issue lines: each table
// once, front to back in store order (a unary plus keeps the engine from a
// detour through the date index, a lookup per row, then a sort).
const QString kReceipts = QStringLiteral(
    "SELECT ferm_mat_code, ferm_grrno, ferm_qty_accepted, ferm_amt_paid, ferm_recd_dt FROM matl_receipts "
    "WHERE +ferm_recd_dt <= ? ORDER BY rowid");
const QString kIssueLines = QStringLiteral(
    "SELECT ferm_mat_code, ferm_mirno, ferm_issued_qty, ferm_cost, ferm_grrno, ferm_issued_dt FROM mir_grrnos "
    "WHERE +ferm_issued_dt <= ? ORDER BY rowid");
// The project of an issue is that of the first header under its MIR number.
const QString kProjects = QStringLiteral("SELECT ferm_mirno, ferm_project_id FROM matl_issues ORDER BY rowid DESC");

struct Amounts
{
    double qty = 0;
    double value = 0;
};

struct ReceiptLine
{
    QVariant grr, qty, amount;
};
struct IssueLine
{
    QVariant mir, qty, cost, project;
};

} // namespace

int StoresLedger::run(const QDate &from, const QDate &to)
{
    const QString f = from.toString(Qt::ISODate);
    const QString t = to.toString(Qt::ISODate);
    if (m_progress)
        m_progress(cleaningText(), 1);

    // Issue lines before the period add up per receipt row (GRR number and
    // material); those of the period are listed per material.
    QHash<QString, QVariant> projectOf; // read last to first, so the first header wins
    {
        BulkReader q(m_db, kProjects, {}, QStringLiteral("Reading the projects of the issues"));
        while (q.next())
            projectOf.insert(nocaseKey(q.text(0)), q.value(1));
    }
    QHash<QString, Amounts> issuedBefore;
    QHash<QString, QVector<IssueLine>> issues;
    {
        BulkReader q(m_db, kIssueLines, {t}, QStringLiteral("Reading the issues"));
        while (q.next()) {
            if (q.text(5) < f) {
                Amounts &a = issuedBefore[codeKey(q.text(4), q.text(0))];
                a.qty += q.number(2);
                a.value += q.number(3);
            } else {
                issues[nocaseKey(q.text(0))].push_back({q.value(1), q.value(2), q.value(3), projectOf.value(nocaseKey(q.text(1)))});
            }
        }
    }
    // Opening figures: each receipt before the period, less its issues before
    // the period; the period's receipts are listed per material.
    QHash<QString, Amounts> opening;
    QHash<QString, QVector<ReceiptLine>> receipts;
    {
        BulkReader q(m_db, kReceipts, {t}, QStringLiteral("Reading the receipts"));
        while (q.next()) {
            if (q.text(4) >= f) {
                receipts[nocaseKey(q.text(0))].push_back({q.value(1), q.value(2), q.value(3)});
                continue;
            }
            Amounts &a = opening[nocaseKey(q.text(0))];
            a.qty += q.number(2);
            a.value += q.number(3);
            const auto it = issuedBefore.constFind(codeKey(q.text(1), q.text(0)));
            if (it != issuedBefore.constEnd()) {
                a.qty -= it->qty;
                a.value -= it->value;
            }
        }
    }

    if (m_progress)
        m_progress(computingText(), 1);
    const QString what = QStringLiteral("Writing the priced stores ledger");
    Transaction tx(m_scratch, what);
    Db::exec(m_scratch, QStringLiteral("DELETE FROM dummy_report"), {}, QStringLiteral("Cleaning up the ledger"));
    IndexesSetAside indexes(m_scratch, QStringLiteral("dummy_report"), what);
    BulkWriter ins(m_scratch,
                   QStringLiteral("INSERT INTO dummy_report (rep_mat_code, rep_mat_desc, rep_mat_bal, rep_mat_amt, rep_grrno, "
                                  "rep_qty_recd, rep_amt_recd, rep_mirno, rep_qty_issued, rep_amt_issued, rep_prjid) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                   what);
    int written = 0;
    int count = 0;
    {
        BulkReader q(m_db, kMaterials, {}, QStringLiteral("Reading the materials"));
        while (q.next()) {
            const QVariant code = q.value(0), desc = q.value(1);
            const QString k = nocaseKey(q.text(0));
            const Amounts open = opening.value(k);
            ins.value(code).value(desc).number(open.qty).number(open.value);
            ins.null().null().null().null().null().null().null().row();
            ++written;
            const auto rec = receipts.constFind(k);
            if (rec != receipts.constEnd()) {
                ins.value(code).value(desc);
                for (int n = 0; n < 9; ++n)
                    ins.null();
                ins.row();
                for (const ReceiptLine &r : *rec) {
                    ins.value(code).null().null().null().value(r.grr).value(r.qty).value(r.amount);
                    ins.null().null().null().null().row();
                }
                written += 1 + int(rec->size());
            }
            const auto iss = issues.constFind(k);
            if (iss != issues.constEnd()) {
                ins.value(code).value(desc);
                for (int n = 0; n < 9; ++n)
                    ins.null();
                ins.row();
                for (const IssueLine &l : *iss) {
                    ins.value(code).null().null().null().null().null().null();
                    ins.value(l.mir).value(l.qty).value(l.cost).value(l.project).row();
                }
                written += 1 + int(iss->size());
            }
            ++count;
            if (m_progress && PreparationSteps::due(count))
                m_progress(computingText(), count);
        }
    }
    indexes.rebuild();
    tx.commit();

    if (m_progress) {
        m_progress(computingText(), count);
        m_progress(QString(), -1);
    }
    return written;
}
