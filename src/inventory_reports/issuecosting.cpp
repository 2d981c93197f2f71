/*
 * Stamps issue-line costs in mir_grrnos from the price of each line's receipt row, the lowest-id
 * matl_receipts row with the same GRR number and material. ReceiptPricing numbers each distinct
 * (GRR, material) pair the lines name and keeps the first price offered for it, so offering
 * receipts in id order prices each pair at its first row. costUpTo reads the uncosted lines,
 * prices their pairs and hands the priced lines to write. costProject prices in SQL through
 * kLinesWithReceipt and reaches the same write through stamp. write puts all stamps of one run in
 * a single transaction.
 */
#include "inventory_reports/issuecosting.h"

#include "db/bulkwriter.h"
#include "inventory_reports/codekey.h"

#include <QHash>
#include <memory>

#include "db/db.h"
#include "db/dialect.h"
#include "records/projectrecords.h"
#include "stores/stockrecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// Each line with the first receipt row of its GRR number and material (the
// row the line was drawn from); lines whose receipt is missing are left out,
// so they keep their cost.
const QString kLinesWithReceipt = QStringLiteral(
    "SELECT g.id, g.ferm_issued_qty, r.ferm_amt_paid, r.ferm_qty_accepted, r.ferm_qty_recd "
    "FROM mir_grrnos g "
    "JOIN matl_receipts r ON r.id = (SELECT r2.id FROM matl_receipts r2 "
    "     WHERE r2.ferm_grrno = g.ferm_grrno AND r2.ferm_mat_code = g.ferm_mat_code ORDER BY r2.id LIMIT 1) ");

} // namespace

int ReceiptPricing::pair(QByteArrayView grr, QByteArrayView code)
{
    // codeKeyInto folds the pair into the shared buffer m_key. On a miss, that same buffer is
    // stored as the new key, so nothing may touch m_key between the lookup and the insert.
    auto it = m_pairs.constFind(codeKeyInto(m_key, grr, code));
    if (it == m_pairs.constEnd()) {
        // New pairs are numbered 0, 1, 2… in the order first seen. m_price and m_priced grow with
        // them, so one number indexes both.
        it = m_pairs.insert(m_key, int(m_price.size()));
        if (m_keepSpelling)
            m_spelled.push_back({grr.toByteArray(), code.toByteArray()});
        m_price.push_back(0.0);
        m_priced.push_back(false);
    }
    return *it;
}

int ReceiptPricing::find(QByteArrayView grr, QByteArrayView code) const
{
    return m_pairs.value(codeKeyInto(m_key, grr, code), -1);
}

void ReceiptPricing::offer(int pair, double price)
{
    // A negative pair (find's -1) is ignored, and so is every offer after the first. Offering
    // receipt rows in id order therefore leaves each pair at its first receipt row.
    if (pair < 0 || m_priced[pair])
        return;
    m_priced[pair] = true;
    m_price[pair] = price;
}

int IssueCosting::costUpTo(const QDate &to)
{
    m_progress->report(statusText(), 1);
    // A line without a cost at all is as uncosted as one at 0; a line whose
    // receipt is missing keeps its cost.
    struct Line
    {
        qint64 id;
        double qty;
        int pair;
    };
    // Lines are read in id order and each gets its pair number. For example, three lines naming
    // GRR G1 and material M1 all share pair 0, so that receipt is priced only once.
    QVector<Line> lines;
    ReceiptPricing pricing;
    {
        BulkReader q(m_db,
                     QStringLiteral("SELECT id, ferm_issued_qty, ferm_grrno, ferm_mat_code FROM mir_grrnos "
                                    "WHERE %1 <= ? AND COALESCE(ferm_cost, 0) <= 0 ORDER BY id")
                         .arg(Dialect(m_db).scanned(QStringLiteral("ferm_issued_dt"))),
                     {to.toString(Qt::ISODate)}, QStringLiteral("Reading the issue lines to cost"));
        while (q.next())
            lines.push_back({q.integer(0), q.number(1), pricing.pair(q.utf8(2), q.utf8(3))});
    }
    // At month end most lines of the period are uncosted and the receipts
    // are read once, front to back; a few stragglers are looked up.
    const QString pricesOf = QStringLiteral("SELECT ferm_grrno, ferm_mat_code, ferm_amt_paid, ferm_qty_accepted, ferm_qty_recd "
                                            "FROM matl_receipts");
    // Above kLookupLimit lines, one scan of all receipts replaces a query per pair. find skips
    // receipts that no line names.
    if (lines.size() > kLookupLimit) {
        BulkReader q(m_db, pricesOf + QStringLiteral(" ORDER BY id"), {}, QStringLiteral("Reading the receipt prices"));
        while (q.next())
            if (const int p = pricing.find(q.utf8(0), q.utf8(1)); p >= 0)
                pricing.offer(p, StockRecords::receiptPrice(q.number(2), q.number(3), q.number(4)));
    } else {
        // The per-pair query is built once and rerun with new binds. A pair with no receipt row
        // stays unpriced.
        std::unique_ptr<BulkReader> q;
        for (int p = 0; p < pricing.size(); ++p) {
            const Db::Binds binds{pricing.grr(p), pricing.code(p)};
            if (q)
                q->rerun(binds);
            else
                q = std::make_unique<BulkReader>(
                    m_db, pricesOf + QStringLiteral(" WHERE ferm_grrno = ? AND ferm_mat_code = ? ORDER BY id LIMIT 1"),
                    binds, QStringLiteral("Reading the receipt prices"));
            if (q->next())
                pricing.offer(p, StockRecords::receiptPrice(q->number(2), q->number(3), q->number(4)));
        }
    }
    QVector<Stamp> stamps;
    stamps.reserve(lines.size());
    // Only priced lines are stamped, so a line whose receipt is missing keeps its cost and is not
    // counted.
    for (const Line &l : std::as_const(lines))
        if (pricing.priced(l.pair))
            stamps.push_back({l.id, l.qty * pricing.price(l.pair)});
    return write(stamps, true);
}

bool IssueCosting::knowsProject(const QString &project) const
{
    // A project is known if the customer orders know it, or if any issue header names it.
    return ProjectRecords(m_db).projectSpelling(project).has_value()
        || Db::scalar(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM matl_issues WHERE ferm_project_id = ?)"),
                      {project}, QStringLiteral("Looking up the project"))
               .toBool();
}

int IssueCosting::costProject(const QString &project)
{
    // The inner join drops lines without a receipt row. No cost filter applies, so every other
    // line of the project is restamped.
    return stamp(kLinesWithReceipt
                     + QStringLiteral("WHERE g.ferm_mirno IN (SELECT ferm_mirno FROM matl_issues WHERE ferm_project_id = ?) "
                                      "ORDER BY g.id"),
                 {project}, false);
}

int IssueCosting::stamp(const QString &select, const QVariantList &binds, bool withProgress)
{
    if (withProgress)
        m_progress->report(statusText(), 1);

    QVector<Stamp> stamps;
    {
        BulkReader q(m_db, select, binds, QStringLiteral("Reading the issue lines to cost"));
        while (q.next()) {
            // The price is built from receipt columns 2 to 4 of the SELECT, and the cost is the
            // issued quantity times that price.
            const double price = StockRecords::receiptPrice(q.number(2), q.number(3), q.number(4));
            stamps.push_back({q.integer(0), q.number(1) * price});
        }
    }

    return write(stamps, withProgress);
}

int IssueCosting::write(const QVector<Stamp> &stamps, bool withProgress)
{
    const QString what = QStringLiteral("Costing the material issues");
    Transaction tx(m_db, what);
    BulkUpdate upd(m_db, QStringLiteral("mir_grrnos"), QStringLiteral("ferm_cost"), QStringLiteral("id"), what);
    int count = 0;
    for (const Stamp &s : stamps) {
        upd.set(s.id, s.cost);
        ++count;
        // Progress is reported only at counts that Progress::due accepts, then once more with the
        // final count.
        if (withProgress && Progress::due(count))
            m_progress->report(statusText(), count);
    }
    // The update is finished before the commit, so every stamp of the run falls inside the one
    // transaction.
    upd.finish();
    tx.commit();

    if (withProgress) {
        m_progress->report(statusText(), count);
        m_progress->finish();
    }
    return count;
}
