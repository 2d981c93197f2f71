/*
 * Keeps a process-wide registry from layout file names to the computation each layout needs and
 * the store it then reads. Keys are the lowercased file name, so different spellings of one layout
 * meet. add replaces earlier entries, and find, storeOf and runFor look a layout up.
 */
#include "reporting/reportpreparations.h"

#include "reporting/reportlayout.h"

#include <QHash>

namespace {
struct Entry
{
    ReportRequest::Store reads;
    LayoutPreparation run;
};
// A function-local static is created on first use, so registrations made during other static
// initialisation still find it.
QHash<QString, Entry> &table()
{
    static QHash<QString, Entry> t;
    return t;
}
QString key(const QString &layout)
{
    return ReportLayout::fileName(layout).toLower();
}
} // namespace

namespace ReportPreparations {

void add(const QString &layout, LayoutPreparation preparation)
{
    // Layouts registered without a store read the scratch store.
    add(layout, ReportRequest::Store::Scratch, std::move(preparation));
}

void add(const QString &layout, ReportRequest::Store reads, LayoutPreparation preparation)
{
    // A second registration for the same layout replaces the first.
    table().insert(key(layout), {reads, std::move(preparation)});
}

std::optional<LayoutPreparation> find(const QString &layout)
{
    const auto it = table().constFind(key(layout));
    if (it == table().constEnd())
        return std::nullopt;
    return it->run;
}

std::optional<ReportRequest::Store> storeOf(const QString &layout)
{
    const auto it = table().constFind(key(layout));
    if (it == table().constEnd())
        return std::nullopt;
    return it->reads;
}

std::optional<QString> runFor(const PreparationContext &context)
{
    const auto prep = find(context.request.layout());
    if (!prep)
        return std::nullopt;
    // Gives nothing both when no computation is registered and when the computation allows the
    // report.
    return (*prep)(context);
}

} // namespace ReportPreparations
