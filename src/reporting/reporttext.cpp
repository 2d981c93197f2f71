/*
 * Turns report values into text: formatValue for the page, exportValue for files, and substitute
 * for {placeholders}, which prints parameters through paramText and so through formatValue. A
 * format starting with "date" reads the value through toDate. Any other non-empty format is a
 * number pattern: zeros after the dot give fixed decimals, and # marks after them give optional
 * ones. An empty format falls back to the value's own type.
 */
#include "reporting/reporttext.h"
#include "reporting/reportnumber.h"

#include "base/dates.h"
#include "base/values.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// Any non-empty text that does not start with "date" counts as a number format.
bool isNumberFormat(const QString &f) { return !f.isEmpty() && !f.startsWith(QLatin1String("date")); }

int decimalsOf(const QString &f)
{
    const int dot = f.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int n = 0;
    // Counts only the zeros right after the dot: "#,##0.00" gives 2, "0" gives 0.
    for (int i = dot + 1; i < f.size() && f.at(i) == QLatin1Char('0'); ++i)
        ++n;
    return n;
}

// "0.00##": up to two more decimals, printed only when the value has them.
int optionalDecimalsOf(const QString &f)
{
    const int dot = f.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    int i = dot + 1;
    while (i < f.size() && f.at(i) == QLatin1Char('0'))
        ++i;
    int n = 0;
    // "0.00##" gives 2 here. Together with decimalsOf, 4 decimals are printed before trimming.
    for (; i < f.size() && f.at(i) == QLatin1Char('#'); ++i)
        ++n;
    return n;
}

// Drops the trailing zeros of the optional decimals.
QString trimOptional(QString s, int optional)
{
    // At most `optional` zeros are chopped, so the fixed decimals stay. Example: "1.2000" with 2
    // optional becomes "1.20".
    for (; optional > 0 && s.endsWith(QLatin1Char('0')); --optional)
        s.chop(1);
    return s;
}

// Halves go to the even neighbour, as everywhere in the stores.
double roundHalfEven(double v, int decimals)
{
    // Two decimals go through Values::round2. Other counts scale by 10^decimals and use nearbyint,
    // which in the default rounding mode sends 2.5 with 0 decimals to 2.
    if (decimals == 2)
        return Values::round2(v);
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(v * scale) / scale;
}

} // namespace

QDate ReportText::toDate(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString s = value.toString().trimmed();
    // Only the first 10 characters are read as ISO, so a text with a time after the date still
    // yields its date. Other text gives an invalid date.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    return d;
}

QString ReportText::formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.startsWith(QLatin1String("date"))) {
        const QDate d = toDate(value);
        if (!d.isValid())
            return value.toString();
        // "date" is the program's one date form; "date:FORMAT" a layout's own.
        return format.size() > 5 ? d.toString(format.mid(5)) : Values::dateText(d);
    }
    if (isNumberFormat(format)) {
        double v = 0;
        // A value that reportNumber cannot read is shown as stored.
        if (!reportNumber(value, &v))
            return value.toString();
        const bool percent = format.endsWith(QLatin1Char('%'));
        // Example: 0.125 with "0.0%" becomes 12.5, then "12.5%", since decimalsOf gives 1.
        if (percent)
            v *= 100;
        const int optional = optionalDecimalsOf(format);
        const int dec = decimalsOf(format) + optional;
        v = roundHalfEven(v, dec);
        QString s;
        // Only formats starting with "#,##" group thousands. The C locale uses commas: 1234567.8
        // with "#,##0.00" gives "1,234,567.80".
        if (format.startsWith(QLatin1String("#,##"))) {
            static const QLocale grouped = [] {
                QLocale loc = QLocale::c();
                loc.setNumberOptions(QLocale::DefaultNumberOptions); // with thousands separators
                return loc;
            }();
            s = grouped.toString(v, 'f', dec);
        } else {
            s = QString::number(v, 'f', dec);
        }
        s = trimOptional(s, optional);
        // A negative that rounds to zero, such as -0.004 with "0.00", would read "-0.00".
        // Everything after the sign is only zeros, dots and commas, so the sign goes.
        if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QRegularExpression(QStringLiteral("[0.,]"))).isEmpty())
            s.remove(0, 1); // no "-0.00"
        return percent ? s + QLatin1Char('%') : s;
    }
    // With an empty format, doubles print through plainNumber, dates through dateText, and
    // everything else as its string.
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        return Values::plainNumber(value.toDouble());
    case QMetaType::QDate:
        return Values::dateText(value.toDate());
    default:
        return value.toString();
    }
}

QString ReportText::exportValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (format.startsWith(QLatin1String("date"))) {
        const QDate d = toDate(value);
        // Every date pattern is exported as ISO, whatever its own layout.
        return d.isValid() ? d.toString(Qt::ISODate) : value.toString();
    }
    if (isNumberFormat(format)) {
        double v = 0;
        if (!reportNumber(value, &v))
            return value.toString();
        const int optional = optionalDecimalsOf(format);
        const int dec = decimalsOf(format) + optional;
        // Export ignores grouping and the percent sign: 1234.5 with "#,##0.00" is written as
        // "1234.50".
        QString s = trimOptional(QString::number(roundHalfEven(v, dec), 'f', dec), optional);
        if (s.startsWith(QLatin1Char('-')) && s.mid(1).remove(QRegularExpression(QStringLiteral("[0.]"))).isEmpty())
            s.remove(0, 1);
        return s;
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return Values::plainNumber(value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    return value.toString();
}

QString ReportText::paramText(const QVariant &value, const ReportLayout &layout, int position)
{
    // parameterAt may return null for a position the layout does not declare. The value then
    // prints by its own type.
    const ReportParameter *p = layout.parameterAt(position);
    if (p && p->kind == ReportParameter::Kind::Date)
        return formatValue(value, QStringLiteral("date"));
    if (p && p->kind == ReportParameter::Kind::Number) {
        double v = 0;
        // Number parameters print plain, with no decimals pattern.
        return reportNumber(value, &v) ? Values::plainNumber(v) : value.toString();
    }
    return formatValue(value, QString());
}

QString ReportText::substitute(const QString &text, const QMap<int, QVariant> &params, const ReportLayout &layout,
                               const QHash<QString, QString> &fields)
{
    // Keys are letters, digits and underscores only, so "{a-b}" is never matched and stays in the
    // text.
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
    QString out;
    int last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString key = m.captured(1);
        bool isNum = false;
        // Lookup order: a number reads the parameter at that position, then "title", then fields
        // by lower-cased key, then a parameter name compared without regard to case.
        const int pos = key.toInt(&isNum);
        if (isNum) {
            // A numeric key with no value given prints as empty text, not as the placeholder.
            out += paramText(params.value(pos), layout, pos);
            continue;
        }
        if (key.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0) {
            out += layout.title;
            continue;
        }
        const auto f = fields.constFind(key.toLower());
        if (f != fields.constEnd()) {
            out += f.value();
            continue;
        }
        bool found = false;
        for (const ReportParameter &p : layout.parameters)
            if (p.name.compare(key, Qt::CaseInsensitive) == 0) {
                out += paramText(params.value(p.position), layout, p.position);
                found = true;
                break;
            }
        // Example: "{foo}" with no field or parameter of that name is copied back unchanged.
        if (!found)
            out += m.captured(0);
    }
    // Copies the text after the last placeholder, or all of it when there is none.
    out += text.mid(last);
    return out;
}
