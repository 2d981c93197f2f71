/*
 * Finds the header row of an imported file, maps its cells to a kind's columns and picks out the
 * data rows below it; ImportRows then serves those rows to a kind's checks. map() tries each of
 * the first rows as the header and stops at the first one that names every required column.
 * dataRows() skips blank rows, turns caption rows into extra cells carried down to the rows
 * beneath them, and notes CSV records whose field count differs from the header's. ImportRows
 * reads cells through the mapping, collects problems by file row number and column name, and
 * reports progress; it holds the file by reference, so the file must outlive it.
 */
#include "importing/importrows.h"

#include "db/textkey.h"
#include "stores/materialmaster.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <cmath>

namespace {

// How long the header row may be looked for: a report saved as a workbook
// carries a few title rows above its column headings.
constexpr int kHeaderSearchRows = 30;

// simplified() trims the heading and collapses inner runs of whitespace, so "Material  Code " and
// "Material Code" fold to the same key before TextKey::key folds them further.
QString headingKey(const QString &s)
{
    return TextKey::key(s.simplified());
}

} // namespace

bool sameFigure(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

ImportRows::ImportRows(const ImportFile &file, const Importer::DataRows &data, const Importer::Options &options,
                       Progress &progress, const QVector<Importer::Column> &columns)
    : m_file(file), m_mapping(data.mapping), m_options(options), m_progress(progress), m_columns(columns),
      m_rows(data.rows)
{
    // The result starts with the mapping's ignored headings, the caption rows and the data row
    // count; the kind's check adds problems and counts later.
    m_result.ignoredColumns = m_mapping.ignored;
    m_result.captionRows = data.captionRows;
    m_result.rows = int(m_rows.size());
}

QString ImportRows::cell(const ImportFile::Row &r, int column) const
{
    // value(column, -1) gives -1 both for an unmapped column and for an index beyond cellOf.
    const int at = m_mapping.cellOf.value(column, -1);
    if (at < 0)
        return QString();
    // A sheet row leaves out its trailing blank cells, so a cell past the row's end reads as empty
    // but not null: the column exists, and the row left it blank.
    return at < r.cells.size() ? r.cells.at(at).trimmed() : QStringLiteral("");
}

void ImportRows::problem(const ImportFile::Row &r, int column, const QString &message)
{
    // A non-negative column must be a valid index into the kind's columns.
    m_result.problems.append({r.number, column >= 0 ? m_columns.at(column).name : QString(), message});
}

std::optional<double> ImportRows::figure(const ImportFile::Row &r, int column)
{
    const QString t = cell(r, column);
    const auto v = Importer::figure(t, m_file.decimalComma());
    // A decimal-comma text holding a point that fails to parse could be using the point as a
    // thousands mark, so it gets the ambiguity message rather than "not a number".
    if (!v && m_file.decimalComma() && t.contains(QLatin1Char('.')))
        problem(r, column,
                QStringLiteral("\"%1\" is ambiguous in a file with decimal commas: write thousands without a point "
                               "and decimals with a comma")
                    .arg(t));
    else if (!v)
        problem(r, column, QStringLiteral("\"%1\" is not a number").arg(t));
    // Nothing is returned together with a recorded problem, so callers only need to skip the
    // value.
    return v;
}

void ImportRows::lockMaterials(const QSqlDatabase &db, int column, const QString &doing) const
{
    // Keyed by the folded code, so two spellings of one key are locked once (the last spelling
    // seen is kept); QMap iterates in sorted key order, which gives every import the same locking
    // order.
    QMap<QString, QString> codes; // folded code -> the code
    for (const ImportFile::Row &r : m_rows) {
        const QString code = cell(r, column);
        // Blank codes are skipped here; the kind's row check reports them.
        if (!code.isEmpty())
            codes.insert(TextKey::key(code), code);
    }
    for (const QString &code : std::as_const(codes))
        MaterialMaster::lockMaterial(db, code, doing);
}

void ImportRows::checked(const QString &status, int done)
{
    // The last row always reports, so progress reaches its end even when the row count is no
    // multiple of reportEvery.
    if (done == m_rows.size() || done % Progress::reportEvery == 0)
        m_progress.report(status, done, int(m_rows.size()));
}

Importer::Mapping Importer::map(const ImportFile &file, Kind kind)
{
    const QVector<Column> cols = columns(kind);
    // The folded name and each alias point to the column index; if two columns share a folded
    // heading, the later insert wins.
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
        // Each candidate row starts a fresh mapping with every column unmapped.
        m.headerIndex = r;
        m.cellOf.fill(-1, cols.size());
        const QStringList &cells = file.rows().at(r).cells;
        int found = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const QString heading = cells.at(i).trimmed();
            if (heading.isEmpty())
                continue;
            const int col = byHeading.value(headingKey(heading), -1);
            // A heading that matches no column, or a column already taken, goes to ignored: with
            // both "Material Code" and "Code" in a header, the first one found is used and the
            // other is ignored.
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
        // The first row naming every required column is the header; no later row is tried.
        if (m.missing.isEmpty())
            return m;
        // Otherwise the row with most recognised headings is kept, the earliest on a tie, so the
        // missing list the user sees is that of the nearest miss.
        if (found > bestFound) {
            bestFound = found;
            best = m;
        }
    }
    // With no rows the loop never ran: every column is unmapped and every required one is missing.
    if (bestFound < 0) {
        best.cellOf.fill(-1, cols.size());
        for (const Column &c : cols)
            if (c.required)
                best.missing << c.name;
    }
    // -1 marks that no header was found; dataRows() checks it before reading any row.
    best.headerIndex = -1;
    return best;
}

Importer::DataRows Importer::dataRows(const ImportFile &file, Kind kind)
{
    DataRows out;
    out.mapping = map(file, kind);
    // No header, no data rows: the mapping's missing list tells why.
    if (out.mapping.headerIndex < 0)
        return out;
    const QVector<Column> cols = columns(kind);
    // A report saved as a workbook groups its rows under captions such as
    // "Category: Bearings" in the first cell alone. Such a row is no data
    // row (every kind needs two cells at least); when it names a column the
    // file lacks, the rows below it take its value.
    static const QRegularExpression caption(QStringLiteral("^([^:]{1,40}):\\s*(.*)$"));
    QHash<QString, int> columnByHeading;
    // Captions are matched against the columns' own names only, not their aliases.
    for (int i = 0; i < cols.size(); ++i)
        columnByHeading.insert(headingKey(cols.at(i).name), i);
    QHash<int, QString> sections; // column -> value from the last caption
    int width = 0;
    // Caption values go into cells past the widest row, at width + column: with width 6, a caption
    // for column 3 fills cell 9, which no row of the file holds.
    for (int i = out.mapping.headerIndex; i < file.rows().size(); ++i)
        width = qMax(width, int(file.rows().at(i).cells.size()));
    out.headerWidth = int(file.rows().at(out.mapping.headerIndex).cells.size());
    for (int i = out.mapping.headerIndex + 1; i < file.rows().size(); ++i) {
        // A copy, because caption cells may be appended to it.
        ImportFile::Row r = file.rows().at(i);
        int filled = 0;
        for (const QString &s : r.cells)
            if (!s.trimmed().isEmpty())
                ++filled;
        if (filled == 0)
            continue;
        // A record of a CSV file has its header's fields, or its separator
        // is not the header's: "ACME TOOLS,MAIN ST,PUNE" under a header of
        // semicolons would be one name.
        const bool ragged = file.fixedWidth() && r.cells.size() != out.headerWidth;
        if (filled == 1 && !r.cells.first().trimmed().isEmpty()) {
            const auto m = caption.match(r.cells.first().trimmed());
            if (m.hasMatch()) {
                const int col = columnByHeading.value(headingKey(m.captured(1)), -1);
                // A caption only takes effect for a column the file lacks, or one an earlier
                // caption already placed past width; a file with its own Category column keeps its
                // cells.
                if (col >= 0 && (out.mapping.cellOf.at(col) < 0 || out.mapping.cellOf.at(col) >= width)) {
                    out.mapping.cellOf[col] = width + col;
                    sections.insert(col, m.captured(2).trimmed());
                }
                // A caption row is left out even when it names no column; a single-cell row that
                // does not match the pattern is kept as data.
                out.captionRows << r.number;
                continue;
            }
        }
        // A ragged record is still kept as a data row; its number and field count are noted.
        if (ragged)
            out.ragged.append({r.number, int(r.cells.size())});
        if (!sections.isEmpty()) {
            // The row grows to width + cols.size() so every caption slot exists; cells between the
            // row's end and width are empty.
            r.cells.resize(width + cols.size());
            for (auto it = sections.constBegin(); it != sections.constEnd(); ++it)
                r.cells[width + it.key()] = it.value();
        }
        out.rows.append(r);
    }
    return out;
}
