#pragma once
#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

// Makers of the entry controls screens are built from, each named (objectName)
// as the screen's control, so tests and the label nomenclature find them.
namespace Fields {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A decimal box: digits, backspace and one "." typed (pasted text is not
// filtered), right-aligned, whole text selected on focus. maxLength 0: no limit.
QLineEdit *decimalBox(QWidget *parent, const char *name, int maxLength = 0);

// A date picker with a calendar drop-down, showing day, month and a
// four-digit year in the desktop's order (dateFormat()). Typing replaces the
// whole date, whatever part the cursor is in: "15/3/2026", "15.03.26",
// "15032026", "15/3" (this year) or with the month's name, "15-Mar-2026",
// are taken as typed when the box is left or Enter is pressed; an impossible date ("31/02/2026") is refused with a
// message, the box keeps the typing to correct and its date stays as it was.
QDateEdit *datePicker(QWidget *parent, const char *name);

// The display format of date boxes, the program's one date form
// (Values::dateFormat()): "dd/MM/yyyy", "MM/dd/yyyy" or "yyyy-MM-dd" after
// the order of the desktop's short date format.
QString dateFormat();

// The date typed into a date box, read in the order of `format` (day, month
// and year as dateFormat() orders them). Parts are separated by any of
// "/.-, " or given as 6 or 8 digits; a two-digit year is 20YY; day and month
// alone take the year of `current`. The month may be given by its name, in
// the desktop's language or English, anywhere among the parts. Invalid when
// the text is no date.
QDate typedDate(const QString &text, const QString &format, const QDate &current);

// An editable drop-down whose typed text is kept exactly as typed: no
// completion, nothing inserted into the list.
QComboBox *editableCombo(QWidget *parent, const char *name, int minimumChars = 14);

// A fixed-choice drop-down.
QComboBox *listCombo(QWidget *parent, const char *name);

} // namespace Fields
