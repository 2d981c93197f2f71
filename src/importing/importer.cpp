/*
 * Implements Importer: the catalogue of kinds (names, captions, columns, CSV template), the
 * wording of problems and results, the figure parser, and run(). run() reads the file into rows
 * under the kind's columns through dataRows(), and refuses the whole file when no header is found
 * or when rows are ragged or hold control characters. Otherwise it hands one ImportRows collector
 * to the kind's KindImport: check() first, and write() only when no problem was found and this is
 * no dry run, both inside one Transaction. After the commit it marks the result written and emits
 * stockMoved for each code the writing collected.
 */
#include "importing/importer.h"

#include "db/db.h"
#include "importing/importrows.h"
#include "importing/materialsimport.h"
#include "importing/openingstockimport.h"
#include "importing/productbillsimport.h"
#include "importing/subassemblybillsimport.h"
#include "importing/vendorsimport.h"
#include "stores/stockevents.h"

#include <QRegularExpression>
#include <memory>

namespace {

std::unique_ptr<KindImport> kindImport(Importer::Kind kind, const QSqlDatabase &db)
{
    // Picks the class that checks and writes rows of the kind, each built on the same connection;
    // the switch names all five enumerators, so the null return is reached only by a value outside
    // the enum.
    switch (kind) {
    case Importer::Kind::Materials: return std::make_unique<MaterialsImport>(db);
    case Importer::Kind::Vendors: return std::make_unique<VendorsImport>(db);
    case Importer::Kind::OpeningStock: return std::make_unique<OpeningStockImport>(db);
    case Importer::Kind::Bills: return std::make_unique<ProductBillsImport>(db);
    case Importer::Kind::SubAssemblyBills: return std::make_unique<SubAssemblyBillsImport>(db);
    }
    return nullptr;
}

} // namespace

QList<Importer::Kind> Importer::kinds()
{
    // kindNamed() searches in this order, so each kind needs a name of its own from kindName() for
    // a name to lead back to its kind.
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
    // The comparison is exact and case-sensitive: "materials" finds Kind::Materials, while
    // "Materials" finds nothing.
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
    switch (kind) {
    case Kind::Materials: return MaterialsImport::columns();
    case Kind::Vendors: return VendorsImport::columns();
    case Kind::OpeningStock: return OpeningStockImport::columns();
    case Kind::Bills: return ProductBillsImport::columns();
    case Kind::SubAssemblyBills: return SubAssemblyBillsImport::columns();
    }
    return {};
}

QByteArray Importer::templateCsv(Kind kind)
{
    QStringList names;
    for (const Column &c : columns(kind))
        names << c.name;
    // Gives one line of names, comma-separated and ended with CRLF: a kind with columns "Code" and
    // "Name" gives "Code,Name\r\n".
    return names.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QString Importer::Problem::text() const
{
    // Row 0 stands for the file as a whole: {0, "", "No header"} reads "File: No header", and {12,
    // "Unit", "unknown"} reads "Row 12, Unit: unknown".
    QString where = row > 0 ? QStringLiteral("Row %1").arg(row) : QStringLiteral("File");
    if (!column.isEmpty())
        where += QStringLiteral(", %1").arg(column);
    return where + QStringLiteral(": ") + message;
}

QString Importer::Result::summary() const
{
    // With rows 10, added 3, changed 2 and unchanged 5 this gives "10 row(s): 3 added, 2 changed,
    // 5 unchanged"; the created units and categories are added only when there are any.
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
    // The sentences are joined by one space; when both lists are empty the result is the empty
    // string.
    return out.join(QLatin1Char(' '));
}

std::optional<double> Importer::figure(const QString &text, bool decimalComma)
{
    QString t = text.trimmed();
    // A blank cell reads as 0, not as nothing, so an empty optional figure is no problem.
    if (t.isEmpty())
        return 0.0;
    if (decimalComma) {
        // In a decimal-comma file any point is refused before the commas become points: "1.250"
        // gives nothing, while "1,25" becomes "1.25" and then 1.25.
        if (t.contains(QLatin1Char('.')))
            return std::nullopt;
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // Allows an optional sign, digits and at most one point: "12.", ".5" and "-3" pass, while
    // "1e3", "1 2" and "1,250" in a point file fail.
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

QVector<Importer::Problem> Importer::fileProblems(const DataRows &data) const
{
    QVector<Problem> out;
    // When any row is ragged the file is refused on those rows alone, and the control-character
    // scan is not run.
    for (const auto &[row, fields] : data.ragged)
        out.append({row, QString(),
                    QStringLiteral("The row splits into %1 field(s) where the header row has %2: every row must be "
                                   "separated into the header's columns, with the header's separator")
                        .arg(fields)
                        .arg(data.headerWidth)});
    if (!out.isEmpty())
        return out;
    const QVector<Column> cols = columns(m_kind);
    for (const ImportFile::Row &r : data.rows) {
        for (int c = 0; c < cols.size(); ++c) {
            // cellOf maps the kind's column index to the file's cell index; a column the file
            // lacks (-1) and a row too short to reach the cell are both skipped.
            const int at = data.mapping.cellOf.value(c, -1);
            if (at < 0 || at >= r.cells.size())
                continue;
            // Only the first control character of a cell is reported, so there is at most one
            // problem per row and column; a tab reads as U+0009.
            for (const QChar ch : r.cells.at(at)) {
                if (ch.category() == QChar::Other_Control) {
                    out.append({r.number, cols.at(c).name,
                                QStringLiteral("The text holds a control character (U+%1): line breaks, tabs and the "
                                               "like can not be imported")
                                    .arg(QString::number(ch.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')))});
                    break;
                }
            }
        }
    }
    return out;
}

Importer::Result Importer::run(const ImportFile &file, const Options &options, Progress *progress) const
{
    // The file as rows of cells under its header.
    const DataRows data = dataRows(file, m_kind);
    // Built before the checks: a file refused for ragged rows or control characters still returns
    // rows.result() with only its problems replaced, while a missing header returns an empty
    // Result.
    ImportRows rows(file, data, options, Progress::orSilent(progress), columns(m_kind));
    // missing holds the required columns the best candidate row lacks, so the message reads like
    // "No header row names the column(s) Material Code, Unit".
    if (data.mapping.headerIndex < 0) {
        Result r;
        r.problems.append({0, QString(),
                           QStringLiteral("No header row names the column(s) %1").arg(data.mapping.missing.join(QStringLiteral(", ")))});
        return r;
    }
    // What no kind may take: rows that do not fit the header (a file whose
    // rows use another separator than its header) and control characters,
    // which would be stored cut or fail only when written to a server.
    if (const QVector<Problem> refused = fileProblems(data); !refused.isEmpty()) {
        Result r = rows.result();
        r.problems = refused;
        return r;
    }
    // Every row checked against what the store holds, then all written, in
    // one transaction: nothing changes between the checks and the writing,
    // and a file with any problem writes nothing.
    Transaction tx(m_db, QStringLiteral("Importing %1").arg(kindCaption(m_kind).toLower()));
    // Opened after the transaction begins, so check() reads the store inside the same transaction
    // that write() uses.
    const std::unique_ptr<KindImport> kind = kindImport(m_kind, m_db);
    kind->check(rows);
    // problems() counts what the kind's check() reported; a dry run stops here with the result the
    // check built.
    if (rows.problems() > 0 || options.dryRun)
        return rows.result();
    kind->write(rows);
    tx.commit();
    // written is set only once commit() has returned; a DbError thrown by write() or commit()
    // leaves the function before this line and before any stockMoved signal.
    rows.result().written = true;
    // Signals go out only after the commit, one for each code the writing recorded, so listeners
    // read committed stock.
    for (const QString &code : rows.stockMoved)
        emit StockEvents::instance()->stockMoved(code);
    return rows.result();
}
