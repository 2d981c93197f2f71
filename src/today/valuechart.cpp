/*
 * A widget around a BarChart: setBars stores the bars and schedules a repaint, and each paint
 * draws the chart two pixels in from every edge.
 */
#include "today/valuechart.h"

#include <QPainter>

ValueChart::ValueChart(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(170);
}

void ValueChart::setBars(const QList<BarChart::Bar> &bars)
{
    m_chart.setBars(bars);
    update();
}

void ValueChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    m_chart.paint(&p, QRectF(rect()).adjusted(2, 2, -2, -2));
}
