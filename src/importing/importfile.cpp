#include "importing/importfile.h"

#include "base/values.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

// One member of a zip archive, whole; empty with `ok` false when missing.
QByteArray member(zip_t *archive, const QString &name, bool *ok)
{
    *ok = false;
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return {};
    zip_file_t *f = zip_fopen(archive, n.constData(), 0);
    if (!f)
        return {};
    QByteArray data;
    data.resize(qsizetype(st.size));
    zip_int64_t got = 0;
    while (got < zip_int64_t(st.size)) {
        const zip_int64_t r = zip_fread(f, data.data() + got, st.size - zip_uint64_t(got));
        if (r <= 0)
            break;
        got += r;
    }
    zip_fclose(f);
    if (got != zip_int64_t(st.size))
        return {};
    *ok = true;
    return data;
}

// Column index of a cell reference ("C12" -> 2); -1 when there is none.
int columnOf(const QStringView ref)
{
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            col = col * 26 + (c.unicode() - 'A' + 1);
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            col = col * 26 + (c.unicode() - 'a' + 1);
        else
            break;
        ++letters;
    }
    return letters ? col - 1 : -1;
}

// All text of the <t> elements below the current element (a shared string
// or an inline string, plain or in rich-text runs), up to its end.
QString textsUntilEnd(QXmlStreamReader &x)
{
    QString out;
    const QStringView end = x.name();
    const QString endName = end.toString();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t"))
            out += x.readElementText();
        else if (x.isStartElement() && (x.name() == QLatin1String("rPh") || x.name() == QLatin1String("phoneticPr")))
            x.skipCurrentElement(); // phonetic guides are not part of the text
        else if (x.isEndElement() && x.name() == endName)
            break;
    }
    return out;
}

} // namespace

QChar ImportFile::guessSeparator(const QString &text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

QVector<ImportFile::Row> ImportFile::parseCsv(const QString &text, QChar separator)
{
    QVector<Row> rows;
    Row row;
    QString field;
    int line = 1;
    row.number = 1;
    bool quoted = false;
    bool any = false; // the record has begun
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == separator) {
            row.cells << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (any || !field.isEmpty()) {
                row.cells << field;
                rows.append(row);
            }
            field.clear();
            row = Row();
            any = false;
            row.number = ++line;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        row.cells << field;
        rows.append(row);
    }
    return rows;
}

bool ImportFile::readCsv(const QByteArray &bytes)
{
    m_rows.clear();
    m_decimalComma = false;
    // A file saved in another encoding would come in with its accented
    // letters replaced: refused whole, with the way out.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError() || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        m_error = QStringLiteral("The file is not UTF-8 text: save it from the spreadsheet as \"CSV UTF-8\" or as XLSX.");
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar sep = guessSeparator(text);
    m_decimalComma = sep == QLatin1Char(';');
    m_rows = parseCsv(text, sep);
    m_error.clear();
    return true;
}

bool ImportFile::read(const QString &path)
{
    m_rows.clear();
    m_error.clear();
    m_decimalComma = false;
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
    if (!readCsv(f.readAll())) {
        m_error = QStringLiteral("%1: %2").arg(path, m_error);
        return false;
    }
    return true;
}

bool ImportFile::readXlsx(const QString &path)
{
    int zerr = 0;
    std::unique_ptr<zip_t, int (*)(zip_t *)> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zerr),
                                                      zip_close);
    const QString notWorkbook = QStringLiteral("%1 is not an XLSX workbook that can be read").arg(path);
    if (!archive) {
        m_error = notWorkbook + QLatin1Char('.');
        return false;
    }
    bool ok = false;

    // The first sheet of the workbook, wherever the workbook keeps it.
    QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    const QByteArray workbook = member(archive.get(), QStringLiteral("xl/workbook.xml"), &ok);
    if (!ok) {
        m_error = notWorkbook + QStringLiteral(": it has no workbook part.");
        return false;
    }
    QString firstId;
    {
        QXmlStreamReader x(workbook);
        while (!x.atEnd() && firstId.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        firstId = a.value().toString();
        }
    }
    const QByteArray rels = member(archive.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), &ok);
    if (ok && !firstId.isEmpty()) {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Id")) == firstId) {
                QString target = x.attributes().value(QLatin1String("Target")).toString();
                sheetPath = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
                break;
            }
        }
    }

    QStringList shared;
    const QByteArray sst = member(archive.get(), QStringLiteral("xl/sharedStrings.xml"), &ok);
    if (ok) {
        QXmlStreamReader x(sst);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si"))
                shared << textsUntilEnd(x);
        }
    }

    const QByteArray sheet = member(archive.get(), sheetPath, &ok);
    if (!ok) {
        m_error = notWorkbook + QStringLiteral(": its first sheet is missing.");
        return false;
    }
    QXmlStreamReader x(sheet);
    Row row;
    int nextRow = 1;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            row = Row();
            const QStringView r = x.attributes().value(QLatin1String("r"));
            row.number = r.isEmpty() ? nextRow : r.toInt();
            nextRow = row.number + 1;
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            while (!row.cells.isEmpty() && row.cells.constLast().isEmpty())
                row.cells.removeLast();
            if (!row.cells.isEmpty())
                m_rows.append(row);
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            const QXmlStreamAttributes at = x.attributes();
            const QString type = at.value(QLatin1String("t")).toString();
            int col = columnOf(at.value(QLatin1String("r")));
            if (col < 0)
                col = int(row.cells.size());
            QString value;
            QString raw;
            bool hasRaw = false;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("v")) {
                    raw = x.readElementText();
                    hasRaw = true;
                } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                    value = textsUntilEnd(x);
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
                    break;
                }
            }
            if (hasRaw) {
                if (type == QLatin1String("s")) {
                    const int i = raw.toInt(&ok);
                    value = ok && i >= 0 && i < shared.size() ? shared.at(i) : QString();
                } else if (type == QLatin1String("b")) {
                    value = raw == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type.isEmpty() || type == QLatin1String("n")) {
                    // Stored as the shortest text that reads back as the
                    // binary value; written back in plain decimals.
                    const double d = raw.toDouble(&ok);
                    value = ok ? Values::plainNumber(d) : raw;
                } else {
                    value = raw; // "str", "e": the text as stored
                }
            }
            while (row.cells.size() <= col)
                row.cells << QString();
            row.cells[col] = value;
        }
    }
    if (x.hasError()) {
        m_rows.clear();
        m_error = notWorkbook + QStringLiteral(": its first sheet is damaged (%1).").arg(x.errorString());
        return false;
    }
    return true;
}
