/*
 * Paints the pages a ReportPagination laid out, in layout units scaled to the device. For each
 * table block it builds a QTextDocument in which every printed line of a band is one text block,
 * with each cell placed by a tab stop at the section's column edges. These documents are built on
 * first request and cached per page and block. paintPage draws the header, then each block's row
 * backgrounds under its document (or a bar chart), then the footer. The painter only holds
 * references to the pagination, sections and bands, so cached documents outlive changes to them
 * until clear() is called.
 */
#include "reporting/reportpainter.h"
#include "reporting/reportpagination.h"
#include "reporting/reporttext.h"

#include "base/dates.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Same constants as the pagination, so painting places text exactly where the layout measured it.
constexpr double kDpi = ReportPagination::kDpi;
constexpr double kBodyPt = ReportPagination::kBodyPt;
constexpr double kCellPadding = ReportPagination::kCellPadding;
constexpr double kGap = ReportPagination::kGap;

QFont font(double pt, bool bold = false, bool italic = false) { return ReportPagination::font(pt, bold, italic); }
QFont bandFont(ReportBand::Kind kind) { return ReportPagination::bandFont(kind); }
int lineCount(const ReportBand &band) { return ReportPagination::lineCount(band); }

const QColor kHeadingBg(0xdc, 0xe6, 0xf1);
const QColor kHeadingFg(0x1f, 0x2f, 0x46);
const QColor kStripeBg(0xf5, 0xf7, 0xfa);
const QColor kGroupBg(0xec, 0xef, 0xf3);
const QColor kFooterBg(0xf0, 0xf0, 0xf0);
const QColor kTotalBg(0xdc, 0xe6, 0xf1);
const QColor kRule(0x9a, 0xa8, 0xb8);

} // namespace

ReportPainter::ReportPainter(const ReportPagination &pagination, const QList<ReportSection> &sections,
                             const QList<ReportBand> &bands)
    : m_pagination(pagination), m_sections(sections), m_bands(bands)
{
}

ReportPainter::~ReportPainter() = default;

void ReportPainter::clear()
{
    m_documents.clear();
}

// The chart band carries only its kind and section. The walk back from the list's end assumes the
// section's bands are the last ones. Example: [title s1, row s1, row s1] starts at 3, stops at 1
// on the title, and the chart goes in at 1. With no bands of this section at the end, the chart is
// appended.
void ReportPainter::placeChart(QList<ReportBand> *bands, int sectionIndex, bool atStart)
{
    ReportBand b;
    b.kind = ReportBand::Kind::Chart;
    b.section = sectionIndex;
    if (!atStart) {
        *bands << b;
        return;
    }
    // Before the section's first table row (after its title).
    int at = int(bands->size());
    while (at > 0 && bands->at(at - 1).section == sectionIndex && bands->at(at - 1).kind != ReportBand::Kind::SectionTitle)
        --at;
    bands->insert(at, b);
}

// buildDocument and paintPage both use this count, so titles, headings and rows stack in the same
// order in text and backgrounds.
int ReportPainter::titleBands(const ReportPagination::Block &block) const
{
    int n = 0;
    while (n < block.bands.size() && m_bands.at(block.bands.at(n)).kind == ReportBand::Kind::SectionTitle)
        ++n;
    return n;
}

std::unique_ptr<QTextDocument> ReportPainter::buildDocument(const ReportPagination::Block &block) const
{
    const int sectionIndex = block.section;
    const QList<ReportBand> &source = m_bands;
    auto doc = std::make_unique<QTextDocument>();
    // Measures on the pagination's 96 dpi device, so heights match what paginate counted.
    doc->documentLayout()->setPaintDevice(m_pagination.device());
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font(kBodyPt));
    doc->setUndoRedoEnabled(false);
    QTextOption opt = doc->defaultTextOption();
    // Lines were already broken by the pagination; wrapping again would change the heights the
    // pages were cut to.
    opt.setWrapMode(QTextOption::NoWrap);
    doc->setDefaultTextOption(opt);
    doc->setTextWidth(m_pagination.bodyWidth());

    const ReportSection &section = m_sections.at(sectionIndex);
    const QList<double> edges = m_pagination.columnEdges(sectionIndex);

    QTextCursor cur(doc.get());
    // One edit block: the document is laid out once at the end.
    cur.beginEditBlock();
    // A new document already holds one empty block; the first line reuses it instead of leaving an
    // empty line on top.
    bool firstBlock = true;
    const QList<double> scale = m_pagination.cellScale(sectionIndex);
    // Tab stops are rebuilt for every line because empty cells are skipped and shift which tab
    // each text uses.
    auto emitBand = [&](const ReportBand &b, const QTextCharFormat &cf, const QColor &color) {
        const int n = lineCount(b);
        for (int k = 0; k < n; ++k) {
            QTextBlockFormat bf;
            // Collapsing margins: the gap between two rows is kGap.
            bf.setTopMargin(k == 0 ? kGap : 0);
            // Adjacent blocks' margins collapse, so bands end up kGap apart, not 2×kGap.
            bf.setBottomMargin(k == n - 1 ? kGap : 0);
            QList<QTextOption::Tab> tabs;
            QStringList cellTexts;
            QList<double> cellScales;
            for (int c = 0; c < b.lines.size(); ++c) {
                const QStringList &cl = b.lines.at(c);
                // A cell without lines emits neither tab nor text.
                if (cl.isEmpty())
                    continue;
                // A cell may span up to the edge of column spanEnd; for example, spanEnd 3 on cell
                // 1 puts its right edge at edges[3].
                const int end = b.spanEnd.value(c, c + 1);
                const bool spanning = b.kind == ReportBand::Kind::GroupHeader || b.kind == ReportBand::Kind::SectionTitle
                    || b.kind == ReportBand::Kind::Empty;
                const Qt::Alignment al = spanning ? Qt::AlignLeft : section.columns.at(c).align;
                // Past the last edge, the right side falls back to the body width.
                const double x0 = edges.value(c), x1 = edges.value(end, m_pagination.bodyWidth());
                // Right-aligned text ends one padding inside its right edge, left-aligned text
                // starts one padding in. Centred text uses the middle of column c alone, whatever
                // the span.
                if (al == Qt::AlignRight)
                    tabs << QTextOption::Tab(x1 - kCellPadding, QTextOption::RightTab);
                else if (al == Qt::AlignHCenter)
                    tabs << QTextOption::Tab((x0 + edges.value(c + 1)) / 2, QTextOption::CenterTab);
                else
                    tabs << QTextOption::Tab(x0 + kCellPadding, QTextOption::LeftTab);
                // When a cell has fewer lines than the band, value(k) yields an empty text, so its
                // tab still keeps the later cells in place.
                cellTexts << cl.value(k);
                // Only whole-kept cells outside spanning bands take the pagination's cell scale;
                // all other cells print at full size.
                cellScales << (!spanning && ReportPagination::keepsWhole(b, section.columns.at(c), c) ? scale.value(c, 1.0)
                                                                                                   : 1.0);
            }
            bf.setTabPositions(tabs);
            QTextCharFormat f = cf;
            if (color.isValid())
                f.setForeground(color);
            if (firstBlock) {
                cur.setBlockFormat(bf);
                cur.setBlockCharFormat(f);
                firstBlock = false;
            } else {
                cur.insertBlock(bf, f);
            }
            for (int i = 0; i < cellTexts.size(); ++i) {
                // Only the text shrinks; the tab keeps the full format. For example, 8.5 pt at
                // scale 0.8 gives 6.8 pt.
                if (cellScales.at(i) < 1.0) {
                    QTextCharFormat small = f;
                    QFont sf = f.font();
                    sf.setPointSizeF(sf.pointSizeF() * cellScales.at(i));
                    small.setFont(sf);
                    cur.insertText(QStringLiteral("\t"), f);
                    cur.insertText(cellTexts.at(i), small);
                } else {
                    cur.insertText(QLatin1Char('\t') + cellTexts.at(i), f);
                }
            }
        }
    };

    // One character format per band kind, indexed by the kind's integer value.
    QTextCharFormat fmt[7];
    for (int k = 0; k < 7; ++k)
        fmt[k].setFont(bandFont(ReportBand::Kind(k)));
    const auto emitSource = [&](int i) {
        const ReportBand &b = source.at(i);
        // Charts are painted from chart blocks, not as text.
        if (b.kind == ReportBand::Kind::Chart)
            return;
        // An invalid colour leaves the format's own foreground.
        const QColor color = b.kind == ReportBand::Kind::SectionTitle ? kHeadingFg
            : b.kind == ReportBand::Kind::Empty                       ? QColor(0x55, 0x55, 0x55)
                                                                : QColor();
        emitBand(b, fmt[int(b.kind)], color);
    };
    // A subreport's title heads its part: above the column headings.
    const int titles = titleBands(block);
    for (int k = 0; k < titles; ++k)
        emitSource(block.bands.at(k));
    // Headings use the GroupFooter font; their colour is set on the format, hence the invalid
    // colour passed below.
    if (block.headings) {
        QTextCharFormat headFmt;
        headFmt.setFont(bandFont(ReportBand::Kind::GroupFooter));
        headFmt.setForeground(kHeadingFg);
        emitBand(m_pagination.headingBand(sectionIndex), headFmt, QColor());
    }
    for (int k = titles; k < block.bands.size(); ++k)
        emitSource(block.bands.at(k));
    cur.endEditBlock();
    return doc;
}

const QTextDocument *ReportPainter::document(int page, int block) const
{
    // Resizing keeps documents at indices still in range and adds empty slots. Each slot is built
    // once, until clear().
    if (m_documents.size() != size_t(m_pagination.pageCount()))
        m_documents.resize(size_t(m_pagination.pageCount()));
    auto &docs = m_documents[size_t(page)];
    const QList<ReportPagination::Block> &blocks = m_pagination.page(page).blocks;
    if (docs.size() != size_t(blocks.size()))
        docs.resize(size_t(blocks.size()));
    auto &doc = docs[size_t(block)];
    if (!doc)
        doc = buildDocument(blocks.at(block));
    return doc.get();
}

// A chart counts its block height; a table counts its laid-out document height plus kGap. The
// result is the largest bottom over the page's blocks.
double ReportPainter::contentHeight(int page) const
{
    if (page < 0 || page >= m_pagination.pageCount())
        return 0;
    double bottom = 0;
    const QList<ReportPagination::Block> &blocks = m_pagination.page(page).blocks;
    for (int k = 0; k < blocks.size(); ++k) {
        const ReportPagination::Block &b = blocks.at(k);
        double h = b.height;
        if (!b.chart)
            h = document(page, k)->documentLayout()->documentSize().height() + kGap;
        bottom = std::max(bottom, b.y + h);
    }
    return bottom;
}

// The pointers stay owned by the painter and are valid until clear().
QList<const QTextDocument *> ReportPainter::pageDocuments(int page) const
{
    QList<const QTextDocument *> out;
    if (page < 0 || page >= m_pagination.pageCount())
        return out;
    const QList<ReportPagination::Block> &blocks = m_pagination.page(page).blocks;
    for (int k = 0; k < blocks.size(); ++k)
        if (!blocks.at(k).chart)
            out << document(page, k);
    return out;
}

void ReportPainter::prepareAll() const
{
    for (int page = 0; page < m_pagination.pageCount(); ++page)
        pageDocuments(page);
}

void ReportPainter::paintPage(QPainter *p, int page, const Frame &frame) const
{
    if (page < 0 || page >= m_pagination.pageCount())
        return;
    p->save();
    const QPaintDevice *dev = p->device();
    // Layout units become device pixels; a 300 dpi printer scales by 3.125.
    p->scale(dev->logicalDpiX() / kDpi, dev->logicalDpiY() / kDpi);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    // The painter resolves fonts for its device and then scales them again:
    // fonts drawn directly are sized so the two cancel out.
    const double shrink = kDpi / dev->logicalDpiY();
    const auto devFont = [&](double pt, bool bold = false) { return font(pt * shrink, bold); };

    const double left = m_pagination.margin(), width = m_pagination.bodyWidth();
    double y = m_pagination.margin();
    // Page header: company, title, then the lines with the parameters.
    for (int i = 0; i < frame.headerLines.size(); ++i) {
        // Metrics use the unshrunk font on the layout device, so the heights are in layout units.
        const QFont f = i == 0 ? font(13, true) : i == 1 ? font(11, true) : font(9);
        const QFontMetricsF fm(f, m_pagination.device());
        p->setFont(i == 0 ? devFont(13, true) : i == 1 ? devFont(11, true) : devFont(9));
        p->setPen(i < 2 ? kHeadingFg : QColor(0x33, 0x33, 0x33));
        p->drawText(QRectF(left, y, width, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                    fm.elidedText(frame.headerLines.at(i), Qt::ElideRight, width));
        // The header's height sets bodyTop, and every block's y is measured from there.
        y += fm.height() + 1;
    }
    // Rule 4 units below the header text; the body starts 6 units below the rule.
    y += 4;
    p->setPen(QPen(kRule, 1));
    p->drawLine(QPointF(left, y), QPointF(left + width, y));
    y += 6;
    const double bodyTop = y;

    const QList<ReportPagination::Block> &blocks = m_pagination.page(page).blocks;
    for (int k = 0; k < blocks.size(); ++k) {
        const ReportPagination::Block &b = blocks.at(k);
        // A chart is built from the section's data at each paint, with values printed in the
        // chart's format.
        if (b.chart) {
            const ReportSection &s = m_sections.at(b.section);
            BarChart chart;
            chart.setTitle(s.chart.title);
            chart.setBars(s.chartBars);
            const QString fmt = s.chart.format;
            chart.setValueText([fmt](double v) { return ReportText::formatValue(v, fmt); });
            p->setFont(devFont(8));
            chart.paint(p, QRectF(left, bodyTop + b.y, width, b.height));
            continue;
        }
        const QTextDocument *doc = document(page, k);
        p->save();
        // Backgrounds and text of a block are drawn in coordinates relative to its top.
        p->translate(left, bodyTop + b.y);
        // Row backgrounds and rules go under the text: the heading band,
        // group headings, light stripes on every other detail row, totals.
        double y = 0;
        int stripe = 0;
        // Boxes stack by band height, in the same order buildDocument emits bands, so fills line
        // up with their rows.
        auto rowBox = [&](const ReportBand &band) {
            const QRectF r(0, y, width, band.height);
            y += band.height;
            return r;
        };
        const int titles = titleBands(b);
        // Titles get no fill, but they still push the following rows down.
        for (int k = 0; k < titles; ++k)
            rowBox(m_bands.at(b.bands.at(k)));
        if (b.headings) {
            const QRectF head = rowBox(m_pagination.headingBand(b.section));
            p->fillRect(head, kHeadingBg);
            p->setPen(QPen(kRule, 1));
            p->drawLine(head.bottomLeft(), head.bottomRight());
        }
        for (int k = titles; k < b.bands.size(); ++k) {
            const ReportBand &band = m_bands.at(b.bands.at(k));
            const QRectF r = rowBox(band);
            switch (band.kind) {
            case ReportBand::Kind::Detail:
                // Counting restarts after any non-detail band, so the second, fourth and later
                // detail rows of each run are striped.
                if (stripe++ % 2)
                    p->fillRect(r, kStripeBg);
                break;
            case ReportBand::Kind::GroupHeader:
                p->fillRect(r, kGroupBg);
                stripe = 0;
                break;
            case ReportBand::Kind::GroupFooter:
                p->fillRect(r, kFooterBg);
                p->setPen(QPen(kRule, 0.75));
                p->drawLine(r.topLeft(), r.topRight());
                stripe = 0;
                break;
            case ReportBand::Kind::GrandTotal:
                p->fillRect(r, kTotalBg);
                p->setPen(QPen(kRule, 1.5));
                p->drawLine(r.topLeft(), r.topRight());
                stripe = 0;
                break;
            default:
                stripe = 0;
                break;
            }
        }
        p->translate(0, kGap / 2);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Clips to the rest of the body below the block, so no text spills into the footer.
        ctx.clip = QRectF(0, 0, width + 1, m_pagination.bodyHeight() - b.y + 1);
        doc->documentLayout()->draw(p, ctx);
        p->restore();
    }

    // Footer: print date on the left, page number on the right.
    const QFont ff = font(7.5);
    const QFontMetricsF fm(ff, m_pagination.device());
    // The footer line ends one margin above the paper's bottom, and its rule sits 4 units above
    // it.
    const double fy = m_pagination.pageSize().height() - m_pagination.margin() - fm.height();
    p->setPen(QPen(kRule, 0.75));
    p->drawLine(QPointF(left, fy - 4), QPointF(left + width, fy - 4));
    p->setFont(devFont(7.5));
    p->setPen(QColor(0x55, 0x55, 0x55));
    const QRectF fr(left, fy, width, fm.height());
    // The three footer texts share one rectangle, each with its own alignment.
    p->drawText(fr, Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("Printed on %1").arg(Values::dateText(frame.printedAt.date()) + frame.printedAt.toString(QStringLiteral(" hh:mm"))));
    p->drawText(fr, Qt::AlignHCenter | Qt::AlignVCenter, frame.title);
    p->drawText(fr, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(page + 1).arg(m_pagination.pageCount()));
    // Undoes the scale, so the caller's painter is left as it was given.
    p->restore();
}

bool ReportPainter::print(QPagedPaintDevice *device, const Frame &frame) const
{
    // Builds every document before the painter starts, then starts a new page before each page but
    // the first.
    prepareAll();
    QPainter p;
    if (!p.begin(device))
        return false;
    for (int i = 0; i < m_pagination.pageCount(); ++i) {
        if (i > 0)
            device->newPage();
        paintPage(&p, i, frame);
    }
    p.end();
    return true;
}
