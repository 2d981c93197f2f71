#include "reporting/reportpreparations.h"

#include "reporting/reportlayout.h"

#include <QHash>

namespace {
QHash<QString, ReportPreparation> &table()
{
    static QHash<QString, ReportPreparation> t;
    return t;
}
QString key(const QString &layout)
{
    return ReportLayout::fileName(layout).toLower();
}
} // namespace

namespace ReportPreparations {

void add(const QString &layout, ReportPreparation preparation)
{
    table().insert(key(layout), std::move(preparation));
}

std::optional<ReportPreparation> find(const QString &layout)
{
    const auto it = table().constFind(key(layout));
    if (it == table().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> runFor(const PreparationContext &context)
{
    const auto prep = find(context.request.layout());
    if (!prep)
        return std::nullopt;
    return (*prep)(context);
}

} // namespace ReportPreparations
