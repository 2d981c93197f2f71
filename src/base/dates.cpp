/*
 * Chooses the date form every screen uses and reads month names back. A firm form, kept in a
 * file-level string, wins when set; otherwise the desktop's short format supplies only the order
 * of day, month and year. setFirmDateForm clears anything outside the fixed forms.
 */
#include "base/dates.h"

#include <QLocale>

namespace Values {

namespace {
QString g_firmForm;
}

QStringList fixedDateForms()
{
    return {QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd.MM.yyyy"),
            QStringLiteral("MM/dd/yyyy"), QStringLiteral("yyyy-MM-dd")};
}

QString firmDateForm()
{
    return g_firmForm;
}

void setFirmDateForm(const QString &form)
{
    g_firmForm = fixedDateForms().contains(form) ? form : QString();
}

QString dateFormat()
{
    if (!g_firmForm.isEmpty())
        return g_firmForm;
    // Only the order is taken from the desktop; the parts are always written
    // in full digits, so a box reads the same whatever the short format
    // abbreviates or names.
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // Example: the short format "M/d/yy" gives m=0, d=2, y=4, so m<d and "MM/dd/yyyy" follows.
    // "dd.MM.yy" gives "dd/MM/yyyy", and its dots are dropped.
    const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M')),
                    y = f.indexOf(QLatin1Char('y'));
    if (d < 0 || m < 0 || y < 0)
        return QStringLiteral("dd/MM/yyyy");
    if (y < m && m < d)
        return QStringLiteral("yyyy-MM-dd");
    if (m < d)
        return QStringLiteral("MM/dd/yyyy");
    return QStringLiteral("dd/MM/yyyy");
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(dateFormat()) : QString();
}

int monthNamed(const QString &name)
{
    QString n = name.trimmed();
    if (n.endsWith(QLatin1Char('.')))
        n.chop(1);
    // Text under three letters never names a month. Known names under three letters, such as
    // narrow single letters, are skipped below, so nothing ambiguous matches.
    if (n.size() < 3)
        return 0;
    // The desktop's language is tried before English, months in order, and the first match wins.
    const QLocale locales[] = {QLocale(), QLocale(QLocale::English)};
    for (const QLocale &loc : locales)
        for (int month = 1; month <= 12; ++month)
            for (const QLocale::FormatType form : {QLocale::LongFormat, QLocale::ShortFormat, QLocale::NarrowFormat}) {
                QString known = loc.monthName(month, form);
                if (known.endsWith(QLatin1Char('.')))
                    known.chop(1);
                if (known.size() >= 3 && known.compare(n, Qt::CaseInsensitive) == 0)
                    return month;
                QString standalone = loc.standaloneMonthName(month, form);
                if (standalone.endsWith(QLatin1Char('.')))
                    standalone.chop(1);
                if (standalone.size() >= 3 && standalone.compare(n, Qt::CaseInsensitive) == 0)
                    return month;
            }
    return 0;
}

} // namespace Values
