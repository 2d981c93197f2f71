/*
 * Reads and writes the material catalogue in master_matl, and the opening-balance receipt rows in
 * matl_receipts. check() and checkFigures() are static and are meant to run before save(). save()
 * and remove() lock the material by its code, then test its receipts and write inside one
 * Transaction. all(), saveAll(), receiptsByMaterial() and addOpeningBalances() serve a
 * whole-catalogue import. They read in one pass and write in groups through BulkInsert and
 * BulkUpdate, inside a transaction the caller holds. kColumns fixes the column order that
 * fromQuery(), listRows() and all() read by position.
 */
#include "stores/materialmaster.h"

#include "base/progress.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/textkey.h"
#include "stores/stockevents.h"
#include "base/values.h"
#include "stores/stockrecords.h"

#include <QSqlQuery>
#include <cmath>

namespace {

// Positions 0–8 of this list are the indices fromQuery() and listRows() read. all() puts id in
// front, so its indices are one higher.
const QString kColumns = QStringLiteral(
    "ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_ord_qty, ferm_safe_stk, "
    "ferm_category, ferm_ved, ferm_iil");

Material fromQuery(const QSqlQuery &q)
{
    Material m;
    m.code = q.value(0).toString();
    m.description = q.value(1).toString();
    m.units = q.value(2).toString();
    m.reorderLevel = q.value(3).toDouble();
    m.orderQty = q.value(4).toDouble();
    m.safetyStock = q.value(5).toDouble();
    m.category = q.value(6).toString();
    m.ved = q.value(7).toString();
    m.source = q.value(8).toString();
    return m;
}

// Plain number text; whole quantities, by far the most common, without the
// general formatting.
QString numberText(double v)
{
    // A whole value below 1e15 in magnitude converts to qint64 exactly: 12.0 gives "12". 12.5 and
    // larger whole values go to Values::plainNumber.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return Values::plainNumber(v);
}

} // namespace

QStringList MaterialMaster::spareClasses()
{
    return {QStringLiteral("Not a Spare Part"), QStringLiteral("Desirable Spare Part"),
            QStringLiteral("Essential Spare Part"), QStringLiteral("Vital spare Part")};
}

QStringList MaterialMaster::sourceClasses()
{
    return {QStringLiteral("Client Supplied"), QStringLiteral("Imported"), QStringLiteral("Indigenous"),
            QStringLiteral("Local")};
}

std::optional<MaterialMaster::Problem> MaterialMaster::check(const QString &code, const QString &units,
                                                             const QString &description)
{
    // The checks run in the order shown and the first failure is returned. The code is tested for
    // blankness after trimming, but for length as typed, spaces included.
    if (code.trimmed().isEmpty())
        return Problem{Field::Code, QStringLiteral("Material Code is balnk")};
    if (code.size() > maxCodeLength)
        return Problem{Field::Code, QStringLiteral("Material Code can not be more than 20 characters")};
    if (units.trimmed().isEmpty())
        return Problem{Field::Units, QStringLiteral("Material Units is balnk")};
    if (description.trimmed().isEmpty())
        return Problem{Field::Description, QStringLiteral("Material Description is balnk")};
    return std::nullopt;
}

std::optional<MaterialMaster::Problem> MaterialMaster::checkFigures(const Material &m,
                                                                    const std::optional<OpeningBalance> &opening)
{
    // Only a value below zero fails; zero passes.
    const auto below = [](double v) { return v < 0; };
    if (below(m.reorderLevel))
        return Problem{Field::ReorderLevel, QStringLiteral("Re-Order Level Stock can not be less than zero")};
    if (below(m.orderQty))
        return Problem{Field::OrderQty, QStringLiteral("Order Quantity can not be less than zero")};
    if (below(m.safetyStock))
        return Problem{Field::SafetyStock, QStringLiteral("Safety Stock Quantity can not be less than zero")};
    // The opening quantity and value are checked only when an opening balance is given.
    if (opening && below(opening->quantity))
        return Problem{Field::OpeningQty, QStringLiteral("Opening Balance Quantity can not be less than zero")};
    if (opening && below(opening->value))
        return Problem{Field::OpeningValue, QStringLiteral("Opening Value can not be less than zero")};
    return std::nullopt;
}

QStringList MaterialMaster::codes() const
{
    return Db::column(m_db, QStringLiteral("SELECT ferm_mat_code FROM master_matl ORDER BY ferm_mat_code"), {},
                      QStringLiteral("Reading the material codes"));
}

QVector<QStringList> MaterialMaster::listRows() const
{
    // The query has no ORDER BY, so rows come in whatever order the store returns them.
    QSqlQuery q = Db::exec(m_db, QStringLiteral("SELECT %1 FROM master_matl").arg(kColumns), {},
                           QStringLiteral("Reading the materials"));
    QVector<QStringList> out;
    while (q.next()) {
        QStringList row;
        row.reserve(9);
        for (int i = 0; i < 9; ++i) {
            const QVariant v = q.value(i);
            // Indices 3–5 are the re-order level, order quantity and safety stock, shown through
            // numberText(). A null figure reads as 0 and shows as "0". The other columns are shown
            // as stored text.
            row << ((i >= 3 && i <= 5) ? numberText(v.toDouble()) : v.toString());
        }
        out.append(std::move(row));
    }
    return out;
}

QVector<MaterialSummary> MaterialMaster::summaries() const
{
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl "
                                          "FROM master_matl ORDER BY id"),
                           {}, QStringLiteral("Reading the materials"));
    QVector<MaterialSummary> out;
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3)});
    return out;
}

QVector<MaterialSummary> MaterialMaster::summaries(const BackgroundReading &source)
{
    BulkReader q(source,
                 QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl FROM master_matl ORDER BY id"),
                 {}, QStringLiteral("Reading the materials"));
    QVector<MaterialSummary> out;
    while (q.next()) {
        // A blank description stays told apart from a missing one, as a query gives them.
        QString desc = q.text(1);
        if (desc.isNull() && !q.isNull(1))
            desc = QStringLiteral("");
        // The re-order level is passed as the reader's raw value, null included.
        out.push_back({q.text(0), desc, q.text(2), q.value(3)});
    }
    return out;
}

std::optional<Material> MaterialMaster::find(const QString &code) const
{
    // When several rows carry the code, the one with the lowest id is read.
    QSqlQuery q = Db::exec(m_db, QStringLiteral("SELECT %1 FROM master_matl WHERE ferm_mat_code=? ORDER BY id LIMIT 1").arg(kColumns),
                           {code}, QStringLiteral("Reading a material"));
    if (!q.next())
        return std::nullopt;
    return fromQuery(q);
}

bool MaterialMaster::hasReceipts(const QString &code) const
{
    // Any receipt row counts, including an opening-balance row with a zero balance.
    return !Db::scalar(m_db, QStringLiteral("SELECT 1 FROM matl_receipts WHERE ferm_mat_code=? LIMIT 1"), {code},
                       QStringLiteral("Looking for receipts of a material"))
                .isNull();
}

bool MaterialMaster::save(const Material &m, const std::optional<OpeningBalance> &opening, bool *openingWritten) const
{
    // The flag is cleared first and set true only after commit(), so the caller never sees true
    // for a row that was not committed.
    if (openingWritten)
        *openingWritten = false;
    const QString doing = QStringLiteral("Saving material %1").arg(m.code);
    Transaction tx(m_db, doing);
    // The lock is taken before the upsert and the receipt test, so a receipt being saved for the
    // same material waits for, or is seen by, this transaction.
    lockMaterial(m.code, doing);
    const Db::Fields values = {
        {QStringLiteral("ferm_matl_desc"), m.description}, {QStringLiteral("ferm_units"), m.units},
        {QStringLiteral("ferm_reord_lvl"), m.reorderLevel}, {QStringLiteral("ferm_ord_qty"), m.orderQty},
        {QStringLiteral("ferm_safe_stk"), m.safetyStock},   {QStringLiteral("ferm_category"), m.category},
        {QStringLiteral("ferm_ved"), m.ved},                {QStringLiteral("ferm_iil"), m.source},
    };
    // An existing row keeps its stored code.
    const bool added = Db::upsert(m_db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), m.code}},
                                  values, doing);
    // Checked again inside the transaction, the material locked: a receipt
    // booked from another window since the screen looked would otherwise get
    // a second "Opening Balance" row beside it, and GRR number plus code
    // would no longer name one receipt row.
    bool wrote = false;
    // The three quantity columns all get the opening quantity, the same way addOpeningBalances()
    // writes them.
    if (opening && !hasReceipts(m.code)) {
        Db::insert(m_db, QStringLiteral("matl_receipts"),
                   {{QStringLiteral("ferm_grrno"), StockRecords::openingBalanceGrr()},
                    {QStringLiteral("ferm_mat_code"), m.code},
                    {QStringLiteral("ferm_balance_qty"), opening->quantity},
                    {QStringLiteral("ferm_qty_accepted"), opening->quantity},
                    {QStringLiteral("ferm_qty_recd"), opening->quantity},
                    {QStringLiteral("ferm_amt_paid"), opening->value},
                    {QStringLiteral("ferm_location"), opening->location}},
                   QStringLiteral("Saving the opening balance of %1").arg(m.code));
        wrote = true;
    }
    tx.commit();
    if (openingWritten)
        *openingWritten = wrote;
    // The stock signal is sent only after commit, and only when an opening row was actually
    // written; a plain catalogue edit sends nothing.
    if (wrote)
        emit StockEvents::instance()->stockMoved(m.code);
    return added;
}

std::optional<QString> MaterialMaster::removalRefusal(const QString &code) const
{
    const QString doing = QStringLiteral("Looking for the stock of material %1").arg(code);
    // One aggregate row: the total balance over all the material's receipts, and how many of them
    // hold a balance above 0. COALESCE makes both 0 when the material has no receipts.
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT COALESCE(SUM(ferm_balance_qty),0), "
                                              "COALESCE(SUM(CASE WHEN ferm_balance_qty>0 THEN 1 ELSE 0 END),0) "
                                              "FROM matl_receipts WHERE ferm_mat_code=?"),
                               {code}, doing);
    const double stock = rows.isEmpty() ? 0.0 : rows.first().value(0).toDouble();
    const int receipts = rows.isEmpty() ? 0 : rows.first().value(1).toInt();
    const int lines = Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM mir_grrnos WHERE ferm_mat_code=?"), {code}, doing)
                          .toInt();
    // A total of 0 or less with no issue lines allows deletion, even when single rows hold
    // positive or negative balances.
    if (stock <= 0 && lines == 0)
        return std::nullopt;
    QString why = QStringLiteral("Material %1 can not be deleted:").arg(code);
    if (stock > 0)
        why += QStringLiteral(" %1 is still in stock on %2 receipt(s)").arg(Values::plainNumber(stock)).arg(receipts);
    // Example: with stock 5 on 2 receipts and 3 lines, the message is "Material X can not be
    // deleted: 5 is still in stock on 2 receipt(s) and 3 issue line(s) refer to it." With no
    // stock, the empty first argument leaves "deleted: 3 issue line(s) refer to it."
    if (lines > 0)
        why += QStringLiteral("%1 %2 issue line(s) refer to it").arg(stock > 0 ? QStringLiteral(" and") : QString()).arg(lines);
    return why + QLatin1Char('.');
}

MaterialMaster::Removal MaterialMaster::remove(const QString &code) const
{
    const QString doing = QStringLiteral("Deleting material %1").arg(code);
    Transaction tx(m_db, doing);
    lockMaterial(code, doing);
    // Only the lowest-id row carrying the code is deleted.
    const QVariant id = Db::scalar(m_db, QStringLiteral("SELECT id FROM master_matl WHERE ferm_mat_code=? ORDER BY id LIMIT 1"),
                                      {code}, doing);
    // Returns before commit() when there is no such row.
    if (id.isNull())
        return Removal::NotFound;
    // Tested under the write lock and the material's lock: a receipt saved
    // meanwhile keeps it.
    if (removalRefusal(code))
        return Removal::Refused;
    Db::exec(m_db, QStringLiteral("DELETE FROM master_matl WHERE id=?"), {id}, doing);
    tx.commit();
    return Removal::Removed;
}

void MaterialMaster::lockMaterial(const QSqlDatabase &db, const QString &code, const QString &doing)
{
    // The key lock of the code that Db::upsert of the material takes too.
    Db::lockKey(db, QStringLiteral("master_matl"), {code}, doing);
}

QVector<StoredMaterial> MaterialMaster::all() const
{
    QVector<StoredMaterial> out;
    BulkReader q(m_db, QStringLiteral("SELECT id, %1 FROM master_matl ORDER BY id").arg(kColumns), {},
                 QStringLiteral("Reading the materials"));
    while (q.next())
        out.append({q.integer(0),
                    {q.text(1), q.text(2), q.text(3), q.number(4), q.number(5), q.number(6), q.text(7), q.text(8),
                     q.text(9)}});
    return out;
}

void MaterialMaster::saveAll(const QVector<StoredMaterial> &materials, Progress &progress, const QString &status) const
{
    const QString doing = QStringLiteral("Saving the materials");
    const QStringList figures = {QStringLiteral("ferm_matl_desc"), QStringLiteral("ferm_units"),
                                 QStringLiteral("ferm_reord_lvl"), QStringLiteral("ferm_ord_qty"),
                                 QStringLiteral("ferm_safe_stk"), QStringLiteral("ferm_category"),
                                 QStringLiteral("ferm_ved"), QStringLiteral("ferm_iil")};
    BulkInsert insert(m_db, QStringLiteral("master_matl"), QStringList{QStringLiteral("ferm_mat_code")} + figures, doing);
    BulkUpdate update(m_db, QStringLiteral("master_matl"), figures, QStringLiteral("id"), doing);
    int done = 0;
    for (const StoredMaterial &s : materials) {
        const Material &m = s.m;
        const QVariantList values = {m.description, m.units, m.reorderLevel, m.orderQty, m.safetyStock,
                                     m.category, m.ved, m.source};
        // A nonzero id rewrites only the figures, found by id, so the stored code stays. An id of
        // 0 inserts a new row with the code first, matching the column list of the insert.
        if (s.id) {
            update.set(s.id, values);
        } else {
            insert.value(m.code);
            for (const QVariant &v : values)
                insert.value(v);
            insert.row();
        }
        // Progress is reported every reportEvery rows and once at the last row. An empty list
        // reports nothing.
        if (++done % Progress::reportEvery == 0 || done == materials.size())
            progress.report(status, done, int(materials.size()));
    }
    // Both writers hold queued rows until finish(), so each must be finished.
    insert.finish();
    update.finish();
}

QHash<QString, MaterialMaster::Receipts> MaterialMaster::receiptsByMaterial() const
{
    QHash<QString, Receipts> out;
    BulkReader q(m_db,
                 QStringLiteral("SELECT ferm_mat_code, ferm_grrno, ferm_qty_accepted, ferm_amt_paid, ferm_location "
                                "FROM matl_receipts"),
                 {}, QStringLiteral("Reading the receipts of the materials"));
    const QString opening = StockRecords::openingBalanceGrr();
    while (q.next()) {
        // Codes are grouped by TextKey::key, so spellings the store treats as one code share an
        // entry.
        Receipts &r = out[TextKey::key(q.text(0))];
        // onlyOpening survives only when the first row read is the opening-balance GRR and no
        // second row follows. For example, an opening row plus one GRR gives rows 2 and no
        // opening. With exactly one row the result does not depend on the unordered read.
        if (++r.rows == 1 && q.text(1) == opening)
            r.onlyOpening = OpeningBalance{q.number(2), q.number(3), q.text(4)};
        else
            r.onlyOpening.reset();
    }
    return out;
}

void MaterialMaster::addOpeningBalances(const QVector<std::pair<QString, OpeningBalance>> &balances, Progress &progress,
                                        const QString &status) const
{
    BulkInsert insert(m_db, QStringLiteral("matl_receipts"),
                      {QStringLiteral("ferm_grrno"), QStringLiteral("ferm_mat_code"), QStringLiteral("ferm_balance_qty"),
                       QStringLiteral("ferm_qty_accepted"), QStringLiteral("ferm_qty_recd"), QStringLiteral("ferm_amt_paid"),
                       QStringLiteral("ferm_location")},
                      QStringLiteral("Saving the opening balances"));
    const QString grr = StockRecords::openingBalanceGrr();
    int done = 0;
    for (const auto &[code, ob] : balances) {
        // The opening quantity fills the balance, accepted and received columns alike, and the
        // value fills the amount paid.
        insert.text(grr).text(code).number(ob.quantity).number(ob.quantity).number(ob.quantity).number(ob.value);
        insert.text(ob.location).row();
        if (++done % Progress::reportEvery == 0 || done == balances.size())
            progress.report(status, done, int(balances.size()));
    }
    // Rows queued above are written only here.
    insert.finish();
}
