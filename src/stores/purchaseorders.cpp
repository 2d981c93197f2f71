/*
 * Reads and writes purchase order headers (master_pos) and their lines (po_items) through the Db
 * helpers, with every value bound. Drop-down lists and single-record reads take one query each.
 * openLines, vendorLines and datedLines read the whole store for purchase proposals; datedLines
 * joins three plain scans in memory. The static checks return the first Refusal they meet.
 * saveHeader works inside a transaction under a key lock, saveLine upserts by order and material,
 * and deleteLine removes one row; both line writes then emit stockMoved for the material.
 */
#include "stores/purchaseorders.h"

#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/textkey.h"
#include "stores/stockevents.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

const QString kPoNumbers = QStringLiteral("SELECT ferm_pono FROM master_pos ORDER BY id");
const QString kMaterialCodes = QStringLiteral("SELECT ferm_mat_code FROM master_matl ORDER BY ferm_mat_code");
const QString kOtherTaxNames = QStringLiteral("SELECT DISTINCT ferm_oth_tax_desc FROM po_items "
                                              "WHERE ferm_oth_tax_desc IS NOT NULL AND ferm_oth_tax_desc<>'' ORDER BY ferm_oth_tax_desc");
const QString kVendorNames = QStringLiteral("SELECT fvq_pb_name FROM pbook ORDER BY id");
const QString kLineMaterials = QStringLiteral("SELECT ferm_mat_code FROM po_items WHERE ferm_po_no=? ORDER BY ferm_mat_code");
// When one order number sits on several headers, ORDER BY id LIMIT 1 takes the one entered first,
// which is the same rule datedLines applies in memory.
const QString kHeader = QStringLiteral("SELECT ferm_pono, ferm_podt, ferm_vendor, ferm_closed, ferm_closed_dt "
                                       "FROM master_pos WHERE ferm_pono=? ORDER BY id LIMIT 1");
// toLine reads these columns by position, so this list and the indexes in toLine must change
// together.
const QString kLineColumns = QStringLiteral("ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, ferm_ex_tax, "
                                            "ferm_sales_tax, ferm_customs, ferm_octroi, ferm_oth_tax_desc, ferm_oth_tax");
const QString kMaterial = QStringLiteral("SELECT ferm_matl_desc, ferm_units FROM master_matl WHERE ferm_mat_code=? "
                                         "ORDER BY id LIMIT 1");
const QString kHeaderRow = QStringLiteral("SELECT id, ferm_closed_dt FROM master_pos WHERE ferm_pono=? ORDER BY id LIMIT 1");
const QString kLineRow = QStringLiteral("SELECT id FROM po_items WHERE ferm_po_no=? AND ferm_mat_code=? ORDER BY id LIMIT 1");

// A line qualifies only when some header carries its number and none of those headers is closed.
// Lines whose number has no header drop out, and so do lines whose number is closed on any one of
// its headers.
const QString kOpenLines = QStringLiteral(
    "SELECT i.ferm_po_no, i.ferm_mat_code, i.ferm_item_qty FROM po_items i "
    "WHERE EXISTS (SELECT 1 FROM master_pos h WHERE h.ferm_pono=i.ferm_po_no) "
    "AND NOT EXISTS (SELECT 1 FROM master_pos h WHERE h.ferm_pono=i.ferm_po_no AND h.ferm_closed=1)");
// Blank and whitespace-only vendors are left out. The ordering is oldest first, so for a material
// the last row read is its newest line. Because the join is on the number, a number found on two
// headers yields its lines once per header.
const QString kVendorLines = QStringLiteral(
    "SELECT i.ferm_mat_code, h.ferm_vendor, i.ferm_item_rate FROM po_items i "
    "JOIN master_pos h ON h.ferm_pono=i.ferm_po_no "
    "WHERE h.ferm_vendor IS NOT NULL AND trim(h.ferm_vendor)<>'' ORDER BY h.ferm_podt, h.id, i.id");
// A line's receipts are those booked against its order for its material; an
// order number on two headers counts its lines once, under the first header.
const QString kVendorRate = QStringLiteral(
    "SELECT i.ferm_item_rate FROM po_items i JOIN master_pos h ON h.ferm_pono=i.ferm_po_no "
    "WHERE i.ferm_mat_code=? AND h.ferm_vendor=? ORDER BY h.ferm_podt DESC, h.id DESC, i.id DESC LIMIT 1");
const QString kNewestNumber = QStringLiteral(
    "SELECT ferm_pono FROM master_pos WHERE ferm_pono IS NOT NULL ORDER BY ferm_podt DESC, id DESC LIMIT 1");
// UNION drops duplicates, so each spelling appears once, including numbers that exist only on
// lines.
const QString kUsedNumbers = QStringLiteral(
    "SELECT ferm_pono FROM master_pos UNION SELECT ferm_po_no FROM po_items");

// Positions 0 to 9 follow kLineColumns. A null number or text reads as 0 or as empty.
PoLine toLine(const QSqlRecord &r)
{
    PoLine l;
    l.poNo = r.value(0).toString();
    l.matCode = r.value(1).toString();
    l.qty = r.value(2).toDouble();
    l.rate = r.value(3).toDouble();
    l.taxes.excise = r.value(4).toDouble();
    l.taxes.salesTax = r.value(5).toDouble();
    l.taxes.customs = r.value(6).toDouble();
    l.taxes.octroi = r.value(7).toDouble();
    l.taxes.otherName = r.value(8).toString();
    l.taxes.other = r.value(9).toDouble();
    return l;
}

} // namespace

QStringList PurchaseOrders::poNumbers() const
{
    return Db::column(m_db, kPoNumbers, {}, QStringLiteral("Reading the purchase order numbers"));
}

QStringList PurchaseOrders::materialCodes() const
{
    return Db::column(m_db, kMaterialCodes, {}, QStringLiteral("Reading the material codes"));
}

QStringList PurchaseOrders::otherTaxNames() const
{
    return Db::column(m_db, kOtherTaxNames, {}, QStringLiteral("Reading the other tax names"));
}

QStringList PurchaseOrders::vendorNames() const
{
    return Db::column(m_db, kVendorNames, {}, QStringLiteral("Reading the vendor names"));
}

QStringList PurchaseOrders::lineMaterials(const QString &poNo) const
{
    return Db::column(m_db, kLineMaterials, {poNo}, QStringLiteral("Reading the materials of an order"));
}

// Returns nullopt when no header has the number.
std::optional<PoHeader> PurchaseOrders::header(const QString &poNo) const
{
    const auto rows = Db::rows(m_db, kHeader, {poNo}, QStringLiteral("Reading a purchase order"));
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &r = rows.first();
    PoHeader h;
    h.poNo = r.value(0).toString();
    h.poDate = r.value(1).toDate();
    h.vendor = r.value(2).toString();
    // Only a stored value of exactly 1 counts as closed; null, 0 or 2 all read as open. A null
    // closed date gives an invalid QDate.
    h.closed = !r.value(3).isNull() && r.value(3).toDouble() == 1.0;
    h.closedDate = r.value(4).toDate();
    return h;
}

QVector<PoLine> PurchaseOrders::lines(const QString &poNo) const
{
    QVector<PoLine> out;
    // kLineColumns is spliced in with arg so that toLine's indexes hold for this query.
    const auto rows = Db::rows(m_db, QStringLiteral("SELECT %1 FROM po_items WHERE ferm_po_no=? ORDER BY id").arg(kLineColumns),
                               {poNo}, QStringLiteral("Reading the lines of an order"));
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.append(toLine(r));
    return out;
}

std::optional<PoLine> PurchaseOrders::line(const QString &poNo, const QString &matCode) const
{
    const auto rows = Db::rows(
        m_db,
        QStringLiteral("SELECT %1 FROM po_items WHERE ferm_po_no=? AND ferm_mat_code=? ORDER BY id LIMIT 1").arg(kLineColumns),
        {poNo, matCode}, QStringLiteral("Reading an order line"));
    if (rows.isEmpty())
        return std::nullopt;
    return toLine(rows.first());
}

std::optional<MaterialInfo> PurchaseOrders::material(const QString &matCode) const
{
    const auto rows = Db::rows(m_db, kMaterial, {matCode}, QStringLiteral("Reading a material"));
    if (rows.isEmpty())
        return std::nullopt;
    return MaterialInfo{rows.first().value(0).toString(), rows.first().value(1).toString()};
}

QVector<OrderedLine> PurchaseOrders::openLines() const
{
    QVector<OrderedLine> out;
    QSqlQuery q = Db::exec(m_db, kOpenLines, {}, QStringLiteral("Reading the lines of the open orders"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return out;
}

// Reads through the BackgroundReading's connection with a BulkReader instead of m_db, so it needs
// no PurchaseOrders object.
QVector<OrderedLine> PurchaseOrders::openLines(const BackgroundReading &source)
{
    QVector<OrderedLine> out;
    BulkReader q(source, kOpenLines, {}, QStringLiteral("Reading the lines of the open orders"));
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.number(2)});
    return out;
}

QVector<VendorLine> PurchaseOrders::vendorLines() const
{
    QVector<VendorLine> out;
    QSqlQuery q = Db::exec(m_db, kVendorLines, {}, QStringLiteral("Reading the vendors of the order lines"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return out;
}

QVector<DatedOrderLine> PurchaseOrders::datedLines() const
{
    // Three plain scans joined here: grouped in the store, the receipts of
    // years are read through their index, a row looked up per entry.
    const QString doing = QStringLiteral("Reading the dated order lines");
    // Both sides are matched through TextKey::key, so the header, receipt and line scans agree on
    // one spelling rule. The 0x1f separator keeps the order part and the material part apart
    // inside a single key.
    auto pairKey = [](const QString &a, const QString &b) { return TextKey::key(a) + QChar(0x1f) + TextKey::key(b); };

    // An order number on two headers counts under the first.
    struct Header
    {
        qint64 id = 0;
        QDate date;
        QString vendor;
        bool closed = false;
    };
    QHash<QString, Header> headers;
    {
        BulkReader q(m_db, QStringLiteral("SELECT id, ferm_pono, ferm_podt, ferm_vendor, ferm_closed FROM master_pos"), {},
                     doing);
        while (q.next()) {
            // Headers without a number are skipped.
            if (q.isNull(1))
                continue;
            const QString key = TextKey::key(q.text(1));
            const qint64 id = q.integer(0);
            auto it = headers.find(key);
            // Keeps the lowest id per number, whatever the scan order. Given ids 7 and 3 for one
            // number, id 3 wins.
            if (it == headers.end() || id < it->id)
                headers.insert(key, {id, q.value(2).toDate(), q.text(3), q.integer(4) == 1});
        }
    }

    struct Received
    {
        QDate first;
        double qty = 0;
    };
    QHash<QString, Received> received; // order + material
    {
        BulkReader q(m_db, QStringLiteral("SELECT ferm_pono, ferm_mat_code, ferm_recd_dt, ferm_qty_recd FROM matl_receipts"),
                     {}, doing);
        while (q.next()) {
            // Receipts without an order number are skipped.
            if (q.isNull(0))
                continue;
            // Quantities add up per order and material. first keeps the earliest valid date;
            // undated receipts still count toward qty but never set the date.
            Received &r = received[pairKey(q.text(0), q.text(1))];
            r.qty += q.number(3);
            const QDate d = q.value(2).toDate();
            if (d.isValid() && (!r.first.isValid() || d < r.first))
                r.first = d;
        }
    }

    struct Row
    {
        qint64 header = 0;
        qint64 line = 0;
        DatedOrderLine l;
    };
    QVector<Row> rows;
    BulkReader q(m_db, QStringLiteral("SELECT id, ferm_po_no, ferm_mat_code, ferm_item_qty FROM po_items"), {}, doing);
    while (q.next()) {
        // Lines without an order number, or whose number has no header, are left out.
        if (q.isNull(1))
            continue;
        const auto h = headers.constFind(TextKey::key(q.text(1)));
        if (h == headers.constEnd())
            continue;
        // With no receipts, value() returns a default Received: an invalid date and a quantity of
        // 0.
        const Received r = received.value(pairKey(q.text(1), q.text(2)));
        rows.push_back({h->id, q.integer(0),
                        {q.text(1), h->date, h->vendor, q.text(2), q.number(3), h->closed, r.first, r.qty}});
    }
    // By order date (orders without one first), then header and line as entered.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.l.poDate != b.l.poDate)
            return !a.l.poDate.isValid() || (b.l.poDate.isValid() && a.l.poDate < b.l.poDate);
        if (a.header != b.header)
            return a.header < b.header;
        return a.line < b.line;
    });
    QVector<DatedOrderLine> out;
    out.reserve(rows.size());
    // The rows are no longer needed, so their lines are moved out.
    for (Row &r : rows)
        out.push_back(std::move(r.l));
    return out;
}

std::optional<double> PurchaseOrders::lastRate(const QString &matCode, const QString &vendor) const
{
    const QVariant v = Db::scalar(m_db, kVendorRate, {matCode, vendor}, QStringLiteral("Reading the vendor's last rate"));
    // A missing rate and a rate of 0 or below both give nullopt.
    if (v.isNull() || v.toDouble() <= 0)
        return std::nullopt;
    return v.toDouble();
}

QString PurchaseOrders::newestNumber() const
{
    // A null result becomes an empty string.
    return Db::scalar(m_db, kNewestNumber, {}, QStringLiteral("Reading the newest order number")).toString();
}

QStringList PurchaseOrders::usedNumbers() const
{
    return Db::column(m_db, kUsedNumbers, {}, QStringLiteral("Reading the order numbers"));
}

std::optional<Refusal> PurchaseOrders::checkHeader(const QString &poNo)
{
    const QString focus = QStringLiteral("cmb_pono");
    // The length is measured after trimming, so surrounding spaces neither make a number
    // blank-proof nor push it over maxPoNoLength.
    const QString trimmed = poNo.trimmed();
    if (trimmed.isEmpty())
        return Refusal{QStringLiteral("PO number is blnak"), focus};
    if (trimmed.size() > maxPoNoLength)
        return Refusal{QStringLiteral("PO No is too long"), focus};
    return std::nullopt;
}

// Checks run in this order and the first failure returns, with the name of the widget to focus.
std::optional<Refusal> PurchaseOrders::checkLine(const QString &poNo, const QString &othTaxDesc, double qty,
                                                 double rate)
{
    const QString trimmed = poNo.trimmed();
    if (trimmed.isEmpty())
        return Refusal{QStringLiteral("PO No is blank"), QStringLiteral("cmb_pono")};
    if (trimmed.size() > maxPoNoLength)
        return Refusal{QStringLiteral("PO No is too long"), QStringLiteral("cmb_pono")};
    // This text is not trimmed, so spaces count toward maxOtherTaxLength.
    if (othTaxDesc.size() > maxOtherTaxLength)
        return Refusal{QStringLiteral("Other Tax Description can not be more than 50 chars in length"),
                       QStringLiteral("cmb_oth_tax_desc")};
    // The test is <= 0, so a negative quantity or rate is refused as well as zero.
    if (qty <= 0)
        return Refusal{QStringLiteral("Item Quantity can not be zero"), QStringLiteral("txt_item_qty")};
    if (rate <= 0)
        return Refusal{QStringLiteral("Item Rate can not be zero"), QStringLiteral("txt_item_rate")};
    return std::nullopt;
}

std::optional<Refusal> PurchaseOrders::checkAmounts(const PoLine &l)
{
    // Amounts are checked in table order and the first negative one is reported: excise -1 with
    // octroi -2 names Excise Duty. Zero passes.
    const struct
    {
        double value;
        const char *name;
        const char *focus;
    } amounts[] = {{l.taxes.excise, "Excise Duty", "txt_ex_tax"},
                   {l.taxes.salesTax, "CST/VAT Tax", "txt_sales_tax"},
                   {l.taxes.customs, "Customs Duty", "txt_customs_tax"},
                   {l.taxes.octroi, "Octroi", "txt_octroi_tax"},
                   {l.taxes.other, "Other Tax Amount", "txt_oth_tax_amt"}};
    for (const auto &a : amounts)
        if (a.value < 0)
            return Refusal{QStringLiteral("%1 can not be less than zero").arg(QLatin1String(a.name)),
                           QLatin1String(a.focus)};
    return std::nullopt;
}

void PurchaseOrders::saveHeader(const PoHeader &h)
{
    const QString doing = QStringLiteral("Saving purchase order %1").arg(h.poNo);
    Transaction tx(m_db, doing);
    // The number is locked before the lookup, so the existence check and the insert or update that
    // follows both happen under that lock.
    Db::lockKey(m_db, QStringLiteral("master_pos"), {h.poNo}, doing);
    const auto rows = Db::rows(m_db, kHeaderRow, {h.poNo}, doing);
    if (rows.isEmpty()) {
        Db::Fields f{{QStringLiteral("ferm_pono"), h.poNo},
                     {QStringLiteral("ferm_podt"), h.poDate},
                     {QStringLiteral("ferm_vendor"), h.vendor}};
        // A new header writes the closed mark only when closed, and takes the order date as its
        // closed date.
        if (h.closed) {
            f.append({QStringLiteral("ferm_closed"), 1});
            f.append({QStringLiteral("ferm_closed_dt"), h.poDate});
        }
        Db::insert(m_db, QStringLiteral("master_pos"), f, doing);
    } else {
        // With duplicate numbers, only the lowest-id header is updated.
        const qint64 id = rows.first().value(0).toLongLong();
        Db::exec(m_db, QStringLiteral("UPDATE master_pos SET ferm_podt=?, ferm_vendor=? WHERE id=?"),
                 {h.poDate, h.vendor, id}, doing);
        // The closed date records when the order was first closed: later saves
        // leave it alone, whatever the order date says then.
        if (h.closed)
            Db::exec(m_db,
                     QStringLiteral("UPDATE master_pos SET ferm_closed=1, "
                                    "ferm_closed_dt=COALESCE(ferm_closed_dt, ?) WHERE id=?"),
                     {h.poDate, id}, doing);
    }
    tx.commit();
}

void PurchaseOrders::saveLine(const PoLine &l)
{
    const QString doing = QStringLiteral("Saving the line %1 of order %2").arg(l.matCode, l.poNo);
    // The key is order plus material. ferm_item_amt is stored from amount(), that is quantity
    // times rate plus the taxes, so it follows the saved values.
    Db::upsert(m_db, QStringLiteral("po_items"),
               {{QStringLiteral("ferm_po_no"), l.poNo}, {QStringLiteral("ferm_mat_code"), l.matCode}},
               {{QStringLiteral("ferm_item_qty"), l.qty},
                {QStringLiteral("ferm_item_rate"), l.rate},
                {QStringLiteral("ferm_ex_tax"), l.taxes.excise},
                {QStringLiteral("ferm_sales_tax"), l.taxes.salesTax},
                {QStringLiteral("ferm_customs"), l.taxes.customs},
                {QStringLiteral("ferm_octroi"), l.taxes.octroi},
                {QStringLiteral("ferm_oth_tax_desc"), l.taxes.otherName},
                {QStringLiteral("ferm_oth_tax"), l.taxes.other},
                {QStringLiteral("ferm_item_amt"), l.amount()}},
               doing);
    // Signals that the material's figures may have changed.
    emit StockEvents::instance()->stockMoved(l.matCode);
}

bool PurchaseOrders::deleteLine(const QString &poNo, const QString &matCode)
{
    const QString doing = QStringLiteral("Deleting the line %1 of order %2").arg(matCode, poNo);
    Transaction tx(m_db, doing);
    // Only the first matching line, by id, is deleted.
    const QVariant id = Db::scalar(m_db, kLineRow, {poNo, matCode}, doing);
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM po_items WHERE id=?"), {id}, doing);
    tx.commit();
    // Emitted only after the commit, once the delete has been stored.
    emit StockEvents::instance()->stockMoved(matCode);
    return true;
}
