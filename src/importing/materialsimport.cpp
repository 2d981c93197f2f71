/*
 * Checks each row of a material list against the stored materials and the unit and category lists,
 * and writes what passed. check() locks the file's codes, loads the store into tables keyed by
 * folded text, and runs checkRow() on each row. checkRow() builds the material the row would save,
 * records its problems, and queues it as added or changed unless it equals the stored one.
 * lookUp() resolves a unit or category to its list spelling, queueing new list entries when the
 * options allow. write() adds those entries before saving the materials that name them.
 */
#include "importing/materialsimport.h"

#include "db/textkey.h"
#include "stores/materiallookup.h"

namespace {

// The columns, in the order columns() lists them.
enum Col { Code, Description, Unit, Category, Reorder, OrderQty, Safety, Spares, Source };

// Lengths are counted in QString characters, as size() counts them.
constexpr int kUnitLength = 15;
constexpr int kCategoryLength = 20;
constexpr int kDescriptionLength = 255;

// Which file column each check of the material master is about.
int columnOf(MaterialMaster::Field f)
{
    // A check's field maps to the file column its problem is shown under; any other field gives
    // -1, a problem of the row as a whole.
    switch (f) {
    case MaterialMaster::Field::Code: return Code;
    case MaterialMaster::Field::Units: return Unit;
    case MaterialMaster::Field::Description: return Description;
    case MaterialMaster::Field::ReorderLevel: return Reorder;
    case MaterialMaster::Field::OrderQty: return OrderQty;
    case MaterialMaster::Field::SafetyStock: return Safety;
    default: return -1;
    }
}

// The entry of `list` that is `text` letter case aside; empty when none.
QString oneOf(const QStringList &list, const QString &text)
{
    // The first equal entry wins, and its own spelling is returned; no match gives a null string,
    // which setClass takes as not found.
    for (const QString &s : list)
        if (TextKey::equal(s, text))
            return s;
    return QString();
}

bool sameMaterial(const Material &a, const Material &b)
{
    // Compares every field a row can set; units and category are compared as spelled, since lookUp
    // already returned the list's spelling.
    return a.description == b.description && a.units == b.units && sameFigure(a.reorderLevel, b.reorderLevel)
        && sameFigure(a.orderQty, b.orderQty) && sameFigure(a.safetyStock, b.safetyStock) && a.category == b.category
        && a.ved == b.ved && a.source == b.source;
}

} // namespace

QVector<Importer::Column> MaterialsImport::columns()
{
    auto c = [](const char *name, bool required, QStringList aliases = {}) {
        return Importer::Column{QString::fromLatin1(name), required, aliases};
    };
    // The order must match the Col enum, since each kind indexes its columns by it.
    return {c("Material Code", true, {QStringLiteral("Matl Code"), QStringLiteral("Code")}),
            c("Description", true, {QStringLiteral("Material Description")}),
            c("Unit", true, {QStringLiteral("Units")}),
            c("Category", false, {QStringLiteral("Material Category")}),
            c("Reorder Level", false, {QStringLiteral("Re-Order Level"), QStringLiteral("Re-Order Level Stock")}),
            c("Order Quantity", false),
            c("Safety Stock", false, {QStringLiteral("Safety Stock Quantity")}),
            c("Spares Class", false, {QStringLiteral("Spares Classification"), QStringLiteral("VED Class")}),
            c("Source Class", false, {QStringLiteral("Source Classification"), QStringLiteral("Source")})};
}

void MaterialsImport::check(ImportRows &rows)
{
    // The codes are locked before the store is read.
    rows.lockMaterials(m_db, Code, QStringLiteral("Importing materials"));
    // Codes, names and numbers are matched as the store matches them
    // (TextKey), so a row the store would find is the row the import changes.
    for (const StoredMaterial &s : MaterialMaster(m_db).all()) {
        const QString k = TextKey::key(s.m.code);
        // When several stored materials share a folded code, the first one returned is kept.
        if (!m_stored.contains(k)) // the first of a code, as the screens find it
            m_stored.insert(k, s);
    }
    // A later name with the same folded key overwrites an earlier one.
    for (const QString &u : MaterialLookup::units(m_db).all())
        m_units.names.insert(TextKey::key(u), u);
    for (const QString &s : MaterialLookup::categories(m_db).all())
        m_categories.names.insert(TextKey::key(s), s);
    int done = 0;
    for (const ImportFile::Row &r : rows.rows()) {
        // Counted before the check, so done includes the current row.
        rows.checked(QStringLiteral("Checking materials"), ++done);
        checkRow(rows, r);
    }
    // The lists of new units and categories were filled by lookUp() during the rows.
    rows.result().createdUnits = m_units.created;
    rows.result().createdCategories = m_categories.created;
}

void MaterialsImport::checkRow(ImportRows &rows, const ImportFile::Row &r)
{
    // The row is good only when no problem is added after this count.
    const int before = rows.problems();
    const QString code = rows.cell(r, Code);
    const QString description = rows.cell(r, Description);
    const QString unitText = rows.cell(r, Unit);
    // Each of the three checks on its own, so a row with a blank unit and a
    // blank description shows both.
    const QString given = QStringLiteral("-");
    if (auto p = MaterialMaster::check(code, given, given)) {
        rows.problem(r, columnOf(p->field), p->message);
        // A bad code ends the row: without it there is no key for duplicates or the store.
        return;
    }
    for (const auto &p : {MaterialMaster::check(given, unitText, given), MaterialMaster::check(given, given, description)})
        if (p)
            rows.problem(r, columnOf(p->field), p->message);
    const QString key = TextKey::key(code);
    // A repeated code is reported on its later row: if rows 5 and 9 share a code, row 9 says "also
    // on row 5", and row 5 is still checked.
    if (m_seen.contains(key)) {
        rows.problem(r, Code, QStringLiteral("Material Code %1 is also on row %2").arg(code).arg(m_seen.value(key)));
        return;
    }
    m_seen.insert(key, r.number);
    const QStringList spares = MaterialMaster::spareClasses();
    const QStringList sources = MaterialMaster::sourceClasses();
    const auto old = m_stored.constFind(key);
    const bool exists = old != m_stored.constEnd();
    // An existing material starts from what is stored, so columns the file lacks keep their
    // values; a new one starts with zero figures and the first spares and source classes, so both
    // lists must be non-empty.
    Material m = exists ? old->m : Material{code, {}, {}, 0, 0, 0, QStringLiteral(""), spares.first(), sources.first()};
    m.description = description;
    if (description.size() > kDescriptionLength)
        rows.problem(r, Description,
                     QStringLiteral("Material Description can not be more than %1 characters").arg(kDescriptionLength));

    // A blank unit was already reported by the unit check.
    if (!unitText.isEmpty())
        m.units = lookUp(rows, r, Unit, m_units, kUnitLength, QStringLiteral("Unit"),
                         QStringLiteral("\"Maintain Material Units\""));
    if (!rows.cell(r, Category).isEmpty())
        m.category = lookUp(rows, r, Category, m_categories, kCategoryLength, QStringLiteral("Category"),
                            QStringLiteral("\"Maintain Material Categories\""));

    // A blank cell, or a column the file does not have, keeps what the
    // material holds (a new one: 0); a figure that is no number is a problem.
    auto setFigure = [&](int column, double &target) {
        if (rows.cell(r, column).isEmpty())
            return;
        // A figure that is no number leaves the target as it was; figure() has recorded the
        // problem.
        if (const auto v = rows.figure(r, column))
            target = *v;
    };
    setFigure(Reorder, m.reorderLevel);
    setFigure(OrderQty, m.orderQty);
    setFigure(Safety, m.safetyStock);
    // The check runs on the merged material, so stored values take part for cells the row left
    // blank.
    if (auto p = MaterialMaster::checkFigures(m, std::nullopt))
        rows.problem(r, columnOf(p->field), p->message);
    auto setClass = [&](int column, const QStringList &list, QString &target, const QString &what) {
        const QString t = rows.cell(r, column);
        if (t.isEmpty())
            return;
        // A known class is stored in its list spelling; unknown text is reported together with the
        // allowed classes.
        const QString s = oneOf(list, t);
        if (s.isEmpty())
            rows.problem(r, column, QStringLiteral("%1 \"%2\" is not one of: %3").arg(what, t, list.join(QStringLiteral(", "))));
        else
            target = s;
    };
    setClass(Spares, spares, m.ved, QStringLiteral("Spares Class"));
    setClass(Source, sources, m.source, QStringLiteral("Source Class"));
    // A row with any problem is neither counted nor queued.
    if (rows.problems() != before)
        return;

    if (exists && sameMaterial(old->m, m)) {
        ++rows.result().unchanged;
        return;
    }
    // Both counters are ints, so the conditional picks which one to increment.
    ++(exists ? rows.result().changed : rows.result().added);
    // The stored id marks a change; 0 marks a new material.
    m_writes.append({exists ? old->id : 0, m});
}

QString MaterialsImport::lookUp(ImportRows &rows, const ImportFile::Row &r, int column, Lookup &list, int length,
                                const QString &what, const QString &screen) const
{
    // The material takes the list's spelling, as a pick from the drop-down would.
    const QString text = rows.cell(r, column);
    // A name found under its folded key returns the list's spelling.
    const auto found = list.names.constFind(TextKey::key(text));
    if (found != list.names.constEnd())
        return *found;
    if (text.size() > length) {
        rows.problem(r, column, QStringLiteral("%1 can not be more than %2 characters").arg(what).arg(length));
        // A name that is too long is returned as given; the recorded problem keeps the row from
        // being queued.
        return text;
    }
    if (!rows.options().createLookups) {
        rows.problem(r, column,
                     QStringLiteral("%1 \"%2\" does not exist: add it on %3, or let the import create it").arg(what, text, screen));
        return text;
    }
    // The new name joins names, so later rows naming it in any spelling with the same key take
    // this row's spelling, and it is created once.
    list.names.insert(TextKey::key(text), text);
    list.created << text;
    return text;
}

void MaterialsImport::write(ImportRows &rows)
{
    // The list entries are added before the materials that name them are saved.
    MaterialLookup::units(m_db).addAll(m_units.created);
    MaterialLookup::categories(m_db).addAll(m_categories.created);
    MaterialMaster(m_db).saveAll(m_writes, rows.progress(), QStringLiteral("Writing materials"));
}
