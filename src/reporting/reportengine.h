#pragma once
#include "reporting/reportband.h"
#include "reporting/reportlayout.h"
#include "reporting/reportpagination.h"
#include "reporting/reportpainter.h"
#include "reporting/reportrequest.h"
#include "reporting/reportsource.h"
#include "reporting/reporttext.h"

#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Fills a layout from a store and lays it out on pages: the one object the
// screens, the exporters and the set-up tool hold. A run reads the rows
// through a ReportSource, turns each section's rows into bands with
// ReportGrouping, and lays them out with ReportPagination; ReportPainter
// paints the pages. Everything is read into memory once; a page's documents
// are built when first painted, so showing page 1 of a long report is quick.
class ReportEngine
{
public:
    using Band = ReportBand;
    using Section = ReportSection;

    explicit ReportEngine(const QString &dataDir = QString()); // empty: the session's data folder
    ~ReportEngine();
    ReportEngine(const ReportEngine &) = delete;
    ReportEngine &operator=(const ReportEngine &) = delete;

    // Loads the layout, reads the store and paginates. False with errorText()
    // naming the file or the fault; the previous report is discarded either way.
    bool run(const ReportRequest &request);
    void clear();
    bool hasReport() const { return m_ready; }
    QString errorText() const { return m_error; }

    const ReportLayout &layout() const { return m_layout; }
    const ReportRequest &request() const { return m_request; }
    // The page header's lines with their placeholders filled.
    QStringList headerLines() const { return m_headerLines; }
    const QList<Section> &sections() const { return m_sections; }
    const QList<Band> &bands() const { return m_bands; }
    int detailCount() const;

    QDateTime printedAt() const { return m_printedAt; }
    void setPrintedAt(const QDateTime &when) { m_printedAt = when; }

    int pageCount() const { return m_pagination.pageCount(); }
    QPageLayout pageLayout() const { return ReportPagination::pageLayout(m_layout); }
    // Size of a page and of the body area between header and footer, layout units.
    QSizeF pageSize() const { return m_pagination.pageSize(); }
    double bodyHeight() const { return m_pagination.bodyHeight(); }
    // Lowest edge of the page's content below the body top; never above bodyHeight().
    double contentHeight(int page) const { return m_painter.contentHeight(page); }
    // Bands on a page, in order.
    QList<int> pageBands(int page) const { return m_pagination.pageBands(page); }
    // The table documents of a page (built on first use).
    QList<const QTextDocument *> pageDocuments(int page) const { return m_painter.pageDocuments(page); }

    // Paints page `page` (0-based); the painter's origin is the paper's top
    // left corner on `p->device()`.
    void paintPage(QPainter *p, int page) const;
    // Paints every page on a printer or PDF writer whose margins are zero;
    // false when the painter could not start.
    bool print(QPagedPaintDevice *device) const;
    // Builds every page's documents now instead of on first paint.
    void prepareAll() const { m_painter.prepareAll(); }

    // How values read and how a query's ?N are bound: see ReportText and
    // ReportSource.
    static QString formatValue(const QVariant &value, const QString &format)
    {
        return ReportText::formatValue(value, format);
    }
    static QString exportValue(const QVariant &value, const QString &format)
    {
        return ReportText::exportValue(value, format);
    }
    static QDate toDate(const QVariant &value) { return ReportText::toDate(value); }
    static QString bindableQuery(const QString &sql, QList<int> *order)
    {
        return ReportSource::bindableQuery(sql, order);
    }

private:
    bool fail(const QString &why);
    // Reads one section (0: the layout itself, then its subreports) into bands.
    bool readSection(ReportSource &source, const ReportLayout &layout, const QMap<int, QVariant> &params,
                     const QString &title, int section);
    ReportPainter::Frame frame() const;

    QString m_dataDir;
    ReportRequest m_request;
    ReportLayout m_layout;
    QString m_error;
    bool m_ready = false;
    QStringList m_headerLines;
    QList<Section> m_sections;
    QList<Band> m_bands;
    QDateTime m_printedAt;
    ReportPagination m_pagination;
    ReportPainter m_painter;
};
