/*
 * Builds one screen's tax entry controls on a parent widget and moves figures between them and
 * TaxAmounts. The constructor makes the boxes before the captions so that Tab walks the boxes.
 * amounts() and fill() read and write all six controls. clear() empties only the five amount
 * boxes, and fromRow() reads the same six values from a list row's texts instead of from the
 * controls.
 */
#include "stores/taxboxes.h"

#include "base/values.h"
#include "stores/taxamounts.h"
#include "widgets/fields.h"
#include "widgets/typinglimit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {

QLineEdit *amountBox(QWidget *parent, const char *name, int maxLength)
{
    // Every amount box, including the other tax's amount, gets the same tooltip and a decimal
    // box's input. Only the sales tax box's length comes from the options.
    auto *box = Fields::decimalBox(parent, name, maxLength);
    box->setToolTip(QStringLiteral("Enter Amount"));
    return box;
}

QLabel *caption(QWidget *parent, const char *text, const char *name = nullptr)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    // Only the four captions that nomenclature offers get object names; the two captions for the
    // other tax stay unnamed.
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TaxBoxes::TaxBoxes(QWidget *parent, const TaxBoxesOptions &options)
{
    // Boxes first, in the order Tab walks them; captions take no focus.
    excise = amountBox(parent, "txt_ex_tax", 8);
    salesTax = amountBox(parent, "txt_sales_tax", options.salesTaxMaxLength);
    customs = amountBox(parent, "txt_customs_tax", 8);
    octroi = amountBox(parent, "txt_octroi_tax", 8);
    // A typed tax name stays as typed: completion would turn "Cess" into an
    // existing "Cess on Freight".
    otherName = Fields::editableCombo(parent, "cmb_oth_tax_desc", options.otherNameMinChars);
    // A limit of 0 or below installs nothing, so typing is not limited.
    if (options.otherNameTypingLimit > 0)
        TypingLimit::install(otherName, options.otherNameTypingLimit);
    other = amountBox(parent, "txt_oth_tax_amt", 8);

    exciseLabel = caption(parent, "Excise Duty", "Label9");
    salesTaxLabel = caption(parent, "CST/VAT Tax", "Label10");
    customsLabel = caption(parent, "Customs Duty", "Label11");
    octroiLabel = caption(parent, "Octroi", "Label12");
    otherNameLabel = caption(parent, "Any Other Tax Name");
    otherLabel = caption(parent, "Other Tax Amount");
}

TaxAmounts TaxBoxes::amounts() const
{
    TaxAmounts t;
    t.excise = Values::numericValue(excise->text());
    t.salesTax = Values::numericValue(salesTax->text());
    t.customs = Values::numericValue(customs->text());
    t.octroi = Values::numericValue(octroi->text());
    t.otherName = otherName->currentText();
    t.other = Values::numericValue(other->text());
    return t;
}

void TaxBoxes::fill(const TaxAmounts &taxes)
{
    excise->setText(Values::plainNumber(taxes.excise));
    salesTax->setText(Values::plainNumber(taxes.salesTax));
    customs->setText(Values::plainNumber(taxes.customs));
    octroi->setText(Values::plainNumber(taxes.octroi));
    otherName->setEditText(taxes.otherName);
    other->setText(Values::plainNumber(taxes.other));
}

void TaxBoxes::clear()
{
    // The other tax's name combo is deliberately left out of the loop.
    for (QLineEdit *box : {excise, salesTax, customs, octroi, other})
        box->clear();
}

TaxAmounts TaxBoxes::fromRow(const QStringList &texts, int first)
{
    TaxAmounts t;
    // A row that is too short, or a negative start, gives all zeros and an empty name rather than
    // a partly read row. With first 3, the row needs at least 9 texts.
    if (first < 0 || texts.size() < first + 6)
        return t;
    t.excise = Values::numericValue(texts.at(first));
    t.salesTax = Values::numericValue(texts.at(first + 1));
    t.customs = Values::numericValue(texts.at(first + 2));
    t.octroi = Values::numericValue(texts.at(first + 3));
    t.otherName = texts.at(first + 4);
    t.other = Values::numericValue(texts.at(first + 5));
    return t;
}

QList<QPair<QString, QObject *>> TaxBoxes::nomenclature() const
{
    // The key is the nomenclature's name, not the caption: "Sales/VAT Tax" renames the label
    // captioned "CST/VAT Tax".
    return {{QStringLiteral("Customs Duty"), customsLabel},
            {QStringLiteral("Excise Duty"), exciseLabel},
            {QStringLiteral("Sales/VAT Tax"), salesTaxLabel},
            {QStringLiteral("Octroi"), octroiLabel}};
}
