#pragma once
#include "reporting/reportlayout.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>

// How a report reads a value as text: in a column's format on the page, plain
// in exported files, and in the {placeholders} of headers, group headings and
// footers.
class ReportText
{
public:
    // Display text of a value in a column format ("0.00", "#,##0.00", "date", ...).
    static QString formatValue(const QVariant &value, const QString &format);
    // Plain text for files: numbers without thousands separators, dates as YYYY-MM-DD.
    static QString exportValue(const QVariant &value, const QString &format);
    // Date of a stored value ("2026-12-13", QDate, QDateTime); invalid when none.
    static QDate toDate(const QVariant &value);

    // `text` with {1}, {name} (a parameter), {title} and {field} (a value of
    // `fields`, keys in lower case) filled in; an unknown placeholder stays.
    static QString substitute(const QString &text, const QMap<int, QVariant> &params, const ReportLayout &layout,
                              const QHash<QString, QString> &fields);

private:
    // A parameter's value as its kind prints it.
    static QString paramText(const QVariant &value, const ReportLayout &layout, int position);
};
