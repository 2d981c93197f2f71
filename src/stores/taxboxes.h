#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
struct TaxAmounts;

// Where one screen's tax boxes differ from another's.
struct TaxBoxesOptions
{
    int salesTaxMaxLength = 8;    // 0: no limit
    int otherNameMinChars = 14;   // width of the other tax's name, in characters
    int otherNameTypingLimit = 0; // 0: typing not limited
};

// The duties and taxes of an order line or a receipt as entry controls: four
// decimal boxes (`txt_ex_tax`, `txt_sales_tax`, `txt_customs_tax`,
// `txt_octroi_tax`), the editable drop-down `cmb_oth_tax_desc` and the box
// `txt_oth_tax_amt`, with their captions (Label9 to Label12 take the label
// nomenclature). The controls are made on `parent` in tab order; the screen
// lays them out. Figures are written and read locale-free.
class TaxBoxes
{
public:
    explicit TaxBoxes(QWidget *parent, const TaxBoxesOptions &options = TaxBoxesOptions());

    QLabel *exciseLabel = nullptr;    // Label9 "Excise Duty"
    QLineEdit *excise = nullptr;      // txt_ex_tax
    QLabel *salesTaxLabel = nullptr;  // Label10 "CST/VAT Tax"
    QLineEdit *salesTax = nullptr;    // txt_sales_tax
    QLabel *customsLabel = nullptr;   // Label11 "Customs Duty"
    QLineEdit *customs = nullptr;     // txt_customs_tax
    QLabel *octroiLabel = nullptr;    // Label12 "Octroi"
    QLineEdit *octroi = nullptr;      // txt_octroi_tax
    QLabel *otherNameLabel = nullptr; // "Any Other Tax Name"
    QComboBox *otherName = nullptr;   // cmb_oth_tax_desc
    QLabel *otherLabel = nullptr;     // "Other Tax Amount"
    QLineEdit *other = nullptr;       // txt_oth_tax_amt

    // The numeric values of the boxes and the other tax's name as typed.
    TaxAmounts amounts() const;
    // Puts the amounts into the boxes as plain figures and the name into the
    // drop-down's edit text (the list is left as it is).
    void fill(const TaxAmounts &taxes);
    // Empties the five amount boxes; the other tax's name stays for the next
    // line.
    void clear();

    // The amounts of a list row whose columns from `first` on are excise,
    // sales tax, customs, octroi, other tax name and other tax amount.
    static TaxAmounts fromRow(const QStringList &texts, int first);

    // The captions the label nomenclature may rename, keyed as it keys them.
    QList<QPair<QString, QObject *>> nomenclature() const;
};
