/*
 * Checks the opening stock of materials already in the master and queues each balance for writing.
 * check() locks the file's codes, loads the stored codes and each material's receipts, and runs
 * checkRow() on every row. checkRow() refuses unknown codes, repeats, blank quantities, bad
 * figures and materials that already have receipts, but counts a re-import of the same opening
 * balance as unchanged. Each accepted code is written by write() and also listed in stockMoved.
 */
#include "importing/openingstockimport.h"

#include "db/textkey.h"

namespace {

// The columns, in the order columns() lists them.
enum Col { Code, Quantity, Value, Location };

// Counted in QString characters.
constexpr int kLocationLength = 20;

} // namespace

QVector<Importer::Column> OpeningStockImport::columns()
{
    auto c = [](const char *name, bool required, QStringList aliases = {}) {
        return Importer::Column{QString::fromLatin1(name), required, aliases};
    };
    // The order must match the Col enum.
    return {c("Material Code", true, {QStringLiteral("Matl Code"), QStringLiteral("Code")}),
            c("Quantity", true,
              {QStringLiteral("Opening Balance Quantity"), QStringLiteral("Opening Quantity"), QStringLiteral("Stock")}),
            c("Value", false, {QStringLiteral("Opening Value"), QStringLiteral("Stock Value")}),
            c("Location", false)};
}

void OpeningStockImport::check(ImportRows &rows)
{
    // A receipt saved meanwhile would get an opening balance beside it.
    rows.lockMaterials(m_db, Code, QStringLiteral("Importing opening stock"));
    const MaterialMaster master(m_db);
    for (const StoredMaterial &s : master.all()) {
        const QString k = TextKey::key(s.m.code);
        // The first stored spelling of a folded code is kept, and the balance is written under
        // that spelling rather than the file's.
        if (!m_codes.contains(k))
            m_codes.insert(k, s.m.code);
    }
    m_receipts = master.receiptsByMaterial();
    int done = 0;
    for (const ImportFile::Row &r : rows.rows()) {
        rows.checked(QStringLiteral("Checking opening stock"), ++done);
        checkRow(rows, r);
    }
}

void OpeningStockImport::checkRow(ImportRows &rows, const ImportFile::Row &r)
{
    const int before = rows.problems();
    const QString code = rows.cell(r, Code);
    // A blank code is refused here, before the folded-key lookups.
    if (code.isEmpty()) {
        rows.problem(r, Code, QStringLiteral("Material Code is balnk"));
        return;
    }
    const QString key = TextKey::key(code);
    const QString storedCode = m_codes.value(key);
    // value() gives a null string for a key the master lacks.
    if (storedCode.isEmpty()) {
        rows.problem(r, Code, QStringLiteral("Material %1 is not in the material master").arg(code));
        return;
    }
    if (m_seen.contains(key)) {
        rows.problem(r, Code, QStringLiteral("Material Code %1 is also on row %2").arg(code).arg(m_seen.value(key)));
        return;
    }
    m_seen.insert(key, r.number);
    // A blank quantity gets its own message here rather than being reported as no number.
    if (rows.cell(r, Quantity).isEmpty()) {
        rows.problem(r, Quantity, QStringLiteral("Opening Balance Quantity is blank"));
        return;
    }
    OpeningBalance ob;
    const auto qty = rows.figure(r, Quantity);
    const auto value = rows.figure(r, Value);
    ob.location = rows.cell(r, Location);
    if (ob.location.size() > kLocationLength)
        rows.problem(r, Location, QStringLiteral("Location can not be more than %1 characters").arg(kLocationLength));
    // The combined check runs only when both figures parsed; otherwise figure() has already
    // recorded the problems.
    if (qty && value) {
        ob.quantity = *qty;
        ob.value = *value;
        // An OpeningValue problem goes under Value; any other field goes under Quantity.
        if (auto p = MaterialMaster::checkFigures(Material{}, ob))
            rows.problem(r, p->field == MaterialMaster::Field::OpeningValue ? int(Value) : int(Quantity), p->message);
    }
    if (rows.problems() != before)
        return;
    const auto held = m_receipts.constFind(key);
    // rows > 0 means the material already has receipt rows.
    if (held != m_receipts.constEnd() && held->rows > 0) {
        // The same opening balance imported before is no change; any other
        // receipt row closes the opening stock, as on the screen.
        const auto &o = held->onlyOpening;
        // Without a Location column the location is not compared: a stored balance of 10 worth 500
        // at "R1" matches a row of 10 and 500 with no location.
        if (o && sameFigure(o->quantity, ob.quantity) && sameFigure(o->value, ob.value)
            && (!rows.has(Location) || o->location == ob.location)) {
            ++rows.result().unchanged;
            return;
        }
        rows.problem(r, Code, QStringLiteral("Material %1 already has receipts: its opening stock can not be entered").arg(code));
        return;
    }
    // Counted as added and listed in stockMoved, so open windows read the material again after
    // commit.
    ++rows.result().added;
    m_writes.append({storedCode, ob});
    rows.stockMoved << storedCode;
}

void OpeningStockImport::write(ImportRows &rows)
{
    // Writes the queued balances under the stored code spellings, reporting progress.
    MaterialMaster(m_db).addOpeningBalances(m_writes, rows.progress(), QStringLiteral("Writing opening stock"));
}
