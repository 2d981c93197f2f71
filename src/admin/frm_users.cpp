/*
 * Builds the user-management screen: boxes for employee id, name, user id, password and role, Save
 * and Delete buttons, and a list of stored users. Double-clicking a row fills the boxes; when the
 * row shows a password, the password box gets keepPasswordMarker() and m_chosenEmpid records that
 * employee, and any later user edit of the box sets it back to -1. Save checks the boxes, then
 * calls saveKeepingPassword when the marker is untouched, or save with the typed password; each
 * call, like remove, returns a refusal text or an empty string. UsersLogic is created only after
 * load() succeeds.
 */
#include "admin/frm_users.h"
#include "admin/adminscreens.h"

#include "widgets/combo.h"
#include "widgets/itembuttons.h"
#include "widgets/keyfilters.h"
#include "widgets/listview.h"
#include "admin/passwordhash.h"
#include "base/messages.h"
#include "base/roles.h"
#include "base/values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a named line edit with a length limit, owned by parent.
QLineEdit *box(QWidget *parent, const char *name, int maxLength)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(maxLength);
    return b;
}

} // namespace

frm_users::frm_users(QWidget *parent)
    : ScreenBase(AdminScreens::users.objectName(), AdminScreens::users.title(), parent)
{
    auto *outer = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    outer->addWidget(Frame1);

    txt_empid = box(Frame1, "txt_empid", 8);
    KeyFilters::wholeNumber(txt_empid);
    txt_emp_name = box(Frame1, "txt_emp_name", 50);
    txt_userid = box(Frame1, "txt_userid", 12);
    txt_userid->setToolTip(QStringLiteral("12 chars max"));
    txt_passwd = box(Frame1, "txt_passwd", PasswordHash::kMaximumLength);
    txt_passwd->setToolTip(QStringLiteral("%1 to %2 characters").arg(PasswordHash::kMinimumLength).arg(PasswordHash::kMaximumLength));
    txt_passwd->setEchoMode(QLineEdit::Password);
    // Typing replaces the placeholder of a chosen user as a whole.
    KeyFilters::selectOnFocus(txt_passwd);
    cmb_role = new QComboBox(Frame1);
    cmb_role->setObjectName(QStringLiteral("cmb_role"));
    Combo::fillSorted(cmb_role, Roles::names());
    cmd_save_unit = ItemButtons::save(Frame1);
    cmd_save_unit->setObjectName(QStringLiteral("cmd_save_unit"));
    cmd_del_unit = ItemButtons::remove(Frame1);
    cmd_del_unit->setObjectName(QStringLiteral("cmd_del_unit"));

    auto *grid = new QGridLayout(Frame1);
    auto label = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromLatin1(text), Frame1);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("Employee Id", txt_empid), 0, 0);
    grid->addWidget(txt_empid, 0, 1);
    grid->addWidget(label("Employee Name", txt_emp_name), 0, 2);
    grid->addWidget(txt_emp_name, 0, 3);
    grid->addWidget(label("User id", txt_userid), 1, 0);
    grid->addWidget(txt_userid, 1, 1);
    grid->addWidget(label("Password", txt_passwd), 1, 2);
    grid->addWidget(txt_passwd, 1, 3);
    grid->addWidget(label("Role", cmb_role), 2, 0);
    grid->addWidget(cmb_role, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd_save_unit);
    buttons->addWidget(cmd_del_unit);
    grid->addLayout(buttons, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);

    LV_emps = new ListView(Frame1);
    LV_emps->setObjectName(QStringLiteral("LV_emps"));
    LV_emps->setHeaders({QStringLiteral("S No"), QStringLiteral("Emp Id"), QStringLiteral("Employee name"),
                         QStringLiteral("User Id"), QStringLiteral("Password"), QStringLiteral("Role")});
    LV_emps->setColumnWidths({0, 80, 240, 120, 100});
    LV_emps->setRowToolTip(QStringLiteral("Double Click to Edit"));
    grid->addWidget(LV_emps, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);

    connect(LV_emps, &ListView::rowActivated, this,
            [this](int, const QStringList &texts) { LV_emps_DblClick(texts); });
    connect(cmd_save_unit, &QToolButton::clicked, this, guarded([this] { cmd_save_unit_Click(); }));
    connect(cmd_del_unit, &QToolButton::clicked, this, guarded([this] { cmd_del_unit_Click(); }));
    // Any edit of the box means a new password was typed.
    connect(txt_passwd, &QLineEdit::textEdited, this, [this] { m_chosenEmpid = -1; });

    if (!load())
        return;
    m_logic = std::make_unique<UsersLogic>(mrp.cn);
    guard([this] { listUsers(); });
    // Administrator is the role offered first.
    Combo::select(cmb_role, Roles::name(Role::Administrator));
}

void frm_users::listUsers()
{
    LV_emps->setRows(m_logic->rows());
}

void frm_users::LV_emps_DblClick(const QStringList &texts)
{
    txt_empid->setText(texts.value(1));
    txt_emp_name->setText(texts.value(2));
    txt_userid->setText(texts.value(3));
    // The fifth text is the Password column. A user shown with no password gets an empty box and
    // -1, so saving that user needs a new password.
    const bool hasPassword = !texts.value(4).isEmpty();
    txt_passwd->setText(hasPassword ? keepPasswordMarker() : QString());
    m_chosenEmpid = hasPassword ? UsersLogic::empidOf(texts.value(1)) : -1;
    Combo::select(cmb_role, texts.value(5));
    cmd_del_unit->setEnabled(true);
}

void frm_users::cmd_save_unit_Click()
{
    if (txt_empid->text().isEmpty()) {
        Messages::inform(QStringLiteral("Employee Id is blank"));
        txt_empid->setFocus();
        return;
    }
    // Ids above 32000 are refused: "40000" is rejected, while "32000" passes.
    if (Values::numericValue(txt_empid->text()) > 32000) {
        Messages::inform(QStringLiteral("Employee Id is too large"));
        txt_empid->setFocus();
        return;
    }
    if (txt_emp_name->text().isEmpty()) {
        Messages::inform(QStringLiteral("Employee Name is blank"));
        txt_emp_name->setFocus();
        return;
    }
    if (txt_userid->text().trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("User Id is blank"));
        txt_userid->setFocus();
        return;
    }
    // The marker counts as a typed password here, so a chosen user passes this check.
    if (txt_passwd->text().isEmpty()) {
        Messages::inform(QStringLiteral("Password is blank"));
        txt_passwd->setFocus();
        return;
    }
    // The stored password is kept only if a row was chosen and the box still holds exactly the
    // marker. The marker typed back by hand after an edit leaves -1 and is checked as a new
    // password.
    const bool keepsPassword = m_chosenEmpid >= 0 && txt_passwd->text() == keepPasswordMarker();
    if (!keepsPassword) {
        const QString weak = PasswordHash::refusal(txt_passwd->text());
        if (!weak.isEmpty()) {
            Messages::inform(weak);
            txt_passwd->setFocus();
            return;
        }
    }
    // saveKeepingPassword gets both the id in the box and m_chosenEmpid, the employee whose stored
    // password the marker stands for; the two differ if the id box was changed after choosing.
    const int empid = UsersLogic::empidOf(txt_empid->text());
    const QString refused = keepsPassword
                                ? m_logic->saveKeepingPassword(empid, txt_emp_name->text(), txt_userid->text(),
                                                               m_chosenEmpid, cmb_role->currentText())
                                : m_logic->save(empid, txt_emp_name->text(), txt_userid->text(),
                                                txt_passwd->text(), cmb_role->currentText());
    if (!refused.isEmpty()) {
        Messages::inform(refused);
        cmb_role->setFocus();
        return;
    }
    // Emptying the boxes also resets m_chosenEmpid; the role choice is left as it was.
    emptyBoxes();
    listUsers();
    cmd_del_unit->setEnabled(false);
}

void frm_users::cmd_del_unit_Click()
{
    // Without a name in the box, Delete does nothing and shows no message.
    if (txt_emp_name->text().trimmed().isEmpty())
        return;
    if (!Messages::askYesNo(QStringLiteral("Deleting - ") + txt_emp_name->text()))
        return;
    // The user removed is the one in the employee id box, not necessarily the row that was
    // double-clicked.
    const QString refused = m_logic->remove(UsersLogic::empidOf(txt_empid->text()));
    if (!refused.isEmpty()) {
        Messages::inform(refused);
        return;
    }
    listUsers();
    emptyBoxes();
}

void frm_users::emptyBoxes()
{
    txt_empid->clear();
    txt_emp_name->clear();
    txt_userid->clear();
    txt_passwd->clear();
    // The reset stops a later save from reusing the previous user's stored password.
    m_chosenEmpid = -1;
}
