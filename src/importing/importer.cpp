#include "importing/importer.h"

#include "stores/stockevents.h"
#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/textkey.h"
#include "planning/bills.h"
#include "stores/materialmaster.h"
#include "stores/stockrecords.h"
#include "stores/vendorbook.h"

#include <QDate>
#include <cmath>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// How long the header row may be looked for: a report saved as a workbook
// carries a few title rows above its column headings.
constexpr int kHeaderSearchRows = 30;

// Codes, names and numbers are matched as the store matches them (TextKey),
// so a row the store would find is the row the import changes, and two codes
// the store holds apart stay apart.
QString folded(const QString &s)
{
    return TextKey::key(s);
}

QString headingKey(const QString &s)
{
    return TextKey::key(s.simplified());
}

// The column positions of each kind, in the order columns() lists them.
namespace Mat { enum { Code, Description, Unit, Category, Reorder, OrderQty, Safety, Spares, Source }; }
namespace Ven { enum { Name, Address, Address2, City, State, Zip, Country, Phone, Fax, Mobile, Email, Web, Info }; }
namespace Open { enum { Code, Quantity, Value, Location }; }
namespace Bom { enum { Parent, ItemNo, Code, Description, Quantity, Nature }; }

// The pbook column and the longest text of each vendor column.
struct VendorField
{
    const char *column;
    int length;
};
const VendorField kVendorFields[] = {
    {"fvq_pb_name", VendorBook::maxNameLength},
    {"fvq_pb_Ad1", 100}, {"fvq_pb_Ad2", 100}, {"fvq_pb_City", 50}, {"fvq_pb_state", 50},
    {"fvq_pb_zip", 10},  {"fvq_pb_country_code", 15}, {"fvq_pb_home_no", 50}, {"fvq_pb_work_no", 50},
    {"fvq_pb_mobile", 50}, {"fvq_pb_email", 50}, {"fvq_pb_url", 50}, {"fvq_pb_addl_info", 250},
};

constexpr int kUnitLength = 15;
constexpr int kCategoryLength = 20;
constexpr int kLocationLength = 20;
constexpr int kDescriptionLength = 255;

// Two figures as the store keeps them are the same.
bool same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

} // namespace

struct Importer::Context
{
    const ImportFile &file;
    Mapping mapping;
    Options options;
    Progress &progress;
    QVector<Column> columns;
    QVector<ImportFile::Row> rows; // the data rows: header, blank and caption rows left out
    Result result;
    QStringList stockMoved; // materials whose stock the import sets

    // The trimmed text of a column in a row; null when the file lacks the column.
    QString cell(const ImportFile::Row &r, int column) const
    {
        const int at = mapping.cellOf.value(column, -1);
        if (at < 0)
            return QString();
        return at < r.cells.size() ? r.cells.at(at).trimmed() : QStringLiteral("");
    }
    bool has(int column) const { return mapping.cellOf.value(column, -1) >= 0; }
    void problem(const ImportFile::Row &r, int column, const QString &message)
    {
        result.problems.append({r.number, column >= 0 ? columns.at(column).name : QString(), message});
    }
    // The figure of a column; a problem (and nothing) when it is no number.
    std::optional<double> figure(const ImportFile::Row &r, int column)
    {
        const QString t = cell(r, column);
        const auto v = Importer::figure(t, file.decimalComma());
        if (!v)
            problem(r, column, QStringLiteral("\"%1\" is not a number").arg(t));
        return v;
    }
    void tick(const QString &status, int done)
    {
        if (done == rows.size() || done % Progress::reportEvery == 0)
            progress.report(status, done, int(rows.size()));
    }
};

QList<Importer::Kind> Importer::kinds()
{
    return {Kind::Materials, Kind::Vendors, Kind::OpeningStock, Kind::Bills, Kind::SubAssemblyBills};
}

QString Importer::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Materials: return QStringLiteral("materials");
    case Kind::Vendors: return QStringLiteral("vendors");
    case Kind::OpeningStock: return QStringLiteral("opening-stock");
    case Kind::Bills: return QStringLiteral("bills");
    case Kind::SubAssemblyBills: return QStringLiteral("subassembly-bills");
    }
    return QString();
}

std::optional<Importer::Kind> Importer::kindNamed(const QString &name)
{
    for (Kind k : kinds())
        if (kindName(k) == name)
            return k;
    return std::nullopt;
}

QString Importer::kindCaption(Kind kind)
{
    switch (kind) {
    case Kind::Materials: return QStringLiteral("Materials");
    case Kind::Vendors: return QStringLiteral("Vendors");
    case Kind::OpeningStock: return QStringLiteral("Opening stock");
    case Kind::Bills: return QStringLiteral("Product bills");
    case Kind::SubAssemblyBills: return QStringLiteral("Sub-assembly bills");
    }
    return QString();
}

QVector<Importer::Column> Importer::columns(Kind kind)
{
    auto c = [](const char *name, bool required, QStringList aliases = {}) {
        return Column{QString::fromLatin1(name), required, aliases};
    };
    const Column code = c("Material Code", true, {QStringLiteral("Matl Code"), QStringLiteral("Code")});
    switch (kind) {
    case Kind::Materials:
        return {code,
                c("Description", true, {QStringLiteral("Material Description")}),
                c("Unit", true, {QStringLiteral("Units")}),
                c("Category", false, {QStringLiteral("Material Category")}),
                c("Reorder Level", false, {QStringLiteral("Re-Order Level"), QStringLiteral("Re-Order Level Stock")}),
                c("Order Quantity", false),
                c("Safety Stock", false, {QStringLiteral("Safety Stock Quantity")}),
                c("Spares Class", false, {QStringLiteral("Spares Classification"), QStringLiteral("VED Class")}),
                c("Source Class", false, {QStringLiteral("Source Classification"), QStringLiteral("Source")})};
    case Kind::Vendors:
        return {c("Vendor Name", true, {QStringLiteral("Name of Vendor"), QStringLiteral("Name")}),
                c("Address", false, {QStringLiteral("Address 1")}),
                c("Address 2", false, {QStringLiteral("Address2")}),
                c("City", false, {QStringLiteral("City / Town")}),
                c("State", false),
                c("Zip", false, {QStringLiteral("Pincode"), QStringLiteral("Postal Code")}),
                c("Country Code", false),
                c("Phone", false, {QStringLiteral("Main Phone No"), QStringLiteral("Primary Phone")}),
                c("Fax", false, {QStringLiteral("Secondary Phone")}),
                c("Mobile", false, {QStringLiteral("Mobile Phone")}),
                c("Email", false, {QStringLiteral("Email Id"), QStringLiteral("E-mail")}),
                c("Web Site", false, {QStringLiteral("Web Site URL")}),
                c("Additional Info", false)};
    case Kind::OpeningStock:
        return {code,
                c("Quantity", true,
                  {QStringLiteral("Opening Balance Quantity"), QStringLiteral("Opening Quantity"), QStringLiteral("Stock")}),
                c("Value", false, {QStringLiteral("Opening Value"), QStringLiteral("Stock Value")}),
                c("Location", false)};
    case Kind::Bills:
    case Kind::SubAssemblyBills: {
        const Column parent = kind == Kind::Bills
            ? c("Product", true, {QStringLiteral("Product Name")})
            : c("Sub Assembly", true, {QStringLiteral("Sub-Assembly"), QStringLiteral("Subassembly")});
        return {parent,
                c("Item No", true, {QStringLiteral("BoM Item No"), QStringLiteral("Item")}),
                c("Material Code", false, {QStringLiteral("Matl Code")}),
                c("Description", false, {QStringLiteral("Material Description")}),
                c("Quantity", true, {QStringLiteral("Item Quantity"), QStringLiteral("Item Qty")}),
                c("Nature", true, {QStringLiteral("Nature of Item")})};
    }
    }
    return {};
}

QByteArray Importer::templateCsv(Kind kind)
{
    QStringList names;
    for (const Column &c : columns(kind))
        names << c.name;
    return names.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

Importer::Mapping Importer::map(const ImportFile &file, Kind kind)
{
    const QVector<Column> cols = columns(kind);
    QHash<QString, int> byHeading;
    for (int i = 0; i < cols.size(); ++i) {
        byHeading.insert(headingKey(cols.at(i).name), i);
        for (const QString &a : cols.at(i).aliases)
            byHeading.insert(headingKey(a), i);
    }
    Mapping best;
    int bestFound = -1;
    const int limit = qMin(int(file.rows().size()), kHeaderSearchRows);
    for (int r = 0; r < limit; ++r) {
        Mapping m;
        m.headerIndex = r;
        m.cellOf.fill(-1, cols.size());
        const QStringList &cells = file.rows().at(r).cells;
        int found = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const QString heading = cells.at(i).trimmed();
            if (heading.isEmpty())
                continue;
            const int col = byHeading.value(headingKey(heading), -1);
            if (col >= 0 && m.cellOf[col] < 0) {
                m.cellOf[col] = i;
                ++found;
            } else {
                m.ignored << heading;
            }
        }
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).required && m.cellOf.at(i) < 0)
                m.missing << cols.at(i).name;
        if (m.missing.isEmpty())
            return m;
        if (found > bestFound) {
            bestFound = found;
            best = m;
        }
    }
    if (bestFound < 0) {
        best.cellOf.fill(-1, cols.size());
        for (const Column &c : cols)
            if (c.required)
                best.missing << c.name;
    }
    best.headerIndex = -1;
    return best;
}

QString Importer::Problem::text() const
{
    QString where = row > 0 ? QStringLiteral("Row %1").arg(row) : QStringLiteral("File");
    if (!column.isEmpty())
        where += QStringLiteral(", %1").arg(column);
    return where + QStringLiteral(": ") + message;
}

QString Importer::Result::summary() const
{
    QString s = QStringLiteral("%1 row(s): %2 added, %3 changed, %4 unchanged").arg(rows).arg(added).arg(changed).arg(unchanged);
    if (!createdUnits.isEmpty())
        s += QStringLiteral("; new unit(s) %1").arg(createdUnits.join(QStringLiteral(", ")));
    if (!createdCategories.isEmpty())
        s += QStringLiteral("; new categor(y/ies) %1").arg(createdCategories.join(QStringLiteral(", ")));
    return s;
}

QString Importer::Result::notes() const
{
    QStringList out;
    if (!ignoredColumns.isEmpty())
        out << QStringLiteral("Columns not used: %1.").arg(ignoredColumns.join(QStringLiteral(", ")));
    if (!captionRows.isEmpty()) {
        QStringList rowsText;
        for (int r : captionRows)
            rowsText << QString::number(r);
        out << QStringLiteral("Read as captions of the rows below them, not imported: row(s) %1.")
                   .arg(rowsText.join(QStringLiteral(", ")));
    }
    return out.join(QLatin1Char(' '));
}

std::optional<double> Importer::figure(const QString &text, bool decimalComma)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    if (decimalComma && t.contains(QLatin1Char(','))) {
        if (t.contains(QLatin1Char('.')))
            return std::nullopt;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!plain.match(t).hasMatch())
        return std::nullopt;
    // QString::toDouble reads the C form whatever the desktop's locale.
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

Importer::DataRows Importer::dataRows(const ImportFile &file, Kind kind)
{
    DataRows out;
    out.mapping = map(file, kind);
    if (out.mapping.headerIndex < 0)
        return out;
    const QVector<Column> cols = columns(kind);
    // A report saved as a workbook groups its rows under captions such as
    // "Category: Bearings" in the first cell alone. Such a row is no data
    // row (every kind needs two cells at least); when it names a column the
    // file lacks, the rows below it take its value.
    static const QRegularExpression caption(QStringLiteral("^([^:]{1,40}):\\s*(.*)$"));
    QHash<QString, int> columnByHeading;
    for (int i = 0; i < cols.size(); ++i)
        columnByHeading.insert(headingKey(cols.at(i).name), i);
    QHash<int, QString> sections; // column -> value from the last caption
    int width = 0;
    for (int i = out.mapping.headerIndex; i < file.rows().size(); ++i)
        width = qMax(width, int(file.rows().at(i).cells.size()));
    for (int i = out.mapping.headerIndex + 1; i < file.rows().size(); ++i) {
        ImportFile::Row r = file.rows().at(i);
        int filled = 0;
        for (const QString &s : r.cells)
            if (!s.trimmed().isEmpty())
                ++filled;
        if (filled == 0)
            continue;
        if (filled == 1 && !r.cells.first().trimmed().isEmpty()) {
            const auto m = caption.match(r.cells.first().trimmed());
            if (m.hasMatch()) {
                const int col = columnByHeading.value(headingKey(m.captured(1)), -1);
                if (col >= 0 && (out.mapping.cellOf.at(col) < 0 || out.mapping.cellOf.at(col) >= width)) {
                    out.mapping.cellOf[col] = width + col;
                    sections.insert(col, m.captured(2).trimmed());
                }
                out.captionRows << r.number;
                continue;
            }
        }
        if (!sections.isEmpty()) {
            r.cells.resize(width + cols.size());
            for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
                r.cells[width + it.key()] = it.value();
        }
        out.rows.append(r);
    }
    return out;
}

Importer::Result Importer::run(const ImportFile &file, const Options &options, Progress *progress) const
{
    const DataRows data = dataRows(file, m_kind);
    Context c{file, data.mapping, options, Progress::orSilent(progress), columns(m_kind), {}, {}, {}};
    if (c.mapping.headerIndex < 0) {
        c.result.problems.append({0, QString(),
                                  QStringLiteral("No header row names the column(s) %1")
                                      .arg(c.mapping.missing.join(QStringLiteral(", ")))});
        return c.result;
    }
    c.result.ignoredColumns = c.mapping.ignored;
    c.rows = data.rows;
    c.result.captionRows = data.captionRows;
    c.result.rows = int(c.rows.size());

    Transaction tx(m_db, QStringLiteral("Importing %1").arg(kindCaption(m_kind).toLower()));
    switch (m_kind) {
    case Kind::Materials: materials(c); break;
    case Kind::Vendors: vendors(c); break;
    case Kind::OpeningStock: openingStock(c); break;
    case Kind::Bills:
    case Kind::SubAssemblyBills: bills(c); break;
    }
    if (!c.result.problems.isEmpty() || options.dryRun)
        return c.result; // the transaction rolls back whatever was tried
    tx.commit();
    c.result.written = true;
    for (const QString &code : c.stockMoved)
        emit StockEvents::instance()->stockMoved(code);
    return c.result;
}

void Importer::materials(Context &c) const
{
    const QString doing = QStringLiteral("Importing materials");
    struct Stored
    {
        qint64 id;
        Material m;
    };
    QHash<QString, Stored> stored; // folded code
    {
        QSqlQuery q = Db::exec(m_db,
                               QStringLiteral("SELECT id, ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, "
                                              "ferm_ord_qty, ferm_safe_stk, ferm_category, ferm_ved, ferm_iil FROM master_matl"),
                               {}, doing);
        while (q.next()) {
            Material m{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toDouble(),
                       q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toString(), q.value(8).toString(),
                       q.value(9).toString()};
            const QString k = folded(m.code);
            if (!stored.contains(k)) // the first of a code, as the screens find it
                stored.insert(k, {q.value(0).toLongLong(), m});
        }
    }
    QHash<QString, QString> units, categories; // folded -> stored spelling
    for (const QString &u : Db::column(m_db, QStringLiteral("SELECT feru_units FROM units_matl"), {}, doing))
        units.insert(folded(u), u);
    for (const QString &s : Db::column(m_db, QStringLiteral("SELECT ferm_cats FROM matl_category"), {}, doing))
        categories.insert(folded(s), s);
    const QStringList spares = MaterialMaster::spareClasses();
    const QStringList sources = MaterialMaster::sourceClasses();
    auto oneOf = [](const QStringList &list, const QString &text) {
        for (const QString &s : list)
            if (TextKey::equal(s, text))
                return s;
        return QString();
    };
    // Which file column each check of the material master is about.
    auto columnOf = [](MaterialMaster::Field f) {
        switch (f) {
        case MaterialMaster::Field::Code: return int(Mat::Code);
        case MaterialMaster::Field::Units: return int(Mat::Unit);
        case MaterialMaster::Field::Description: return int(Mat::Description);
        case MaterialMaster::Field::ReorderLevel: return int(Mat::Reorder);
        case MaterialMaster::Field::OrderQty: return int(Mat::OrderQty);
        case MaterialMaster::Field::SafetyStock: return int(Mat::Safety);
        default: return -1;
        }
    };

    struct Write
    {
        qint64 id; // 0: a new material
        Material m;
    };
    QVector<Write> writes;
    QHash<QString, int> seen; // folded code -> row number
    QStringList newUnits, newCategories;
    int done = 0;
    for (const ImportFile::Row &r : c.rows) {
        c.tick(QStringLiteral("Checking materials"), ++done);
        const int before = int(c.result.problems.size());
        const QString code = c.cell(r, Mat::Code);
        const QString description = c.cell(r, Mat::Description);
        const QString unitText = c.cell(r, Mat::Unit);
        // Each of the three checks on its own, so a row with a blank unit
        // and a blank description shows both.
        const QString given = QStringLiteral("-");
        if (auto p = MaterialMaster::check(code, given, given)) {
            c.problem(r, columnOf(p->field), p->message);
            continue;
        }
        for (const auto &p : {MaterialMaster::check(given, unitText, given), MaterialMaster::check(given, given, description)})
            if (p)
                c.problem(r, columnOf(p->field), p->message);
        const QString key = folded(code);
        if (seen.contains(key)) {
            c.problem(r, Mat::Code, QStringLiteral("Material Code %1 is also on row %2").arg(code).arg(seen.value(key)));
            continue;
        }
        seen.insert(key, r.number);
        const auto old = stored.constFind(key);
        const bool exists = old != stored.constEnd();
        Material m = exists ? old->m : Material{code, {}, {}, 0, 0, 0, QStringLiteral(""), spares.first(), sources.first()};
        m.description = description;
        if (description.size() > kDescriptionLength)
            c.problem(r, Mat::Description,
                      QStringLiteral("Material Description can not be more than %1 characters").arg(kDescriptionLength));

        // The unit and category name rows of their lists: the material takes
        // the list's spelling, as a pick from the drop-down would.
        auto lookup = [&](int column, const QString &text, QHash<QString, QString> &list, QStringList &created,
                          int length, const QString &what, const QString &screen) -> QString {
            const auto found = list.constFind(folded(text));
            if (found != list.constEnd())
                return *found;
            if (text.size() > length) {
                c.problem(r, column, QStringLiteral("%1 can not be more than %2 characters").arg(what).arg(length));
                return text;
            }
            if (!c.options.createLookups) {
                c.problem(r, column,
                          QStringLiteral("%1 \"%2\" does not exist: add it on %3, or let the import create it")
                              .arg(what, text, screen));
                return text;
            }
            list.insert(folded(text), text);
            created << text;
            return text;
        };
        if (!unitText.isEmpty())
            m.units = lookup(Mat::Unit, unitText, units, newUnits, kUnitLength, QStringLiteral("Unit"),
                             QStringLiteral("\"Maintain Material Units\""));
        const QString category = c.cell(r, Mat::Category);
        if (!category.isEmpty())
            m.category = lookup(Mat::Category, category, categories, newCategories, kCategoryLength,
                                QStringLiteral("Category"), QStringLiteral("\"Maintain Material Categories\""));

        // A blank cell, or a column the file does not have, keeps what the
        // material holds (a new one: 0); a figure that is no number is a problem.
        auto setFigure = [&](int column, double &target) {
            if (c.cell(r, column).isEmpty())
                return;
            if (const auto v = c.figure(r, column))
                target = *v;
        };
        setFigure(Mat::Reorder, m.reorderLevel);
        setFigure(Mat::OrderQty, m.orderQty);
        setFigure(Mat::Safety, m.safetyStock);
        if (auto p = MaterialMaster::checkFigures(m, std::nullopt))
            c.problem(r, columnOf(p->field), p->message);
        auto setClass = [&](int column, const QStringList &list, QString &target, const QString &what) {
            const QString t = c.cell(r, column);
            if (t.isEmpty())
                return;
            const QString s = oneOf(list, t);
            if (s.isEmpty())
                c.problem(r, column, QStringLiteral("%1 \"%2\" is not one of: %3").arg(what, t, list.join(QStringLiteral(", "))));
            else
                target = s;
        };
        setClass(Mat::Spares, spares, m.ved, QStringLiteral("Spares Class"));
        setClass(Mat::Source, sources, m.source, QStringLiteral("Source Class"));
        if (int(c.result.problems.size()) != before)
            continue;

        if (exists) {
            const Material &o = old->m;
            if (o.description == m.description && o.units == m.units && same(o.reorderLevel, m.reorderLevel)
                && same(o.orderQty, m.orderQty) && same(o.safetyStock, m.safetyStock) && o.category == m.category
                && o.ved == m.ved && o.source == m.source) {
                ++c.result.unchanged;
                continue;
            }
            ++c.result.changed;
        } else {
            ++c.result.added;
        }
        writes.append({exists ? old->id : 0, m});
    }
    c.result.createdUnits = newUnits;
    c.result.createdCategories = newCategories;
    if (!c.result.problems.isEmpty() || c.options.dryRun)
        return;

    // A large catalogue: many rows a statement.
    BulkInsert addUnit(m_db, QStringLiteral("units_matl"), {QStringLiteral("feru_units")}, doing);
    for (const QString &u : newUnits)
        addUnit.text(u).row();
    addUnit.finish();
    BulkInsert addCategory(m_db, QStringLiteral("matl_category"), {QStringLiteral("ferm_cats")}, doing);
    for (const QString &s : newCategories)
        addCategory.text(s).row();
    addCategory.finish();
    const QStringList figures = {QStringLiteral("ferm_matl_desc"), QStringLiteral("ferm_units"),
                                 QStringLiteral("ferm_reord_lvl"), QStringLiteral("ferm_ord_qty"),
                                 QStringLiteral("ferm_safe_stk"), QStringLiteral("ferm_category"),
                                 QStringLiteral("ferm_ved"), QStringLiteral("ferm_iil")};
    BulkInsert insert(m_db, QStringLiteral("master_matl"), QStringList{QStringLiteral("ferm_mat_code")} + figures, doing);
    BulkUpdate update(m_db, QStringLiteral("master_matl"), figures, QStringLiteral("id"), doing);
    done = 0;
    for (const Write &w : writes) {
        const Material &m = w.m;
        const QVariantList values = {m.description, m.units, m.reorderLevel, m.orderQty, m.safetyStock,
                                     m.category, m.ved, m.source};
        if (w.id) {
            update.set(w.id, values);
        } else {
            insert.value(m.code);
            for (const QVariant &v : values)
                insert.value(v);
            insert.row();
        }
        if (++done % Progress::reportEvery == 0 || done == writes.size())
            c.progress.report(QStringLiteral("Writing materials"), done, int(writes.size()));
    }
    insert.finish();
    update.finish();
}

void Importer::openingStock(Context &c) const
{
    const QString doing = QStringLiteral("Importing opening stock");
    QHash<QString, QString> codes; // folded -> stored code
    for (const QString &code : Db::column(m_db, QStringLiteral("SELECT ferm_mat_code FROM master_matl"), {}, doing))
        if (!codes.contains(folded(code)))
            codes.insert(folded(code), code);
    // What each material already holds: how many receipt rows, and the
    // figures of its opening balance when that is its only one.
    struct Held
    {
        int receipts = 0;
        bool opening = false;
        double quantity = 0, value = 0;
        QString location;
    };
    QHash<QString, Held> held;
    {
        QSqlQuery q = Db::exec(m_db,
                               QStringLiteral("SELECT ferm_mat_code, ferm_grrno, ferm_qty_accepted, ferm_amt_paid, "
                                              "ferm_location FROM matl_receipts"),
                               {}, doing);
        while (q.next()) {
            Held &h = held[folded(q.value(0).toString())];
            ++h.receipts;
            h.opening = q.value(1).toString() == StockRecords::openingBalanceGrr();
            h.quantity = q.value(2).toDouble();
            h.value = q.value(3).toDouble();
            h.location = q.value(4).toString();
        }
    }

    struct Write
    {
        QString code;
        OpeningBalance opening;
    };
    QVector<Write> writes;
    QHash<QString, int> seen;
    int done = 0;
    for (const ImportFile::Row &r : c.rows) {
        c.tick(QStringLiteral("Checking opening stock"), ++done);
        const int before = int(c.result.problems.size());
        const QString code = c.cell(r, Open::Code);
        if (code.isEmpty()) {
            c.problem(r, Open::Code, QStringLiteral("Material Code is balnk"));
            continue;
        }
        const QString key = folded(code);
        const QString storedCode = codes.value(key);
        if (storedCode.isEmpty()) {
            c.problem(r, Open::Code, QStringLiteral("Material %1 is not in the material master").arg(code));
            continue;
        }
        if (seen.contains(key)) {
            c.problem(r, Open::Code, QStringLiteral("Material Code %1 is also on row %2").arg(code).arg(seen.value(key)));
            continue;
        }
        seen.insert(key, r.number);
        if (c.cell(r, Open::Quantity).isEmpty()) {
            c.problem(r, Open::Quantity, QStringLiteral("Opening Balance Quantity is blank"));
            continue;
        }
        OpeningBalance ob;
        const auto qty = c.figure(r, Open::Quantity);
        const auto value = c.figure(r, Open::Value);
        ob.location = c.cell(r, Open::Location);
        if (ob.location.size() > kLocationLength)
            c.problem(r, Open::Location, QStringLiteral("Location can not be more than %1 characters").arg(kLocationLength));
        if (qty && value) {
            ob.quantity = *qty;
            ob.value = *value;
            if (auto p = MaterialMaster::checkFigures(Material{}, ob))
                c.problem(r, p->field == MaterialMaster::Field::OpeningValue ? int(Open::Value) : int(Open::Quantity),
                          p->message);
        }
        if (int(c.result.problems.size()) != before)
            continue;
        const Held h = held.value(key);
        if (h.receipts > 0) {
            // The same opening balance imported before is no change; any
            // other receipt row closes the opening stock, as on the screen.
            if (h.receipts == 1 && h.opening && same(h.quantity, ob.quantity) && same(h.value, ob.value)
                && (!c.has(Open::Location) || h.location == ob.location)) {
                ++c.result.unchanged;
                continue;
            }
            c.problem(r, Open::Code,
                      QStringLiteral("Material %1 already has receipts: its opening stock can not be entered").arg(code));
            continue;
        }
        ++c.result.added;
        writes.append({storedCode, ob});
        c.stockMoved << storedCode;
    }
    if (!c.result.problems.isEmpty() || c.options.dryRun)
        return;

    BulkInsert insert(m_db, QStringLiteral("matl_receipts"),
                      {QStringLiteral("ferm_grrno"), QStringLiteral("ferm_mat_code"), QStringLiteral("ferm_balance_qty"),
                       QStringLiteral("ferm_qty_accepted"), QStringLiteral("ferm_qty_recd"), QStringLiteral("ferm_amt_paid"),
                       QStringLiteral("ferm_location")},
                      doing);
    done = 0;
    for (const Write &w : writes) {
        insert.text(StockRecords::openingBalanceGrr()).text(w.code).number(w.opening.quantity).number(w.opening.quantity);
        insert.number(w.opening.quantity).number(w.opening.value).text(w.opening.location).row();
        if (++done % Progress::reportEvery == 0 || done == writes.size())
            c.progress.report(QStringLiteral("Writing opening stock"), done, int(writes.size()));
    }
    insert.finish();
}

void Importer::vendors(Context &c) const
{
    const QString doing = QStringLiteral("Importing vendors");
    QHash<QString, QHash<QString, QString>> stored; // folded stored name -> column -> text
    for (const QSqlRecord &rec : Db::rows(m_db, QStringLiteral("SELECT * FROM pbook"), {}, doing)) {
        // The name as stored: saving finds the row whose stored name matches
        // the typed name made into a stored one.
        const QString key = folded(rec.value(QStringLiteral("fvq_pb_name")).toString());
        if (stored.contains(key))
            continue;
        QHash<QString, QString> cols;
        for (const VendorField &f : kVendorFields)
            cols.insert(QString::fromLatin1(f.column), rec.value(QString::fromLatin1(f.column)).toString());
        stored.insert(key, cols);
    }
    const QDate today = QDate::currentDate();
    VendorBook book(m_db);
    QHash<QString, int> seen;
    int done = 0;
    for (const ImportFile::Row &r : c.rows) {
        c.tick(QStringLiteral("Checking vendors"), ++done);
        const int before = int(c.result.problems.size());
        const QString typed = c.cell(r, Ven::Name);
        if (auto why = VendorBook::check(typed)) {
            c.problem(r, Ven::Name, *why);
            continue;
        }
        const QString name = VendorBook::storedName(typed);
        if (name.size() > VendorBook::maxNameLength) {
            c.problem(r, Ven::Name, QStringLiteral("Name should be less than 50 characters"));
            continue;
        }
        const QString key = folded(name);
        if (seen.contains(key)) {
            c.problem(r, Ven::Name, QStringLiteral("Vendor %1 is also on row %2").arg(name).arg(seen.value(key)));
            continue;
        }
        seen.insert(key, r.number);
        const bool exists = stored.contains(key);
        QHash<QString, QString> details = stored.value(key);
        bool differs = !exists;
        for (int col = Ven::Address; col <= Ven::Info; ++col) {
            const QString t = c.cell(r, col);
            if (t.isEmpty()) // a blank cell keeps what is stored
                continue;
            const VendorField &f = kVendorFields[col];
            if (t.size() > f.length) {
                c.problem(r, col, QStringLiteral("%1 can not be more than %2 characters").arg(c.columns.at(col).name).arg(f.length));
                continue;
            }
            const QString column = QString::fromLatin1(f.column);
            if (details.value(column) != t) {
                details.insert(column, t);
                differs = true;
            }
        }
        if (int(c.result.problems.size()) != before)
            continue;
        if (!differs) {
            ++c.result.unchanged;
            continue;
        }
        ++(exists ? c.result.changed : c.result.added);
        if (!c.options.dryRun && c.result.problems.isEmpty())
            book.save(name, details, today);
    }
}

void Importer::bills(Context &c) const
{
    const Bills::Kind kind = m_kind == Kind::Bills ? Bills::Kind::Product : Bills::Kind::SubAssembly;
    const QString doing = QStringLiteral("Importing bills");
    const QString table = kind == Bills::Kind::Product ? QStringLiteral("fmrp_bom") : QStringLiteral("fmrp_bom_assly");
    const QString parentColumn = kind == Bills::Kind::Product ? QStringLiteral("fmrp_product") : QStringLiteral("fmrp_assly");

    // The bills a file may add to: products of "Maintain Products", or
    // sub-assemblies some bill makes in-house (this file's included).
    QHash<QString, QString> parents; // folded -> stored spelling
    if (kind == Bills::Kind::Product) {
        for (const QString &p : Db::column(m_db, QStringLiteral("SELECT fmrp_product FROM products"), {}, doing))
            if (!parents.contains(folded(p)))
                parents.insert(folded(p), p);
    } else {
        for (const QString &s : Bills(m_db, kind).subAssemblyUses())
            if (!parents.contains(folded(s)))
                parents.insert(folded(s), s);
    }
    QHash<QString, QString> materials; // folded code -> stored code
    QHash<QString, QString> descriptions; // folded code -> description
    {
        QSqlQuery q = Db::exec(m_db, QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc FROM master_matl"), {}, doing);
        while (q.next()) {
            const QString k = folded(q.value(0).toString());
            if (materials.contains(k))
                continue;
            materials.insert(k, q.value(0).toString());
            descriptions.insert(k, q.value(1).toString());
        }
    }
    QHash<QString, BomItem> items; // folded parent + '\n' + folded item number
    for (const QSqlRecord &rec :
         Db::rows(m_db, QStringLiteral("SELECT %1, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature FROM %2 "
                                       "ORDER BY id")
                            .arg(parentColumn, table),
                  {}, doing)) {
        const QString k = folded(rec.value(0).toString()) + QLatin1Char('\n') + folded(rec.value(1).toString());
        if (!items.contains(k))
            items.insert(k, {rec.value(1).toString(), rec.value(2).toString(), rec.value(3).toString(),
                             rec.value(4).toDouble(), rec.value(5).toString()});
    }
    if (kind == Bills::Kind::SubAssembly)
        for (const ImportFile::Row &r : c.rows)
            if (TextKey::equal(c.cell(r, Bom::Nature), Natures::madeInhouse())) {
                const QString d = c.cell(r, Bom::Description);
                if (!d.isEmpty() && !parents.contains(folded(d)))
                    parents.insert(folded(d), d);
            }

    auto columnOfFocus = [](const QString &focus) {
        if (focus == QLatin1String("txt_item_qty"))
            return int(Bom::Quantity);
        if (focus == QLatin1String("txt_item_no"))
            return int(Bom::ItemNo);
        if (focus == QLatin1String("cmb_product") || focus == QLatin1String("cmb_sub_assly"))
            return int(Bom::Parent);
        return int(Bom::Description);
    };
    Bills bills(m_db, kind);
    QHash<QString, int> seen;
    int done = 0;
    for (const ImportFile::Row &r : c.rows) {
        c.tick(QStringLiteral("Checking bills"), ++done);
        const int before = int(c.result.problems.size());
        BomEntry e;
        const QString parentText = c.cell(r, Bom::Parent);
        e.parent = parents.value(folded(parentText), parentText);
        e.itemNo = c.cell(r, Bom::ItemNo);
        const QString natureText = c.cell(r, Bom::Nature);
        for (const QString &n : Natures::all())
            if (TextKey::equal(n, natureText))
                e.nature = n;
        if (e.nature.isEmpty()) {
            c.problem(r, Bom::Nature,
                      natureText.isEmpty()
                          ? QStringLiteral("Nature of Item is blank")
                          : QStringLiteral("Nature \"%1\" is not one of: %2").arg(natureText, Natures::all().join(QStringLiteral(", "))));
            continue;
        }
        const QString qtyText = c.cell(r, Bom::Quantity);
        if (!qtyText.isEmpty()) {
            const auto q = c.figure(r, Bom::Quantity);
            if (!q)
                continue;
            e.qty = Values::plainNumber(*q);
        }
        e.description = c.cell(r, Bom::Description);
        if (e.nature == Natures::boughtOut()) {
            const QString code = c.cell(r, Bom::Code);
            const QString k = folded(code);
            if (code.isEmpty()) {
                c.problem(r, Bom::Code, QStringLiteral("Material Code is blank: a Bought-out item names a material"));
                continue;
            }
            if (!materials.contains(k)) {
                c.problem(r, Bom::Code, QStringLiteral("Material %1 is not in the material master").arg(code));
                continue;
            }
            // The bill keeps the material's description, as the screen shows it.
            e.matCode = materials.value(k);
            e.description = descriptions.value(k);
        } else if (e.description.size() > Bills::typedDescriptionLength) {
            c.problem(r, Bom::Description, QStringLiteral("Material Description can not be more than %1 characters")
                                               .arg(Bills::typedDescriptionLength));
        }
        if (auto refusal = Bills::check(e, kind)) {
            c.problem(r, columnOfFocus(refusal->focus), refusal->message);
            continue;
        }
        if (!parents.contains(folded(e.parent)))
            c.problem(r, Bom::Parent,
                      kind == Bills::Kind::Product
                          ? QStringLiteral("Product %1 is not in \"Maintain Products\"").arg(e.parent)
                          : QStringLiteral("Sub Assembly %1 is not made in-house in any bill").arg(e.parent));
        if (e.itemNo.size() > Bills::itemNoLength)
            c.problem(r, Bom::ItemNo, QStringLiteral("Item No can not be more than %1 characters").arg(Bills::itemNoLength));
        if (int(c.result.problems.size()) != before)
            continue;
        const QString key = folded(e.parent) + QLatin1Char('\n') + folded(e.itemNo);
        if (seen.contains(key)) {
            c.problem(r, Bom::ItemNo,
                      QStringLiteral("Item %1 of %2 is also on row %3").arg(e.itemNo, e.parent).arg(seen.value(key)));
            continue;
        }
        seen.insert(key, r.number);
        const auto old = items.constFind(key);
        const QString matCode = e.nature == Natures::boughtOut() ? e.matCode : Natures::noCode();
        if (old != items.constEnd() && old->matCode == matCode && old->description == e.description
            && same(old->qty, Values::numericValue(e.qty)) && old->nature == e.nature) {
            ++c.result.unchanged;
            continue;
        }
        // Written at once inside the import's transaction: the loop check of
        // a later row then sees this one, so a loop the file closes by itself
        // is found too. Nothing stays unless the whole file is good.
        if (auto refusal = bills.save(e)) {
            c.problem(r, columnOfFocus(refusal->focus), refusal->message);
            continue;
        }
        ++(old != items.constEnd() ? c.result.changed : c.result.added);
    }
}
