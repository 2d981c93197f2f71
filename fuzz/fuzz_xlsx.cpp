// Feeds arbitrary workbooks to the XLSX reader: it either reads the first
// sheet or says why not, in bounded memory, and what it reads is well formed.
//
// An input that starts with a zip signature (PK 3 4) is the file itself, which exercises the
// archive handling. Any other input is the text of the workbook's parts,
// separated by lines "====" (workbook, its relations, shared strings, first
// sheet), packed here into a sound archive: mutated XML then reaches the
// sheet reader instead of failing the archive's checksums.
#include "importing/importfile.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString &workbookPath()
{
    static const QString path = [] {
        const QString p = QDir::temp().filePath(QStringLiteral("quellora-fuzz-%1.xlsx").arg(qint64(getpid())));
        atexit([] { QFile::remove(workbookPath()); });
        return p;
    }();
    return path;
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        abort();
}

void writeParts(const QString &path, const QByteArray &bytes)
{
    static const char *const names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                        "xl/worksheets/sheet1.xml"};
    QList<QByteArray> parts;
    static const QByteArray separator("\n====\n");
    qsizetype from = 0;
    for (qsizetype at; (at = bytes.indexOf(separator, from)) >= 0; from = at + separator.size())
        parts << bytes.mid(from, at - from);
    parts << bytes.mid(from);
    int err = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!archive)
        abort();
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        zip_source_t *source = zip_source_buffer(archive, parts.at(i).constData(), zip_uint64_t(parts.at(i).size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, names[i], source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            zip_source_free(source);
            abort();
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString &path = workbookPath();
    QFile::remove(path);
    if (bytes.startsWith("PK\x03\x04"))
        writeRaw(path, bytes);
    else
        writeParts(path, bytes);

    ImportFile file;
    if (!file.read(path)) {
        if (file.error().isEmpty() || !file.rows().isEmpty())
            abort(); // a refusal always says why and keeps no rows
        return 0;
    }
    for (const ImportFile::Row &row : file.rows()) {
        if (row.number < 1 || row.cells.isEmpty() || row.cells.size() > ImportFile::maxColumns
            || (!file.fixedWidth() && row.cells.constLast().isEmpty()))
            abort(); // rows hold cells within the sheet's columns, no blank tail
    }
    return 0;
}
