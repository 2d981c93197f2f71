// The memory an import's reading takes for files at its limits: a CSV file
// of the largest size and cell count, a workbook whose shared strings and
// sheet are as large as a part may unpack, and one of long inline texts.
// Each file is read in a process of its own, whose peak resident memory
// (getrusage) is printed. Target: under 300 MB for every file.
// Usage: bench_import_limits [folder for the files=temporary]
//        bench_import_limits --read FILE   (one reading, as the above runs it)
#include "importing/importfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include <zip.h>

namespace {

void fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

void writeWorkbook(const QString &path, const QByteArray &sharedStrings, const QByteArray &sheetData)
{
    const QByteArray workbook = "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray sheet = "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>";
    const QByteArray sst = "<sst>" + sharedStrings + "</sst>";
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        fail(QStringLiteral("cannot write %1").arg(path));
    const QList<std::pair<const char *, const QByteArray *>> parts = {
        {"xl/workbook.xml", &workbook}, {"xl/_rels/workbook.xml.rels", &rels}, {"xl/worksheets/sheet1.xml", &sheet}};
    for (const auto &[name, data] : parts)
        zip_file_add(z, name, zip_source_buffer(z, data->constData(), zip_uint64_t(data->size()), 0), 0);
    if (!sharedStrings.isEmpty())
        zip_file_add(z, "xl/sharedStrings.xml", zip_source_buffer(z, sst.constData(), zip_uint64_t(sst.size()), 0), 0);
    if (zip_close(z) != 0)
        fail(QStringLiteral("cannot write %1").arg(path));
}

// A text of `n` characters that differs from row to row (so it packs as a
// real list does, not as a bomb).
QByteArray text(int row, int n)
{
    QByteArray t = "Item " + QByteArray::number(row) + " ";
    while (t.size() < n)
        t += QByteArray::number(qint64(row) * 7919 % 100003, 36);
    return t.left(n);
}

int readOne(const QString &path)
{
    QElapsedTimer t;
    t.start();
    ImportFile f;
    const bool ok = f.read(path);
    qint64 cells = 0;
    for (const ImportFile::Row &r : f.rows())
        cells += r.cells.size();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%-28s %s %9lld cells  %6.0f ms  peak %5ld MB\n", qPrintable(QFileInfo(path).fileName()),
                ok ? "read   " : "refused", static_cast<long long>(cells), double(t.nsecsElapsed()) / 1e6,
                u.ru_maxrss / 1024);
    if (!ok)
        std::printf("  %s\n", qPrintable(f.error()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--read"))
        return readOne(args.at(2));
    const QString base = args.size() > 1 ? args.at(1) : QDir::tempPath();
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench-XXXXXX")));
    const int rows = ImportFile::maxCells / 10; // ten columns a row

    QStringList files;
    {
        // CSV: as many cells as allowed, as long as the size allows.
        const int width = int(ImportFile::maxBytes / ImportFile::maxCells) - 2;
        QByteArray csv;
        csv.reserve(ImportFile::maxBytes);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 10; ++c) {
                csv += text(r * 10 + c, width);
                csv += c < 9 ? ',' : '\n';
            }
        }
        files << dir.filePath(QStringLiteral("limits.csv"));
        writeFile(files.last(), csv);
    }
    {
        // Every cell a shared string of its own, the strings as long as the part allows.
        const int width = int(ImportFile::maxBytes / ImportFile::maxSharedStrings) - 20;
        QByteArray sst, sheet;
        for (int i = 0; i < ImportFile::maxSharedStrings; ++i)
            sst += "<si><t>" + text(i, width) + "</t></si>";
        for (int r = 0; r < rows; ++r) {
            sheet += "<row>";
            for (int c = 0; c < 10; ++c)
                sheet += "<c t=\"s\"><v>" + QByteArray::number(r * 10 + c) + "</v></c>";
            sheet += "</row>";
        }
        files << dir.filePath(QStringLiteral("limits-shared.xlsx"));
        writeWorkbook(files.last(), sst, sheet);
    }
    {
        // Inline texts as long as the sheet part allows.
        const int width = int(ImportFile::maxBytes / ImportFile::maxCells) - 40;
        QByteArray sheet;
        for (int r = 0; r < rows; ++r) {
            sheet += "<row>";
            for (int c = 0; c < 10; ++c)
                sheet += "<c t=\"inlineStr\"><is><t>" + text(r * 10 + c, width) + "</t></is></c>";
            sheet += "</row>";
        }
        files << dir.filePath(QStringLiteral("limits-inline.xlsx"));
        writeWorkbook(files.last(), QByteArray(), sheet);
    }
    for (const QString &file : files) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), file});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            fail(QStringLiteral("reading %1 failed").arg(file));
    }
    return 0;
}
