// Feeds arbitrary text to the report layout parser: it either reads a layout
// or names the fault.
#include "reporting/reportlayout.h"

#include <cstdint>
#include <cstdlib>

// Only the parser is fuzzed: the built-in layouts it could otherwise look up
// are not linked in.
void initQuelloraResources() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    ReportLayout layout;
    QString error;
    if (!layout.parse(text, QStringLiteral("fuzz.rpt"), &error)) {
        if (error.isEmpty())
            abort(); // a refusal always names its fault
        return 0;
    }
    if (layout.query.isEmpty() || layout.columns.isEmpty() || layout.title.isEmpty())
        abort(); // a layout it accepts can be rendered
    for (const ReportColumn &c : layout.columns)
        if (c.field.isEmpty() || !(c.width > 0))
            abort();
    return 0;
}
