/*
 * Reads an import file into numbered rows of text cells, from CSV or from the first sheet of an
 * XLSX workbook. read() tells the two apart by content: a file starting with the zip signature
 * goes to readXlsx(), an .xls name is refused, and anything else goes through readCsv(), which
 * checks for UTF-8, guesses the separator from the first record and parses with parseCsv().
 * readXlsx() finds the first sheet through workbook.xml and its relationships, loads the shared
 * strings, then streams the sheet. It reads each part through ZipXml, which unpacks a chunk at a
 * time and refuses a part beyond the size or packing-ratio limits. The readers cap bytes, rows,
 * cells and columns, and on failure they set m_error.
 */
#include "importing/importfile.h"

#include "base/values.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

// The limits as the messages name them.
QString rowsLimit()
{
    // The limits are worded once here, and both the CSV and the workbook readers wrap them in
    // sentences of their own.
    return QStringLiteral("more than %1 rows, the most an import reads: split it into smaller files")
        .arg(ImportFile::maxRows);
}

QString cellsLimit()
{
    return QStringLiteral("more than %1 cells, the most an import reads: split it into smaller files")
        .arg(ImportFile::maxCells);
}

QString columnsLimit(int row)
{
    return QStringLiteral("row %1 has a cell beyond column XFD, the last of the %2 columns a sheet has")
        .arg(row)
        .arg(ImportFile::maxColumns);
}

QString megabytes(qint64 bytes)
{
    // Counts whole megabytes, rounded down: 1572864 bytes (1.5 MB) shows as "1 MB".
    return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
}

// A packed part smaller than this is never taken for a bomb: the XML of a
// small sheet may pack very well.
constexpr qint64 kRatioCheckedFrom = 1024 * 1024;
// The bytes unpacked by each feed() and decoded by each step of readCsv's UTF-8 check: 256 KiB.
constexpr qint64 kChunk = 256 * 1024;

// One XML part of a workbook, read as it unpacks, a piece at a time: a part
// is never held whole, and one that unpacks beyond the limits is refused as
// soon as it does, whatever its zip entry claims.
class ZipXml
{
public:
    // Missing: the archive has no such entry. Refused: refusal() says why, whether a limit or an
    // entry that can not be unpacked.
    enum class Opened { Ok, Missing, Refused };

    ~ZipXml()
    {
        if (m_file)
            zip_fclose(m_file);
    }

    // Checks the sizes the zip entry declares before reading anything; those are only claims, so
    // feed() checks again against the bytes actually unpacked.
    Opened open(zip_t *archive, const QString &name)
    {
        m_name = name;
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(archive, n.constData(), 0, &st) != 0)
            return Opened::Missing;
        // When the entry declares no size this check is skipped; when it declares no packed size
        // only the ratio test is skipped.
        if ((st.valid & ZIP_STAT_SIZE) && !withinLimits(qint64(st.size), st.valid & ZIP_STAT_COMP_SIZE ? qint64(st.comp_size) : -1))
            return Opened::Refused;
        m_packed = st.valid & ZIP_STAT_COMP_SIZE ? qint64(st.comp_size) : -1;
        m_file = zip_fopen(archive, n.constData(), 0);
        if (!m_file) {
            m_refusal = QStringLiteral("its part %1 can not be unpacked").arg(m_name);
            return Opened::Refused;
        }
        return Opened::Ok;
    }

    // The next token of the part; false at its end, when it is damaged
    // (damaged()) or when it unpacks beyond the limits (refusal()).
    bool next()
    {
        for (;;) {
            // QXmlStreamReader reports PrematureEndOfDocumentError when it runs out of the data
            // added so far; until the part's last chunk has been read, that is the cue to feed()
            // another chunk and read again.
            x.readNext();
            if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_atEnd) {
                if (!feed())
                    return false;
                continue;
            }
            if (x.hasError() || x.tokenType() == QXmlStreamReader::EndDocument)
                return false;
            // Depth counts open elements so that the closing of the root element is known;
            // damaged() relies on it after the reader stops.
            if (x.isStartElement()) {
                m_rootSeen = true;
                ++m_depth;
            } else if (x.isEndElement() && --m_depth == 0) {
                m_rootClosed = true;
            }
            return true;
        }
    }

    // The XML is not well-formed, or ends before its root element does.
    bool damaged() const
    {
        // A refused part is not also called damaged, so the caller reports only the refusal.
        if (!m_refusal.isEmpty())
            return false;
        // Once every chunk is in, the reader still stops on a premature end; that is damage only
        // when the root element never closed.
        if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return !m_rootClosed;
        // Any other XML error is damage, and so is a part that ended without ever opening a root
        // element.
        return x.hasError() || !m_rootSeen;
    }
    QString damage() const
    {
        return QStringLiteral("its part %1 is damaged (%2)")
            .arg(m_name, x.hasError() ? x.errorString() : QStringLiteral("no XML in it"));
    }
    // Why the part was refused; empty when it was not.
    QString refusal() const { return m_refusal; }

    QXmlStreamReader x;

private:
    // Sets m_refusal and returns false on the first limit passed; open() calls it with the
    // declared sizes and feed() with the running total.
    bool withinLimits(qint64 unpacked, qint64 packed)
    {
        if (unpacked > ImportFile::maxBytes) {
            m_refusal = QStringLiteral("its part %1 unpacks to more than %2, the most an import reads: "
                                       "split the sheet into smaller files")
                            .arg(m_name, megabytes(ImportFile::maxBytes));
            return false;
        }
        // The ratio test applies only past 1 MiB unpacked and only when the packed size is known:
        // a part packed to 100 KiB may unpack to at most maxPackingRatio times 100 KiB.
        if (packed >= 0 && unpacked > kRatioCheckedFrom && unpacked > packed * ImportFile::maxPackingRatio) {
            m_refusal = QStringLiteral("its part %1 unpacks to more than %2 times its packed size, "
                                       "which no workbook does")
                            .arg(m_name)
                            .arg(ImportFile::maxPackingRatio);
            return false;
        }
        return true;
    }

    bool feed()
    {
        // The buffer is left unzeroed because zip_fread fills it, and it is cut to the bytes
        // actually read before the XML reader gets it.
        QByteArray chunk(kChunk, Qt::Uninitialized);
        const zip_int64_t got = zip_fread(m_file, chunk.data(), zip_uint64_t(chunk.size()));
        if (got < 0) {
            m_refusal = QStringLiteral("its part %1 can not be unpacked (%2)")
                            .arg(m_name, QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(m_file))));
            return false;
        }
        // zip_fread returns 0 at the end of the part; m_atEnd stops next() from feeding again, so
        // the next premature-end error ends the reading.
        if (got == 0) {
            m_atEnd = true;
            return true;
        }
        // Counting the bytes as they arrive is what refuses a part whose entry declares too small
        // a size.
        m_unpacked += got;
        if (!withinLimits(m_unpacked, m_packed))
            return false;
        chunk.truncate(qsizetype(got));
        x.addData(chunk);
        return true;
    }

    QString m_name;
    QString m_refusal;
    zip_file_t *m_file = nullptr;
    // -1 when the entry declares no packed size, which turns the ratio test off.
    qint64 m_packed = -1;
    qint64 m_unpacked = 0;
    bool m_atEnd = false;
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    int m_depth = 0;
};

// Column index of a cell reference ("C12" -> 2); -1 when there is none,
// -2 when it lies beyond column XFD.
int columnOf(const QStringView ref)
{
    // Letters are read as base 26 with A=1: "C12" gives 3, returned as 2; "AA1" gives 27, returned
    // as 26; "XFD" gives 16384.
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            col = col * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            col = col * 26 + (c.unicode() - 'a' + 1);
        else
            break;
        // A fourth letter is past any sheet, so the loop stops before the value can grow further.
        if (++letters > 3)
            return -2;
    }
    // With no leading letters (no reference, or one starting with a digit) the result is -1, and
    // the caller places the cell after the row's last one.
    if (!letters)
        return -1;
    return col <= ImportFile::maxColumns ? col - 1 : -2;
}

bool isPhonetic(const QStringView name)
{
    // Phonetic guides hold reading aids, not the cell's text; both readers skip the whole subtree
    // of these elements.
    return name == QLatin1String("rPh") || name == QLatin1String("phoneticPr");
}

} // namespace

// Counts commas and semicolons in the first record only, ignoring those inside quoted fields,
// which may run across lines. A tie, or none at all, gives ','. The line Code;Name;"a,b" has two
// semicolons and no counted comma, so it gives ';'.
char ImportFile::guessSeparator(QByteArrayView utf8)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    bool fieldStart = true;
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = utf8.at(i);
        if (quoted) {
            if (c == '"') {
                if (i + 1 < n && utf8.at(i + 1) == '"')
                    ++i;
                else
                    quoted = false;
            }
            continue;
        }
        // The first line break outside quotes ends the first record, and the count stops there.
        if (c == '\n' || c == '\r')
            break;
        // A quote opens a quoted field only at the start of a field, as in parseCsv; in 12" long
        // it is an ordinary character.
        if (c == '"' && fieldStart) {
            quoted = true;
            fieldStart = false;
        } else if (c == ',' || c == ';') {
            ++(c == ',' ? commas : semicolons);
            fieldStart = true;
        } else {
            fieldStart = false;
        }
    }
    return semicolons > commas ? ';' : ',';
}

// Each Row keeps the line on which its record starts, counting the lines inside quoted fields, so
// row numbers match what an editor shows even after a field that spans lines.
std::optional<QVector<ImportFile::Row>> ImportFile::parseCsv(QByteArrayView utf8, char separator, QString *error)
{
    QVector<Row> rows;
    const char *p = utf8.constData();
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    int line = 1;
    qint64 cells = 0;
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    while (i < n) {
        // A blank line is no record.
        if (p[i] == '\n' || p[i] == '\r') {
            // CRLF counts as one line break, while a lone CR or a lone LF each count as one.
            i += p[i] == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
            ++line;
            continue;
        }
        Row row;
        row.number = line;
        for (;;) {
            QString field;
            if (i < n && p[i] == '"') {
                // A quoted field runs to the quote that closes it, across
                // separators and line breaks; a doubled quote is one quote.
                QByteArray text;
                bool closed = false;
                for (++i; i < n; ++i) {
                    if (p[i] == '"') {
                        if (i + 1 < n && p[i + 1] == '"') {
                            text += '"';
                            ++i;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    // Inside quotes only LF advances the line count; a CR is kept in the field's
                    // text as it stands.
                    if (p[i] == '\n')
                        ++line;
                    text += p[i];
                }
                if (!closed)
                    return fail(QStringLiteral("Row %1: a field opens a quote (\") that is never closed.").arg(row.number));
                field = QString::fromUtf8(text);
            } else {
                // Elsewhere a quote is a character like any other: 12" long.
                const qsizetype start = i;
                while (i < n && p[i] != separator && p[i] != '\n' && p[i] != '\r')
                    ++i;
                field = QString::fromUtf8(p + start, i - start);
            }
            row.cells << field;
            // Both limits are checked after every field, so a file is refused as soon as it passes
            // one, with no need to read it whole.
            if (row.cells.size() > maxColumns)
                return fail(QStringLiteral("The file can not be imported: %1.").arg(columnsLimit(row.number)));
            if (++cells > maxCells)
                return fail(QStringLiteral("The file has %1.").arg(cellsLimit()));
            // When the input ends after a field, the row ends there even without a line break.
            if (i >= n)
                break;
            if (p[i] == separator) {
                ++i;
                // "a,b," at the very end gives the cells a, b and an empty one; before a line
                // break the empty last field comes from the next pass of the loop instead.
                if (i >= n) { // a separator at the very end: an empty last field
                    row.cells << QString();
                    break;
                }
                continue;
            }
            if (p[i] == '\r' || p[i] == '\n') {
                i += p[i] == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
                ++line;
                break;
            }
            // Reached only when a quoted field is followed by something other than the separator
            // or a line break: "a"b fails here.
            return fail(QStringLiteral("Row %1: a quoted field goes on after its closing quote; "
                                       "a quote inside a quoted field is written twice (\"\").")
                            .arg(row.number));
        }
        rows.append(row);
        // The row limit is checked after the append, so the file is refused on the first row past
        // maxRows.
        if (rows.size() > maxRows)
            return fail(QStringLiteral("The file has %1.").arg(rowsLimit()));
    }
    return rows;
}

bool ImportFile::readCsv(const QByteArray &bytes)
{
    m_rows.clear();
    m_decimalComma = false;
    // Marks the rows as read from CSV; read() and readXlsx() clear this flag.
    m_fixedWidth = true;
    // Checked here as well as in read(), because this function also takes bytes straight from its
    // caller.
    if (bytes.size() > maxBytes) {
        m_error = QStringLiteral("The file is larger than %1, the most an import reads: split it into smaller files.")
                      .arg(megabytes(maxBytes));
        return false;
    }
    // A file saved in another encoding would come in with its accented
    // letters replaced: refused whole, with the way out. Checked a piece at
    // a time, so the text is never held twice.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decodes in kChunk slices, keeping the text of one slice at a time; the decoder carries a
    // character split across slices into the next, so hasError() is set only by invalid bytes.
    for (qsizetype at = 0; at < bytes.size() && !utf8.hasError(); at += kChunk)
        (void)QString(utf8(QByteArrayView(bytes).sliced(at, qMin(kChunk, bytes.size() - at))));
    // A UTF-16 byte-order mark is refused even when the bytes after it happen to decode as UTF-8.
    if (utf8.hasError() || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        m_error = QStringLiteral("The file is not UTF-8 text: save it from the spreadsheet as \"CSV UTF-8\" or as XLSX.");
        return false;
    }
    // A UTF-8 byte-order mark is dropped so it does not become part of the first heading.
    const QByteArrayView text = QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    const char sep = guessSeparator(text);
    auto rows = parseCsv(text, sep, &m_error);
    if (!rows)
        return false;
    m_rows = std::move(*rows);
    // A semicolon-separated file is read as one written with decimal commas, and figure() then
    // takes ',' as the decimal point.
    m_decimalComma = sep == ';';
    m_error.clear();
    return true;
}

bool ImportFile::read(const QString &path)
{
    // Every field is reset first, so a failed read leaves no rows behind from the file read
    // before.
    m_rows.clear();
    m_error.clear();
    m_decimalComma = false;
    m_fixedWidth = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("The file %1 can not be read: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray head = f.peek(4);
    // A workbook is a zip archive, whatever its name says.
    if (head.startsWith("PK\x03\x04")) {
        f.close();
        return readXlsx(path);
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        m_error = QStringLiteral("%1 is an old Excel workbook: save it as .xlsx or .csv first.").arg(path);
        return false;
    }
    // The size is checked before readAll(), so a file that is too large is never loaded.
    if (f.size() > maxBytes) {
        m_error = QStringLiteral("%1: The file is larger than %2, the most an import reads: split it into smaller files.")
                      .arg(path, megabytes(maxBytes));
        return false;
    }
    if (!readCsv(f.readAll())) {
        m_error = QStringLiteral("%1: %2").arg(path, m_error);
        return false;
    }
    return true;
}

bool ImportFile::readXlsx(const QString &path)
{
    m_fixedWidth = false;
    int zerr = 0;
    // zip_discard closes the archive without writing to it; it was opened read-only.
    std::unique_ptr<zip_t, void (*)(zip_t *)> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr),
                                                       zip_discard);
    const QString notWorkbook = QStringLiteral("%1 is not an XLSX workbook that can be read").arg(path);
    if (!archive) {
        m_error = notWorkbook + QLatin1Char('.');
        return false;
    }
    const auto refuse = [&](const QString &why) {
        m_rows.clear();
        m_error = QStringLiteral("%1 can not be imported: %2.").arg(path, why);
        return false;
    };
    const auto damaged = [&](const QString &why) {
        m_rows.clear();
        m_error = notWorkbook + QStringLiteral(": ") + why + QLatin1Char('.');
        return false;
    };
    // Reads a part to its end; false when it is damaged or refused.
    const auto finished = [&](const ZipXml &part) {
        if (!part.refusal().isEmpty())
            return refuse(part.refusal());
        if (part.damaged())
            return damaged(part.damage());
        return true;
    };

    // The first sheet of the workbook, wherever the workbook keeps it.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    QString firstId;
    {
        ZipXml wb;
        switch (wb.open(archive.get(), QStringLiteral("xl/workbook.xml"))) {
        case ZipXml::Opened::Missing: return damaged(QStringLiteral("it has no workbook part"));
        case ZipXml::Opened::Refused: return refuse(wb.refusal());
        case ZipXml::Opened::Ok: break;
        }
        // Only the first sheet element's id is kept, but the loop reads the part to its end so
        // finished() can judge it. Attribute names compare by local name, so r:id matches "id".
        while (wb.next())
            if (firstId.isEmpty() && wb.x.isStartElement() && wb.x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute &a : wb.x.attributes())
                    if (a.name() == QLatin1String("id"))
                        firstId = a.value().toString();
        if (!finished(wb))
            return false;
    }
    {
        ZipXml rels;
        const ZipXml::Opened opened = rels.open(archive.get(), QStringLiteral("xl/_rels/workbook.xml.rels"));
        // A workbook without a relationships part is still read, from the default sheet path.
        if (opened == ZipXml::Opened::Refused)
            return refuse(rels.refusal());
        if (opened == ZipXml::Opened::Ok) {
            bool found = false;
            while (rels.next()) {
                if (!found && !firstId.isEmpty() && rels.x.isStartElement()
                    && rels.x.name() == QLatin1String("Relationship")
                    && rels.x.attributes().value(QLatin1String("Id")) == firstId) {
                    const QString target = rels.x.attributes().value(QLatin1String("Target")).toString();
                    // A target is relative to xl/ unless it starts with '/', which counts from the
                    // archive root: "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
                    sheetPath = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
                    found = true;
                }
            }
            if (!finished(rels))
                return false;
        }
    }

    QStringList shared;
    {
        ZipXml sst;
        // A workbook without shared strings is still read; a cell that points into them is then
        // reported as damage.
        const ZipXml::Opened opened = sst.open(archive.get(), QStringLiteral("xl/sharedStrings.xml"));
        if (opened == ZipXml::Opened::Refused)
            return refuse(sst.refusal());
        if (opened == ZipXml::Opened::Ok) {
            // A shared string is the text of its <t> elements, plain or in
            // rich-text runs; phonetic guides are not part of it.
            bool inString = false, inText = false;
            int skip = 0;
            QString text;
            while (sst.next()) {
                QXmlStreamReader &x = sst.x;
                if (skip) {
                    // While skip is above zero it tracks the depth inside a phonetic element, and
                    // the element's own end tag brings it back to 0.
                    skip += x.isStartElement() ? 1 : x.isEndElement() ? -1 : 0;
                    continue;
                }
                if (x.isStartElement()) {
                    if (x.name() == QLatin1String("si")) {
                        inString = true;
                        text.clear();
                    } else if (inString && isPhonetic(x.name())) {
                        skip = 1;
                    } else if (inString && x.name() == QLatin1String("t")) {
                        inText = true;
                    }
                } else if (x.isCharacters() && inText) {
                    text += x.text();
                } else if (x.isEndElement()) {
                    if (x.name() == QLatin1String("t")) {
                        inText = false;
                    } else if (x.name() == QLatin1String("si")) {
                        inString = false;
                        // Checked before the string is added, so the list never grows past
                        // maxSharedStrings.
                        if (shared.size() >= maxSharedStrings)
                            return refuse(QStringLiteral("it holds more than %1 shared strings, the most an import reads")
                                              .arg(maxSharedStrings));
                        shared << text;
                    }
                }
            }
            if (!finished(sst))
                return false;
        }
    }

    ZipXml sheet;
    switch (sheet.open(archive.get(), sheetPath)) {
    case ZipXml::Opened::Missing: return damaged(QStringLiteral("its first sheet is missing"));
    case ZipXml::Opened::Refused: return refuse(sheet.refusal());
    case ZipXml::Opened::Ok: break;
    }
    Row row;
    bool inRow = false, inCell = false, inValue = false, inInline = false, inText = false, hasValue = false;
    int skip = 0;
    // Rows follow their r attribute; a row without one takes the number after the previous row.
    int nextRow = 1;
    int col = -1;
    qint64 cells = 0;
    QString type, value, inlineText, ref;
    while (sheet.next()) {
        QXmlStreamReader &x = sheet.x;
        if (skip) {
            skip += x.isStartElement() ? 1 : x.isEndElement() ? -1 : 0;
            continue;
        }
        if (x.isStartElement()) {
            const QStringView name = x.name();
            if (name == QLatin1String("row")) {
                row = Row();
                inRow = true;
                const QStringView r = x.attributes().value(QLatin1String("r"));
                bool ok = true;
                row.number = r.isEmpty() ? nextRow : r.toInt(&ok);
                if (!ok || row.number < 1)
                    return damaged(QStringLiteral("its first sheet is damaged (row number \"%1\")").arg(r));
                nextRow = row.number + 1;
            } else if (inRow && name == QLatin1String("c")) {
                inCell = true;
                hasValue = false;
                value.clear();
                inlineText.clear();
                const QXmlStreamAttributes at = x.attributes();
                type = at.value(QLatin1String("t")).toString();
                ref = at.value(QLatin1String("r")).toString();
                col = columnOf(ref);
                if (col == -2)
                    return refuse(columnsLimit(row.number));
                // A cell without a reference goes after the row's last cell so far.
                if (col < 0)
                    col = int(row.cells.size());
                if (col >= maxColumns)
                    return refuse(columnsLimit(row.number));
            } else if (inCell && name == QLatin1String("v")) {
                inValue = true;
                hasValue = true;
            } else if (inCell && name == QLatin1String("is")) {
                inInline = true;
            } else if (inInline && isPhonetic(name)) {
                skip = 1;
            } else if (inInline && name == QLatin1String("t")) {
                inText = true;
            }
        } else if (x.isCharacters()) {
            if (inValue)
                value += x.text();
            else if (inText)
                inlineText += x.text();
        } else if (x.isEndElement()) {
            const QStringView name = x.name();
            if (name == QLatin1String("v")) {
                inValue = false;
            } else if (name == QLatin1String("t")) {
                inText = false;
            } else if (name == QLatin1String("is")) {
                inInline = false;
            } else if (inCell && name == QLatin1String("c")) {
                inCell = false;
                QString cell = inlineText;
                // A cell without a v element keeps its inline text, which is empty when the cell
                // has neither.
                if (hasValue) {
                    bool ok = false;
                    if (type == QLatin1String("s")) {
                        // The index must name a string loaded above; a workbook without shared
                        // strings fails this for every index.
                        const int i = value.trimmed().toInt(&ok);
                        if (!ok || i < 0 || i >= shared.size())
                            return damaged(QStringLiteral("its first sheet is damaged (cell %1 refers to shared string "
                                                          "\"%2\", which the workbook does not hold)")
                                               .arg(ref.isEmpty() ? QStringLiteral("of row %1").arg(row.number) : ref, value));
                        cell = shared.at(i);
                    } else if (type == QLatin1String("b")) {
                        // A boolean is stored as "1" or "0" and read back as TRUE or FALSE.
                        cell = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                    } else if (type.isEmpty() || type == QLatin1String("n")) {
                        // Stored as the shortest text that reads back as the
                        // binary value; written back in plain decimals.
                        const double d = value.toDouble(&ok);
                        // Text that does not parse as a number is kept as it stands.
                        cell = ok ? Values::plainNumber(d) : value;
                    } else {
                        cell = value; // "str", "e": the text as stored
                    }
                }
                // Cells may skip columns, so C5 after A5 leaves B5 empty; the cells filled in to
                // close the gap count toward maxCells.
                if (col >= row.cells.size()) {
                    cells += col + 1 - row.cells.size();
                    if (cells > maxCells)
                        return refuse(QStringLiteral("it has %1").arg(cellsLimit()));
                    row.cells.resize(col + 1);
                }
                row.cells[col] = cell;
            } else if (inRow && name == QLatin1String("row")) {
                inRow = false;
                // Trailing empty cells are dropped, and a row left with none is not kept; the rows
                // that are kept still carry their sheet numbers, gaps included.
                while (!row.cells.isEmpty() && row.cells.constLast().isEmpty())
                    row.cells.removeLast();
                if (!row.cells.isEmpty()) {
                    m_rows.append(row);
                    if (m_rows.size() > maxRows)
                        return refuse(QStringLiteral("it has %1").arg(rowsLimit()));
                }
            }
        }
    }
    // After the loop the refusal is checked first, so a part refused mid-stream is not reported as
    // damaged.
    if (!sheet.refusal().isEmpty())
        return refuse(sheet.refusal());
    if (sheet.damaged()) {
        m_rows.clear();
        // The sheet's damage is worded with the reader's own error text.
        m_error = notWorkbook + QStringLiteral(": its first sheet is damaged (%1).").arg(sheet.x.errorString());
        return false;
    }
    return true;
}
