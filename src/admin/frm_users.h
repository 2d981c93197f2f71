#pragma once
#include "widgets/screenbase.h"
#include "admin/userslogic.h"

#include <memory>

class ListView;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

// "User Management": who may sign in, with which role.
//
// Double-clicking a user puts a placeholder in the password box; saved
// unchanged it keeps that user's stored password. Typing replaces it.
class frm_users : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_users(QWidget *parent = nullptr);

    // The placeholder standing for "the password stored for the chosen user".
    static QString keepPasswordMarker() { return QStringLiteral("\u2022kept\u2022"); }

    QGroupBox *Frame1;
    QLineEdit *txt_emp_name;
    QLineEdit *txt_empid;
    QLineEdit *txt_userid;
    QLineEdit *txt_passwd;
    QComboBox *cmb_role;
    QToolButton *cmd_save_unit;
    QToolButton *cmd_del_unit;
    ListView *LV_emps;

private:
    void listUsers();
    void LV_emps_DblClick(const QStringList &texts);
    void cmd_save_unit_Click();
    void cmd_del_unit_Click();
    void emptyBoxes();

    std::unique_ptr<UsersLogic> m_logic;
    int m_chosenEmpid = -1;        // whose password the marker stands for
};
