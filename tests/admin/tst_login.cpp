/*
 * Drives the sign-in window frm_login and the first-administrator dialog against a fresh
 * TestFolder store, with ScriptedMessages capturing every message box and beep instead of showing
 * them. Each test seeds users with addUser, loads and shows the window, fills the boxes, then
 * clicks Login or presses Return and checks the captured texts, the focus, the boxes' contents and
 * Session::role(). A successful sign-in hides the login window and leaves a visible mdi_pet main
 * window behind. That window would satisfy the next row's main-window check, so cleanup deletes
 * every one of them between tests.
 */
#include "admin/firstadmindialog.h"
#include "admin/frm_login.h"
#include "shell/mdi_pet.h"
#include "base/session.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

namespace {
// These are compared character for character with the captured texts, so any change to the
// window's wording has to be made here as well.
const QString kNoUser = QStringLiteral("Error : Entered user does not exist ,Please enter another User Id");
const QString kBadPass = QStringLiteral("Error : Invaid Password,Please enter the password correctly");

// The windows are gathered first and deleted in a second loop, so nothing is destroyed while
// topLevelWidgets() is being walked. QPointer reads null for a window that an earlier delete
// already took with it, and deleting null does nothing.
void closeMainWindows()
{
    QList<QPointer<QWidget>> mains;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<mdi_pet *>(w))
            mains << w;
    for (const auto &w : mains)
        delete w.data();
}
}

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function and after each data row, so no row sees a
    // main window opened by an earlier one.
    void cleanup() { closeMainWindows(); }

    void signInChecks_data()
    {
        QTest::addColumn<QString>("userid");
        QTest::addColumn<QString>("password");
        // An empty message means the row must sign in. Otherwise beeps is the number of beeps
        // expected, focus is the objectName of the widget holding focus afterwards (empty for
        // none), and userBoxAfter is what the user id box holds after the refusal.
        QTest::addColumn<QString>("message");   // empty: signed in
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("userBoxAfter");
        QTest::addColumn<QString>("role");

        // Blanks alone count as empty in both boxes, so these rows are refused before any lookup
        // and beep once. The user id box keeps its blanks.
        QTest::newRow("no user id") << "  " << "Secret" << "Enter User ID" << 1 << "txtuserid" << "  " << "";
        QTest::newRow("password of blanks") << "abc" << "   " << "Enter Password" << 1 << "txtpass" << "abc" << "";
        QTest::newRow("unknown user empties both") << "nobody" << "Secret" << kNoUser << 1 << "txtuserid" << "" << "";
        // The password is compared exactly: a different letter case or one trailing blank is
        // refused without a beep, and the user id is kept.
        QTest::newRow("password letter case counts") << "abc" << "secret" << kBadPass << 0 << "txtpass" << "abc" << "";
        QTest::newRow("password trailing blank counts") << "abc" << "Secret " << kBadPass << 0 << "txtpass" << "abc" << "";
        // The user id is matched ignoring letter case and blanks around it. The role stored as "
        // Stores Staff " comes back trimmed, an empty role signs in with an empty role, and a name
        // outside the usual four is kept as stored.
        QTest::newRow("user id in other case, blanks around") << "  abc " << "Secret" << "" << 0 << "" << "" << "Stores Staff";
        QTest::newRow("empty role restricts nothing") << "norole" << "pw" << "" << 0 << "" << "" << "";
        QTest::newRow("unknown role kept as stored") << "odd" << "pw" << "" << 0 << "" << "" << "Storekeeper";
    }
    void signInChecks()
    {
        QFETCH(QString, userid);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        QFETCH(QString, focus);
        QFETCH(QString, userBoxAfter);
        QFETCH(QString, role);

        TestFolder folder;
        // ABC is stored in capitals with a padded role, so the rows above exercise the case-blind
        // match of the user id and the trimming of the role.
        folder.addUser(1, QStringLiteral("Asha"), QStringLiteral("ABC"), QStringLiteral("Secret"),
                       QStringLiteral("  Stores Staff "));
        folder.addUser(2, QStringLiteral("Nobody Special"), QStringLiteral("norole"), QStringLiteral("pw"), QString());
        folder.addUser(3, QStringLiteral("Odd One"), QStringLiteral("odd"), QStringLiteral("pw"), QStringLiteral("Storekeeper"));
        ScriptedMessages msgs;
        frm_login login;
        login.load();
        login.show();
        // The window is made active so that QApplication::focusWidget() reports the widget it
        // focuses after a refusal.
        QApplication::setActiveWindow(&login);
        login.txtuserid->setText(userid);
        login.txtpass->setText(password);
        login.cmdlogin->click();

        if (message.isEmpty()) {
            QVERIFY(msgs.texts().isEmpty());
            QCOMPARE(Session::role(), role);
            QVERIFY(!login.isVisible());
            bool mainShown = false;
            for (QWidget *w : QApplication::topLevelWidgets())
                mainShown |= qobject_cast<mdi_pet *>(w) && w->isVisible();
            QVERIFY(mainShown);
            return;
        }
        // The refusal path expects exactly one text, shown under the title Information with the
        // Information icon. msgs.shown keeps beeps and messages in the order they happened, which
        // is why the beep can be checked as its first entry.
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.constLast().title, QStringLiteral("Information"));
        QCOMPARE(msgs.shown.constLast().icon, MsgIcon::Information);
        QCOMPARE(msgs.beeps(), beeps);
        if (beeps)
            QCOMPARE(msgs.shown.first().kind, ScriptedMessages::Kind::Beep); // the beep comes first
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(login.txtuserid->text(), userBoxAfter);
        QVERIFY(login.isVisible());
        // A refused attempt must leave the session with no role.
        QCOMPARE(Session::role(), QString());
    }

    void enterPressesLogin()
    {
        TestFolder folder;
        folder.addUser(1, QStringLiteral("Asha"), QStringLiteral("abc"), QStringLiteral("Secret"), QStringLiteral("Administrator"));
        ScriptedMessages msgs;
        // A new window is built for each box and msgs is cleared each time, so each pass sees only
        // its own message. Return in either box has to act as Login, and with both boxes empty
        // that gives the first check's text.
        for (const char *box : {"txtuserid", "txtpass"}) {
            msgs.clear();
            frm_login login;
            login.load();
            login.show();
            QApplication::setActiveWindow(&login);
            auto *edit = login.findChild<QLineEdit *>(QString::fromLatin1(box));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            // Both boxes empty: Login ran its first check.
            QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Enter User ID")});
        }
    }

    // A pass phrase of 64 characters is typed whole into the box and signs
    // in; keys beyond the bound add nothing.
    void longPassPhraseSignsIn()
    {
        TestFolder folder;
        // The size check guards the literal itself. Typing 67 keys leaves exactly 64 characters in
        // the box, so the box is bounded at 64, and Return then signs in with the whole phrase.
        const QString phrase = QStringLiteral("correct horse battery staple and a long tail of 64 characters!!!");
        QCOMPARE(phrase.size(), 64);
        folder.addUser(1, QStringLiteral("Asha"), QStringLiteral("abc"), phrase, QStringLiteral("Administrator"));
        ScriptedMessages msgs;
        frm_login login;
        login.load();
        login.show();
        QApplication::setActiveWindow(&login);
        login.txtuserid->setFocus();
        QTest::keyClicks(login.txtuserid, QStringLiteral("abc"));
        login.txtpass->setFocus();
        QTest::keyClicks(login.txtpass, phrase + QStringLiteral("XYZ"));
        QCOMPARE(login.txtpass->text(), phrase);
        QTest::keyClick(login.txtpass, Qt::Key_Return);
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(Session::role(), QStringLiteral("Administrator"));
    }

    void activateFillsStoredUserId()
    {
        TestFolder folder;
        folder.addUser(1, QStringLiteral("Asha"), QStringLiteral("ABC"), QStringLiteral("Secret"), QStringLiteral("Administrator"));
        ScriptedMessages msgs;
        frm_login login;
        login.load();
        login.show();
        QApplication::setActiveWindow(&login);
        login.txtuserid->setText(QStringLiteral(" abc"));
        // activated() looks up the typed id ignoring case and leading blanks. On a match it puts
        // the stored spelling "ABC" into the box and moves focus to Login. An unknown id such as
        // "zzz" is left as typed.
        login.activated();
        QCOMPARE(login.txtuserid->text(), QStringLiteral("ABC"));
        QCOMPARE(QApplication::focusWidget(), login.cmdlogin);

        login.txtuserid->setText(QStringLiteral("zzz"));
        login.activated();
        QCOMPARE(login.txtuserid->text(), QStringLiteral("zzz"));
    }

    void renamedCaptionsApplied()
    {
        TestFolder folder;
        // load() shows each label's new_label in place of its key. Only the exact key 'User Id' is
        // renamed, to Kennung. The inserted 'password' row differs from the key 'Password' only in
        // case, so Label3 keeps its default, and Login keeps its access key.
        folder.exec(QStringLiteral("UPDATE fmrp_lables SET new_label='Kennung' WHERE old_label='User Id'"));
        // Differs only in letter case from a key: renames nothing.
        folder.exec(QStringLiteral("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('password','Kennwort')"));
        frm_login login;
        login.load();
        QCOMPARE(login.Label2->text(), QStringLiteral("Kennung"));
        QCOMPARE(login.Label3->text(), QStringLiteral("Password"));
        QCOMPARE(login.cmdlogin->text(), QStringLiteral("&Login"));
    }

    void cancelEndsProgram()
    {
        TestFolder folder;
        frm_login login;
        login.load();
        login.show();
        login.cmdcancel->click();
        // Cancel ends the program with exit code 0, as recorded by TestFolder::endedWith, and
        // hides the window.
        QCOMPARE(folder.endedWith(), 0);
        QVERIFY(!login.isVisible());
    }

    void firstAdministrator()
    {
        TestFolder folder;
        ScriptedMessages msgs;
        FirstAdminDialog dlg(folder.db());
        dlg.txt_adm_name->setText(QStringLiteral("Priya Nair"));
        dlg.txt_adm_userid->setText(QStringLiteral("priya"));
        dlg.txt_adm_pass->setText(QStringLiteral("Sesame"));
        dlg.txt_adm_pass2->setText(QStringLiteral("Sesame"));
        // "Sesame" has 6 characters and is refused, as is a second box that differs only in case.
        // Neither refusal adds a row to emp_table.
        dlg.create();
        QCOMPARE(msgs.last(), QStringLiteral("The password must have 8 to 64 characters."));
        QCOMPARE(folder.scalar(QStringLiteral("SELECT count(*) FROM emp_table")).toInt(), 0);

        dlg.txt_adm_pass->setText(QStringLiteral("Open Sesame"));
        dlg.txt_adm_pass2->setText(QStringLiteral("open sesame"));
        dlg.create();
        QCOMPARE(msgs.last(), QStringLiteral("The two passwords differ. Type the same password twice."));
        QCOMPARE(folder.scalar(QStringLiteral("SELECT count(*) FROM emp_table")).toInt(), 0);

        dlg.txt_adm_pass2->setText(QStringLiteral("Open Sesame"));
        dlg.create();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The user id typed as "priya" is stored in capitals. The role is Administrator, and the
        // password is kept only as an argon2id hash string that does not contain the typed phrase
        // in any case.
        QCOMPARE(folder.scalar(QStringLiteral("SELECT ferm_role FROM emp_table WHERE ferm_userid='PRIYA'")).toString(),
                 QStringLiteral("Administrator"));
        // Nothing readable is stored.
        const QString stored = folder.scalar(QStringLiteral("SELECT ferm_passwd FROM emp_table")).toString();
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(!stored.contains(QStringLiteral("Sesame"), Qt::CaseInsensitive));

        // Once a user exists, the dialog cannot add another administrator.
        FirstAdminDialog again(folder.db());
        again.txt_adm_name->setText(QStringLiteral("Intruder"));
        again.txt_adm_userid->setText(QStringLiteral("evil"));
        again.txt_adm_pass->setText(QStringLiteral("x-x-x-x-x"));
        again.txt_adm_pass2->setText(QStringLiteral("x-x-x-x-x"));
        // A second dialog refuses as soon as emp_table has any user, so the count stays at one.
        again.create();
        QCOMPARE(msgs.last(), QStringLiteral("Users exist already; sign in with one of them."));
        QCOMPARE(folder.scalar(QStringLiteral("SELECT count(*) FROM emp_table")).toInt(), 1);

        // The new administrator signs in.
        frm_login login;
        login.load();
        // Signing in as "Priya" finds the row stored as 'PRIYA', so the login matches a user id
        // created by this dialog ignoring case, and it checks the password against the stored
        // hash.
        login.txtuserid->setText(QStringLiteral("Priya"));
        login.txtpass->setText(QStringLiteral("Open Sesame"));
        msgs.clear();
        login.cmdlogin->click();
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(Session::role(), QStringLiteral("Administrator"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
