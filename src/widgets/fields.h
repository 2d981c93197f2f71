#pragma once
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

// A date picker showing day/month/year with a calendar drop-down.
QDateEdit *datePicker(QWidget *parent, const char *name);

// An editable drop-down whose typed text is kept exactly as typed: no
// completion, nothing inserted into the list.
QComboBox *editableCombo(QWidget *parent, const char *name, int minimumChars = 14);

// A fixed-choice drop-down.
QComboBox *listCombo(QWidget *parent, const char *name);

} // namespace Fields
