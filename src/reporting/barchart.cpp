/*
 * Computes a rounded value axis and paints a vertical bar chart with QPainter, with a title strip
 * on top, axis values on the left, category labels below and the plot between them. paint scales
 * the axis with niceScale from the larger of the highest value and the depth of the lowest, so the
 * plot covers bars above and below zero, and bars grow up or down from the zero line. The
 * painter's state is saved on entry and restored on every return, so the caller's font, pen and
 * brush are unchanged.
 */
#include "reporting/barchart.h"

#include "base/values.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

// Aims at about five steps. For example, max 37 gives rough 7.4 and mag 1; the first multiple not
// below 7.4 is 10, so step is 10 and top is ceil(3.7)*10 = 40. For max 120, rough is 24, mag 10,
// step 25 and top 125.
void BarChart::niceScale(double max, double *top, double *step)
{
    // Zero, negative, NaN (which fails max > 0) and infinite maxima all fall back to 0..1 in
    // quarters.
    if (!(max > 0) || !std::isfinite(max)) {
        *top = 1;
        *step = 0.25;
        return;
    }
    const double rough = max / 5.0;
    const double mag = std::pow(10.0, std::floor(std::log10(rough)));
    double s = mag;
    // The last factor 10 always reaches rough, because rough is below ten times mag.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        s = m * mag;
        if (s >= rough)
            break;
    }
    *step = s;
    *top = std::ceil(max / s) * s;
}

void BarChart::paint(QPainter *p, const QRectF &rect) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    const QFont base = p->font();
    QFont titleFont = base;
    titleFont.setBold(true);
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.9);
    // The caller's formatter when one is set, otherwise Values::plainNumber; axis values and bar
    // values both use it.
    const auto text = [this](double v) { return m_valueText ? m_valueText(v) : Values::plainNumber(v); };

    QRectF area = rect;
    if (!m_title.isEmpty()) {
        p->setFont(titleFont);
        const QFontMetricsF fm(titleFont, p->device());
        p->setPen(QColor(0x22, 0x22, 0x22));
        p->drawText(QRectF(area.left(), area.top(), area.width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
        // The plot area starts 1.4 title lines below the top.
        area.setTop(area.top() + fm.height() * 1.4);
    }
    p->setFont(small);
    const QFontMetricsF fm(small, p->device());

    // Both start at 0, so zero is always on the axis; with only positive bars minV stays 0.
    double maxV = 0, minV = 0;
    for (const Bar &b : m_bars) {
        maxV = std::max(maxV, b.second);
        minV = std::min(minV, b.second);
    }
    double top = 1, step = 0.25;
    niceScale(std::max(maxV, -minV), &top, &step);
    // With any negative bar the axis runs from -top to top. For bars 30 and -12, niceScale(30)
    // gives step 10 and top 30, so the axis spans -30..30.
    const double bottomV = minV < 0 ? -top : 0.0;

    // Axis labels on the left, category labels below.
    double labelW = 0;
    // The half step of slack keeps the top tick when repeated additions of step drift slightly
    // past top; the drawing loop uses the same bounds, so every drawn label fits labelW.
    for (double v = bottomV; v <= top + step / 2; v += step)
        labelW = std::max(labelW, fm.horizontalAdvance(text(v)));
    const double catH = fm.height() * 2.2;
    // One text line above the plot leaves room for the top tick's label; catH below holds up to
    // about two wrapped category lines.
    QRectF plot(area.left() + labelW + 6, area.top() + fm.height(), area.width() - labelW - 10,
                area.height() - fm.height() - catH);
    // When the plot would be too small, only the title is drawn.
    if (plot.width() <= 10 || plot.height() <= 10) {
        p->restore();
        return;
    }
    // Maps bottomV to the plot's bottom edge and top to its top edge linearly.
    const auto yOf = [&](double v) { return plot.bottom() - (v - bottomV) / (top - bottomV) * plot.height(); };

    // Grid lines and axis values.
    for (double v = bottomV; v <= top + step / 2; v += step) {
        const double y = yOf(v);
        p->setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 0));
        p->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p->setPen(QColor(0x55, 0x55, 0x55));
        p->drawText(QRectF(area.left(), y - fm.height() / 2, labelW, fm.height()), Qt::AlignRight | Qt::AlignVCenter, text(v));
    }
    p->setPen(QPen(QColor(0x88, 0x88, 0x88), 0));
    // The zero line, which sits mid-plot when the axis reaches below zero.
    p->drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    p->drawLine(plot.topLeft(), plot.bottomLeft());

    // With no bars, the axes still show the 0..1 fallback scale.
    if (m_bars.isEmpty()) {
        p->drawText(plot, Qt::AlignCenter, QStringLiteral("No data"));
        p->restore();
        return;
    }
    const double slot = plot.width() / m_bars.size();
    // 70% of the slot, capped by a width that grows with the plot: a 600-wide plot with 3 bars has
    // slots of 200, so min(140, 60 + 20) gives 80.
    const double barW = std::min(slot * 0.7, 60.0 * plot.width() / 600.0 + slot * 0.1);
    const QColor dark = m_color.darker(130);
    for (int i = 0; i < m_bars.size(); ++i) {
        const Bar &b = m_bars.at(i);
        const double cx = plot.left() + slot * (i + 0.5);
        const double y0 = yOf(0), y1 = yOf(b.second);
        // Top at the smaller y and height as the distance, so negative bars extend downward from
        // zero.
        QRectF bar(cx - barW / 2, std::min(y0, y1), barW, std::abs(y1 - y0));
        QLinearGradient g(bar.topLeft(), bar.topRight());
        g.setColorAt(0, m_color.lighter(115));
        g.setColorAt(1, m_color);
        p->setPen(QPen(dark, 0));
        p->setBrush(g);
        p->drawRect(bar);
        p->setPen(QColor(0x22, 0x22, 0x22));
        const QString vt = text(b.second);
        // A bar's value is drawn only when it fits about its slot's width: above positive bars,
        // below negative ones.
        if (fm.horizontalAdvance(vt) < slot * 1.1)
            p->drawText(QRectF(cx - slot / 2, (b.second >= 0 ? bar.top() - fm.height() : bar.bottom()), slot, fm.height()),
                        Qt::AlignHCenter | Qt::AlignBottom, vt);
        // Category names are cut with an ellipsis to the slot's width.
        const QString label = fm.elidedText(b.first, Qt::ElideRight, slot * 0.98);
        p->drawText(QRectF(cx - slot / 2, plot.bottom() + 3, slot, catH - 3), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                    label);
    }
    p->restore();
}
