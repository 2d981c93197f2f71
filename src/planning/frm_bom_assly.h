#pragma once
#include "planning/bomscreen.h"

// "Bom of Sub-Assembly": the bill of a sub-assembly, the name a "Made
// Inhouse" item gives. A sub-assembly is known by name alone: every bill
// naming it shares this one.
class frm_bom_assly : public BomScreen
{
    Q_OBJECT
public:
    explicit frm_bom_assly(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr; // "Sub Assembly"
    QComboBox *cmb_sub_assly = nullptr;

protected:
    void fillChooser() override;
    bool restoresDescription() const override { return false; }
    bool saveDisablesDelete() const override { return true; }
};
