#pragma once
#include "planning/bomscreen.h"

// "Bom of Sub-Assembly": the bill of a sub-assembly, the name a "Made
// Inhouse" item gives. A sub-assembly is known by name alone: every bill
// naming it shares this one. Renaming the chosen sub-assembly (a new name
// typed beside the chooser) carries every bill row naming it and its
// routing along.
class frm_bom_assly : public BomScreen
{
    Q_OBJECT
public:
    explicit frm_bom_assly(QWidget *parent = nullptr);

    QLabel *Label2 = nullptr; // "Sub Assembly"
    QComboBox *cmb_sub_assly = nullptr;
    QLineEdit *txt_new_name = nullptr;
    QPushButton *cmd_rename = nullptr; // "Rename"

protected:
    void fillChooser() override;
    bool restoresDescription() const override { return false; }
    bool saveDisablesDelete() const override { return true; }

private:
    void rename();
};
