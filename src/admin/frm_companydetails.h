#pragma once
#include "records/companylogic.h"
#include "widgets/screenbase.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

// "CompanyDetails": the firm's name (heads every report) and address.
class Frm_CompanyDetails : public ScreenBase
{
    Q_OBJECT
public:
    explicit Frm_CompanyDetails(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLineEdit *txt_companyname;
    QTextEdit *RTB_Address;
    // How every screen, list and report writes dates: the desktop's short
    // date (the first item) or a form the firm fixes (item data: the form).
    QComboBox *cmb_dateform;
    QPushButton *cmd_csave;
    QPushButton *cmd_ccancel;

    // Esc is the Close button, but never throws away unsaved typing.
    bool escapeCloses() const override { return !m_modified; }

private:
    void cmd_csave_Click();

    std::unique_ptr<CompanyLogic> m_logic;
    bool m_modified = false;
};
