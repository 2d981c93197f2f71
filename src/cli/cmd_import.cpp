// import: brings the lists a firm keeps in spreadsheets into a data folder,
// or writes the template of such a list.
#include "cli/command.h"

#include "db/db.h"
#include "db/mainstore.h"
#include "importing/importer.h"
#include "planning/bills.h"
#include "stores/materiallookup.h"
#include "stores/materialmaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace Cli {

namespace {

// Joins the values for a note: ["kg", "m"] gives "one of: kg, m".
QString oneOf(const QStringList &values)
{
    return QStringLiteral("one of: ") + values.join(QStringLiteral(", "));
}

// What a cell of the column may hold, as the import checks it. The units
// and categories are those of the data folder when there is one.
QString allowedValues(Importer::Kind kind, const QString &column, const QSqlDatabase &db)
{
    const bool materials = kind == Importer::Kind::Materials;
    // Lists the folder's units or categories, sorted, when the store is open and has some.
    // Otherwise it points to the screen that maintains them. Either way it adds that
    // --create-lookups allows a new value.
    const auto lookup = [&](bool units) {
        const QString screen = units ? QStringLiteral("\"Maintain Material Units\"")
                                     : QStringLiteral("\"Maintain Material Categories\"");
        QStringList known;
        if (db.isOpen())
            known = (units ? MaterialLookup::units(db) : MaterialLookup::categories(db)).sorted();
        const QString listed = known.isEmpty() ? QStringLiteral("one of %1").arg(screen) : oneOf(known);
        return listed + QStringLiteral(" (another is added with --create-lookups)");
    };
    // Material Code means something different for each kind. For Materials it is a new or changed
    // code, for OpeningStock an existing code, and for the other kinds an existing code used only
    // with the bought-out nature.
    if (column == QLatin1String("Material Code"))
        return materials ? QStringLiteral("text, up to %1 characters; an existing code changes that material")
                               .arg(MaterialMaster::maxCodeLength)
                         : kind == Importer::Kind::OpeningStock
                               ? QStringLiteral("a code of the material master")
                               : QStringLiteral("a code of the material master; only for the nature \"%1\"")
                                     .arg(Natures::boughtOut());
    if (column == QLatin1String("Unit"))
        return lookup(true);
    if (column == QLatin1String("Category"))
        return lookup(false);
    if (column == QLatin1String("Spares Class"))
        return oneOf(MaterialMaster::spareClasses());
    if (column == QLatin1String("Source Class"))
        return oneOf(MaterialMaster::sourceClasses());
    if (column == QLatin1String("Nature"))
        return oneOf(Natures::all());
    if (column == QLatin1String("Item No"))
        return QStringLiteral("text, up to %1 characters; one per item of a bill").arg(Bills::itemNoLength);
    if (column == QLatin1String("Product"))
        return QStringLiteral("a product of \"Maintain Products\"");
    if (column == QLatin1String("Sub Assembly"))
        return QStringLiteral("the description of a \"%1\" item of a bill").arg(Natures::madeInhouse());
    // For Materials the Description column falls through to plain text.
    if (column == QLatin1String("Description") && !materials)
        return QStringLiteral("text; the sub-assembly or work for natures \"%1\" and \"%2\"")
            .arg(Natures::madeInhouse(), Natures::subContracted());
    // Quantity must be above 0 except for OpeningStock, which falls to the general rule below.
    if (column == QLatin1String("Quantity") && kind != Importer::Kind::OpeningStock)
        return QStringLiteral("a number above 0");
    // Matched on parts of the name, so any heading containing Level, Stock, Qty or Quantity reads
    // as a number of 0 or more. The Quantity rule above must stay first, or other kinds would
    // allow 0.
    if (column == QLatin1String("Quantity") || column == QLatin1String("Value") || column.contains(QLatin1String("Level"))
        || column.contains(QLatin1String("Stock")) || column.contains(QLatin1String("Qty"))
        || column.contains(QLatin1String("Quantity")))
        return QStringLiteral("a number, 0 or more (a point or a comma before the decimals)");
    // Any column not named above is free text.
    return QStringLiteral("text");
}

// The template of a kind of list: its headings, and what each column may
// hold, on a second sheet of a workbook or in a note beside a CSV file.
int writeTemplate(const QString &dir, Importer::Kind kind, const QString &file)
{
    // db stays a default, unopened connection when the folder has no main store or the store fails
    // to open; allowedValues then names screens instead of listing values.
    QSqlDatabase db;
    // Held in a unique_ptr so the opened stores live until the function returns, past every
    // allowedValues call.
    std::unique_ptr<Stores> stores;
    if (Db::hasMainStore(QDir(dir).absolutePath())) {
        stores = std::make_unique<Stores>(dir);
        if (stores->ok())
            db = stores->main;
    }
    const QVector<Importer::Column> columns = Importer::columns(kind);
    // These joined lines go into the note beside a CSV; the workbook writes the same parts into
    // separate cells instead.
    QStringList lines;
    for (const Importer::Column &c : columns)
        lines << QStringLiteral("%1 (%2): %3")
                     .arg(c.name, c.required ? QStringLiteral("required") : QStringLiteral("may be left out"),
                          allowedValues(kind, c.name, db));
    // The file's extension alone picks the workbook or the CSV form, letter case ignored.
    const bool xlsx = file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
    QString note;
    if (xlsx) {
        lxw_workbook *wb = workbook_new(QFile::encodeName(file).constData());
        if (!wb) {
            err() << "The template could not be written to " << file << "\n";
            return 1;
        }
        lxw_format *bold = workbook_add_format(wb);
        format_set_bold(bold);
        // Excel limits sheet names to 31 characters, hence left(31).
        lxw_worksheet *list = workbook_add_worksheet(wb, Importer::kindName(kind).left(31).toUtf8().constData());
        lxw_worksheet *allowed = workbook_add_worksheet(wb, "Allowed values");
        worksheet_write_string(allowed, 0, 0, "Column", bold);
        worksheet_write_string(allowed, 0, 1, "Required", bold);
        worksheet_write_string(allowed, 0, 2, "Allowed values", bold);
        // Widens the column-name and allowed-values columns of the second sheet; widths are in
        // character units.
        worksheet_set_column(allowed, 0, 0, 22, nullptr);
        worksheet_set_column(allowed, 2, 2, 90, nullptr);
        for (int i = 0; i < columns.size(); ++i) {
            const Importer::Column &c = columns.at(i);
            worksheet_write_string(list, 0, lxw_col_t(i), c.name.toUtf8().constData(), bold);
            // Each heading column is at least 12 wide, otherwise the heading length plus 2.
            worksheet_set_column(list, lxw_col_t(i), lxw_col_t(i), std::max(12.0, c.name.size() + 2.0), nullptr);
            worksheet_write_string(allowed, lxw_row_t(i + 1), 0, c.name.toUtf8().constData(), nullptr);
            worksheet_write_string(allowed, lxw_row_t(i + 1), 1, c.required ? "yes" : "no", nullptr);
            worksheet_write_string(allowed, lxw_row_t(i + 1), 2, allowedValues(kind, c.name, db).toUtf8().constData(),
                                   nullptr);
        }
        // libxlsxwriter writes the file only on close, so a write failure shows up here; the
        // workbook is freed either way.
        if (workbook_close(wb) != LXW_NO_ERROR) {
            err() << "The template could not be written to " << file << "\n";
            return 1;
        }
        note = QStringLiteral(" (allowed values on its second sheet)");
    } else {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any old template as it was.
        QSaveFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(Importer::templateCsv(kind)) < 0 || !f.commit()) {
            err() << "The template could not be written to " << file << ": " << f.errorString() << "\n";
            return 1;
        }
        // Beside the CSV: comment lines would be read as rows by a spreadsheet.
        const QFileInfo fi(file);
        // parts.csv gives parts-columns.txt in the same folder; completeBaseName keeps everything
        // but the last suffix.
        const QString notePath = fi.dir().filePath(fi.completeBaseName() + QStringLiteral("-columns.txt"));
        QSaveFile n(notePath);
        const QString text = QStringLiteral("# Columns of %1 (%2) and what each may hold.\n")
                                 .arg(QFileInfo(file).fileName(), Importer::kindName(kind))
                             + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        if (!n.open(QIODevice::WriteOnly) || n.write(text.toUtf8()) < 0 || !n.commit()) {
            err() << "The column notes could not be written to " << notePath << ": " << n.errorString() << "\n";
            return 1;
        }
        note = QStringLiteral(" (allowed values in %1)").arg(notePath);
    }
    out() << "Template of " << Importer::kindName(kind) << " written to " << file << note << "\n";
    return 0;
}

} // namespace

int import(const QStringList &args)
{
    if (args.size() < 4)
        return usage();
    // The kind is the fourth argument. An unknown name lists the known kinds and returns 2, as
    // usage does.
    const auto kind = Importer::kindNamed(args.at(3));
    if (!kind) {
        QStringList names;
        for (Importer::Kind k : Importer::kinds())
            names << Importer::kindName(k);
        err() << "Unknown kind " << args.at(3) << ": use one of " << names.join(QStringLiteral(", ")) << "\n";
        return 2;
    }
    // The template form must be exactly DIR KIND --template FILE. It needs no store, since
    // writeTemplate opens one only if the folder has it.
    if (args.size() == 6 && args.at(4) == QLatin1String("--template"))
        return writeTemplate(args.at(2), *kind, args.at(5));
    // Otherwise the fifth argument is the file to import and must not look like an option.
    if (args.size() < 5 || args.at(4).startsWith(QLatin1String("--")))
        return usage();
    QMap<QString, QString> opts;
    QStringList flags;
    // Only the flags --dry-run and --create-lookups may follow the file; any option with a value
    // is refused.
    if (!options(args, 5, opts, flags, {QStringLiteral("--dry-run"), QStringLiteral("--create-lookups")}) || !opts.isEmpty())
        return usage();
    // The store opens before the file is read, so a bad folder is reported first.
    Stores stores(args.at(2));
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    ImportFile file;
    if (!file.read(args.at(4))) {
        err() << file.error() << "\n";
        return 1;
    }
    Importer::Options o;
    o.dryRun = flags.contains(QStringLiteral("--dry-run"));
    o.createLookups = flags.contains(QStringLiteral("--create-lookups"));
    try {
        // Notes are printed even when there are problems. Any problem ends with the list and its
        // count on stderr and code 1.
        const Importer::Result r = Importer(stores.main, *kind).run(file, o);
        if (!r.notes().isEmpty())
            out() << r.notes() << "\n";
        if (!r.problems.isEmpty()) {
            for (const Importer::Problem &p : r.problems)
                err() << p.text() << "\n";
            err() << r.problems.size() << " problem(s): nothing was imported.\n";
            return 1;
        }
        // With --dry-run the same summary is phrased as what the import would write.
        out() << (o.dryRun ? "No problems; the import would write " : "Imported ") << r.summary() << "\n";
    } catch (const DbError &e) {
        // A database error also ends with code 1, after saying that nothing was imported.
        err() << "Nothing was imported.\n" << e.doing() << ": " << e.dbText() << "\n";
        return 1;
    }
    return 0;
}

} // namespace Cli
