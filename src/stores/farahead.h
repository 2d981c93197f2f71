#pragma once
#include "base/values.h"

#include <QDate>
#include <QString>

// Orders, receipts and issues dated more than a year after today are nearly
// always a mistyped year; the screens ask before saving one.
namespace FarAhead {

inline bool isFarAhead(const QDate &date, const QDate &today = QDate::currentDate())
{
    return date.isValid() && date > today.addYears(1);
}

// `what` names the date: "The PO date", "The date of receipt", ...
inline QString question(const QString &what, const QDate &date)
{
    return QStringLiteral("%1 %2 is more than a year ahead. Is that right?")
        .arg(what, Values::dateText(date));
}

} // namespace FarAhead
