/*
 * Runs a report: loads the layout, opens its ReportSource, completes the parameters, reads the
 * main section and then each subreport into bands, and paginates. m_painter is built over
 * references to m_pagination, m_sections and m_bands, so clear() resets it together with the data
 * it reads. Every failure goes through fail, which empties the engine and keeps only the message,
 * and painting or printing does nothing until a run succeeds.
 */
#include "reporting/reportengine.h"
#include "reporting/reportgrouping.h"

#include "base/session.h"

#include <QSqlQuery>

ReportEngine::ReportEngine(const QString &dataDir)
    : m_dataDir(dataDir), m_painter(m_pagination, m_sections, m_bands)
{
}

ReportEngine::~ReportEngine() = default;

void ReportEngine::clear()
{
    m_ready = false;
    m_error.clear();
    m_layout = ReportLayout();
    m_headerLines.clear();
    m_sections.clear();
    m_bands.clear();
    m_painter.clear();
    m_pagination.clear();
}

bool ReportEngine::fail(const QString &why)
{
    // Copied before clear() in case the argument refers to m_error, which clear() empties.
    const QString keep = why;
    clear();
    m_error = keep;
    return false;
}

int ReportEngine::detailCount() const
{
    int n = 0;
    for (const Band &b : m_bands)
        if (b.kind == Band::Kind::Detail)
            ++n;
    return n;
}

bool ReportEngine::run(const ReportRequest &request)
{
    // Cleared first, so a failed run leaves no earlier report behind.
    clear();
    m_request = request;
    const QString dataDir = m_dataDir.isEmpty() ? Session::dataDir() : m_dataDir;
    QString why;
    ReportLayout layout;
    if (!layout.load(request.layout(), dataDir, &why))
        return fail(why);

    ReportSource source(dataDir);
    why = source.open(request);
    if (!why.isEmpty())
        return fail(why);

    // Positional values; company parameters the caller left out come from the
    // company details.
    QMap<int, QVariant> params;
    // Only the positions the request has are filled; fillParameters supplies company values for
    // the gaps and names any still missing.
    for (int i = 1; i <= request.parameterCount(); ++i)
        if (request.hasParameter(i))
            params.insert(i, request.parameter(i));
    QString missing;
    params = source.fillParameters(layout, params, &missing);
    if (!missing.isEmpty())
        return fail(missing);

    m_layout = layout;
    QStringList header = layout.header;
    if (header.isEmpty())
        header = {QStringLiteral("{company}"), QStringLiteral("{title}")};
    QStringList lines;
    for (const QString &h : header)
        lines << ReportText::substitute(h, params, layout, {});

    bool ok = readSection(source, layout, params, QString(), 0);
    // Subreports are read only while every section so far succeeded; subreport s becomes section s
    // + 1.
    for (int s = 0; ok && s < layout.subreports.size(); ++s) {
        const ReportSubreport &sub = layout.subreports.at(s);
        ReportLayout subLayout;
        if (!subLayout.load(sub.layout, dataDir, &why))
            return fail(why);
        QMap<int, QVariant> sp = request.subreportParameters(sub.name);
        missing.clear();
        sp = source.fillParameters(subLayout, sp, &missing);
        if (!missing.isEmpty())
            return fail(missing);
        ok = readSection(source, subLayout, sp, ReportText::substitute(subLayout.title, sp, subLayout, {}), s + 1);
    }
    // Closed before ok is checked; a failing readSection has already recorded its error through
    // fail.
    source.close();
    if (!ok)
        return false;

    m_layout = layout;
    m_headerLines = lines;
    // clear() leaves m_printedAt alone, so a time set by setPrintedAt, or the first run's time,
    // carries over to later runs.
    if (!m_printedAt.isValid())
        m_printedAt = QDateTime::currentDateTime();
    // pageLayout() reads m_layout, which must be set before this call.
    m_pagination.layOut(pageLayout(), m_headerLines, m_sections, &m_bands);
    m_ready = true;
    return true;
}

bool ReportEngine::readSection(ReportSource &source, const ReportLayout &layout, const QMap<int, QVariant> &params,
                               const QString &title, int sectionIndex)
{
    // The file name comes from the last /-separated segment of the layout's source.
    const QString file = ReportLayout::fileName(layout.source.section(QLatin1Char('/'), -1));
    QString why;
    QSqlQuery q;
    if (!source.query(layout, params, file, &q, &why))
        return fail(why);
    ReportGrouping grouping(layout, params, sectionIndex, &m_bands);
    Section section;
    if (!grouping.read(q, title, file, &section, &why))
        return fail(why);
    // A chart band is placed only when the section has rows.
    if (layout.chart.enabled && grouping.rowCount() > 0)
        ReportPainter::placeChart(&m_bands, sectionIndex, layout.chart.atStart);
    m_sections << section;
    return true;
}

ReportPainter::Frame ReportEngine::frame() const
{
    return {m_headerLines, m_layout.title, m_printedAt};
}

void ReportEngine::paintPage(QPainter *p, int page) const
{
    // No report yet, or the last run failed: nothing is painted.
    if (!m_ready)
        return;
    m_painter.paintPage(p, page, frame());
}

bool ReportEngine::print(QPagedPaintDevice *device) const
{
    if (!m_ready)
        return false;
    return m_painter.print(device, frame());
}
