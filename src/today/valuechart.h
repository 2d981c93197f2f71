#pragma once
#include <QWidget>

#include "reporting/barchart.h"

// A bar chart on a window: the toolkit's BarChart painted to fill the widget.
class ValueChart : public QWidget
{
    Q_OBJECT
public:
    explicit ValueChart(QWidget *parent = nullptr);
    BarChart &chart() { return m_chart; }
    // Repaints with new bars.
    void setBars(const QList<BarChart::Bar> &bars);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BarChart m_chart;
};
