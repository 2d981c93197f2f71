#include "base/values.h"

#include <cmath>

namespace Values {

double numericValue(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    bool point = false;
    int end = start;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
            end = i + 1;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    QString number = text.mid(start, end - start);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

double round2(double value)
{
    if (!std::isfinite(value))
        return value;
    // 17 significant digits would expose the binary error (2.675 ->
    // 2.67499999...); 15 is the precision a double holds reliably.
    // QString::number always writes a point: printf would follow the
    // desktop's locale and write "2,675" on a German desktop.
    // From 1e12 on, 15 significant digits hold fewer than three decimals and
    // would hide the digit that decides the rounding: the value's own digits
    // to three places are read instead (exact up to 1e15).
    const QString s = std::fabs(value) >= 1e12 && std::fabs(value) < 1e15
                          ? QString::number(std::fabs(value), 'f', 3)
                          : QString::number(std::fabs(value), 'g', 15);
    if (s.contains(QLatin1Char('e')))
        return std::nearbyint(value * 100.0) / 100.0;
    const int dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0 || s.size() - dot - 1 <= 2)
        return value;
    const QString whole = s.left(dot);
    QString frac = s.mid(dot + 1);
    const QString kept = frac.left(2).leftJustified(2, QLatin1Char('0'));
    const QString rest = frac.mid(2);
    long long cents = whole.toLongLong() * 100 + kept.toLongLong();
    const QChar first = rest.isEmpty() ? QLatin1Char('0') : rest[0];
    bool tail = false;
    for (int i = 1; i < rest.size(); ++i)
        if (rest[i] != QLatin1Char('0'))
            tail = true;
    if (first > QLatin1Char('5') || (first == QLatin1Char('5') && tail)
        || (first == QLatin1Char('5') && !tail && (cents % 2) == 1))
        ++cents;
    // Through the decimal text: cents beyond 2^53 are no exact double.
    const double r = (QString::number(cents / 100) + QLatin1Char('.')
                      + QString::number(cents % 100).rightJustified(2, QLatin1Char('0')))
                         .toDouble();
    return value < 0 ? -r : r;
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0.0)
        return QStringLiteral("0");
    // Never the desktop's locale: the text goes back into boxes and stores
    // and must read as the same number on every machine.
    // Amounts from 1e12 on keep their cents, which 15 significant digits
    // would drop.
    QString s = std::fabs(value) >= 1e12 && std::fabs(value) < 1e15 ? QString::number(value, 'f', 2)
                                                                     : QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e')))
        s = QString::number(value, 'f', 6);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace Values
