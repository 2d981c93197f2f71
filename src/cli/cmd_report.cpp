// report: a layout rendered to a file without a window.
#include "cli/command.h"

#include "reporting/reportengine.h"
#include "reporting/reportexporter.h"
#include "reporting/reportlayout.h"
#include "reporting/reportpreparations.h"
#include "reporting/reportrequest.h"
#include "db/dberror.h"
#include "db/mainstore.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace Cli {

int report(const QStringList &args)
{
    if (args.size() < 4)
        return usage();
    const QString dir = args.at(2);
    const QString layoutName = args.at(3);
    QStringList values;
    QString outPath;
    ReportExporter::Format format = ReportExporter::Format::Pdf;
    bool scratch = false;
    int outputs = 0;
    for (int i = 4; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a == QLatin1String("--scratch")) {
            scratch = true;
            continue;
        }
        if (i + 1 >= args.size())
            return usage();
        if (a == QLatin1String("--param"))
            values << args.at(++i);
        else if (a == QLatin1String("--pdf") || a == QLatin1String("--csv") || a == QLatin1String("--xlsx")) {
            format = a == QLatin1String("--pdf") ? ReportExporter::Format::Pdf
                : a == QLatin1String("--csv")    ? ReportExporter::Format::Csv
                                                 : ReportExporter::Format::Xlsx;
            outPath = args.at(++i);
            ++outputs;
        } else
            return usage();
    }
    if (outputs != 1)
        return usage();
    if (!Db::hasMainStore(dir)) {
        err() << "There is no data folder with a main store at " << dir << "\n";
        return 1;
    }

    ReportLayout layout;
    QString why;
    if (!layout.load(layoutName, dir, &why)) {
        err() << why << "\n";
        return 1;
    }
    // The values fill the parameters in position order; the company name
    // parameters are filled by the engine from the data folder.
    // A layout filled by a computation reads the store that computation writes.
    const auto prepared = ReportPreparations::storeOf(layoutName);
    ReportRequest request(layoutName, scratch ? ReportRequest::Store::Scratch
                                              : prepared.value_or(ReportRequest::Store::Main));
    QList<ReportParameter> params = layout.parameters;
    std::sort(params.begin(), params.end(), [](const ReportParameter &a, const ReportParameter &b) { return a.position < b.position; });
    int next = 0;
    for (const ReportParameter &p : params) {
        if (p.kind == ReportParameter::Kind::Company)
            continue;
        if (next >= values.size())
            break;
        const QString v = values.at(next++);
        if (p.kind == ReportParameter::Kind::Date) {
            const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) {
                err() << "Parameter " << p.position << " (" << p.caption << ") must be a date as YYYY-MM-DD, not \"" << v << "\".\n";
                return 1;
            }
            request.setParameter(p.position, d);
        } else if (p.kind == ReportParameter::Kind::Number) {
            bool ok = false;
            const double x = v.toDouble(&ok);
            if (!ok) {
                err() << "Parameter " << p.position << " (" << p.caption << ") must be a number, not \"" << v << "\".\n";
                return 1;
            }
            request.setParameter(p.position, x);
        } else {
            request.setParameter(p.position, v);
        }
    }
    if (next < values.size()) {
        err() << "The layout " << ReportLayout::fileName(layoutName) << " takes " << next << " parameter value(s), "
              << values.size() << " were given.\n";
        return 1;
    }

    // A subreport takes the values of the report's parameters of the same
    // name (an estimate's lines take the estimate's project), as the screens
    // pass them; a layout that cannot be read is named by the engine below.
    for (const ReportSubreport &sub : layout.subreports) {
        ReportLayout subLayout;
        QString subWhy;
        if (!subLayout.load(sub.layout, dir, &subWhy))
            continue;
        for (const ReportParameter &sp : subLayout.parameters)
            for (const ReportParameter &p : layout.parameters)
                if (p.kind != ReportParameter::Kind::Company && request.hasParameter(p.position)
                    && p.name.compare(sp.name, Qt::CaseInsensitive) == 0)
                    request.setSubreportParameter(sub.name, sp.position, request.parameter(p.position));
    }

    // Opening the stores makes the firm's date form the run's, as signing in
    // does. The computation the layout needs runs first, with the same
    // values, as on the report screens; a report never shows what an earlier
    // run left.
    Stores stores(dir);
    if (!stores.ok()) {
        err() << stores.why() << "\n";
        return 1;
    }
    if (ReportPreparations::find(layoutName)) {
        std::optional<QString> refused;
        try {
            refused = ReportPreparations::runFor({stores.main, stores.scratch, request, {}});
        } catch (const DbError &e) {
            err() << e.doing() << ": " << e.dbText() << "\n";
            return 1;
        }
        if (refused) {
            err() << *refused << "\n";
            return 1;
        }
    }

    ReportEngine engine(QDir(dir).absolutePath());
    if (!engine.run(request)) {
        err() << engine.errorText() << "\n";
        return 1;
    }
    if (!ReportExporter::write(format, engine, outPath, &why)) {
        err() << why << "\n";
        return 1;
    }
    out() << "Wrote " << outPath << " (" << engine.pageCount() << " page(s), " << engine.detailCount() << " row(s))\n";
    return 0;
}

} // namespace Cli
