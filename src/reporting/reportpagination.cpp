/*
 * Measures report bands and splits them into pages before anything is painted. layOut has to run
 * first. It stores the sections and derives the page and body sizes from the page layout, the
 * fixed margin, the header and the footer. It then widens one-line columns, measures line heights
 * on real text documents, wraps every band into per-column lines, sets band heights and packs the
 * bands into pages. Each page is a list of blocks, where a block is a run of bands from one
 * section under shared headings, or a single chart. All metrics come from a 1×1 image set to kDpi,
 * so the results do not depend on the screen.
 */
#include "reporting/reportpagination.h"
#include "reporting/reportnumber.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr double kMarginMm = 14.0;

} // namespace

ReportPagination::ReportPagination()
    : m_device(1, 1, QImage::Format_RGB32)
{
    // One inch is 0.0254 m, so kDpi / 0.0254 gives dots per metre, rounded to the integer QImage
    // accepts.
    m_device.setDotsPerMeterX(qRound(kDpi / 0.0254));
    m_device.setDotsPerMeterY(qRound(kDpi / 0.0254));
}

// The per-font ASCII advance table survives a clear, since it depends only on the font.
void ReportPagination::clear()
{
    m_sections.clear();
    m_pages.clear();
    m_headings.clear();
    m_edges.clear();
    m_cellScale.clear();
}

QFont ReportPagination::font(double pt, bool bold, bool italic)
{
    // Starts from the application font's family and overrides only the size, weight and style.
    QFont f = QGuiApplication::font();
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void ReportPagination::layOut(const QPageLayout &pl, const QStringList &headerLines, const QList<ReportSection> &sections,
                              QList<ReportBand> *bands)
{
    m_sections = sections;
    // pageLayout builds the page with zero margins, so the full rect is the whole sheet and the 14
    // mm margin is applied here on each side.
    const QSizeF mm = pl.fullRect(QPageLayout::Millimeter).size();
    m_pageSize = QSizeF(mmToUnits(mm.width()), mmToUnits(mm.height()));
    m_margin = mmToUnits(kMarginMm);
    m_bodyWidth = m_pageSize.width() - 2 * m_margin;
    // The footer reserves one 7.5 pt line plus 8 units.
    const double footer = QFontMetricsF(font(7.5), &m_device).height() + 8;
    m_bodyHeight = m_pageSize.height() - 2 * m_margin - headerHeight(headerLines) - footer;

    // This must run before calibrate. headingBand wraps the headings with columnEdges, which
    // returns the widened edges only once m_edges is filled.
    fitOneLineColumns(*bands);
    calibrate();
    // The edges are captured once per section, so every band of a section wraps against the same
    // columns.
    QList<QList<double>> edges;
    for (int i = 0; i < m_sections.size(); ++i)
        edges << columnEdges(i);
    for (ReportBand &b : *bands) {
        // Chart bands carry no text; bandHeight derives their height from the chart's height in
        // millimetres.
        if (b.kind != ReportBand::Kind::Chart)
            wrapBand(b, m_sections.at(b.section).columns, edges.at(b.section));
        b.height = bandHeight(b);
    }
    paginate(*bands);
}

QPageLayout ReportPagination::pageLayout(const ReportLayout &layout)
{
    // Any size other than A3, LETTER or LEGAL after uppercasing, A4 included, gives A4.
    QPageSize::PageSizeId id = QPageSize::A4;
    const QString s = layout.pageSize.toUpper();
    if (s == QLatin1String("A3"))
        id = QPageSize::A3;
    else if (s == QLatin1String("LETTER"))
        id = QPageSize::Letter;
    else if (s == QLatin1String("LEGAL"))
        id = QPageSize::Legal;
    return QPageLayout(QPageSize(id), layout.orientation, QMarginsF(0, 0, 0, 0));
}

double ReportPagination::headerHeight(const QStringList &headerLines) const
{
    // Example: three header lines add the heights of a 13 pt bold line, an 11 pt bold line and a 9
    // pt line, plus 1 unit after each line. With no lines the header still takes 10.
    double h = 0;
    for (int i = 0; i < headerLines.size(); ++i) {
        const QFont f = i == 0 ? font(13, true) : i == 1 ? font(11, true) : font(9);
        h += QFontMetricsF(f, &m_device).height() + 1;
    }
    return h + 10; // rule and gap below the header
}

QFont ReportPagination::bandFont(ReportBand::Kind kind)
{
    switch (kind) {
    case ReportBand::Kind::Detail: return font(kBodyPt);
    case ReportBand::Kind::SectionTitle: return font(kBodyPt + 1.5, true);
    case ReportBand::Kind::Empty: return font(kBodyPt, false, true);
    // Every other kind of band, including headings and total rows, is bold at body size.
    default: return font(kBodyPt, true);
    }
}

QList<double> ReportPagination::columnEdges(int sectionIndex) const
{
    // Uses the widths widened by fitOneLineColumns when they exist; otherwise the widths are split
    // in proportion. Example: widths 10 and 30 over a 400-unit body give edges 0, 100, 400.
    if (sectionIndex < m_edges.size())
        return m_edges.at(sectionIndex);
    const ReportSection &s = m_sections.at(sectionIndex);
    double total = 0;
    for (const ReportColumn &c : s.columns)
        total += c.width;
    QList<double> edges{0};
    double x = 0;
    for (const ReportColumn &c : s.columns) {
        x += m_bodyWidth * c.width / total;
        edges << x;
    }
    return edges;
}

bool ReportPagination::isFigure(const ReportBand &band, const ReportColumn &column, int cell)
{
    // Only rows of values can hold figures; headers, titles and empty bands never do.
    if (band.kind != ReportBand::Kind::Detail && band.kind != ReportBand::Kind::GroupFooter
        && band.kind != ReportBand::Kind::GrandTotal)
        return false;
    const QVariant v = band.values.value(cell);
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        // Stored numbers always count, whatever the column's format.
        return true;
    default: {
        // Text in a number column is a figure when it reads as one; the
        // label of a total row standing in such a column is not.
        double x = 0;
        const QString &f = column.format;
        // Example: the text "12.5" in a "0.00" column is a figure, while "Total" in the same
        // column, or "12.5" in a date column, is not.
        return !f.isEmpty() && f != QLatin1String("text") && !f.startsWith(QLatin1String("date")) && reportNumber(v, &x);
    }
    }
}

bool ReportPagination::keepsWhole(const ReportBand &band, const ReportColumn &column, int cell)
{
    // oneLine keeps a document number whole only in detail rows. Figures are kept whole in footers
    // and totals as well.
    return (band.kind == ReportBand::Kind::Detail && column.oneLine) || isFigure(band, column, cell);
}

void ReportPagination::fitOneLineColumns(const QList<ReportBand> &bands)
{
    // A figure or document number broken in the middle ("1,234,5" / "67.00",
    // "GRR-20" / "26-0147") reads as two. Its column takes the room its
    // longest value needs from the columns that may wrap, each of which keeps
    // most of its width; what is still missing is made up by printing that
    // column's values smaller, and a value too long even then runs past its
    // column's edge in one piece.
    constexpr double kMaxGive = 0.35;
    // A squeezed column's values are printed at no less than 60 % of their size.
    constexpr double kMinScale = 0.6;
    // The extra room beyond the text covers padding on both sides plus 8 units.
    constexpr double kRoom = 2 * kCellPadding + 8;
    m_edges.clear();
    m_cellScale.clear();
    for (int s = 0; s < m_sections.size(); ++s) {
        const QList<ReportColumn> &cols = m_sections.at(s).columns;
        const int n = int(cols.size());
        double total = 0;
        for (const ReportColumn &c : cols)
            total += c.width;
        QList<double> width;
        for (const ReportColumn &c : cols)
            width << m_bodyWidth * c.width / total;
        // A column's need is its widest kept-whole text plus kRoom. Any kept-whole cell marks the
        // column as whole, even if oneLine is false.
        QList<double> need(n, 0.0);
        QList<bool> whole(n, false);
        for (int c = 0; c < n; ++c)
            whole[c] = cols.at(c).oneLine;
        // Only this section's row bands are measured. Headings wrap and do not count toward the
        // need.
        for (const ReportBand &b : bands) {
            if (b.section != s)
                continue;
            if (b.kind != ReportBand::Kind::Detail && b.kind != ReportBand::Kind::GroupFooter
                && b.kind != ReportBand::Kind::GrandTotal)
                continue;
            const QFontMetricsF fm(bandFont(b.kind), &m_device);
            for (int c = 0; c < n; ++c) {
                if (b.cells.value(c).isEmpty() || !keepsWhole(b, cols.at(c), c))
                    continue;
                whole[c] = true;
                need[c] = std::max(need[c], fm.horizontalAdvance(b.cells.value(c)) + kRoom);
            }
        }
        // What each column can give: most of a wrapping column's width, and
        // of that what a one-line column holds beyond its longest value.
        double missing = 0, spare = 0;
        QList<double> give(n, 0.0);
        // Example: a whole column of width 60 needs 90, beside a wrapping column of width 140.
        // missing is 30; the whole column gives 0 and the other gives 49, so spare is 49. take is
        // 30, so the first column grows to 90 and the second shrinks to 110, and no scaling
        // follows.
        for (int c = 0; c < n; ++c) {
            if (whole.at(c)) {
                missing += std::max(0.0, need.at(c) - width.at(c));
                give[c] = std::clamp(width.at(c) - need.at(c), 0.0, width.at(c) * kMaxGive);
            } else {
                give[c] = width.at(c) * kMaxGive;
            }
            spare += give.at(c);
        }
        QList<double> scale(n, 1.0);
        // Widening adds take in total and shrinking removes take in total, so the columns still
        // add up to m_bodyWidth.
        if (missing > 0) {
            const double take = std::min(missing, spare);
            for (int c = 0; c < n; ++c) {
                if (need.at(c) > width.at(c))
                    width[c] += (need.at(c) - width.at(c)) * take / missing;
                else if (spare > 0)
                    width[c] -= give.at(c) * take / spare;
            }
            // The scale is the share of the usable width that remains, found only when a column is
            // still short by more than half a unit, and floored at kMinScale.
            for (int c = 0; c < n; ++c)
                if (whole.at(c) && need.at(c) > width.at(c) + 0.5)
                    scale[c] = std::max(kMinScale, (width.at(c) - kRoom) / (need.at(c) - kRoom));
        }
        QList<double> edges{0};
        double x = 0;
        for (double w : std::as_const(width))
            edges << (x += w);
        // Edges and scales are appended in section order, so index s matches m_sections.
        m_edges << edges;
        m_cellScale << scale;
    }
}

QStringList ReportPagination::wrap(const QString &text, const QFont &f, double width) const
{
    QStringList out;
    const QFontMetricsF fm(f, const_cast<QImage *>(&m_device));
    QString all = text;
    // Tabs become spaces because a tab separates cells in a band's printed lines.
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // Most cells are short: the sum of their characters' advances, with room
    // to spare for kerning, settles that they fit without shaping the text.
    auto &advance = m_asciiAdvance[f.key()];
    if (advance.isEmpty()) {
        advance.resize(128);
        for (int u = 0; u < 128; ++u)
            advance[u] = fm.horizontalAdvance(QChar(u));
    }
    // Bails out on any non-ASCII character or once the sum passes width - 4. The 4 units leave
    // room for kerning. The full measurement below then decides.
    const auto quickFits = [&](const QString &t) {
        double w = 0;
        for (const QChar ch : t) {
            const ushort u = ch.unicode();
            if (u >= 128)
                return false;
            w += advance.at(u);
            if (w > width - 4)
                return false;
        }
        return true;
    };
    for (const QString &para : all.split(QLatin1Char('\n'))) {
        // A paragraph is wrapped only when even its shaped width exceeds the column.
        if (quickFits(para) || fm.horizontalAdvance(para) <= width) {
            out << para;
            continue;
        }
        QTextLayout tl(para, f, const_cast<QImage *>(&m_device));
        QTextOption opt;
        // A word longer than the width is broken anywhere rather than overflowing.
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        tl.setTextOption(opt);
        tl.beginLayout();
        for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
            line.setLineWidth(width);
            // Only the text ranges of the lines are used; each piece is trimmed of the spaces at
            // the break.
            out << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        tl.endLayout();
    }
    // Callers always receive at least one line.
    if (out.isEmpty())
        out << QString();
    return out;
}

void ReportPagination::wrapBand(ReportBand &band, const QList<ReportColumn> &columns, const QList<double> &edges) const
{
    // Each row is printed as lines of tab-separated text: a cell's text is
    // broken into the lines its column holds here, so the page document
    // never wraps by itself and heights are known before any page is built.
    band.lines.clear();
    band.spanEnd.clear();
    const QFont f = bandFont(band.kind);
    const int ncol = int(columns.size());
    // These kinds print their first cell across the full body width.
    const bool spanning = band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::SectionTitle
        || band.kind == ReportBand::Kind::Empty;
    if (spanning) {
        band.lines << wrap(band.cells.value(0), f, m_bodyWidth - 2 * kCellPadding - 2);
        band.spanEnd << ncol;
        return;
    }
    for (int c = 0; c < ncol; ++c) {
        const QString t = band.cells.value(c);
        int end = c + 1;
        // A left-aligned text may run on over the empty cells after it (the
        // label of a total row over the columns without totals).
        if (!t.isEmpty() && columns.at(c).align == Qt::AlignLeft && band.kind != ReportBand::Kind::Detail)
            while (end < ncol && band.cells.value(end).isEmpty())
                ++end;
        band.spanEnd << end;
        // Cells kept whole stay as one line, whatever their width. fitOneLineColumns has already
        // widened or scaled their columns for this.
        if (keepsWhole(band, columns.at(c), c))
            band.lines << (t.isEmpty() ? QStringList{} : QStringList{t});
        else
            band.lines << (t.isEmpty() ? QStringList{} : wrap(t, f, edges.at(end) - edges.at(c) - 2 * kCellPadding - 2));
    }
}

int ReportPagination::lineCount(const ReportBand &band)
{
    // Starts at 1 so that a band whose cells are all empty still takes one line.
    int n = 1;
    for (const QStringList &l : band.lines)
        n = std::max(n, int(l.size()));
    return n;
}

ReportBand ReportPagination::headingBand(int sectionIndex) const
{
    if (sectionIndex < m_headings.size())
        return m_headings.at(sectionIndex);
    ReportBand b;
    // Headings are wrapped like a total row, so a left-aligned heading may also run over empty
    // headings after it.
    b.kind = ReportBand::Kind::GroupFooter; // bold, like the headings
    b.section = sectionIndex;
    for (const ReportColumn &c : m_sections.at(sectionIndex).columns)
        b.cells << c.heading;
    wrapBand(b, m_sections.at(sectionIndex).columns, columnEdges(sectionIndex));
    return b;
}

void ReportPagination::calibrate()
{
    // Line heights are measured on real documents of this Qt build and font,
    // so that pagination agrees exactly with what is painted.
    for (int k = 0; k < 7; ++k) {
        // k runs over the seven kinds by their enum value, which indexes m_lineHeight. "Hg" covers
        // both ascender and descender. With a zero margin, the document's height is one line.
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&m_device);
        doc.setDocumentMargin(0);
        QTextCursor c(&doc);
        QTextCharFormat f;
        f.setFont(bandFont(ReportBand::Kind(k)));
        c.setBlockCharFormat(f);
        c.insertText(QStringLiteral("Hg"), f);
        m_lineHeight[k] = doc.documentLayout()->documentSize().height();
    }
    // Cleared first, so headingBand rebuilds each heading; entry s does not exist yet when section
    // s is built.
    m_headings.clear();
    for (int s = 0; s < m_sections.size(); ++s) {
        ReportBand h = headingBand(s);
        h.height = lineCount(h) * m_lineHeight[int(ReportBand::Kind::GroupFooter)] + kGap;
        m_headings << h;
    }
}

double ReportPagination::bandHeight(const ReportBand &band) const
{
    // Example: a 70 mm chart takes mmToUnits(70) + kChartGap.
    if (band.kind == ReportBand::Kind::Chart)
        return mmToUnits(m_sections.at(band.section).chart.heightMm) + kChartGap;
    // Example: a detail band whose tallest cell has 3 lines takes 3 × m_lineHeight[Detail] + kGap.
    return lineCount(band) * m_lineHeight[int(band.kind)] + kGap;
}

void ReportPagination::paginate(const QList<ReportBand> &bands)
{
    m_pages.clear();
    m_pages.emplace_back();
    // y is the height already used on the current page, measured from the top of the body.
    double y = 0;
    Block *open = nullptr;
    // A new page clears open, so the next band opens a block and repeats the headings.
    auto newPage = [&]() {
        m_pages.emplace_back();
        y = 0;
        open = nullptr;
    };
    for (int i = 0; i < bands.size(); ++i) {
        const ReportBand &b = bands.at(i);
        if (b.kind == ReportBand::Kind::Chart) {
            // A chart moves to a new page only when it is not already at the top. A chart taller
            // than the body therefore sits alone on a page instead of looping.
            if (y > 0 && y + b.height > m_bodyHeight)
                newPage();
            Block blk;
            blk.chart = true;
            blk.section = b.section;
            blk.bands << i;
            blk.y = y + (y > 0 ? kChartGap : 0);
            blk.height = b.height - kChartGap;
            m_pages.back().blocks.append(blk);
            y += b.height;
            open = nullptr;
            continue;
        }
        // A group header whose first value is true starts a new page, unless the current page is
        // still empty.
        if (b.kind == ReportBand::Kind::GroupHeader && b.values.value(0).toBool() && y > 0)
            newPage();
        // A group header or subreport title keeps at least one row below it.
        double need = b.height;
        if ((b.kind == ReportBand::Kind::GroupHeader || b.kind == ReportBand::Kind::SectionTitle) && i + 1 < bands.size()
            && bands.at(i + 1).kind != ReportBand::Kind::Chart)
            need += bands.at(i + 1).height;
        const bool sameTable = open && open->section == b.section;
        // A subreport's title printed before its chart heads no table: the
        // headings follow the chart with the rows.
        const bool titleOnly = b.kind == ReportBand::Kind::SectionTitle
            && (i + 1 >= bands.size() || bands.at(i + 1).kind == ReportBand::Kind::Chart);
        // A block that continues on the page needs no headings; a new one reserves their height,
        // plus a gap when it is not at the top.
        const double tableStart = titleOnly ? 0 : m_headings.at(b.section).height;
        const double start = sameTable ? 0 : tableStart + (y > 0 ? kChartGap : 0);
        // Breaks only when something is already on the page, so an oversized band lands on an
        // empty page.
        if (y > 0 && y + start + need > m_bodyHeight)
            newPage();
        if (!open || open->section != b.section) {
            Block blk;
            blk.section = b.section;
            blk.y = y + (y > 0 ? kChartGap : 0);
            blk.height = tableStart;
            blk.headings = !titleOnly;
            m_pages.back().blocks.append(blk);
            // open points into the last page's block list. It is cleared whenever a page or chart
            // block is appended, so it is reassigned before it could point into a list that has
            // grown.
            open = &m_pages.back().blocks.last();
            y = blk.y + tableStart;
        }
        open->bands << i;
        open->height += b.height;
        y += b.height;
    }
}

QList<int> ReportPagination::pageBands(int page) const
{
    QList<int> out;
    // Out-of-range pages give an empty list. Otherwise the band indices are returned in print
    // order, across the page's blocks.
    if (page < 0 || page >= pageCount())
        return out;
    for (const Block &b : m_pages.at(page).blocks)
        out += b.bands;
    return out;
}
