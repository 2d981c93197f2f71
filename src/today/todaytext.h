#pragma once
#include <QString>

#include "today/todaypanels.h"

// The "Today" page as plain text, for a terminal or a morning e-mail
// (`quellora-cli today`): each panel the role sees under its heading and when
// its figures were computed, its rows one a line or its empty text. Dates as
// YYYY-MM-DD and quantities with a decimal point, whatever the locale.
namespace TodayText {

QString render(const TodayFigures &figures);
// "computed 2026-12-14 08:30" (the plan's panels: "from the plan computed ...").
QString computedText(const QDateTime &when);
// "3 days late", "1 day late".
QString daysLateText(int days);
// A money figure with two decimals: "1250.50".
QString moneyText(double value);

} // namespace TodayText
