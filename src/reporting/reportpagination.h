#pragma once
#include "reporting/reportband.h"
#include "reporting/reportlayout.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>
#include <QVector>
#include <vector>

// Lays a report's bands out on pages: measures the fonts, gives one-line
// columns the room their values need, breaks each cell's text into the lines
// its column holds, and fills pages with blocks (a run of one section's table
// rows under its column headings, or a chart).
//
// Coordinates: pages are laid out at 96 units per inch; the painter scales to
// whatever device it paints on (screen preview, printer, PDF).
class ReportPagination
{
public:
    static constexpr double kDpi = 96.0;
    static constexpr double kBodyPt = 8.5;
    static constexpr double kCellPadding = 3.0;
    static constexpr double kGap = 5.0; // space between two rows' text
    static constexpr double kChartGap = 10.0;

    struct Block
    {
        bool chart = false;
        int section = 0;
        QList<int> bands;
        double y = 0;           // from the body top
        double height = 0;
        // A subreport title standing alone before its chart carries no
        // column headings; every other table block starts with them.
        bool headings = true;
    };
    struct Page
    {
        QList<Block> blocks;
    };

    ReportPagination();

    void clear();
    // Wraps every band to its section's columns, sets its height and breaks
    // the bands into pages below a header of `headerLines`.
    void layOut(const QPageLayout &pageLayout, const QStringList &headerLines, const QList<ReportSection> &sections,
                QList<ReportBand> *bands);

    // The paper a layout is printed on, without margins.
    static QPageLayout pageLayout(const ReportLayout &layout);

    int pageCount() const { return int(m_pages.size()); }
    const Page &page(int page) const { return m_pages.at(page); }
    // Bands on a page, in order.
    QList<int> pageBands(int page) const;

    // Size of a page and of the body area between header and footer, layout units.
    QSizeF pageSize() const { return m_pageSize; }
    double margin() const { return m_margin; }
    double bodyWidth() const { return m_bodyWidth; }
    double bodyHeight() const { return m_bodyHeight; }
    // A section's column headings, broken into lines, with their height.
    ReportBand headingBand(int section) const;
    // Edges of a section's columns from the body's left side.
    QList<double> columnEdges(int section) const;
    // The size factor of each column's detail cells (1: the body size).
    QList<double> cellScale(int section) const { return m_cellScale.value(section); }

    // The layout resolution: the device documents and metrics are made for.
    QImage *device() const { return const_cast<QImage *>(&m_device); }

    static QFont font(double pt, bool bold = false, bool italic = false);
    static QFont bandFont(ReportBand::Kind kind);
    static int lineCount(const ReportBand &band);
    // Whether a cell is printed whole on one line, never broken: figures of
    // rows and totals, and document numbers in rows.
    static bool keepsWhole(const ReportBand &band, const ReportColumn &column, int cell);
    // Whether a cell holds a figure (a number the row or total prints).
    static bool isFigure(const ReportBand &band, const ReportColumn &column, int cell);
    static double mmToUnits(double mm) { return mm / 25.4 * kDpi; }

private:
    void calibrate();
    double bandHeight(const ReportBand &band) const;
    void fitOneLineColumns(const QList<ReportBand> &bands);
    QStringList wrap(const QString &text, const QFont &font, double width) const;
    void wrapBand(ReportBand &band, const QList<ReportColumn> &columns, const QList<double> &edges) const;
    void paginate(const QList<ReportBand> &bands);
    double headerHeight(const QStringList &headerLines) const;

    QList<ReportSection> m_sections;
    std::vector<Page> m_pages;
    QSizeF m_pageSize;
    double m_margin = 0;
    double m_bodyHeight = 0;
    double m_bodyWidth = 0;
    // Measured height of one printed line per band kind; the column headings
    // of each section, broken into lines.
    double m_lineHeight[7] = {};
    QList<ReportBand> m_headings;
    // Per section: column edges after one-line columns took the room they
    // need, and the size factor of each column's cells (1: the body size).
    QList<QList<double>> m_edges;
    QList<QList<double>> m_cellScale;
    mutable QHash<QString, QVector<double>> m_asciiAdvance; // per font: advances of the ASCII characters
    QImage m_device;            // fixes the layout resolution at 96 dpi
};
