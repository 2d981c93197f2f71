/*
 * Tests the company details screen, the About box and the firm's date form, each over a fresh
 * TestFolder store. Screen tests drive the real widgets with QTest keys and clicks, catch each
 * message box through ScriptedMessages, and then check both the widgets and the store with SQL.
 * Tests that check focus or send keys to a chosen widget first show and activate the window. Tests
 * that change the program-wide date form put it back before they end, since later tests read it.
 */
#include "records/companylogic.h"
#include "admin/frm_about.h"
#include "admin/frm_companydetails.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "base/dates.h"
#include "db/db.h"
#include "widgets/fields.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest/QTest>

namespace {

// Number of company rows in the store; the tests use it to prove that a save wrote one row, or
// none when refused.
int rowCount(TestFolder &folder)
{
    return folder.scalar(QStringLiteral("select count(*) from Tvqep_CompanyDetails")).toInt();
}

// Clears the name box by select-and-delete, then types the name key by key so the screen sees real
// typing. An empty name sends no keys and leaves the box empty; the address is set directly.
void typeDetails(Frm_CompanyDetails &screen, const QString &name, const QString &address)
{
    auto *nameBox = screen.findChild<QLineEdit *>(QStringLiteral("txt_companyname"));
    nameBox->selectAll();
    nameBox->del();
    QTest::keyClicks(nameBox, name);
    screen.findChild<QTextEdit *>(QStringLiteral("RTB_Address"))->setPlainText(address);
}

void clickSave(Frm_CompanyDetails &screen)
{
    // Saves through a mouse click on the button, as a user would.
    QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmd_csave")), Qt::LeftButton);
}

} // namespace

class TestCompany : public QObject
{
    Q_OBJECT
private slots:
    void blankNameRefused()
    {
        TestFolder folder;
        ScriptedMessages messages;
        Frm_CompanyDetails screen;
        screen.show();
        // The window must be active for the focus check below to see focus move.
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        typeDetails(screen, QString(), QStringLiteral("Pune"));
        clickSave(screen);
        // Exactly one message, with the information icon; focus then moves back to the name box,
        // and QTRY waits because focus may arrive after further events.
        QCOMPARE(messages.texts(), QStringList({"Company Name Can not be blank"}));
        QCOMPARE(messages.shown.first().icon, MsgIcon::Information);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txt_companyname"));
        QCOMPARE(rowCount(folder), 0);
        // A name of blanks is a name.
        typeDetails(screen, QStringLiteral(" "), QString());
        clickSave(screen);
        // Still one message in total: the single blank passed the check, which refuses only empty
        // text, and one row was written.
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(rowCount(folder), 1);
    }

    void savingTwiceLeavesOneRowAndLoadShowsIt()
    {
        TestFolder folder;
        ScriptedMessages messages;
        {
            // The inner scope ends this screen before the store is counted and a new screen loads.
            Frm_CompanyDetails screen;
            QCOMPARE(screen.windowTitle(), QStringLiteral("CompanyDetails"));
            typeDetails(screen, QStringLiteral("Kiran Engineering"), QStringLiteral("Plot 4\nMIDC Bhosari\nPune"));
            clickSave(screen);
            typeDetails(screen, QStringLiteral("Kiran Engineering Works"), QStringLiteral("Plot 4\nPune"));
            clickSave(screen);
            // Neither of the two saves showed a message.
            QVERIFY(messages.texts().isEmpty());
            // The screen stays open with its content.
            QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txt_companyname"))->text(),
                     QStringLiteral("Kiran Engineering Works"));
        }
        // The second save replaced the first row instead of adding one.
        QCOMPARE(rowCount(folder), 1);
        // A fresh screen fills its boxes from the store when it is built, keeping the line breaks
        // of the address.
        Frm_CompanyDetails again;
        QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("txt_companyname"))->text(),
                 QStringLiteral("Kiran Engineering Works"));
        QCOMPARE(again.findChild<QTextEdit *>(QStringLiteral("RTB_Address"))->toPlainText(), QStringLiteral("Plot 4\nPune"));
    }

    void saveReplacesOnlyTheFirstOfSeveralRowsAndReadersSeeIt()
    {
        TestFolder folder;
        ScriptedMessages messages;
        // Two rows are put in by hand; the screen itself keeps only one.
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values ('First', 'a'), ('Second', 'b')"));
        Frm_CompanyDetails screen;
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txt_companyname"))->text(), QStringLiteral("First"));
        typeDetails(screen, QStringLiteral("Renamed"), QStringLiteral("c"));
        clickSave(screen);
        // Save rewrites only the first row the screen loaded: there are still two rows, and the
        // second is untouched.
        QCOMPARE(rowCount(folder), 2);
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from Tvqep_CompanyDetails where fvq_ep_companyname = 'Second'")).toInt(), 1);
        // What every report and the About box read: the first row.
        QCOMPARE(CompanyLogic(folder.db()).read().name, QStringLiteral("Renamed"));
        // The first row by id carries the new name.
        QCOMPARE(folder.scalar(QStringLiteral("select fvq_ep_companyname from tvqep_companydetails order by id limit 1")).toString(),
                 QStringLiteral("Renamed"));
    }

    void aboutShowsCompanyLineAndVersion()
    {
        TestFolder folder;
        // Bound values, so the angle brackets reach the store as typed.
        folder.exec(QStringLiteral("insert into Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) values (?, ?)"),
                    {QStringLiteral("Kiran <Engineering>"), QStringLiteral("Plot 4\nPune")});
        Frm_About about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quellora"));
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblProductName"))->text(), QStringLiteral("Quellora"));
        // The company line is the name, a comma, two blanks and the address.
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("Label4"))->text(),
                 QStringLiteral("Kiran <Engineering>,  Plot 4\nPune"));
        // Plain text format makes the angle brackets show as written instead of being read as
        // markup.
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("Label4"))->textFormat(), Qt::PlainText);
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lbl_about"))->text(), QStringLiteral("Version 1.0.0"));
        QVERIFY(!about.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().isNull());
    }

    void aboutWithoutCompanyShowsNeitherLine()
    {
        TestFolder folder;
        Frm_About about;
        // With no company row, both the company line and the version line stay blank.
        QVERIFY(about.findChild<QLabel *>(QStringLiteral("Label4"))->text().isEmpty());
        QVERIFY(about.findChild<QLabel *>(QStringLiteral("lbl_about"))->text().isEmpty());
        // read reports that no row exists and gives an empty name.
        QVERIFY(!CompanyLogic(folder.db()).read().exists);
        QVERIFY(CompanyLogic(folder.db()).read().name.isEmpty());
    }

    void okAndCloseCloseTheScreens()
    {
        TestFolder folder;
        Frm_About about;
        // Shown first, so that "not visible" afterwards proves the button hid the window.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Command1 closes the About box; cmd_ccancel below closes the details screen.
        QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!about.isVisible());

        Frm_CompanyDetails details;
        details.show();
        QVERIFY(QTest::qWaitForWindowExposed(&details));
        QTest::mouseClick(details.findChild<QPushButton *>(QStringLiteral("cmd_ccancel")), Qt::LeftButton);
        QVERIFY(!details.isVisible());
    }

    void escapeClosesDetailsOnlyWithoutUnsavedTyping()
    {
        TestFolder folder;
        ScriptedMessages messages;
        Frm_CompanyDetails details;
        details.show();
        QVERIFY(QTest::qWaitForWindowExposed(&details));
        auto *nameBox = details.findChild<QLineEdit *>(QStringLiteral("txt_companyname"));
        QTest::keyClicks(nameBox, QStringLiteral("Kiran"));
        // Unsaved typing: Esc asks first, and No keeps the screen and the typing.
        messages.answer(false);
        QTest::keyClick(nameBox, Qt::Key_Escape);
        QVERIFY(details.isVisible());
        // Only the question was shown, as a Yes/No.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(nameBox->text(), QStringLiteral("Kiran"));
        QTest::keyClick(nameBox, Qt::Key_Return); // Enter saves
        QCOMPARE(rowCount(folder), 1);
        // With nothing unsaved after Enter's save, Esc closes the screen.
        QTest::keyClick(nameBox, Qt::Key_Escape);
        QVERIFY(!details.isVisible());
    }

    // The date form is picked with the keys, kept in the store and followed
    // by every date box opened afterwards; the desktop's form comes back
    // with the first item.
    void dateFormChosenByKeysReachesTheDateBoxes()
    {
        TestFolder folder;
        ScriptedMessages messages;
        // Kept so the program-wide form can be put back at the end.
        const QString runForm = Values::firmDateForm();
        {
            Frm_CompanyDetails screen;
            screen.show();
            QApplication::setActiveWindow(&screen);
            // The window must be active so the key presses reach the focused combo.
            QVERIFY(QTest::qWaitForWindowActive(&screen));
            typeDetails(screen, QStringLiteral("Kiran Engineering"), QString());
            auto *forms = screen.findChild<QComboBox *>(QStringLiteral("cmb_dateform"));
            QVERIFY(forms);
            QCOMPARE(forms->currentText(), QStringLiteral("Desktop's short date"));
            forms->setFocus();
            // Four Down presses from the first item land on the fifth, MM/DD/YYYY.
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(forms, Qt::Key_Down);
            QCOMPARE(forms->currentText(), QStringLiteral("MM/DD/YYYY"));
            // Picking a form counts as unsaved typing, so Esc would not simply close.
            QVERIFY(!screen.escapeCloses()); // the choice is unsaved typing
            clickSave(screen);
            QVERIFY(messages.texts().isEmpty());
        }
        // The store keeps Qt's pattern MM/dd/yyyy, not the text the list shows.
        QCOMPARE(CompanyLogic(folder.db()).dateForm(), QStringLiteral("MM/dd/yyyy"));
        // The program-wide format follows the save at once.
        QCOMPARE(Values::dateFormat(), QStringLiteral("MM/dd/yyyy"));
        {
            QWidget host;
            QDateEdit *box = Fields::datePicker(&host, "dt_test");
            box->setDate(QDate(2026, 12, 10));
            // A date box made after the save shows the month first: 10 December 2026 reads
            // 12/10/2026.
            QCOMPARE(box->text(), QStringLiteral("12/10/2026"));
        }
        Frm_CompanyDetails again;
        auto *forms = again.findChild<QComboBox *>(QStringLiteral("cmb_dateform"));
        // A screen opened later shows the stored choice.
        QCOMPARE(forms->currentText(), QStringLiteral("MM/DD/YYYY"));
        again.show();
        QApplication::setActiveWindow(&again);
        QVERIFY(QTest::qWaitForWindowActive(&again));
        forms->setFocus();
        // Home picks the first item; saving it stores an empty form, which stands for the
        // desktop's.
        QTest::keyClick(forms, Qt::Key_Home);
        clickSave(again);
        QCOMPARE(CompanyLogic(folder.db()).dateForm(), QString());
        QCOMPARE(Values::firmDateForm(), QString());
        // Puts back the form the run started with so other tests are not affected.
        Values::setFirmDateForm(runForm);
    }

    // A store made before the firm could choose has no settings table: it
    // reads as the desktop's form, and the first choice creates the table.
    void storeWithoutSettingsGetsThemOnFirstChoice()
    {
        TestFolder folder;
        // Drops the settings table, as in a store made before that table existed.
        Db::execPlain(folder.db(), QStringLiteral("drop table Tvqep_CompanySettings"));
        CompanyLogic logic(folder.db());
        // A missing table reads as an empty form, the desktop's.
        QCOMPARE(logic.dateForm(), QString());
        // The first save creates the table.
        logic.saveDateForm(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(logic.dateForm(), QStringLiteral("yyyy-MM-dd"));
        logic.saveDateForm(QStringLiteral("dd.MM.yyyy"));
        // A second save replaces the value, leaving one row.
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from Tvqep_CompanySettings")).toInt(), 1);
        // A form written into the store by hand that the program does not
        // offer reads as the desktop's.
        folder.exec(QStringLiteral("update Tvqep_CompanySettings set fvq_ep_value = 'dd MMMM'"));
        // An unoffered pattern such as dd MMMM reads as empty.
        QCOMPARE(logic.dateForm(), QString());
        // Sets the program-wide form to the desktop's so later tests start from it.
        Values::setFirmDateForm(QString());
    }
};

// Builds the QApplication the widget tests need and runs each private slot as a test.
QTEST_MAIN(TestCompany)
#include "tst_company.moc"
