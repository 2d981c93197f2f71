/*
 * Reads and changes stock that is held per receipt row of matl_receipts. Single-material questions
 * run one aggregate query each through the Db helpers. Whole-store totals, project issues and
 * batched newest prices stream the rows through BulkReader and group them in memory by
 * TextKey::key. receiptTotals and issuedToProjects each take either a connection or a
 * BackgroundReading, and both forms share one query and one grouping routine. drawFrom and putBack
 * change a balance with a single conditional UPDATE that tests the limit itself, so success is
 * read from the affected row count.
 */
#include "stores/stockrecords.h"

#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/textkey.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// A receipt's unit price as estimates take it (see newestReceiptPrice).
double estimatePrice(const QVariant &accepted, const QVariant &received, const QVariant &amountPaid)
{
    // A receipt with no amount paid is priced 0, even when it has quantities.
    if (amountPaid.isNull())
        return 0;
    const double a = accepted.toDouble(), r = received.toDouble();
    // The accepted quantity is used when above 0, otherwise the received one: accepted 0, received
    // 4 and paid 10 give 10 / 4 = 2.5.
    const double q = a > 0 ? a : r;
    // A chosen quantity of 0 or below gives 0 instead of a division.
    return q > 0 ? Values::round2(amountPaid.toDouble() / q) : 0;
}

} // namespace

namespace StockRecords {

double receiptPrice(double amountPaid, double qtyAccepted, double qtyReceived)
{
    // The result is not rounded, unlike estimatePrice.
    if (qtyAccepted > 0)
        return amountPaid / qtyAccepted;
    // Here the received quantity only has to differ from 0, so paid 10, accepted 0 and received -2
    // give -5, where estimatePrice would give 0.
    if (qtyReceived != 0)
        return amountPaid / qtyReceived;
    return 0.0;
}

double receiptPrice(const QSqlDatabase &db, const QString &grrNo, const QString &matCode)
{
    // When several rows share the GRR number and material, the one with the lowest id is priced.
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
    // A material with no receipt row reads 0 here, the same as one whose stock is used up.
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
    // The LEFT JOIN keeps lines with nothing received yet. Receipts whose ferm_pono is Null match
    // no line, so they do not count. Example: lines of 10 on P1 and 5 on P2, with 12 received
    // against P1, give 10 + 5 - 12 = 3.
    const double total = Db::scalar(db, sql, {matCode, matCode}, QStringLiteral("Reading the quantity on order of a material"))
                             .toDouble();
    // Ordered 5 against 8 received would give -3, which is shown as 0.
    return total < 0 ? 0.0 : total;
}

double quantityReceivedAgainst(const QSqlDatabase &db, const QString &poNo, const QString &matCode)
{
    // COALESCE makes an order line with no receipts 0 rather than Null.
    return Db::scalar(db,
                      QStringLiteral("SELECT COALESCE(SUM(ferm_qty_recd),0) FROM matl_receipts WHERE ferm_pono=? AND ferm_mat_code=?"),
                      {poNo, matCode}, QStringLiteral("Reading the quantity received against an order"))
        .toDouble();
}

QVector<MaterialQuantity> stockOfAll(const QSqlDatabase &db)
{
    // One plain scan: grouped in the store, the rows are read through the
    // material index, each looked up by itself.
    return receiptTotals(db).stock;
}

QVector<OrderLineQuantity> receivedAgainstAll(const QSqlDatabase &db)
{
    QVector<OrderLineQuantity> out;
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT ferm_pono, ferm_mat_code, SUM(ferm_qty_recd) FROM matl_receipts "
                                          "WHERE ferm_pono IS NOT NULL GROUP BY ferm_pono, ferm_mat_code"),
                           {}, QStringLiteral("Reading the quantities received against orders"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return out;
}

namespace {

// totalsOf reads these columns by position: 0 material, 1 order, 2 balance, 3 received quantity.
const QString kReceiptScan = QStringLiteral("SELECT ferm_mat_code, ferm_pono, ferm_balance_qty, ferm_qty_recd FROM matl_receipts");
// Issues with no project are skipped, and the sums are grouped in the store.
const QString kIssuedToProjects = QStringLiteral(
    "SELECT i.ferm_project_id, g.ferm_mat_code, SUM(g.ferm_issued_qty) "
    "FROM mir_grrnos g JOIN matl_issues i ON i.ferm_mirno = g.ferm_mirno "
    "WHERE i.ferm_project_id IS NOT NULL "
    "GROUP BY i.ferm_project_id, g.ferm_mat_code");

// Names met many times over a scan, each looked up by its bytes as stored
// (no QString per row) and folded only the first time a spelling is met.
class SpelledNames
{
public:
    // The name's number, in the order first met; `added` tells a new one.
    int id(const QByteArray &spelled, bool *added = nullptr)
    {
        // Cleared first, so a name that is already known reports false.
        if (added)
            *added = false;
        // The fast path: a byte spelling seen before needs no decoding and no key.
        const auto s = m_spelled.constFind(spelled);
        if (s != m_spelled.constEnd())
            return *s;
        const QString text = QString::fromUtf8(spelled);
        const QString key = TextKey::key(text);
        auto f = m_folded.constFind(key);
        // Two spellings with the same TextKey::key share one number. A new key takes the next
        // number, equal to m_first's size, so numbers run 0, 1, 2… and index m_first.
        if (f == m_folded.constEnd()) {
            f = m_folded.insert(key, int(m_first.size()));
            m_first.push_back(text);
            if (added)
                *added = true;
        }
        m_spelled.insert(QByteArray(spelled.constData(), spelled.size()), *f); // a copy: the bytes are the reader's
        return *f;
    }
    const QString &first(int id) const { return m_first.at(id); }

private:
    // Exact bytes to number; it grows by one entry for each distinct spelling.
    QHash<QByteArray, int> m_spelled;
    // Key to number, with one entry per name.
    QHash<QString, int> m_folded;
    // The first spelling of each number, used for the output.
    QVector<QString> m_first;
};

ReceiptTotals totalsOf(BulkReader &q)
{
    ReceiptTotals out;
    SpelledNames materials, orders;
    // Order and material numbers are positions in their own SpelledNames, so each packed pair is
    // one order line.
    QHash<qint64, int> lines; // order << 32 | material -> position in out.received
    while (q.next()) {
        bool added = false;
        const int m = materials.id(q.utf8(0), &added);
        // Each new material appends exactly one entry, so material number m is always its position
        // in out.stock.
        if (added)
            out.stock.push_back({materials.first(m), 0.0});
        // Every row's balance counts toward the stock, with or without an order.
        out.stock[m].qty += q.number(2);
        // A row with no order adds to stock only, never to an order line.
        if (q.isNull(1))
            continue;
        const int o = orders.id(q.utf8(1));
        // The order number goes in the high 32 bits and the material in the low ones: o = 2, m = 5
        // give 2 << 32 | 5 = 8589934597. The quint32 cast keeps m from spreading sign bits into o.
        const qint64 key = (qint64(o) << 32) | quint32(m);
        auto it = lines.constFind(key);
        if (it == lines.constEnd()) {
            it = lines.insert(key, int(out.received.size()));
            out.received.push_back({orders.first(o), materials.first(m), 0.0});
        }
        // Received quantities add up per order line, spelled as first met.
        out.received[*it].qty += q.number(3);
    }
    return out;
}

template<class Reader>
QVector<ProjectQuantity> projectQuantities(Reader &q)
{
    QVector<ProjectQuantity> out;
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.number(2)});
    return out;
}

} // namespace

ReceiptTotals receiptTotals(const QSqlDatabase &db)
{
    // Both forms run the same scan and the same grouping; they differ only in where the rows come
    // from.
    BulkReader q(db, kReceiptScan, {}, QStringLiteral("Reading the stock"));
    return totalsOf(q);
}

ReceiptTotals receiptTotals(const BackgroundReading &source)
{
    BulkReader q(source, kReceiptScan, {}, QStringLiteral("Reading the stock"));
    return totalsOf(q);
}

QVector<ProjectQuantity> issuedToProjects(const QSqlDatabase &db)
{
    BulkReader q(db, kIssuedToProjects, {}, QStringLiteral("Reading what was issued to the projects"));
    return projectQuantities(q);
}

QVector<ProjectQuantity> issuedToProjects(const BackgroundReading &source)
{
    BulkReader q(source, kIssuedToProjects, {}, QStringLiteral("Reading what was issued to the projects"));
    return projectQuantities(q);
}

double newestReceiptPrice(const QSqlDatabase &db, const QString &matCode)
{
    const auto rows = Db::rows(db,
                               QStringLiteral("SELECT ferm_qty_accepted, ferm_qty_recd, ferm_amt_paid FROM matl_receipts "
                                              "WHERE ferm_mat_code = ? ORDER BY ferm_recd_dt IS NULL, "
                                              "ferm_recd_dt DESC, ferm_grrno DESC LIMIT 1"),
                               {matCode}, QStringLiteral("Reading the material's newest receipt"));
    if (rows.isEmpty())
        return 0;
    return estimatePrice(rows.first().value(0), rows.first().value(1), rows.first().value(2));
}

QVector<double> newestReceiptPrices(const QSqlDatabase &db, const QStringList &matCodes)
{
    // Materials are numbered by key in first-met order, so repeated codes resolve to one entry in
    // newest.
    QHash<QString, int> wanted; // folded code -> material
    QVector<int> at(matCodes.size()); // position -> material: a code listed twice is one material
    for (int i = 0; i < matCodes.size(); ++i) {
        const QString k = TextKey::key(matCodes.at(i));
        auto it = wanted.constFind(k);
        if (it == wanted.constEnd())
            it = wanted.insert(k, int(wanted.size()));
        // If positions 0 and 2 share a key and position 1 differs, at becomes [0, 1, 0].
        at[i] = *it;
    }
    struct Newest
    {
        bool found = false;
        bool dated = false;
        QString date, grr;
        double price = 0;
    };
    QVector<Newest> newest(wanted.size());
    // Each spelling in the receipts is keyed only once. Unwanted codes are cached as -1, so they
    // are skipped cheaply after that.
    QHash<QString, int> spelled; // code as the receipt spells it -> material
    BulkReader q(db,
                 QStringLiteral("SELECT ferm_mat_code, ferm_recd_dt, ferm_grrno, ferm_qty_accepted, ferm_qty_recd, "
                                "ferm_amt_paid FROM matl_receipts"),
                 {}, QStringLiteral("Reading the newest receipts of the materials"));
    while (q.next()) {
        const QString code = q.text(0);
        auto it = spelled.constFind(code);
        if (it == spelled.constEnd())
            it = spelled.insert(code, wanted.value(TextKey::key(code), -1));
        if (*it < 0)
            continue;
        Newest &n = newest[*it];
        const bool dated = !q.isNull(1);
        const QString date = dated ? q.text(1) : QString();
        const QString grr = TextKey::key(q.text(2));
        // The order of preference: the first row seen for a material wins, then a dated row beats
        // an undated one, then among rows alike in having a date the larger date text wins, and on
        // equal dates the GRR key TextKey::compare ranks higher.
        const bool newer = !n.found || (dated && !n.dated)
            || (dated == n.dated && (date > n.date || (date == n.date && TextKey::compare(grr, n.grr) > 0)));
        if (!newer)
            continue;
        n.found = true;
        n.dated = dated;
        n.date = date;
        n.grr = grr;
        // The price is worked out only for a row that becomes the newest, never for rows it beats.
        n.price = estimatePrice(q.value(3), q.value(4), q.value(5));
    }
    QVector<double> prices;
    prices.reserve(at.size());
    for (int i : at)
        prices.push_back(newest.at(i).price);
    return prices;
}

bool drawFrom(const QSqlDatabase &db, const QString &grrNo, const QString &matCode, double qty)
{
    // Two writers drawing from one row at once: the second waits for the
    // first and tests the balance the first left (SQLite: one writer at a
    // time; PostgreSQL: the update re-reads a row changed meanwhile).
    const Dialect d(db);
    // The new balance is rounded to six places in the dialect's own SQL.
    const QString after = d.round(QStringLiteral("ferm_balance_qty-?"), 6);
    // The same expression fills both %1s, so qty is bound twice: once for SET and once for the
    // test. Parameters bind in order: qty, grrNo, matCode, qty. The row changed is the lowest id
    // for the pair, the same row receiptPrice reads.
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty=%1 "
                                          "WHERE id=(SELECT id FROM matl_receipts WHERE ferm_grrno=? "
                                          "AND ferm_mat_code=? ORDER BY id LIMIT 1) AND %1>=0")
                               .arg(after),
                           {qty, grrNo, matCode, qty}, QStringLiteral("Drawing stock from receipt %1").arg(grrNo));
    // No row changed means the row is missing or the balance would fall below zero.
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

QVector<MaterialConsumption> issuedToProject(const QSqlDatabase &db, const QString &project)
{
    const QString sql = QStringLiteral(
        "SELECT g.ferm_mat_code, g.ferm_issued_qty, g.ferm_cost, r.id, r.ferm_amt_paid, r.ferm_qty_accepted, "
        "r.ferm_qty_recd FROM mir_grrnos g "
        "LEFT JOIN matl_receipts r ON r.id = (SELECT r2.id FROM matl_receipts r2 "
        "     WHERE r2.ferm_grrno = g.ferm_grrno AND r2.ferm_mat_code = g.ferm_mat_code ORDER BY r2.id LIMIT 1) "
        "WHERE g.ferm_mirno IN (SELECT ferm_mirno FROM matl_issues WHERE ferm_project_id = ?) ORDER BY g.id");
    QVector<MaterialConsumption> out;
    QHash<QString, int> at; // folded code -> place
    BulkReader q(db, sql, {project}, QStringLiteral("Reading what was issued to the project"));
    while (q.next()) {
        const QString code = q.text(0);
        const QString key = TextKey::key(code);
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            it = at.insert(key, int(out.size()));
            out.push_back({code, 0, 0});
        }
        const double qty = q.number(1);
        // A Null r.id means the receipt row is gone, so the stamped ferm_cost is used. Otherwise
        // qty times the unrounded price: 3 issued from a row that paid 100 for 40 accepted costs 3
        // × 2.5 = 7.5.
        const double cost = q.isNull(3) ? q.number(2) : qty * receiptPrice(q.number(4), q.number(5), q.number(6));
        out[*it].qty += qty;
        out[*it].cost += cost;
    }
    return out;
}

} // namespace StockRecords
