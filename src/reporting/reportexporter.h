#pragma once
#include <QString>

class ReportEngine;

// Writes a rendered report to a file. Each returns false and says why in
// `error` when the file could not be written; nothing half-written is left
// under the target name.
class ReportExporter
{
public:
    enum class Format { Pdf, Csv, Xlsx };

    static bool toPdf(const ReportEngine &report, const QString &path, QString *error);
    // The report's text: the page header's lines, a blank line, then per
    // section the column headings and every row as printed (group headers,
    // details, subtotals, grand total). Numbers without thousands separators,
    // dates as YYYY-MM-DD.
    static bool toCsv(const ReportEngine &report, const QString &path, QString *error);
    // One sheet: the header lines, bold column headings frozen at the top,
    // numbers as numbers with the layout's format, dates as dates.
    static bool toXlsx(const ReportEngine &report, const QString &path, QString *error);

    static bool write(Format format, const ReportEngine &report, const QString &path, QString *error);
    // Format from a file name's suffix; false when it is none of pdf, csv, xlsx.
    static bool formatOf(const QString &path, Format *format);
    // One cell of a CSV file: quoted when it must be, and behind an
    // apostrophe when a spreadsheet would take it for a formula.
    static QString csvField(const QString &text);
};
