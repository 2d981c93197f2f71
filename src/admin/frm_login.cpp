/*
 * Implements the sign-in dialog. load() opens the dialog's own MRPClass connection, applies
 * renamed captions, clears both boxes and centres the window; each time the window becomes active,
 * the typed user id is replaced by its stored spelling. Login runs LoginLogic::check and reports
 * each failure status. On success it applies the firm's date form, records the role and user id in
 * Session, and opens the maximised main window before closing the dialog's connection. Cancel, Esc
 * and the close box all end the program.
 */
#include "admin/frm_login.h"
#include "widgets/storeguard.h"

#include "db/db.h"
#include "admin/firstadmindialog.h"
#include "admin/loginlogic.h"
#include "admin/passwordhash.h"
#include "records/companylogic.h"
#include "shell/mdi_pet.h"
#include "widgets/keyfilters.h"
#include "base/messages.h"
#include "widgets/nomenclature.h"
#include "base/session.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
const QString kInfo = QStringLiteral("Information");
}

frm_login::frm_login(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_login"));
    setWindowTitle(QStringLiteral("Login"));
    // Closing or hiding does not delete the dialog, so it stays owned by whoever created it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Label2 = new QLabel(QStringLiteral("User ID"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    txtuserid = new QLineEdit(this);
    txtuserid->setObjectName(QStringLiteral("txtuserid"));
    txtuserid->setMaxLength(12);
    Label3 = new QLabel(QStringLiteral("Password"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    txtpass = new QLineEdit(this);
    txtpass->setObjectName(QStringLiteral("txtpass"));
    txtpass->setEchoMode(QLineEdit::Password);
    // The same maximum length the users screen allows when a password is set.
    txtpass->setMaxLength(PasswordHash::kMaximumLength);
    KeyFilters::selectOnFocus(txtuserid);
    KeyFilters::selectOnFocus(txtpass);
    Label2->setBuddy(txtuserid);
    Label3->setBuddy(txtpass);
    cmdlogin = new QPushButton(QStringLiteral("&Login"), this);
    cmdlogin->setObjectName(QStringLiteral("cmdlogin"));
    // As the default button, Login is pressed by Return in either box.
    cmdlogin->setDefault(true);
    cmdlogin->setAutoDefault(true);
    cmdcancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    // A focused Cancel does not become the Return key's target.
    cmdcancel->setAutoDefault(false);

    auto *title = new QLabel(QStringLiteral("<b>Quellora</b><br>Materials Requirements Planning System"), this);
    title->setAlignment(Qt::AlignCenter);

    auto *grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(txtuserid, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(txtpass, 1, 1);
    grid->setColumnMinimumWidth(1, 200);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdlogin);
    buttons->addWidget(cmdcancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addSpacing(8);
    lay->addLayout(grid);
    lay->addSpacing(8);
    lay->addLayout(buttons);
    // The window is fixed at its layout's size hint, which matches the fixed-size dialog hint
    // given to the window.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(txtuserid, txtpass);
    setTabOrder(txtpass, cmdlogin);
    setTabOrder(cmdlogin, cmdcancel);

    connect(cmdlogin, &QPushButton::clicked, this, &frm_login::cmdlogin_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &frm_login::cmdcancel_Click);
}

frm_login::~frm_login()
{
    m_mrp.close();
}

void frm_login::load()
{
    m_mrp.Conopen();
    if (!m_mrp.isOpen())
        return;
    applyNomenclature();
    txtuserid->clear();
    txtpass->clear();
    // adjustSize() comes first so that rect() has the final size before the window is centred on
    // the primary screen's available area.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(s->availableGeometry().center() - rect().center());
    }
}

void frm_login::applyNomenclature()
{
    StoreGuard::run([&] {
        // The keys are the ones LabelSeed delivers for the login window.
        Nomenclature::apply(m_mrp.cn, {{QStringLiteral("User Id"), Label2},
                                       {QStringLiteral("Password"), Label3},
                                       {QStringLiteral("Login"), cmdlogin},
                                       {QStringLiteral("Cancel"), cmdcancel}});
    });
}

void frm_login::offerFirstAdministrator()
{
    if (!m_mrp.isOpen())
        return;
    bool empty = false;
    // The offer is made only when the lookup succeeded and found no users; a failed lookup makes
    // run() return false and offers nothing.
    if (!StoreGuard::run([&] { empty = !LoginLogic(m_mrp.cn).hasUsers(); }) || !empty)
        return;
    FirstAdminDialog dlg(m_mrp.cn, this);
    if (dlg.exec() == QDialog::Accepted) {
        // The new user id is filled in and the focus moves to the password box, so the new
        // administrator only has to type the password.
        txtuserid->setText(dlg.createdUserId());
        txtpass->setFocus();
    }
}

void frm_login::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives both when the window gains activation and when it loses it;
    // isActiveWindow() keeps only the gain, such as a return from the first-administrator dialog.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activated();
}

void frm_login::activated()
{
    if (!m_mrp.isOpen())
        return;
    try {
        // Letter case is ignored: if "admin" is typed and "Admin" is stored, the box shows "Admin"
        // and the focus goes to Login. A null result leaves the box untouched.
        const QString stored = LoginLogic(m_mrp.cn).storedUserId(txtuserid->text());
        if (!stored.isNull()) {
            txtuserid->setText(stored);
            cmdlogin->setFocus();
        }
    } catch (const DbError &e) {
        Messages::inform(e.dbText(), QString(), MsgIcon::None);
    }
}

void frm_login::cmdlogin_Click()
{
    LoginLogic::Result r;
    // A refused sign-in comes back as a status; run() returns false only when the store fails, and
    // then nothing further happens.
    if (!StoreGuard::run([&] { r = LoginLogic(m_mrp.cn).check(txtuserid->text(), txtpass->text()); }))
        return;
    switch (r.status) {
    case LoginLogic::Status::NoUserId:
        // Only the first three failures beep. NoSuchUser clears both boxes, UserIdMismatch clears
        // only the id, and WrongPassword clears only the password.
        Messages::beep();
        Messages::inform(QStringLiteral("Enter User ID"), kInfo);
        txtuserid->setFocus();
        return;
    case LoginLogic::Status::NoPassword:
        Messages::beep();
        Messages::inform(QStringLiteral("Enter Password"), kInfo);
        txtpass->setFocus();
        return;
    case LoginLogic::Status::NoSuchUser:
        Messages::beep();
        Messages::inform(QStringLiteral("Error : Entered user does not exist ,Please enter another User Id"), kInfo);
        txtuserid->setFocus();
        txtuserid->clear();
        txtpass->clear();
        return;
    case LoginLogic::Status::UserIdMismatch:
        Messages::inform(QStringLiteral("Error : Invaid user id ,Please enter the user Id correctly"), kInfo);
        txtuserid->setFocus();
        txtuserid->clear();
        return;
    case LoginLogic::Status::WrongPassword:
        Messages::inform(QStringLiteral("Error : Invaid Password,Please enter the password correctly"), kInfo);
        txtpass->setFocus();
        txtpass->clear();
        return;
    case LoginLogic::Status::Ok:
        break;
    }
    // Every screen, list and report of the run shows dates in the form the
    // firm chose.
    if (!StoreGuard::run([&] { CompanyLogic(m_mrp.cn).applyDateForm(); }))
        return;
    // The Session is set only after the date form has been applied; if applying it fails, the
    // dialog stays open and no session is recorded.
    Session::setRole(r.role);
    Session::setUserId(r.userId);
    auto *main = new mdi_pet;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // The wait cursor covers the loading of the main window and is restored only after that window
    // is active.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    main->load();
    main->showMaximized();
    // The dialog's connection is closed once the main window is up, and the dialog is hidden
    // rather than deleted.
    m_mrp.close();
    hide();
    // The keyboard goes to the main window at once, not back to the desktop
    // with the closing login window: Ctrl+K and the menu keys work at once.
    main->raise();
    main->activateWindow();
    QApplication::restoreOverrideCursor();
    // Emitted last, after the main window is active and the cursor has been restored.
    emit signedIn();
}

void frm_login::cmdcancel_Click()
{
    m_mrp.close();
    hide();
    // Ends the program with exit code 0.
    Session::endProgram(0);
}

void frm_login::reject()
{
    // Esc and the close box end the program just as Cancel does.
    cmdcancel_Click();
}
