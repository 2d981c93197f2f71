/*
 * Records goods receipts against purchase-order lines in matl_receipts and keeps each row's
 * balance in step with what issue lines in mir_grrnos still hold out from it. The screen checks
 * the typed entry with check(), then resolve() finds the row the GRR number already names,
 * together with its outstanding quantity and MIRs. isCorrection, correctionRefusal,
 * overReceiptQuestion and orderClosed then decide what to refuse or ask. save() repeats the lookup
 * under locks and writes only if the row still matches what the user agreed to. Deletion follows
 * the same pattern: deleteRefusal and deleteQuestion come first, and deleteReceipt tests again
 * under the row lock; each committed write emits stockMoved.
 */
#include "stores/materialreceipts.h"

#include "db/db.h"
#include "db/dialect.h"
#include "stores/materialmaster.h"
#include "stores/stockevents.h"
#include "base/values.h"
#include "stores/stockrecords.h"
#include "db/textkey.h"

#include <QSqlRecord>
#include <cmath>

namespace {

// toReceipt reads these columns by position, 0 for ferm_grrno through 17 for ferm_batchdt, so
// adding or moving a column means shifting its indexes too.
const QString kColumns = QStringLiteral(
    "ferm_grrno, ferm_pono, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, ferm_balance_qty, "
    "ferm_item_rate, ferm_ex_Paid, ferm_sales_tax_paid, ferm_customs_paid, ferm_octroi_paid, ferm_oth_tax_desc, "
    "ferm_oth_tax_paid, ferm_amt_paid, ferm_location, ferm_batch, ferm_batchdt");
// Matches either the remembered GRR (the row last double-clicked) or the typed one, taking the
// oldest row. resolve() reads the columns by index, and save() runs the same text with a lock
// suffix so that it locks exactly the rows resolve() will read.
const QString kResolve = QStringLiteral(
    "SELECT id, ferm_grrno, ferm_mat_code, ferm_qty_accepted, ferm_balance_qty, ferm_pono, ferm_qty_recd FROM matl_receipts "
    "WHERE ferm_grrno=? OR ferm_grrno=? ORDER BY id LIMIT 1");
// Only the oldest master_pos row of the order is consulted.
const QString kClosed = QStringLiteral("SELECT ferm_closed FROM master_pos WHERE ferm_pono=? ORDER BY id LIMIT 1");
// Used by deleteReceipt with the dialect's lock suffix, so the row it finds is held until commit.
const QString kReceiptRow = QStringLiteral(
    "SELECT id FROM matl_receipts WHERE ferm_grrno=? AND ferm_mat_code=? ORDER BY id LIMIT 1");

// Every figure box goes through this, so typed and stored amounts are compared on the same numeric
// reading.
double num(const QString &text)
{
    return Values::numericValue(text);
}

// Balances are kept to a millionth.
double qtyRound(double value)
{
    // For example, 0.1+0.2 is 0.30000000000000004; times 1e6 that rounds to 300000, giving 0.3
    // again, so sums compare equal to typed values.
    return std::round(value * 1e6) / 1e6;
}

QString plain(double v)
{
    return Values::plainNumber(v);
}

// Index order follows kColumns; a date column that does not convert gives a null QDate.
Receipt toReceipt(const QSqlRecord &r)
{
    Receipt x;
    x.grrNo = r.value(0).toString();
    x.poNo = r.value(1).toString();
    x.matCode = r.value(2).toString();
    x.recdDate = r.value(3).toDate();
    x.qtyRecd = r.value(4).toDouble();
    x.qtyAccepted = r.value(5).toDouble();
    x.balance = r.value(6).toDouble();
    x.rate = r.value(7).toDouble();
    x.taxes.excise = r.value(8).toDouble();
    x.taxes.salesTax = r.value(9).toDouble();
    x.taxes.customs = r.value(10).toDouble();
    x.taxes.octroi = r.value(11).toDouble();
    x.taxes.otherName = r.value(12).toString();
    x.taxes.other = r.value(13).toDouble();
    x.amountPaid = r.value(14).toDouble();
    x.location = r.value(15).toString();
    x.batch = r.value(16).toString();
    x.batchDate = r.value(17).toDate();
    return x;
}

} // namespace

double ReceiptEntry::amountPaid() const
{
    // Uses the accepted quantity, not the received one. For example, accepted "10", rate "2.5" and
    // excise "3" with the other taxes blank gives 25 + 3 = 28.
    return num(qtyAccepted) * num(rate) + num(exTax) + num(salesTax) + num(customs) + num(octroi) + num(othTax);
}

QVector<Receipt> MaterialReceipts::receipts(const QString &poNo) const
{
    QVector<Receipt> out;
    // Ordered by id, so receipts come back in the order they were stored.
    const auto rows = Db::rows(m_db, QStringLiteral("SELECT %1 FROM matl_receipts WHERE ferm_pono=? ORDER BY id").arg(kColumns),
                               {poNo}, QStringLiteral("Reading the receipts of an order"));
    out.reserve(rows.size());
    for (const auto &r : rows)
        out.append(toReceipt(r));
    return out;
}

std::optional<Receipt> MaterialReceipts::receipt(const QString &grrNo, const QString &matCode) const
{
    // Takes the oldest row for that GRR and material; nullopt when there is none.
    const auto rows = Db::rows(
        m_db,
        QStringLiteral("SELECT %1 FROM matl_receipts WHERE ferm_grrno=? AND ferm_mat_code=? ORDER BY id LIMIT 1").arg(kColumns),
        {grrNo, matCode}, QStringLiteral("Reading a receipt"));
    if (rows.isEmpty())
        return std::nullopt;
    return toReceipt(rows.first());
}

// Tests run in a fixed order and the first failure wins, each Refusal naming the widget to focus.
std::optional<Refusal> MaterialReceipts::check(const ReceiptEntry &e)
{
    if (e.receiptDate < e.poDate)
        return Refusal{QStringLiteral("Matereial Receipt date can not be less than PO Date"), QStringLiteral("dt_receipt_dt")};
    if (e.poNo.size() > maxPoNoLength)
        return Refusal{QStringLiteral("PO No can not be more than 50 chars in length"), QStringLiteral("cmb_pono")};
    // Runs before the blank tests below, so it compares whatever numeric value the boxes give.
    if (num(e.qtyRecd) < num(e.qtyAccepted))
        return Refusal{QStringLiteral("Accepted quantity can not be more than received quantity"),
                       QStringLiteral("txt_accepted_qty")};
    if (e.grrNo.trimmed().isEmpty())
        return Refusal{QStringLiteral("GRR NO can not be blank"), QStringLiteral("txt_grrno")};
    // Opening stock rows of every material share this GRR number; a receipt
    // under it would overwrite or pass for a material's opening balance.
    if (TextKey::equal(e.grrNo.trimmed(), StockRecords::openingBalanceGrr()))
        return Refusal{QStringLiteral("The GRR No \"Opening Balance\" is kept for opening stock. Please enter a different grr no"),
                       QStringLiteral("txt_grrno")};
    if (e.location.trimmed().size() > maxLocationLength)
        return Refusal{QStringLiteral("Storage Location  can not be more than 20 characters long"),
                       QStringLiteral("cmb_location")};
    if (e.othTaxDesc.trimmed().size() > maxOtherTaxLength)
        return Refusal{QStringLiteral("Other Tax Description  can not be more than 50 characters long"),
                       QStringLiteral("cmb_oth_tax_desc")};
    if (e.qtyRecd.trimmed().isEmpty())
        return Refusal{QStringLiteral("Received quantity can not be blank"), QStringLiteral("txt_item_qty")};
    // Reached only after the blank test, so this catches zero and negative values that were
    // actually typed.
    if (num(e.qtyRecd) <= 0)
        return Refusal{QStringLiteral("Received quantity should be more than Zero"), QStringLiteral("txt_item_qty")};
    if (e.rate.trimmed().isEmpty())
        return Refusal{QStringLiteral("Item Rate can not be blank"), QStringLiteral("txt_item_rate")};
    if (e.poNo.trimmed().isEmpty())
        return Refusal{QStringLiteral(" PO No is blank"), QStringLiteral("cmb_pono")};
    // A pasted minus sign would put a negative balance on the shelf, or lower
    // the price that valuation and costing take from this receipt.
    const struct
    {
        // References into the entry, valid for as long as check() runs because the array is local.
        const QString &text;
        const char *name;
        const char *focus;
    } amounts[] = {{e.qtyAccepted, "Accepted quantity", "txt_accepted_qty"},
                   {e.rate, "Item Rate", "txt_item_rate"},
                   {e.exTax, "Excise Duty", "txt_ex_tax"},
                   {e.salesTax, "CST/VAT Tax", "txt_sales_tax"},
                   {e.customs, "Customs Duty", "txt_customs_tax"},
                   {e.octroi, "Octroi", "txt_octroi_tax"},
                   {e.othTax, "Other Tax Amount", "txt_oth_tax_amt"}};
    // The first negative amount, in array order, is the one reported.
    for (const auto &a : amounts)
        if (num(a.text) < 0)
            return Refusal{QStringLiteral("%1 can not be less than zero").arg(QLatin1String(a.name)),
                           QLatin1String(a.focus)};
    return std::nullopt;
}

GrrMatch MaterialReceipts::resolve(const ReceiptEntry &e) const
{
    // With nothing double-clicked both binds are the typed GRR, so the query matches that number
    // alone.
    const QString remembered = e.rememberedGrr.isEmpty() ? e.grrNo : e.rememberedGrr;
    const auto rows = Db::rows(m_db, kResolve, {remembered, e.grrNo}, QStringLiteral("Looking up the GRR number"));
    GrrMatch m;
    // No row: kind stays None and id stays -1, which save() takes to mean insert.
    if (rows.isEmpty())
        return m;
    const QSqlRecord &r = rows.first();
    m.id = r.value(0).toLongLong();
    m.grrNo = r.value(1).toString();
    m.matCode = r.value(2).toString();
    m.accepted = r.value(3).toDouble();
    m.balance = r.value(4).toDouble();
    m.poNo = r.value(5).toString();
    m.received = r.value(6).toDouble();
    // Outstanding quantity and MIRs are read for the matched row's own GRR and material, not the
    // entry's.
    m.out = stillOut(m.grrNo, m.matCode);
    m.mirs = mirsDrawingFrom(m.grrNo, m.matCode);
    // Kind depends only on material. A row found under the same GRR but holding another material
    // is OtherMaterial, which save() may overwrite.
    m.kind = TextKey::equal(m.matCode, e.matCode) ? GrrMatch::Kind::SameMaterial : GrrMatch::Kind::OtherMaterial;
    return m;
}

QStringList MaterialReceipts::mirsDrawingFrom(const QString &grrNo, const QString &matCode) const
{
    return Db::column(m_db,
                      QStringLiteral("SELECT DISTINCT ferm_mirno FROM mir_grrnos WHERE ferm_grrno=? AND ferm_mat_code=? "
                                     "ORDER BY ferm_mirno"),
                      {grrNo, matCode}, QStringLiteral("Reading the issues of receipt %1").arg(grrNo));
}

double MaterialReceipts::stillOut(const QString &grrNo, const QString &matCode) const
{
    return qtyRound(Db::scalar(m_db,
                               QStringLiteral("SELECT COALESCE(SUM(ferm_issued_qty),0) FROM mir_grrnos "
                                              "WHERE ferm_grrno=? AND ferm_mat_code=?"),
                               {grrNo, matCode}, QStringLiteral("Reading what is issued from receipt %1").arg(grrNo))
                        .toDouble());
}

bool MaterialReceipts::isCorrection(const ReceiptEntry &e, const GrrMatch &m) const
{
    // A correction needs all of these: the same material, a remembered row, the remembered GRR
    // equal to the matched one, and the typed GRR (trimmed) equal to it too. A GRR typed afresh
    // therefore never counts.
    if (m.kind != GrrMatch::Kind::SameMaterial || e.rememberedGrr.isEmpty()
        || !TextKey::equal(e.rememberedGrr, m.grrNo) || !TextKey::equal(e.grrNo.trimmed(), m.grrNo))
        return false;
    // Rereads the full row, since GrrMatch carries no rate, taxes, order date or description.
    const auto r = receipt(m.grrNo, m.matCode);
    if (!r)
        return false;
    // Compared at a millionth, so a stored 2.5 against a typed "2.50" or "2.5000001" is no change.
    const auto differs = [](double stored, const QString &typed) { return qtyRound(stored) != qtyRound(num(typed)); };
    // Texts and dates are compared exactly, so changing only the other-tax description or the
    // order number already counts as a correction.
    return differs(r->qtyRecd, e.qtyRecd) || differs(r->qtyAccepted, e.qtyAccepted) || differs(r->rate, e.rate)
           || differs(r->taxes.excise, e.exTax) || differs(r->taxes.salesTax, e.salesTax)
           || differs(r->taxes.customs, e.customs) || differs(r->taxes.octroi, e.octroi)
           || differs(r->taxes.other, e.othTax) || r->taxes.otherName != e.othTaxDesc
           || r->poNo != e.poNo || r->recdDate != e.receiptDate;
}

std::optional<Refusal> MaterialReceipts::correctionRefusal(const ReceiptEntry &e, const GrrMatch &m)
{
    // A new row has no issue lines that could be broken.
    if (m.kind == GrrMatch::Kind::None)
        return std::nullopt;
    // The issue lines name the material they took; under another material
    // they would point at stock that was never theirs.
    if (m.kind == GrrMatch::Kind::OtherMaterial && !m.mirs.isEmpty())
        return Refusal{QStringLiteral("Material %1 has been issued from GRR No %2 (MIR %3). Its material can not be "
                                      "changed; please enter a new GRR No")
                           .arg(m.matCode, m.grrNo, m.mirs.join(QStringLiteral(", "))),
                       QStringLiteral("txt_grrno")};
    // Applies to both kinds of match. With 4 still out, an accepted 3 gives -1 and is refused,
    // while 4 gives 0 and passes.
    if (qtyRound(num(e.qtyAccepted) - m.out) < 0)
        return Refusal{QStringLiteral("%1 of GRR No %2 is still out on issues (MIR %3). The accepted quantity can not "
                                      "be less than that")
                           .arg(plain(m.out), m.grrNo, m.mirs.join(QStringLiteral(", "))),
                       QStringLiteral("txt_accepted_qty")};
    return std::nullopt;
}

std::optional<QString> MaterialReceipts::overReceiptQuestion(const ReceiptEntry &e, const GrrMatch &m) const
{
    // Only the oldest po_items line for the order and material is consulted; no line means no
    // question.
    const QVariant ordered = Db::scalar(m_db,
                                        QStringLiteral("SELECT ferm_item_qty FROM po_items WHERE ferm_po_no=? AND "
                                                       "ferm_mat_code=? ORDER BY id LIMIT 1"),
                                        {e.poNo, e.matCode}, QStringLiteral("Reading the ordered quantity"));
    if (ordered.isNull())
        return std::nullopt;
    double already = StockRecords::quantityReceivedAgainst(m_db, e.poNo, e.matCode);
    // A corrected row is replaced, not added to.
    if (m.kind == GrrMatch::Kind::SameMaterial && m.poNo == e.poNo)
        already -= m.received;
    const double now = num(e.qtyRecd);
    // Reaching exactly the ordered quantity asks nothing; only going beyond it does.
    if (qtyRound(already + now) <= qtyRound(ordered.toDouble()))
        return std::nullopt;
    return QStringLiteral("Order %1 asks for %2 of %3; %4 has already been received and this receipt brings %5, "
                          "%6 in all. Accept more than was ordered?")
        .arg(e.poNo.trimmed(), plain(ordered.toDouble()), e.matCode, plain(qtyRound(already)), plain(now),
             plain(qtyRound(already + now)));
}

bool MaterialReceipts::orderClosed(const QString &poNo) const
{
    const QVariant v = Db::scalar(m_db, kClosed, {poNo}, QStringLiteral("Reading whether the order is closed"));
    // Closed only when the flag reads exactly 1; a missing order or a null flag counts as open.
    return !v.isNull() && v.toDouble() == 1.0;
}

MaterialReceipts::Outcome MaterialReceipts::save(const ReceiptEntry &e, const GrrMatch &agreed)
{
    const QString doing = QStringLiteral("Saving receipt %1").arg(e.grrNo);
    // Every early return below leaves before commit(), so nothing is committed on those paths.
    Transaction tx(m_db, doing);
    // Looked at again under the write lock: the question was answered about
    // the row as it was then, and its stock may have moved since. On a
    // server the row is locked first, so an issue or return from it either
    // finished before (and is counted in what is out) or waits for this.
    // Two new receipts under one GRR number at once: the second waits, then
    // finds the first.
    Db::lockKey(m_db, QStringLiteral("matl_receipts"), {e.grrNo.trimmed()}, doing);
    // The material too: its delete and its opening balance, checked under
    // that lock, wait for this receipt and then see it.
    MaterialMaster::lockMaterial(m_db, e.matCode, doing);
    // Run only for the row locks it takes; its result is not read. The key lock and the material
    // lock come first, then these rows.
    Db::exec(m_db, kResolve + Dialect(m_db).lockRows(),
             {e.rememberedGrr.isEmpty() ? e.grrNo : e.rememberedGrr, e.grrNo}, doing);
    // Looked up afresh, so the comparisons below see the row as it stands under the locks.
    const GrrMatch now = resolve(e);
    // sameRowAs compares kind, id, material, issued quantity, outstanding quantity and MIR list.
    if (!now.sameRowAs(agreed))
        return Outcome::Changed;
    // A same-material match that changes no figure is a plain duplicate, and is returned as
    // Changed rather than written.
    if (now.kind == GrrMatch::Kind::SameMaterial && !isCorrection(e, now))
        return Outcome::Changed;
    // Tested again with the fresh outstanding quantity and MIRs, which another issue may have
    // altered.
    if (correctionRefusal(e, now))
        return Outcome::Changed;

    // For example, accepted 10 with 4 still out stores a balance of 6, while a new row starts with
    // its whole accepted quantity.
    const double accepted = num(e.qtyAccepted);
    // What left the shelf on issue lines is not on it again because the
    // receipt was corrected.
    const double balance = now.kind == GrrMatch::Kind::None ? accepted : qtyRound(accepted - now.out);
    Db::Fields f{{QStringLiteral("ferm_pono"), e.poNo},
                 {QStringLiteral("ferm_mat_code"), e.matCode},
                 {QStringLiteral("ferm_qty_recd"), num(e.qtyRecd)},
                 {QStringLiteral("ferm_recd_dt"), e.receiptDate},
                 {QStringLiteral("ferm_item_rate"), num(e.rate)},
                 {QStringLiteral("ferm_ex_Paid"), num(e.exTax)},
                 {QStringLiteral("ferm_sales_tax_paid"), num(e.salesTax)},
                 {QStringLiteral("ferm_customs_paid"), num(e.customs)},
                 {QStringLiteral("ferm_octroi_paid"), num(e.octroi)},
                 {QStringLiteral("ferm_oth_tax_desc"), e.othTaxDesc},
                 {QStringLiteral("ferm_oth_tax_paid"), num(e.othTax)},
                 {QStringLiteral("ferm_qty_accepted"), accepted},
                 {QStringLiteral("ferm_amt_paid"), e.amountPaid()},
                 {QStringLiteral("ferm_balance_qty"), balance}};
    // A blank location or batch leaves what the row already holds.
    if (!e.location.trimmed().isEmpty())
        f.append({QStringLiteral("ferm_location"), e.location});
    // A batch date is written only together with a batch.
    if (!e.batch.trimmed().isEmpty()) {
        f.append({QStringLiteral("ferm_batch"), e.batch.trimmed()});
        f.append({QStringLiteral("ferm_batchdt"), e.batchDate});
    }

    // The GRR column is added only on insert. An update leaves ferm_grrno alone, so a row found
    // through the remembered number keeps its stored GRR.
    if (now.kind == GrrMatch::Kind::None) {
        f.prepend({QStringLiteral("ferm_grrno"), e.grrNo});
        Db::insert(m_db, QStringLiteral("matl_receipts"), f, doing);
    } else {
        // Builds "column=?" pairs and binds in the same field order, then appends the id for the
        // WHERE clause last.
        QStringList sets;
        Db::Binds binds;
        for (const auto &v : f) {
            sets << v.first + QStringLiteral("=?");
            binds << v.second;
        }
        binds << now.id;
        Db::exec(m_db, QStringLiteral("UPDATE matl_receipts SET %1 WHERE id=?").arg(sets.join(QLatin1Char(','))),
                 binds, doing);
    }
    // Events are emitted only after the commit, so listeners read committed stock.
    tx.commit();
    // An overwritten row's old material lost this stock, so both materials are notified.
    if (now.kind == GrrMatch::Kind::OtherMaterial)
        emit StockEvents::instance()->stockMoved(now.matCode);
    emit StockEvents::instance()->stockMoved(e.matCode);
    return Outcome::Saved;
}

std::optional<Refusal> MaterialReceipts::deleteRefusal(const QString &grrNo, const QString &matCode) const
{
    // Any MIR drawing from the row blocks deletion, whatever is still out on it.
    const QStringList mirs = mirsDrawingFrom(grrNo, matCode);
    if (mirs.isEmpty())
        return std::nullopt;
    return Refusal{QStringLiteral("GRR No %1 can not be deleted: material %2 was issued from it under MIR %3")
                       .arg(grrNo, matCode, mirs.join(QStringLiteral(", "))),
                   QStringLiteral("txt_grrno")};
}

MaterialReceipts::Removal MaterialReceipts::deleteReceipt(const QString &grrNo, const QString &matCode)
{
    const QString doing = QStringLiteral("Deleting receipt %1").arg(grrNo);
    Transaction tx(m_db, doing);
    // Takes the oldest row for the GRR and material and locks it before the issue test.
    const QVariant id = Db::scalar(m_db, kReceiptRow + Dialect(m_db).lockRows(), {grrNo, matCode}, doing);
    // The row may have been deleted elsewhere since the question was asked.
    if (id.isNull())
        return Removal::NotFound;
    // Tested under the write lock: an issue from another window since the
    // question would otherwise be left pointing at nothing.
    if (deleteRefusal(grrNo, matCode))
        return Removal::IssuedFrom;
    // Deletes by id, so only the locked row goes even if others share the GRR and material.
    Db::exec(m_db, QStringLiteral("DELETE FROM matl_receipts WHERE id=?"), {id}, doing);
    tx.commit();
    emit StockEvents::instance()->stockMoved(matCode);
    return Removal::Deleted;
}

QString MaterialReceipts::sameGrrMessage()
{
    return QStringLiteral("This GRR No Already exists. Please enter a different grr no");
}

// A blank order number is shown as "(none)".
QString MaterialReceipts::overwriteQuestion(const GrrMatch &m)
{
    // Names the row it will change: after a change of order or GRR number it
    // may not be the receipt the user has in mind.
    QString q = QStringLiteral("GRR No %1 already exists: material %2, order %3, accepted %4.")
                    .arg(m.grrNo, m.matCode, m.poNo.trimmed().isEmpty() ? QStringLiteral("(none)") : m.poNo,
                         plain(m.accepted));
    // Mentions outstanding issues only when something is still out.
    if (m.out > 0)
        q += QStringLiteral(" %1 of it is still out on issues and stays deducted from its balance.").arg(plain(m.out));
    return q + QStringLiteral(" Wish to overwrite?");
}

QString MaterialReceipts::closedOrderQuestion(const QString &poNo)
{
    return QStringLiteral("PO %1 is closed. Do you still wish to receive material against it?").arg(poNo.trimmed());
}

QString MaterialReceipts::deleteQuestion(const QString &grrNo, const QString &matCode) const
{
    // This local name hides the helper plain(), which is why Values::plainNumber is called
    // directly below.
    const QString plain = QStringLiteral("You are Deleting : ") + grrNo;
    const auto r = receipt(grrNo, matCode);
    // No row, or nothing issued (accepted not above balance), gives the bare text. With accepted
    // 10 and balance 7 the message adds "3 of material …".
    if (!r || r->qtyAccepted <= r->balance)
        return plain;
    return plain + QStringLiteral("\n%1 of material %2 has already been issued from this receipt.")
                       .arg(Values::plainNumber(r->qtyAccepted - r->balance), r->matCode);
}

QString MaterialReceipts::changedMessage()
{
    return QStringLiteral("This GRR No was changed by another user while you were answering. Please save again.");
}
