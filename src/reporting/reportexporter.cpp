/*
 * Writes a built report to a PDF, CSV or XLSX file. write() picks the writer from a Format, which
 * formatOf() can derive from a file suffix. Each writer first checks that the engine holds a
 * report. The CSV and XLSX writers walk the engine's bands in order, start a block of headings
 * whenever a band's section index changes, and skip chart bands. PDF and XLSX are written to the
 * path plus ".part" and moved over the target only after success. CSV goes through QSaveFile,
 * which replaces the target only on commit.
 */
#include "reporting/reportexporter.h"

#include "reporting/reportengine.h"

#include "base/dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include "reporting/reportnumber.h"

#include <cmath>

namespace {

// Excel's format for a layout format ("#,##0.00" stays as is).
QString excelFormat(const QString &f)
{
    // A date layout format is either bare "date", which uses the application's date format, or
    // "date" plus one separator character and a pattern; for example, "date:dd.MM.yyyy".mid(5)
    // gives "dd.MM.yyyy".
    if (f.startsWith(QLatin1String("date"))) {
        // The sheet shows the date as the page does; Excel writes months m.
        QString form = f.size() > 5 ? f.mid(5) : Values::dateFormat();
        // Every uppercase M becomes m and other letters pass through, so "dd.MM.yyyy" turns into
        // "dd.mm.yyyy".
        return form.replace(QLatin1Char('M'), QLatin1Char('m'));
    }
    // Any other format, such as "0.00", goes to the sheet unchanged.
    return f;
}

} // namespace

QString ReportExporter::csvField(const QString &text)
{
    QString t = text;
    // Unicode line separators become "\n" so that the quoting test below sees a line break and
    // wraps the field.
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // A spreadsheet opening the file runs a cell that starts like a formula
    // ("=1+1", "@SUM(A1)", "+cmd|' /C calc'!A0"), whoever typed it into the
    // store. Such a cell is written as text behind an apostrophe; a plain
    // number such as -12.5 stays a number.
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    // Empty text skips the formula test and comes out as an empty, unquoted field.
    if (!t.isEmpty()) {
        const QChar first = t.at(0);
        // A tab or carriage return at the start also counts. For example, "-12.5" starts with "-"
        // but matches plainNumber and stays a number, while "-1+2" does not match and becomes
        // "'-1+2".
        const bool formulaLike = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
            || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
        if (formulaLike && !plainNumber.match(t).hasMatch())
            t.prepend(QLatin1Char('\''));
    }
    // Quoting is needed for a comma, a double quote, a line break, or a leading or trailing space.
    // For example, the text He said "hi", ok is written as "He said ""hi"", ok".
    if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
        || t.contains(QLatin1Char('\r')) || t.startsWith(QLatin1Char(' ')) || t.endsWith(QLatin1Char(' '))) {
        // Inner quotes are doubled before the whole field is wrapped, so that a reader does not
        // end the field early.
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    // Text with none of these characters is written bare.
    return t;
}

// The suffix test is case-insensitive, so "Report.PDF" gives Pdf. A name with no suffix or another
// suffix returns false and leaves *format as it was.
bool ReportExporter::formatOf(const QString &path, Format *format)
{
    // suffix() is the part after the last dot, so "a.tar.csv" gives "csv".
    const QString s = QFileInfo(path).suffix().toLower();
    if (s == QLatin1String("pdf"))
        *format = Format::Pdf;
    else if (s == QLatin1String("csv"))
        *format = Format::Csv;
    else if (s == QLatin1String("xlsx"))
        *format = Format::Xlsx;
    else
        return false;
    return true;
}

namespace {

// This is the shared first check of every writer. error may be null, in which case only false is
// returned.
bool hasReport(const ReportEngine &report, QString *error)
{
    if (report.hasReport())
        return true;
    if (error)
        *error = QStringLiteral("There is no report to export.");
    return false;
}

// The format of a cell: in total rows a count is a whole number and a column
// without a total is left unformatted.
QString cellFormat(const ReportColumn &col, bool total)
{
    // Detail rows use the column's own format. In total rows, a Count column gets "0" (12 rather
    // than 12.00), a column without a total gets no format, and a Sum column keeps the column's
    // format.
    if (!total)
        return col.format;
    if (col.total == ReportColumn::Total::Count)
        return QStringLiteral("0");
    if (col.total == ReportColumn::Total::None)
        return QString();
    return col.format;
}

} // namespace

// The trailing false is reached only for a value outside the three enumerators.
bool ReportExporter::write(Format format, const ReportEngine &report, const QString &path, QString *error)
{
    switch (format) {
    case Format::Pdf: return toPdf(report, path, error);
    case Format::Csv: return toCsv(report, path, error);
    case Format::Xlsx: return toXlsx(report, path, error);
    }
    return false;
}

// The PDF is drawn by the engine itself onto a QPdfWriter that is set up from the report's page
// layout.
bool ReportExporter::toPdf(const ReportEngine &report, const QString &path, QString *error)
{
    if (!hasReport(report, error))
        return false;
    // Written beside the target first, so a failure leaves no broken file.
    const QString tmp = path + QStringLiteral(".part");
    {
        // The inner scope ends the writer's lifetime before the rename below, so the file is no
        // longer held open when it is moved.
        QPdfWriter writer(tmp);
        writer.setPageLayout(report.pageLayout());
        // The engine's print() draws at 300 dots per inch.
        writer.setResolution(300);
        writer.setTitle(report.layout().title);
        writer.setCreator(QStringLiteral("Quellora"));
        // When printing fails, the ".part" file is deleted and the target file is never touched.
        if (!report.print(&writer)) {
            QFile::remove(tmp);
            if (error)
                *error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    // Any existing target is removed first because QFile::rename does not replace an existing
    // file.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

bool ReportExporter::toCsv(const ReportEngine &report, const QString &path, QString *error)
{
    if (!hasReport(report, error))
        return false;
    // The whole file is built as one string and written in a single call at the end.
    QString out;
    // line() passes each field through csvField, joins the fields with commas and ends the row
    // with CRLF. An empty list gives an empty line.
    const auto line = [&out](const QStringList &fields) {
        QStringList f;
        for (const QString &s : fields)
            f << csvField(s);
        out += f.join(QLatin1Char(',')) + QLatin1String("\r\n");
    };
    // Each page-header line becomes a row with one field, and a blank line follows.
    for (const QString &h : report.headerLines())
        line({h});
    line({});
    // The value -1 means no section has been seen yet, so the first block gets no blank line in
    // front of it.
    int section = -1;
    const auto &sections = report.sections();
    for (const ReportEngine::Band &b : report.bands()) {
        const QList<ReportColumn> &cols = sections.at(b.section).columns;
        // A new section index starts a block: a blank line after any earlier block, the section
        // title if this band is one, then the column headings.
        if (b.section != section) {
            if (section >= 0)
                line({});
            section = b.section;
            QStringList heads;
            for (const ReportColumn &c : cols)
                heads << c.heading;
            // A SectionTitle band is fully written here and skipped, so the switch below does not
            // write it a second time.
            if (b.kind == ReportEngine::Band::Kind::SectionTitle) {
                line({b.cells.value(0)});
                line(heads);
                continue;
            }
            line(heads);
        }
        switch (b.kind) {
        case ReportEngine::Band::Kind::Detail:
        case ReportEngine::Band::Kind::GroupFooter:
        case ReportEngine::Band::Kind::GrandTotal: {
            QStringList f;
            for (int c = 0; c < cols.size(); ++c) {
                // Group footers and the grand total are total rows; only Detail bands are not.
                const bool total = b.kind != ReportEngine::Band::Kind::Detail;
                QString fmt = cellFormat(cols.at(c), total);
                // cellFormat gives an empty format only for a Sum column whose layout has none.
                // Such a total is written with two decimals, so 1234.5 becomes 1234.50.
                if (total && fmt.isEmpty() && cols.at(c).total != ReportColumn::Total::None)
                    fmt = QStringLiteral("0.00");
                // value(c) yields an invalid QVariant when the band has fewer values than columns.
                f << ReportEngine::exportValue(b.values.value(c), fmt);
            }
            line(f);
            break;
        }
        case ReportEngine::Band::Kind::GroupHeader:
        case ReportEngine::Band::Kind::SectionTitle:
        case ReportEngine::Band::Kind::Empty:
            // Text-only bands write just their first cell. value(0) gives an empty string when the
            // band has no cells.
            line({b.cells.value(0)});
            break;
        // Charts have no text form, so they add no rows.
        case ReportEngine::Band::Kind::Chart:
            break;
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed
    // open, write or commit therefore leaves any earlier file in place.
    QSaveFile f(path);
    // write() returns -1 on error. The checks short-circuit in order: open, then write, then
    // commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("The file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return false;
    }
    return true;
}

namespace {

// The cell formats of one workbook: fixed ones for the heading lines and
// bands, and one number format per layout format, plain and bold (totals).
struct XlsxFormats
{
    // Every format is created on the workbook wb, belongs to it, and remains usable until the
    // workbook is closed.
    explicit XlsxFormats(lxw_workbook *wb) : wb(wb)
    {
        title = workbook_add_format(wb);
        format_set_bold(title);
        format_set_font_size(title, 14);
        sub = workbook_add_format(wb);
        format_set_bold(sub);
        format_set_font_size(sub, 12);
        // head and headRight share bold text, a fill, a thin bottom border and wrapping. headRight
        // is then right-aligned for right-aligned columns.
        for (lxw_format **f : {&head, &headRight}) {
            *f = workbook_add_format(wb);
            format_set_bold(*f);
            format_set_bg_color(*f, 0xDCE6F1);
            format_set_bottom(*f, LXW_BORDER_THIN);
            format_set_text_wrap(*f);
        }
        format_set_align(headRight, LXW_ALIGN_RIGHT);
        group = workbook_add_format(wb);
        format_set_bold(group);
        italic = workbook_add_format(wb);
        format_set_italic(italic);
    }

    // Returns one format per layout format and weight. Each is created on first request and reused
    // afterwards, so a sheet of thousands of rows adds only a few formats to the workbook.
    lxw_format *number(const QString &layoutFormat, bool bold)
    {
        auto &cache = bold ? boldFormats : plainFormats;
        auto it = cache.find(layoutFormat);
        if (it != cache.end())
            return it.value();
        lxw_format *f = workbook_add_format(wb);
        // A bold format also gets a thin top border, which sets total rows apart from the details
        // above them.
        if (bold) {
            format_set_bold(f);
            format_set_top(f, LXW_BORDER_THIN);
        }
        // An empty layout format gives a format without a number format; it is used for text and
        // blank cells.
        if (!layoutFormat.isEmpty())
            format_set_num_format(f, excelFormat(layoutFormat).toUtf8().constData());
        cache.insert(layoutFormat, f);
        return f;
    }

    lxw_workbook *wb;
    lxw_format *title = nullptr, *sub = nullptr, *head = nullptr, *headRight = nullptr, *group = nullptr,
               *italic = nullptr;
    QHash<QString, lxw_format *> plainFormats, boldFormats;
};

// A sheet name Excel accepts: at most 31 characters, none of []:*?/\.
QString sheetNameOf(const QString &title)
{
    // The title is cut to 31 characters before the forbidden characters are removed, so the name
    // can end up shorter. For example, "Sales: Q1/Q2" becomes "Sales Q1Q2".
    QString name = title.left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    // A title that is empty, or only spaces after cleaning, gives "Report".
    return name.trimmed().isEmpty() ? QStringLiteral("Report") : name;
}

// Column widths from the layout, in characters, over a sheet about 110 wide.
void setColumnWidths(lxw_worksheet *ws, const QList<ReportColumn> &cols)
{
    // Each column gets its share of 110 characters in proportion to its layout width, with a
    // minimum of 8. For example, widths 1 and 3 give 27.5 and 82.5.
    double total = 0;
    for (const ReportColumn &c : cols)
        total += c.width;
    for (int c = 0; c < cols.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(8.0, 110.0 * cols.at(c).width / total), nullptr);
}

// One row of figures: numbers and dates as such, in the layout's format, so
// the sheet computes with them; totals bold.
void writeFigures(lxw_worksheet *ws, lxw_row_t row, const ReportEngine::Band &b, const QList<ReportColumn> &cols,
                  XlsxFormats &formats)
{
    // Group footers and grand totals count as totals and are set in bold.
    const bool total = b.kind != ReportEngine::Band::Kind::Detail;
    for (int c = 0; c < cols.size(); ++c) {
        const QVariant v = b.values.value(c);
        // A missing value leaves a detail cell empty. In a total row it becomes a blank bold cell,
        // so the top border runs across the whole row.
        if (!v.isValid() || v.isNull()) {
            if (total)
                worksheet_write_blank(ws, row, lxw_col_t(c), formats.number(QString(), true));
            continue;
        }
        const QString fmt = cellFormat(cols.at(c), total);
        double x = 0;
        // A date column writes a real spreadsheet date at midnight when the value converts to a
        // valid QDate; otherwise the value falls through to text.
        if (fmt.startsWith(QLatin1String("date"))) {
            const QDate d = ReportEngine::toDate(v);
            if (d.isValid()) {
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(ws, row, lxw_col_t(c), &dt, formats.number(fmt, total));
                continue;
            }
        } else if (!fmt.isEmpty() && reportNumber(v, &x)) {
            worksheet_write_number(ws, row, lxw_col_t(c), x, formats.number(fmt, total));
            continue;
        }
        // The fallback is the value's export text in the unformatted style, bold in total rows.
        // Footer labels in total rows are written this way.
        worksheet_write_string(ws, row, lxw_col_t(c), ReportEngine::exportValue(v, fmt).toUtf8().constData(),
                               formats.number(QString(), total));
    }
}

// Closes the workbook written to `tmp` and puts it in place of `path`.
bool finishWorkbook(lxw_workbook *wb, const QString &tmp, const QString &path, QString *error)
{
    // workbook_close writes the ".part" file and frees the workbook together with its formats, so
    // wb must not be used afterwards on either path.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("The file %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    // This repeats the PDF writer's step: remove the old target, then rename the finished ".part"
    // file onto it.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace

bool ReportExporter::toXlsx(const ReportEngine &report, const QString &path, QString *error)
{
    if (!hasReport(report, error))
        return false;
    // QFile::encodeName turns the path into the byte form the C library expects for file names.
    const QString tmp = path + QStringLiteral(".part");
    const QByteArray tmpName = QFile::encodeName(tmp);
    // workbook_new returns null when the workbook cannot be created.
    lxw_workbook *wb = workbook_new(tmpName.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // workbook_add_worksheet returns null when it rejects a name; the sheet is then created under
    // "Report".
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetNameOf(report.layout().title).toUtf8().constData());
    if (!ws)
        ws = workbook_add_worksheet(wb, "Report");
    // The formats are created after the worksheet, on the same workbook.
    XlsxFormats formats(wb);

    lxw_row_t row = 0;
    const QStringList header = report.headerLines();
    // The first header line uses the title style, the second the subtitle style, and any further
    // lines none.
    for (int i = 0; i < header.size(); ++i)
        worksheet_write_string(ws, row++, 0, header.at(i).toUtf8().constData(),
                               i == 0 ? formats.title : i == 1 ? formats.sub : nullptr);
    // The row index is advanced once more, which leaves one empty row under the header.
    ++row;

    const auto &sections = report.sections();
    // Column widths come only from the first section's columns, since later sections share the
    // same sheet columns.
    if (!sections.isEmpty())
        setColumnWidths(ws, sections.first().columns);

    int section = -1;
    // Only the first heading row is frozen, because a sheet has a single set of frozen panes.
    bool frozen = false;
    for (const ReportEngine::Band &b : report.bands()) {
        const QList<ReportColumn> &cols = sections.at(b.section).columns;
        if (b.section != section) {
            // Each section starts with its title, if any, and its headings.
            if (section >= 0)
                ++row;
            section = b.section;
            if (b.kind == ReportEngine::Band::Kind::SectionTitle)
                worksheet_write_string(ws, row++, 0, b.cells.value(0).toUtf8().constData(), formats.sub);
            for (int c = 0; c < cols.size(); ++c)
                worksheet_write_string(ws, row, lxw_col_t(c), cols.at(c).heading.toUtf8().constData(),
                                       cols.at(c).align == Qt::AlignRight ? formats.headRight : formats.head);
            if (!frozen) {
                // Freezing at row + 1 keeps every row up to and including this heading row in view
                // while scrolling.
                worksheet_freeze_panes(ws, row + 1, 0);
                frozen = true;
            }
            ++row;
            // A SectionTitle band that opened the section has been written already and is not
            // repeated.
            if (b.kind == ReportEngine::Band::Kind::SectionTitle)
                continue;
        }
        switch (b.kind) {
        case ReportEngine::Band::Kind::Detail:
        case ReportEngine::Band::Kind::GroupFooter:
        case ReportEngine::Band::Kind::GrandTotal:
            writeFigures(ws, row++, b, cols, formats);
            break;
        case ReportEngine::Band::Kind::GroupHeader:
        case ReportEngine::Band::Kind::SectionTitle:
            // A SectionTitle band that does not start a new section is written in the group style.
            worksheet_write_string(ws, row++, 0, b.cells.value(0).toUtf8().constData(), formats.group);
            break;
        case ReportEngine::Band::Kind::Empty:
            worksheet_write_string(ws, row++, 0, b.cells.value(0).toUtf8().constData(), formats.italic);
            break;
        case ReportEngine::Band::Kind::Chart:
            break;
        }
    }
    // From here on wb belongs to finishWorkbook, which closes it whether or not the file can be
    // moved into place.
    return finishWorkbook(wb, tmp, path, error);
}
