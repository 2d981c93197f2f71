/*
 * Collects the first administrator's employee id, name, user id and password twice, then passes
 * them all to LoginLogic::createFirstAdministrator inside StoreGuard::run. A non-empty reason
 * string from that call is shown and the dialog stays open. An empty one stores the trimmed user
 * id for createdUserId() and accepts the dialog.
 */
#include "admin/firstadmindialog.h"
#include "widgets/storeguard.h"

#include "db/db.h"
#include "admin/loginlogic.h"
#include "admin/passwordhash.h"
#include "base/messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FirstAdminDialog::FirstAdminDialog(const QSqlDatabase &db, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FirstAdminDialog"));
    setWindowTitle(QStringLiteral("Create the first administrator"));
    auto *intro = new QLabel(QStringLiteral(
        "Nobody can sign in yet. Create the administrator who will sign in first;\n"
        "further users are added under Administration, User Management."), this);
    // Builds each line edit with its object name, length cap and, for the two password boxes,
    // hidden echo. Each edit is a child of the dialog, so Qt deletes it with the dialog.
    auto make = [this](const char *name, int maxLen, bool secret) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLen);
        if (secret)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    txt_adm_empid = make("txt_adm_empid", 5, false);
    // Typing is limited to whole numbers from 0 to 32000, and the box starts at 1.
    txt_adm_empid->setValidator(new QIntValidator(0, 32000, txt_adm_empid));
    txt_adm_empid->setText(QStringLiteral("1"));
    txt_adm_name = make("txt_adm_name", 50, false);
    txt_adm_userid = make("txt_adm_userid", 12, false);
    txt_adm_pass = make("txt_adm_pass", PasswordHash::kMaximumLength, true);
    txt_adm_pass2 = make("txt_adm_pass2", PasswordHash::kMaximumLength, true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Employee Id"), txt_adm_empid);
    form->addRow(QStringLiteral("Employee Name"), txt_adm_name);
    form->addRow(QStringLiteral("User Id"), txt_adm_userid);
    form->addRow(QStringLiteral("Password"), txt_adm_pass);
    form->addRow(QStringLiteral("Password again"), txt_adm_pass2);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("&Create"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmd_adm_create"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(ok, &QPushButton::clicked, this, &FirstAdminDialog::create);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(intro);
    lay->addLayout(form);
    lay->addWidget(buttons);
    // Focus starts on the name, since the employee id already holds a value.
    txt_adm_name->setFocus();
}

void FirstAdminDialog::create()
{
    QString why;
    // When StoreGuard::run reports that the work did not complete, create() returns at once and
    // the dialog stays open.
    const bool ok = StoreGuard::run([&] {
        // The id goes through toInt, so an empty box becomes 0. Both password entries are passed
        // on exactly as typed.
        why = LoginLogic(m_db).createFirstAdministrator(txt_adm_empid->text().toInt(), txt_adm_name->text(),
                                                        txt_adm_userid->text(), txt_adm_pass->text(),
                                                        txt_adm_pass2->text());
    });
    if (!ok)
        return;
    // A non-empty string is the reason creation was refused. The dialog stays open so the entries
    // can be corrected.
    if (!why.isEmpty()) {
        Messages::inform(why, QStringLiteral("Information"));
        return;
    }
    // The id is trimmed, so createdUserId() never carries spaces that were typed around it.
    m_created = txt_adm_userid->text().trimmed();
    accept();
}
