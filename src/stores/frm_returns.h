#pragma once
#include <QString>
#include <memory>

#include "widgets/screenbase.h"
#include "stores/materialreturns.h"

class ListView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Material Returns": issued material comes back into the stores under an
// MRN, onto the receipt it was drawn from.
class frm_returns : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_returns(QWidget *parent = nullptr);
    ~frm_returns() override;

    QLabel *Label1 = nullptr; // "MRN No"
    QLineEdit *txt_mrn = nullptr;
    QLabel *Label2 = nullptr; // "MIR No"
    QComboBox *cmb_mirno = nullptr;
    QLabel *Label3 = nullptr; // "GRR No"
    QComboBox *cmb_grrno = nullptr;
    QLabel *Label4 = nullptr; // "Matereial Code"
    QComboBox *cmb_mat_code = nullptr;
    QLabel *Label5 = nullptr; // "Material Description"
    QPlainTextEdit *txt_mat_desc = nullptr;
    QLabel *Label6 = nullptr; // "Qty Returned"
    QLineEdit *txt_qty = nullptr;
    QLabel *Label7 = nullptr; // "Date Retruned"
    QDateEdit *dt_retdt = nullptr;
    QLabel *Label8 = nullptr; // "Returned By"
    QComboBox *cmb_ret_by = nullptr;
    QToolButton *cmd_save = nullptr;
    ListView *LV_returns = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void formLoad();
    void cmb_mirno_Click();
    void cmb_grrno_Click();
    void cmb_mat_code_Click();
    void showReturns();
    void stockMoved();
    void cmd_save_Click();
    ReturnEntry entry() const;

    std::unique_ptr<MaterialReturns> m_returns;
};
