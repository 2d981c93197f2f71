#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// How dates are shown and read back (with the numbers of values.h, whose
// namespace they share).
namespace Values {

// The one form dates take on every screen, list and report: the form the
// firm fixed (firmDateForm()), or else day, month and a four-digit year in
// the order of the desktop's short date ("dd/MM/yyyy", "MM/dd/yyyy" or
// "yyyy-MM-dd"); always with digits, so what a box shows can be typed back
// and reads the same on a German or an English desktop.
QString dateFormat();

// The forms a firm may fix in its company details instead of the desktop's
// order.
QStringList fixedDateForms();
// The form the firm fixed, "" for the desktop's short date. A form outside
// fixedDateForms() counts as "", so a store edited by hand cannot make dates
// unreadable.
QString firmDateForm();
void setFirmDateForm(const QString &form);
// A date in that form; an invalid date gives "".
QString dateText(const QDate &date);

// The month a typed name means: the full or short name in the desktop's
// language or in English, letter case ignored ("Dec", "december", "Dez."); 0
// for no month.
int monthNamed(const QString &name);

} // namespace Values
