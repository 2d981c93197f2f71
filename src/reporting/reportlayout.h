#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

// One column of a report's table.
struct ReportColumn
{
    enum class Total { None, Sum, Count };
    QString field;             // name of a column of the query's result
    QString heading;
    double width = 10;         // relative width; the widths of all columns share the page
    Qt::Alignment align = Qt::AlignLeft;
    QString format;            // "" text, "0", "0.00", "#,##0.00", "date", "date:dd/MM/yyyy"
    Total total = Total::None;
    // Document numbers (GRR, PO, MIR ...) are never broken over two lines: the
    // page widens such a column, or prints it smaller, instead. Set for text
    // columns whose heading or field names such a number.
    bool oneLine = false;

    static bool namesDocumentNumber(const QString &field, const QString &heading);
};

// A value the caller supplies by position.
struct ReportParameter
{
    enum class Kind { Text, Date, Number, Company };
    int position = 0;
    QString name;              // placeholder name: {name}
    Kind kind = Kind::Text;
    QString caption;
};

// One level of grouping: rows with the same value of `field` follow each other
// (the query orders them) and get a header and a footer with subtotals.
struct ReportGroup
{
    QString field;
    QString header;            // text with {field} placeholders, empty for none
    QString footer;            // label of the subtotal row, empty for no footer
    bool pageBreak = false;    // each group starts on a new page
};

// An optional bar chart over the result: one bar per distinct label, the sum
// of the value field as its height.
struct ReportChart
{
    bool enabled = false;
    QString labelField;
    QString valueField;
    QString title;
    QString format = QStringLiteral("#,##0.00");
    double heightMm = 70;
    bool atStart = false;      // before the table instead of after it
};

// Another layout rendered after the table, with its own parameters.
struct ReportSubreport
{
    QString name;              // the name callers give parameters for ("effest")
    QString layout;            // layout file it renders
};

// A report layout: our own small text format (docs/report-layouts.md).
class ReportLayout
{
public:
    // Reads a layout from text. On a fault returns false and says which line.
    bool parse(const QString &text, const QString &sourceName, QString *error);

    // Normalised file name: "\rpt_bom.rpt", "rpt_bom" -> "rpt_bom.rpt".
    static QString fileName(const QString &name);
    // Where the layout is read from: DATA/reports/NAME when that file exists,
    // otherwise the built-in :/reports/NAME; empty when neither exists.
    static QString locate(const QString &name, const QString &dataDir);
    // Finds and parses a layout. On failure `error` names the file.
    bool load(const QString &name, const QString &dataDir, QString *error);

    QString source;            // path it was read from
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString pageSize = QStringLiteral("A4");
    QStringList header;        // lines of the page header; the first is the largest
    QString totalLabel = QStringLiteral("Grand Total");
    bool grandTotal = true;    // a grand total row when some column totals
    QString emptyText = QStringLiteral("No records to show.");
    QString query;
    QList<ReportParameter> parameters;
    QList<ReportColumn> columns;
    QList<ReportGroup> groups;
    ReportChart chart;
    QList<ReportSubreport> subreports;

    const ReportParameter *parameterAt(int position) const;
    const ReportColumn *column(const QString &field) const;
};
