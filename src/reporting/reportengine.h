#pragma once
#include "reporting/barchart.h"
#include "reporting/reportlayout.h"
#include "reporting/reportrequest.h"

#include <QDateTime>
#include <QHash>
#include <QVector>
#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QSqlDatabase;
class QTextDocument;
class LiveTables;

// Fills a layout from a store and lays it out on pages. Everything is read into
// memory once; the pages are QTextDocuments (one per run of table rows on a
// page) built when first painted, so showing page 1 of a long report is quick.
//
// Coordinates: the engine lays pages out at 96 units per inch and scales the
// painter to whatever device it paints on (screen preview, printer, PDF).
class ReportEngine
{
public:
    // One printed line of the report's body.
    struct Band
    {
        enum class Kind { GroupHeader, Detail, GroupFooter, GrandTotal, Empty, SectionTitle, Chart };
        Kind kind = Kind::Detail;
        int section = 0;
        int level = 0;          // group level of headers and footers
        QStringList cells;      // display text per column (one text for spanning bands)
        QVariantList values;    // raw values per column (details and totals)
        double height = 0;      // layout units
        QList<QStringList> lines; // per column: its text broken into printed lines
        QList<int> spanEnd;     // per column: the column after the last one its text may use
    };
    // The main report is section 0; each subreport adds one.
    struct Section
    {
        QString title;
        QList<ReportColumn> columns;
        QList<BarChart::Bar> chartBars;
        ReportChart chart;
    };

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

    int pageCount() const { return int(m_pages.size()); }
    QPageLayout pageLayout() const;
    // Size of a page and of the body area between header and footer, layout units.
    QSizeF pageSize() const { return m_pageSize; }
    double bodyHeight() const { return m_bodyHeight; }
    // Lowest edge of the page's content below the body top; never above bodyHeight().
    double contentHeight(int page) const;
    // Bands on a page, in order.
    QList<int> pageBands(int page) const;
    // The table documents of a page (built on first use).
    QList<const QTextDocument *> pageDocuments(int page) const;

    // Paints page `page` (0-based); the painter's origin is the paper's top
    // left corner on `p->device()`.
    void paintPage(QPainter *p, int page) const;
    // Paints every page on a printer or PDF writer whose margins are zero;
    // false when the painter could not start.
    bool print(QPagedPaintDevice *device) const;
    // Builds every page's documents now instead of on first paint.
    void prepareAll() const;

    // Display text of a value in a column format ("0.00", "#,##0.00", "date", ...).
    static QString formatValue(const QVariant &value, const QString &format);
    // Plain text for files: numbers without thousands separators, dates as YYYY-MM-DD.
    static QString exportValue(const QVariant &value, const QString &format);
    // Date of a stored value ("2026-12-13", QDate, QDateTime); invalid when none.
    static QDate toDate(const QVariant &value);
    // Rewrites ?1, ?2 ... into plain positional markers and lists which
    // parameter each marker takes. Text in quotes and comments is left alone.
    static QString bindableQuery(const QString &sql, QList<int> *order);

private:
    struct Block
    {
        bool chart = false;
        int section = 0;
        QList<int> bands;
        double y = 0;           // from the body top
        double height = 0;
        mutable std::shared_ptr<QTextDocument> doc;
    };
    struct Page
    {
        QList<Block> blocks;
    };

    // Where the fields a section shows, groups by and charts stand in its
    // query's rows.
    struct FieldIndexes
    {
        QList<int> columns;
        QList<int> groups;
        int chartLabel = -1;
        int chartValue = -1;
    };

    bool fail(const QString &why);
    bool readSection(const QSqlDatabase &db, const ReportLayout &layout, const QMap<int, QVariant> &params,
                     const QString &title, int section);
    bool openSectionQuery(const QSqlDatabase &db, const ReportLayout &layout, const QMap<int, QVariant> &params,
                          const QString &file, QSqlQuery *query);
    bool resolveFields(const QSqlRecord &record, const ReportLayout &layout, const QString &file,
                       FieldIndexes *indexes);
    // Puts a section's chart before its first table row or after its last.
    void placeChart(int section, bool atStart);
    QString substitute(const QString &text, const QMap<int, QVariant> &params, const ReportLayout &layout,
                       const QHash<QString, QString> &fields) const;
    QString paramText(const QVariant &value, const ReportLayout &layout, int position) const;
    void calibrate();
    double bandHeight(const Band &band) const;
    QFont bandFont(Band::Kind kind) const;
    QList<double> columnEdges(int section) const;
    void fitOneLineColumns();
    QStringList wrap(const QString &text, const QFont &font, double width) const;
    void wrapBand(Band &band, const QList<ReportColumn> &columns, const QList<double> &edges) const;
    static int lineCount(const Band &band);
    Band headingBand(int section) const;
    void paginate();
    std::shared_ptr<QTextDocument> buildDocument(int section, const QList<int> &bands, const QList<Band> &source) const;
    const QTextDocument *document(const Block &block) const;
    double headerHeight() const;
    QFont font(double pt, bool bold = false, bool italic = false) const;

    QString m_dataDir;
    // During a run on the report store of a folder whose main store is on a
    // server: what the layout reads of the main store.
    std::unique_ptr<LiveTables> m_live;
    ReportRequest m_request;
    ReportLayout m_layout;
    QString m_error;
    bool m_ready = false;
    QStringList m_headerLines;
    QList<Section> m_sections;
    QList<Band> m_bands;
    std::vector<Page> m_pages;
    QDateTime m_printedAt;
    QSizeF m_pageSize;
    double m_margin = 0;
    double m_bodyHeight = 0;
    double m_bodyWidth = 0;
    // Measured height of one printed line per band kind; the column headings
    // of each section, broken into lines.
    double m_lineHeight[7] = {};
    QList<Band> m_headings;
    // Per section: column edges after one-line columns took the room they
    // need, and the size factor of each column's cells (1: the body size).
    QList<QList<double>> m_edges;
    QList<QList<double>> m_cellScale;
    mutable QHash<QString, QVector<double>> m_asciiAdvance; // per font: advances of the ASCII characters
    QImage m_device;            // fixes the layout resolution at 96 dpi
};
