/*
 * Tests the users screen: a list of users with the password column masked, entry boxes, a role
 * combo, and save and delete buttons. The fixture puts one user, id 7 with role Stores Staff, into
 * a fresh store and shows the screen, keeping pointers to its widgets; tests that rebuild the
 * screen refresh the pointers they use. Tests fill boxes with keys and pick rows by double-click.
 * They then check the list, the focus, the messages caught by ScriptedMessages and the stored
 * hashes through PasswordHash. Each Yes/No answer is scripted with answer() before the click that
 * asks.
 */
#include "admin/frm_users.h"
#include "widgets/listview.h"
#include "admin/passwordhash.h"
#include "admin/userslogic.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

struct Fixture
{
    Fixture()
    {
        folder.addUser(7, QStringLiteral("Asha Rao"), QStringLiteral("asha"), QStringLiteral("Secret#1"),
                       QStringLiteral("Stores Staff"));
        // Built after the user is added, since the list is loaded when the screen is made.
        screen = std::make_unique<frm_users>();
        screen->resize(800, 500);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        (void)QTest::qWaitForWindowActive(screen.get());
        list = screen->findChild<ListView *>(QStringLiteral("LV_emps"));
        empid = box("txt_empid");
        name = box("txt_emp_name");
        userid = box("txt_userid");
        passwd = box("txt_passwd");
        role = screen->findChild<QComboBox *>(QStringLiteral("cmb_role"));
        save = screen->findChild<QToolButton *>(QStringLiteral("cmd_save_unit"));
        del = screen->findChild<QToolButton *>(QStringLiteral("cmd_del_unit"));
    }
    // Finds a line edit on the current screen by object name.
    QLineEdit *box(const char *name) { return screen->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    void doubleClick(int row)
    {
        // The centre of the row's name cell, column 2.
        const QPoint at = list->visualRect(list->model()->index(row, 2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static void retype(QLineEdit *b, const QString &text)
    {
        b->clear();
        QTest::keyClicks(b, text);
    }
    // The stored password hash for an employee id.
    QString storedHash(int id)
    {
        return folder.scalar(QStringLiteral("select ferm_passwd from emp_table where ferm_empid = ?"), {id}).toString();
    }

    TestFolder folder;
    ScriptedMessages messages;
    // Declared after folder and messages, so it is destroyed before them.
    std::unique_ptr<frm_users> screen;
    ListView *list;
    QLineEdit *empid, *name, *userid, *passwd;
    QComboBox *role;
    QToolButton *save, *del;
};

} // namespace

class TestFrmUsers : public QObject
{
    Q_OBJECT
private slots:
    void loadListsUsersWithoutPasswords()
    {
        Fixture f;
        QCOMPARE(f.list->rowModel()->headers(),
                 QStringList({"S No", "Emp Id", "Employee name", "User Id", "Password", "Role"}));
        // Serial 1, id, name, user id, eight asterisks in place of the password, and role.
        QCOMPARE(f.list->rowTexts(0), QStringList({"1", "7", "Asha Rao", "asha", "********", "Stores Staff"}));
        // A new entry starts with the first role, Administrator.
        QCOMPARE(f.role->currentText(), QStringLiteral("Administrator"));
        QStringList roles;
        for (int i = 0; i < f.role->count(); ++i)
            roles << f.role->itemText(i);
        QCOMPARE(roles, QStringList({"Administrator", "Production Staff", "Purchase Staff", "Stores Staff"}));
        // Delete stays disabled until a user is picked.
        QVERIFY(!f.del->isEnabled());
        // Typed passwords are masked.
        QCOMPARE(f.passwd->echoMode(), QLineEdit::Password);
    }

    void tabOrderFollowsTheFieldsTopToBottom()
    {
        Fixture f;
        f.empid->setFocus();
        QStringList order{QApplication::focusWidget()->objectName()};
        // Seven Tabs from the id box visit eight widgets and come back to it.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        // The delete button is disabled until a user is chosen, so Tab skips it.
        QCOMPARE(order, QStringList({"txt_empid", "txt_emp_name", "txt_userid", "txt_passwd", "cmb_role",
                                     "cmd_save_unit", "LV_emps", "txt_empid"}));
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The checks run in this order and stop at the first failure; each row fills just enough
        // to pass the earlier ones.
        QTest::newRow("all blank") << "" << "" << "" << "" << "Employee Id is blank" << "txt_empid";
        // 32001 is one past the largest id accepted, 32000.
        QTest::newRow("id too large") << "32001" << "" << "" << "" << "Employee Id is too large" << "txt_empid";
        // 32000 itself passes the size check.
        QTest::newRow("name blank") << "32000" << "" << "u" << "p" << "Employee Name is blank" << "txt_emp_name";
        QTest::newRow("user blank") << "12" << "N" << "" << "p" << "User Id is blank" << "txt_userid";
        QTest::newRow("password blank") << "12" << "N" << "u" << "" << "Password is blank" << "txt_passwd";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        QTest::keyClicks(f.empid, id);
        QTest::keyClicks(f.name, name);
        QTest::keyClicks(f.userid, user);
        QTest::keyClicks(f.passwd, password);
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(f.messages.texts(), QStringList{message});
        // Focus moves to the box that failed after further events, hence QTRY.
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
        // Still only the fixture's user.
        QCOMPARE(f.folder.scalar(QStringLiteral("select count(*) from emp_table")).toInt(), 1);
    }

    void largestIdAndBlankNameSave()
    {
        Fixture f;
        QTest::keyClicks(f.empid, QStringLiteral("32000"));
        // A single blank is accepted as a name.
        QTest::keyClicks(f.name, QStringLiteral(" "));
        QTest::keyClicks(f.userid, QStringLiteral("ravi"));
        QTest::keyClicks(f.passwd, QStringLiteral("pw 2 of ravi"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QVERIFY(f.messages.texts().isEmpty());
        // The new row is second, serial 2, with the default role.
        QCOMPARE(f.list->rowTexts(1), QStringList({"2", "32000", " ", "ravi", "********", "Administrator"}));
        // A successful save empties every box.
        QVERIFY(f.empid->text().isEmpty() && f.name->text().isEmpty() && f.userid->text().isEmpty()
                && f.passwd->text().isEmpty());
        // Only a hash is stored, and it is the password typed, blank included.
        const QString stored = f.storedHash(32000);
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("pw 2 of ravi")));
        // No row holds either plain password, the fixture's or the one typed here.
        QCOMPARE(f.folder.scalar(QStringLiteral("select count(*) from emp_table where ferm_passwd like '%pw 2%' "
                                                "or ferm_passwd like '%Secret#1%'")).toInt(), 0);
    }

    void lettersCannotBeTypedIntoTheIdButPasteIsKept()
    {
        Fixture f;
        // Letters and the minus sign are dropped while typing: 1a2-b3 becomes 123.
        QTest::keyClicks(f.empid, QStringLiteral("1a2-b3"));
        QCOMPARE(f.empid->text(), QStringLiteral("123"));
        f.empid->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("45x"));
        // Pasted text is kept whole, letters included.
        f.empid->paste();
        QCOMPARE(f.empid->text(), QStringLiteral("45x"));
    }

    void changingTheRoleKeepsThePassword()
    {
        Fixture f;
        const QString before = f.storedHash(7);
        f.doubleClick(0);
        // A double-click loads the user into the boxes and enables delete.
        QCOMPARE(f.empid->text(), QStringLiteral("7"));
        QCOMPARE(f.name->text(), QStringLiteral("Asha Rao"));
        QCOMPARE(f.userid->text(), QStringLiteral("asha"));
        QCOMPARE(f.role->currentText(), QStringLiteral("Stores Staff"));
        QVERIFY(f.del->isEnabled());
        // The box holds a placeholder, never the password or its hash.
        QVERIFY(!f.passwd->text().isEmpty());
        QVERIFY(!f.passwd->text().contains(QStringLiteral("Secret")));
        // The placeholder is not even a part of the stored hash.
        QVERIFY(!before.contains(f.passwd->text()));

        // Role and name change while the password box keeps its placeholder.
        f.role->setCurrentText(QStringLiteral("Production Staff"));
        f.retype(f.name, QStringLiteral("Asha R. Rao"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QVERIFY(f.messages.texts().isEmpty());
        // Same id, so the row is updated, not added.
        QCOMPARE(f.list->rowCount(), 1);
        QCOMPARE(f.list->text(0, 2), QStringLiteral("Asha R. Rao"));
        QCOMPARE(f.list->text(0, 5), QStringLiteral("Production Staff"));
        // Saving with the placeholder leaves the hash exactly as it was.
        QCOMPARE(f.storedHash(7), before);
        QVERIFY(PasswordHash::verify(f.storedHash(7), QStringLiteral("Secret#1")));
        // After the save, delete is disabled again.
        QVERIFY(!f.del->isEnabled());
    }

    void typingANewPasswordReplacesIt()
    {
        Fixture f;
        f.doubleClick(0);
        f.passwd->setFocus();
        QTest::keyClicks(f.passwd, QStringLiteral("N3w pass"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        // The hash matches just the typed text, so the placeholder does not become part of the new
        // password.
        QVERIFY(PasswordHash::verify(f.storedHash(7), QStringLiteral("N3w pass")));
        QVERIFY(!PasswordHash::verify(f.storedHash(7), QStringLiteral("Secret#1")));
    }

    void emptiedPasswordBoxIsRefused()
    {
        Fixture f;
        const QString before = f.storedHash(7);
        f.doubleClick(0);
        f.passwd->setFocus();
        // One Backspace empties the box: the placeholder goes as a whole.
        QTest::keyClick(f.passwd, Qt::Key_Backspace);
        QTest::mouseClick(f.save, Qt::LeftButton);
        // An emptied box counts as blank, and the hash is kept.
        QCOMPARE(f.messages.texts(), QStringList({"Password is blank"}));
        QCOMPARE(f.storedHash(7), before);
    }

    void placeholderUnderAnotherIdCopiesTheChosenUsersPassword()
    {
        Fixture f;
        f.doubleClick(0);
        // The id changes while the password box still holds the placeholder.
        f.retype(f.empid, QStringLiteral("8"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        // A new row for id 8, holding the picked user's password.
        QCOMPARE(f.list->rowCount(), 2);
        QVERIFY(PasswordHash::verify(f.storedHash(8), QStringLiteral("Secret#1")));
    }

    void deleteAsksAndOnlyYesDeletes()
    {
        Fixture f;
        f.doubleClick(0);
        // No is scripted before the click that asks.
        f.messages.answer(false);
        QTest::mouseClick(f.del, Qt::LeftButton);
        // The question names the user being deleted.
        QCOMPARE(f.messages.texts(), QStringList({"Deleting - Asha Rao"}));
        QCOMPARE(f.messages.shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(f.list->rowCount(), 1);
        // No keeps the row and the loaded boxes.
        QCOMPARE(f.name->text(), QStringLiteral("Asha Rao"));

        f.messages.answer(true);
        QTest::mouseClick(f.del, Qt::LeftButton);
        // Yes deletes from the list and the store and empties the boxes.
        QCOMPARE(f.list->rowCount(), 0);
        QCOMPARE(f.folder.scalar(QStringLiteral("select count(*) from emp_table")).toInt(), 0);
        QVERIFY(f.name->text().isEmpty() && f.empid->text().isEmpty());
        // Delete stays enabled after deleting.
        QVERIFY(f.del->isEnabled());
        // With the boxes empty a further click does nothing.
        QTest::mouseClick(f.del, Qt::LeftButton);
        // Two messages in all, both from the earlier clicks.
        QCOMPARE(f.messages.texts().size(), 2);
    }

    void existingIdIsOverwritten()
    {
        Fixture f;
        // Typing an id that exists saves over that user instead of refusing.
        QTest::keyClicks(f.empid, QStringLiteral("7"));
        QTest::keyClicks(f.name, QStringLiteral("Someone Else"));
        QTest::keyClicks(f.userid, QStringLiteral("else"));
        QTest::keyClicks(f.passwd, QStringLiteral("else-pass"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        // One row, with the new user id and the default role.
        QCOMPARE(f.list->rowCount(), 1);
        QCOMPARE(f.list->text(0, 3), QStringLiteral("else"));
        QCOMPARE(f.list->text(0, 5), QStringLiteral("Administrator"));
    }

    void shortPasswordsAreRefused_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("saved");
        QTest::newRow("one letter") << "x" << false;
        // Seven characters, one short of the least length.
        QTest::newRow("seven characters") << "abc 123" << false;
        // Eight, the least length: saved.
        QTest::newRow("eight characters") << "abc 1234" << true;
        QTest::newRow("twelve characters") << "abcdefgh1234" << true;
        // 60 p's and 1234 make 64, the most the message names: saved.
        QTest::newRow("sixty-four characters") << QString(60, QLatin1Char('p')) + "1234" << true;
    }
    void shortPasswordsAreRefused()
    {
        QFETCH(QString, password);
        QFETCH(bool, saved);
        Fixture f;
        QTest::keyClicks(f.empid, QStringLiteral("9"));
        QTest::keyClicks(f.name, QStringLiteral("Ravi"));
        QTest::keyClicks(f.userid, QStringLiteral("ravi"));
        QTest::keyClicks(f.passwd, password);
        QTest::mouseClick(f.save, Qt::LeftButton);
        if (saved) {
            QVERIFY(f.messages.texts().isEmpty());
            QVERIFY(PasswordHash::verify(f.storedHash(9), password));
            return;
        }
        // Refused with the length message, and focus goes to the password box.
        QCOMPARE(f.messages.texts(), QStringList({"The password must have 8 to 64 characters."}));
        QTRY_COMPARE(QApplication::focusWidget(), f.passwd);
        // No row is added, and the other boxes keep their text.
        QCOMPARE(f.folder.scalar(QStringLiteral("select count(*) from emp_table")).toInt(), 1);
        QCOMPARE(f.name->text(), QStringLiteral("Ravi"));
    }

    void aStoredShortPasswordKeepsWorking()
    {
        // Set before passwords had a least length: renaming that user keeps it.
        Fixture f;
        // Added after the screen was built, so the screen is rebuilt to list it. The fixture's box
        // pointers still point at the old screen, so the boxes are looked up again below.
        f.folder.addUser(3, QStringLiteral("Old Hand"), QStringLiteral("old"), QStringLiteral("abc"),
                         QStringLiteral("Stores Staff"));
        f.screen->close();
        f.screen = std::make_unique<frm_users>();
        f.list = f.screen->findChild<ListView *>(QStringLiteral("LV_emps"));
        f.screen->show();
        f.doubleClick(1);
        auto *name = f.screen->findChild<QLineEdit *>(QStringLiteral("txt_emp_name"));
        // Only the name changes; the placeholder stays in the password box.
        f.retype(name, QStringLiteral("Old Hand Jr"));
        QTest::mouseClick(f.screen->findChild<QToolButton *>(QStringLiteral("cmd_save_unit")), Qt::LeftButton);
        QVERIFY(f.messages.texts().isEmpty());
        // The three-character password is kept: the length check does not apply to an unchanged
        // stored password.
        QVERIFY(PasswordHash::verify(f.storedHash(3), QStringLiteral("abc")));
    }

    void theLastAdministratorStays()
    {
        Fixture f;
        // The fixture's user is Stores Staff, so this user is the only Administrator.
        f.folder.addUser(1, QStringLiteral("Priya Nair"), QStringLiteral("priya"), QStringLiteral("Open Sesame"),
                         QStringLiteral("Administrator"));
        // Rebuilt to list the new user; the assignment destroys the old screen, and the pointers
        // used below are refreshed.
        f.screen = std::make_unique<frm_users>();
        f.screen->show();
        f.list = f.screen->findChild<ListView *>(QStringLiteral("LV_emps"));
        f.role = f.screen->findChild<QComboBox *>(QStringLiteral("cmb_role"));
        f.save = f.screen->findChild<QToolButton *>(QStringLiteral("cmd_save_unit"));
        f.del = f.screen->findChild<QToolButton *>(QStringLiteral("cmd_del_unit"));
        QCOMPARE(f.list->text(1, 2), QStringLiteral("Priya Nair"));
        // The role the store holds for an id.
        auto roleOf = [&](int id) {
            return f.folder.scalar(QStringLiteral("select ferm_role from emp_table where ferm_empid = ?"), {id})
                .toString();
        };

        // Deleting her is refused, whatever the answer would allow.
        f.doubleClick(1);
        // Yes is scripted, and the refusal still follows the question.
        f.messages.answer(true);
        QTest::mouseClick(f.del, Qt::LeftButton);
        QCOMPARE(f.messages.texts().last(), UsersLogic::lastAdministratorDeleted());
        QCOMPARE(f.list->rowCount(), 2);
        // The row and its role stay.
        QCOMPARE(roleOf(1), QStringLiteral("Administrator"));

        // So is demoting her.
        f.doubleClick(1);
        f.role->setCurrentText(QStringLiteral("Stores Staff"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        // Moving the only Administrator to another role is refused.
        QCOMPARE(f.messages.texts().last(), UsersLogic::lastAdministratorDemoted());
        QCOMPARE(roleOf(1), QStringLiteral("Administrator"));
        // The list still shows the stored role.
        QCOMPARE(f.list->text(1, 5), QStringLiteral("Administrator"));

        // Once another user is an Administrator, she may step down and go.
        f.doubleClick(0);
        // Promoting user 7 first makes two Administrators.
        f.role->setCurrentText(QStringLiteral("Administrator"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(roleOf(7), QStringLiteral("Administrator"));
        f.doubleClick(1);
        // Now user 1 may step down.
        f.role->setCurrentText(QStringLiteral("Purchase Staff"));
        QTest::mouseClick(f.save, Qt::LeftButton);
        QCOMPARE(roleOf(1), QStringLiteral("Purchase Staff"));
        // No longer an Administrator, user 1 may now be deleted.
        f.doubleClick(1);
        f.messages.answer(true);
        QTest::mouseClick(f.del, Qt::LeftButton);
        QCOMPARE(f.list->rowCount(), 1);

        // And the one left is the last again.
        f.doubleClick(0);
        f.messages.answer(true);
        QTest::mouseClick(f.del, Qt::LeftButton);
        QCOMPARE(f.messages.texts().last(), UsersLogic::lastAdministratorDeleted());
        QCOMPARE(f.list->rowCount(), 1);
        // Six messages: each of the two refused deletes shows the question and then the refusal
        // (four), the refused demotion shows one, and the allowed delete shows its question. The
        // promotion and the step-down show none.
        QCOMPARE(f.messages.texts().size(), 6);
    }
};

QTEST_MAIN(TestFrmUsers)
#include "tst_frm_users.moc"
