/*
 * Checks each row of a bill file the way the bill screens check a save, records problems against
 * rows and columns, and queues the good rows in a BillBatch that write() stores later. check()
 * must run before write(): it builds the parent map, the material lookup and the batch that
 * write() uses. For each row, checkRow() resolves nature, quantity and material, applies
 * Bills::check, rejects an item number repeated within the file, and counts the row as unchanged,
 * changed or added against the stored item.
 */
#include "importing/billsimport.h"

#include "base/values.h"
#include "db/textkey.h"
#include "stores/materialmaster.h"

int BillsImport::columnOfFocus(const QString &focus)
{
    // Which file column a refusal of the bill screens is about, by the
    // control it puts the focus on.
    if (focus == QLatin1String("txt_item_qty"))
        return Quantity;
    if (focus == QLatin1String("txt_item_no"))
        return ItemNo;
    if (focus == QLatin1String("cmb_product") || focus == QLatin1String("cmb_sub_assly"))
        return Parent;
    // Any other focus falls back to the Description column.
    return Description;
}

QVector<Importer::Column> BillsImport::columnsAfter(const Importer::Column &parent)
{
    // Builds one column; aliases are other header texts accepted for it.
    auto c = [](const char *name, bool required, QStringList aliases = {}) {
        return Importer::Column{QString::fromLatin1(name), required, aliases};
    };
    // The order must match the Col enum, because rows.cell() is called with those values.
    return {parent,
            c("Item No", true, {QStringLiteral("BoM Item No"), QStringLiteral("Item")}),
            c("Material Code", false, {QStringLiteral("Matl Code")}),
            c("Description", false, {QStringLiteral("Material Description")}),
            c("Quantity", true, {QStringLiteral("Item Quantity"), QStringLiteral("Item Qty")}),
            c("Nature", true, {QStringLiteral("Nature of Item")})};
}

void BillsImport::check(ImportRows &rows)
{
    m_parents = parents(rows);
    // Built once per check, so each row finds its code with a hash lookup instead of a query.
    for (const StoredMaterial &s : MaterialMaster(m_db).all()) {
        const QString k = TextKey::key(s.m.code);
        if (!m_materials.contains(k))
            m_materials.insert(k, s.m);
    }
    // A new batch replaces any earlier one, so items queued by a previous check do not carry over.
    m_batch = std::make_unique<BillBatch>(m_db, m_kind);
    int done = 0;
    for (const ImportFile::Row &r : rows.rows()) {
        rows.checked(QStringLiteral("Checking bills"), ++done);
        checkRow(rows, r);
    }
}

void BillsImport::checkRow(ImportRows &rows, const ImportFile::Row &r)
{
    // The problem count before this row, so the comparison below can tell whether this row added
    // any.
    const int before = rows.problems();
    BomEntry e;
    const QString parentText = rows.cell(r, Parent);
    // A parent the file may add to takes its stored spelling; an unknown parent keeps its text as
    // typed and is reported further down.
    e.parent = m_parents.value(TextKey::key(parentText), parentText);
    e.itemNo = rows.cell(r, ItemNo);
    const QString natureText = rows.cell(r, Nature);
    // Matched with TextKey::equal, keeping the nature's own spelling; with no match, nature stays
    // empty and the row ends at once.
    for (const QString &n : Natures::all())
        if (TextKey::equal(n, natureText))
            e.nature = n;
    if (e.nature.isEmpty()) {
        rows.problem(r, Nature,
                     natureText.isEmpty()
                         ? QStringLiteral("Nature of Item is blank")
                         : QStringLiteral("Nature \"%1\" is not one of: %2").arg(natureText, Natures::all().join(QStringLiteral(", "))));
        return;
    }
    const QString qtyText = rows.cell(r, Quantity);
    // A blank quantity leaves e.qty at its default for Bills::check to judge. A text that figure()
    // cannot read ends the row with no further checks.
    if (!qtyText.isEmpty()) {
        const auto q = rows.figure(r, Quantity);
        if (!q)
            return;
        e.qty = Values::plainNumber(*q);
    }
    e.description = rows.cell(r, Description);
    if (e.nature == Natures::boughtOut()) {
        const QString code = rows.cell(r, Code);
        if (code.isEmpty()) {
            rows.problem(r, Code, QStringLiteral("Material Code is blank: a Bought-out item names a material"));
            return;
        }
        const auto m = m_materials.constFind(TextKey::key(code));
        if (m == m_materials.constEnd()) {
            rows.problem(r, Code, QStringLiteral("Material %1 is not in the material master").arg(code));
            return;
        }
        // The bill keeps the material's description, as the screen shows it.
        e.matCode = m->code;
        e.description = m->description;
    } else if (e.description.size() > Bills::typedDescriptionLength) {
        rows.problem(r, Description,
                     QStringLiteral("Material Description can not be more than %1 characters").arg(Bills::typedDescriptionLength));
    }
    if (auto refusal = Bills::check(e, m_kind)) {
        rows.problem(r, columnOfFocus(refusal->focus), refusal->message);
        return;
    }
    // These checks record a problem and carry on; the count comparison below then stops the row if
    // any of them fired.
    if (!m_parents.contains(TextKey::key(e.parent)))
        rows.problem(r, Parent, unknownParent(e.parent));
    if (e.itemNo.size() > Bills::itemNoLength)
        rows.problem(r, ItemNo, QStringLiteral("Item No can not be more than %1 characters").arg(Bills::itemNoLength));
    if (rows.problems() != before)
        return;
    // Parent and item number folded and joined. If Item 5 of a parent appears on rows 3 and 9, row
    // 9 is refused with a message naming row 3.
    const QString key = TextKey::key(e.parent) + QLatin1Char('\n') + TextKey::key(e.itemNo);
    if (m_seen.contains(key)) {
        rows.problem(r, ItemNo, QStringLiteral("Item %1 of %2 is also on row %3").arg(e.itemNo, e.parent).arg(m_seen.value(key)));
        return;
    }
    m_seen.insert(key, r.number);
    // A row equal to the stored item in code, description, quantity and nature counts as unchanged
    // and is never queued.
    const BomItem *old = m_batch->stored(e.parent, e.itemNo);
    // Only bought-out items keep a material code; every other nature is compared against
    // Natures::noCode().
    const QString matCode = e.nature == Natures::boughtOut() ? e.matCode : Natures::noCode();
    if (old && old->matCode == matCode && old->description == e.description
        && sameFigure(old->qty, Values::numericValue(e.qty)) && old->nature == e.nature) {
        ++rows.result().unchanged;
        return;
    }
    // The loop check of a later row sees this one, so a loop the file closes
    // by itself is found too.
    if (auto refusal = m_batch->add(e)) {
        rows.problem(r, columnOfFocus(refusal->focus), refusal->message);
        return;
    }
    // Counted as changed when a stored item of that number exists, otherwise as added.
    ++(old ? rows.result().changed : rows.result().added);
}

// Relies on the batch that check() created.
void BillsImport::write(ImportRows &rows)
{
    m_batch->write(rows.progress(), QStringLiteral("Writing bills"));
}
