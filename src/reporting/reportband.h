#pragma once
#include "reporting/barchart.h"
#include "reporting/reportlayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One printed line of a report's body, as the grouping makes it, the
// pagination measures it and the painter draws it.
struct ReportBand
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
struct ReportSection
{
    QString title;
    QList<ReportColumn> columns;
    QList<BarChart::Bar> chartBars;
    ReportChart chart;
};
