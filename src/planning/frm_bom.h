#pragma once
#include "planning/bomscreen.h"

// "Bill of Matereial": the items of a product's bill, each bought out,
// made in-house (a sub-assembly with a bill of its own) or sub-contracted.
class frm_bom : public BomScreen
{
    Q_OBJECT
public:
    explicit frm_bom(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "Product Name"
    QComboBox *cmb_product = nullptr;

protected:
    void fillChooser() override;
    bool restoresDescription() const override { return true; }
    bool saveDisablesDelete() const override { return false; }
};
