#pragma once
#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

// A plain vertical bar chart painted with QPainter: used by report layouts and
// screens. Vector output, so it stays sharp in PDF and when zoomed.
class BarChart
{
public:
    using Bar = QPair<QString, double>;

    void setTitle(const QString &title) { m_title = title; }
    void setBars(const QList<Bar> &bars) { m_bars = bars; }
    const QList<Bar> &bars() const { return m_bars; }
    // Text of a value on the axis and above the bars (default: plain number).
    void setValueText(std::function<QString(double)> fn) { m_valueText = std::move(fn); }
    void setColor(const QColor &c) { m_color = c; }

    // Paints into `rect` (painter units); font sizes follow the painter's font.
    void paint(QPainter *p, const QRectF &rect) const;

    // A "nice" axis maximum and step for values up to `max` (1, 2, 2.5, 5 x 10^n steps).
    static void niceScale(double max, double *top, double *step);

private:
    QString m_title;
    QList<Bar> m_bars;
    std::function<QString(double)> m_valueText;
    QColor m_color = QColor(0x3b, 0x6e, 0xa5);
};
