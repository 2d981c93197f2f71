#pragma once
#include "reporting/reportband.h"
#include "reporting/reportpagination.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// Paints the pages a pagination laid out: the page header, each block's rows
// (a QTextDocument per run of table rows, built when first painted, so
// showing page 1 of a long report is quick) over their backgrounds and rules,
// the charts, and the footer. Also decides where a section's chart stands in
// the flow of its bands.
class ReportPainter
{
public:
    // What the header and footer of every page show.
    struct Frame
    {
        QStringList headerLines;
        QString title;
        QDateTime printedAt;
    };

    // Reads the engine's sections, bands and pagination as they are at the
    // time of painting.
    ReportPainter(const ReportPagination &pagination, const QList<ReportSection> &sections,
                  const QList<ReportBand> &bands);
    ~ReportPainter();
    ReportPainter(const ReportPainter &) = delete;
    ReportPainter &operator=(const ReportPainter &) = delete;

    // Forgets the documents built for the pages.
    void clear();

    // Puts a section's chart before its first table row (after its title) or
    // after its last.
    static void placeChart(QList<ReportBand> *bands, int section, bool atStart);

    // Lowest edge of the page's content below the body top.
    double contentHeight(int page) const;
    // The table documents of a page (built on first use).
    QList<const QTextDocument *> pageDocuments(int page) const;
    // Builds every page's documents now instead of on first paint.
    void prepareAll() const;

    // Paints page `page` (0-based); the painter's origin is the paper's top
    // left corner on `p->device()`.
    void paintPage(QPainter *p, int page, const Frame &frame) const;
    // Paints every page on a printer or PDF writer whose margins are zero;
    // false when the painter could not start.
    bool print(QPagedPaintDevice *device, const Frame &frame) const;

private:
    std::unique_ptr<QTextDocument> buildDocument(const ReportPagination::Block &block) const;
    // How many of a block's bands, from its first, are its section's title:
    // they print above the column headings.
    int titleBands(const ReportPagination::Block &block) const;
    const QTextDocument *document(int page, int block) const;

    const ReportPagination &m_pagination;
    const QList<ReportSection> &m_sections;
    const QList<ReportBand> &m_bands;
    // Per page and block: its document once built.
    mutable std::vector<std::vector<std::unique_ptr<QTextDocument>>> m_documents;
};
