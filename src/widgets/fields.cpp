#include "widgets/fields.h"

#include "widgets/keyfilters.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace Fields {

QLineEdit *decimalBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
    KeyFilters::decimal(box);
    KeyFilters::selectOnFocus(box);
    return box;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QComboBox *editableCombo(QWidget *parent, const char *name, int minimumChars)
{
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setMinimumContentsLength(minimumChars);
    return c;
}

QComboBox *listCombo(QWidget *parent, const char *name)
{
    return named(new QComboBox(parent), name);
}

} // namespace Fields
