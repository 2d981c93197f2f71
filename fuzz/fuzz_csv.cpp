// Feeds arbitrary bytes to the CSV reader: it either reads them or says why
// not, and what it reads is well formed.
#include "importing/importfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ImportFile file;
    if (!file.readCsv(bytes)) {
        if (file.error().isEmpty() || !file.rows().isEmpty())
            abort(); // a refusal always says why and keeps no rows
        return 0;
    }
    int last = 0;
    for (const ImportFile::Row &row : file.rows()) {
        if (row.number <= last || row.cells.isEmpty() || row.cells.size() > ImportFile::maxColumns)
            abort(); // rows in file order, none empty, within the limits
        last = row.number;
    }
    // Both separators, whichever the guess would pick.
    for (const char separator : {',', ';'}) {
        QString error;
        if (!ImportFile::parseCsv(QByteArrayView(bytes), separator, &error) && error.isEmpty())
            abort();
    }
    return 0;
}
