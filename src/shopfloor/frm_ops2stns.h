#pragma once
#include "widgets/screenbase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class ListView;
struct OperationTimeEntry;

// "Map Operations to Workstations": on which workstations an operation can
// be carried out, with its times there and the best-fit preference.
class frm_ops2stns : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_ops2stns(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QComboBox *cmb_opcode;
    QLabel *Label2;
    QPlainTextEdit *txt_phase;
    QLabel *Label3;
    QComboBox *cmb_facility;
    QLabel *Label4;
    QComboBox *cmb_wstn;
    QLabel *Label5;
    QLineEdit *txt_setup_time;
    QLabel *Label6;
    QLineEdit *txt_stdtime;
    QLabel *Label7;
    QLineEdit *txt_lag;
    QLabel *Label8;
    QLineEdit *txt_pref;
    QToolButton *savematl;
    QToolButton *matlcancel;
    QLabel *Label9;
    ListView *matlist1;

private:
    void cmb_opcode_Click();
    void cmb_facility_Click();
    void fillList();
    void editRow(const QStringList &texts);
    OperationTimeEntry entry() const;
    void save();
    void remove();
};
