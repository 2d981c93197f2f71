/*
 * Checks the vendor master screen against a test store: each case makes a TestFolder, seeds pbook
 * rows through vendor(), opens the screen with open(), drives it with typing, clicks and
 * double-clicks, then compares both the widgets and the rows stored in pbook. ScriptedMessages
 * captures the screen's message boxes so their texts, titles and icons can be checked. init clears
 * the session role before every case, so only the roles case runs with a role of its own.
 */
#include "widgets/listview.h"
#include "base/session.h"
#include "stores/addressbook.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

class TestAddressbook : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // Owns the screen, which is deleted when the Screen value goes out of scope at the end of
        // a case.
        std::unique_ptr<Addressbook> w;
        QComboBox *name;
        QLineEdit *ad1, *city, *pincode, *homeph, *workph, *country, *search;
        QPlainTextEdit *info;
        QDateEdit *date;
        QPushButton *save, *exit, *clear;
        QProgressBar *progress;
        ListView *list;

        // Finds any other line edit of the screen by the name it is given.
        QLineEdit *box(const char *n) { return control<QLineEdit>(w.get(), n); }
        // Focuses the name box, selects whatever it shows and types over it key by key, so
        // handlers that react to each key (the length check, completion) run as they would for a
        // user.
        void typeName(const QString &text)
        {
            name->setFocus();
            name->lineEdit()->selectAll();
            QTest::keyClicks(name->lineEdit(), text);
        }
    };

    // The screen is shown before its controls are looked up by name; the pointers stay valid as
    // long as w does.
    static Screen open()
    {
        Screen s;
        s.w = std::make_unique<Addressbook>();
        show(s.w.get());
        QWidget *w = s.w.get();
        s.name = control<QComboBox>(w, "Cmb_Patie_Name");
        s.ad1 = control<QLineEdit>(w, "Ad1");
        s.city = control<QLineEdit>(w, "City");
        s.pincode = control<QLineEdit>(w, "pincode");
        s.homeph = control<QLineEdit>(w, "homeph");
        s.workph = control<QLineEdit>(w, "workph");
        s.country = control<QLineEdit>(w, "country");
        s.search = control<QLineEdit>(w, "txt_search");
        s.info = control<QPlainTextEdit>(w, "addlinfo");
        s.date = control<QDateEdit>(w, "DTP_sel_date");
        s.save = control<QPushButton>(w, "Cmd_Psave");
        s.exit = control<QPushButton>(w, "Command1");
        s.clear = control<QPushButton>(w, "cmdRefrsh");
        s.progress = control<QProgressBar>(w, "prog_save1");
        s.list = control<ListView>(w, "LV_Appoint");
        return s;
    }

    // Adds one pbook row: fax goes into fvq_pb_work_no and may be a Null QVariant; the home number
    // is always 020-555 and the date always 2025-01-31.
    static void vendor(TestFolder &f, const QString &name, const QVariant &fax, const QString &city)
    {
        f.exec("INSERT INTO pbook (fvq_pb_name, fvq_pb_work_no, fvq_pb_City, fvq_pb_home_no, fvq_pb_dtupd) "
               "VALUES (?,?,?,?,?)",
               {name, fax, city, QStringLiteral("020-555"), QDate(2025, 1, 31)});
    }

private slots:
    // Each case starts with no role; only roles() sets one.
    void init() { Session::setRole(QString()); }

    void loadShowsNamesListAndToday()
    {
        TestFolder f;
        vendor(f, "ZENITH STEELS", QVariant(), "Pune");
        vendor(f, "ACME TOOLS", "020-1", "Nashik");
        Screen s = open();
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Vendor Master"));
        QCOMPARE(s.name->currentText(), QStringLiteral("Add New"));
        // The drop-down holds the two seeded vendors while its text shows the Add New placeholder.
        QCOMPARE(s.name->count(), 2);
        QCOMPARE(s.date->date(), QDate::currentDate());
        QVERIFY(s.progress->isHidden());
        QCOMPARE(s.progress->maximum(), 10);
        QCOMPARE(s.list->headers(), (QStringList{"S No", "Vendor Name", "Primary Phone", "Secondary Phone", "Mobile",
                                                 "Address 1", "Address2", "City"}));
        // Name order; a Null shows as one blank.
        QCOMPARE(s.list->rowTexts(0), (QStringList{"1", "ACME TOOLS", "020-555", "020-1", " ", " ", " ", "Nashik"}));
        // Row 1 is ZENITH STEELS, whose Null fax fills the Secondary Phone column with one blank.
        QCOMPARE(s.list->rowTexts(1).value(3), QStringLiteral(" "));
    }

    void saveStoresTrimmedUpperNameAndResets()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        // Leading and trailing spaces and lower case, stored below as ACME TOOLS.
        s.typeName("  acme tools ");
        s.ad1->setText("Plot 4, MIDC");
        s.city->setText("Pune");
        s.info->setPlainText("Pays in 30 days");
        s.date->setDate(QDate(2026, 2, 14));
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        const auto r = Db::rows(f.db(), "SELECT fvq_pb_name, fvq_pb_Ad1, fvq_pb_City, fvq_pb_addl_info, fvq_pb_dtupd, "
                                        "fvq_pb_work_no FROM pbook");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("ACME TOOLS"));
        QCOMPARE(r[0].value(1).toString(), QStringLiteral("Plot 4, MIDC"));
        QCOMPARE(r[0].value(3).toString(), QStringLiteral("Pays in 30 days"));
        QCOMPARE(r[0].value(4).toDate(), QDate(2026, 2, 14));
        // The fax box was left blank, and reads back as an empty string.
        QCOMPARE(r[0].value(5).toString(), QString());

        // Entry reset, date kept, list refilled, drop-down list not yet.
        QCOMPARE(s.name->currentText(), QStringLiteral("Add New"));
        QCOMPARE(s.city->text(), QString());
        QCOMPARE(s.info->toPlainText(), QString());
        QCOMPARE(s.date->date(), QDate(2026, 2, 14));
        QCOMPARE(texts(s.list, 1), QStringList{"ACME TOOLS"});
        QCOMPARE(s.name->count(), 0);
        QVERIFY(s.name->hasFocus());

        // The progress bar runs once and hides itself.
        QVERIFY(!s.progress->isHidden());
        // Waits up to three seconds for the bar to finish its run and hide.
        QTRY_VERIFY_WITH_TIMEOUT(s.progress->isHidden(), 3000);
        QCOMPARE(s.progress->value(), s.progress->minimum());

        // The same vendor typed otherwise changes that row.
        s.typeName("ACME tools");
        s.city->setText("Nashik");
        click(s.save);
        // Still one row: the name matches ACME TOOLS once trimmed and upper-cased, so the save
        // updates it instead of adding a vendor.
        QCOMPARE(f.scalar("SELECT count(*) FROM pbook").toInt(), 1);
        QCOMPARE(f.scalar("SELECT fvq_pb_City FROM pbook").toString(), QStringLiteral("Nashik"));
    }

    void blankNameRefused()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        // Nothing but spaces, which is blank once trimmed.
        s.typeName("   ");
        s.city->setText("Pune");
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{"Name of Vendor is blank"});
        QCOMPARE(f.scalar("SELECT count(*) FROM pbook").toInt(), 0);
        // Nothing typed is lost.
        QCOMPARE(s.city->text(), QStringLiteral("Pune"));
        QVERIFY(s.progress->isHidden());
    }

    void longNameCutAt50()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        // Fifty characters are accepted without a message; the fifty-first key below is refused
        // with one and leaves the text at fifty.
        s.typeName(QString(50, 'a'));
        QVERIFY(msgs.texts().isEmpty());
        QTest::keyClicks(s.name->lineEdit(), "b");
        QCOMPARE(msgs.texts(), QStringList{"Name should be less than 50 characters"});
        QCOMPARE(msgs.shown.first().title, QStringLiteral("Information"));
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QCOMPARE(s.name->currentText(), QString(50, 'a'));
        click(s.save);
        // The fifty characters are stored upper-cased.
        QCOMPARE(f.scalar("SELECT fvq_pb_name FROM pbook").toString(), QString(50, 'A'));
    }

    void loadingLeavesBoxesOfNullColumns()
    {
        TestFolder f;
        // Listed by name the rows read ACME TOOLS, EMPTY FAX LTD, NULL FAX LTD, which is why rows
        // 2 and 1 open the last two.
        vendor(f, "ACME TOOLS", "020-FAX", "Pune");
        vendor(f, "NULL FAX LTD", QVariant(), "Goa");
        vendor(f, "EMPTY FAX LTD", QStringLiteral(""), "Delhi");
        Screen s = open();
        doubleClickRow(s.list, 0); // ACME TOOLS
        QCOMPARE(s.name->currentText(), QStringLiteral("ACME TOOLS"));
        QCOMPARE(s.workph->text(), QStringLiteral("020-FAX"));
        QCOMPARE(s.date->date(), QDate(2025, 1, 31));
        doubleClickRow(s.list, 2); // NULL FAX LTD: the fax box keeps ACME's fax
        QCOMPARE(s.name->currentText(), QStringLiteral("NULL FAX LTD"));
        QCOMPARE(s.city->text(), QStringLiteral("Goa"));
        QCOMPARE(s.workph->text(), QStringLiteral("020-FAX"));
        doubleClickRow(s.list, 1); // EMPTY FAX LTD: an empty text empties it
        QCOMPARE(s.workph->text(), QString());
    }

    void clearAndExit()
    {
        TestFolder f;
        vendor(f, "ACME TOOLS", "020-FAX", "Pune");
        Screen s = open();
        doubleClickRow(s.list, 0);
        click(s.clear);
        QCOMPARE(s.name->currentText(), QStringLiteral("Add New"));
        QCOMPARE(s.workph->text(), QString());
        QCOMPARE(s.city->text(), QString());
        // Clear empties the entry but leaves the date of the vendor that was loaded.
        QCOMPARE(s.date->date(), QDate(2025, 1, 31));
        QCOMPARE(s.list->rowCount(), 1);
        click(s.exit);
        QVERIFY(!s.w->isVisible());
    }

    void exitClosesTheChildWindow()
    {
        TestFolder f;
        QMdiArea area;
        auto *screen = new Addressbook;
        QPointer<QMdiSubWindow> frame = area.addSubWindow(screen);
        // Closing the frame then deletes it, which turns the QPointer null.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        area.resize(1200, 800);
        area.show();
        frame->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        click(control<QPushButton>(screen, "Command1"));
        // Polls, because the frame is deleted later rather than at the moment it closes.
        QTRY_VERIFY(frame.isNull());
        QVERIFY(area.subWindowList().isEmpty());
    }

    void enterSaves()
    {
        TestFolder f;
        Screen s = open();
        s.typeName("Bharat Bearings");
        s.city->setFocus();
        QTest::keyClicks(s.city, "Rajkot");
        // Return in the city box saves, as the Save button does.
        QTest::keyClick(s.city, Qt::Key_Return);
        QCOMPARE(f.scalar("SELECT fvq_pb_name || '/' || fvq_pb_City FROM pbook").toString(),
                 QStringLiteral("BHARAT BEARINGS/Rajkot"));
    }

    void roles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("maySave");
        QTest::newRow("Administrator") << "Administrator" << true;
        QTest::newRow("Purchase Staff") << "Purchase Staff" << true;
        QTest::newRow("Stores Staff") << "Stores Staff" << false;
        QTest::newRow("Production Staff") << "Production Staff" << false;
        // A role not named in the screen's rules may save.
        QTest::newRow("other role") << "Visitor" << true;
    }
    void roles()
    {
        QFETCH(QString, role);
        QFETCH(bool, maySave);
        TestFolder f;
        vendor(f, "ACME TOOLS", "020-FAX", "Pune");
        Session::setRole(role);
        ScriptedMessages msgs;
        Screen s = open();
        QCOMPARE(s.save->isEnabled(), maySave);
        // Browsing works for every role.
        doubleClickRow(s.list, 0);
        QCOMPARE(s.city->text(), QStringLiteral("Pune"));
        s.city->setText("Mumbai");
        s.city->setFocus();
        // Return saves when the role allows it and resets the entry; when it does not, the edit is
        // never stored.
        QTest::keyClick(s.city, Qt::Key_Return);
        // The save cleared the entry back to its placeholder, which a second
        // click does not save as a vendor.
        click(s.save);
        // With saving allowed the second click meets the placeholder and is refused with this
        // message; with saving disabled the click does nothing at all.
        QCOMPARE(msgs.texts(), maySave ? QStringList{QStringLiteral("Please type the name of the vendor in place of \"Add New\"")}
                                       : QStringList());
        QCOMPARE(f.scalar("SELECT count(*) FROM pbook").toInt(), 1);
        QCOMPARE(f.scalar("SELECT fvq_pb_City FROM pbook").toString(),
                 maySave ? QStringLiteral("Mumbai") : QStringLiteral("Pune"));
    }

    void nomenclatureRenamesCaptions()
    {
        TestFolder f;
        // The default captions are removed, so only the rows inserted below can rename anything.
        f.exec("DELETE FROM fmrp_lables");
        f.exec("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('Name of Vendor', 'Supplier'), "
               "('FAX', 'Fax 2'), ('Save', 'Keep'), ('Phone Numbers', 'Phones'), ('Vendor Master', 'Suppliers'), "
               "('fax', 'ignored')");
        Screen s = open();
        QCOMPARE(control<QLabel>(s.w.get(), "lbl_name")->text(), QStringLiteral("Supplier"));
        QCOMPARE(control<QLabel>(s.w.get(), "lbl_workph")->text(), QStringLiteral("Fax 2"));
        QCOMPARE(s.save->text(), QStringLiteral("Keep"));
        QCOMPARE(control<QGroupBox>(s.w.get(), "fra_phones")->title(), QStringLiteral("Phones"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label5")->text(), QStringLiteral("Suppliers"));
        // Window caption and list headers never change.
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Vendor Master"));
        QCOMPARE(s.list->headers().value(3), QStringLiteral("Secondary Phone"));
    }

    void searchFiltersAsTyped()
    {
        TestFolder f;
        vendor(f, "ACME TOOLS", "1", "Pune");
        vendor(f, "PUNE CASTINGS", "2", "Satara");
        vendor(f, "ZENITH", "3", "Goa");
        Screen s = open();
        // pune matches ACME TOOLS by its city and PUNE CASTINGS by its name regardless of case;
        // ZENITH in Goa is filtered out.
        QTest::keyClicks(s.search, "pune");
        QCOMPARE(texts(s.list, 1), (QStringList{"ACME TOOLS", "PUNE CASTINGS"}));
        // Row 1 of the filtered list opens PUNE CASTINGS, not the second vendor of the full list.
        doubleClickRow(s.list, 1);
        QCOMPARE(s.name->currentText(), QStringLiteral("PUNE CASTINGS"));
        s.search->clear();
        // An empty search shows all three vendors again.
        QCOMPARE(s.list->rowCount(), 3);
    }

    // "Acme" typed key by key with ACME LTD on file is a new vendor ACME:
    // completion would have saved the new address over ACME LTD's.
    void typedNameIsNotCompletedToAKnownVendor()
    {
        TestFolder f;
        vendor(f, "ACME LTD", "020-1", "Nashik");
        ScriptedMessages msgs;
        Screen s = open();
        s.typeName("Acme");
        // The typed text stays Acme and is not completed to ACME LTD.
        QCOMPARE(s.name->currentText(), QStringLiteral("Acme"));
        QTest::keyClicks(s.city, "Satara");
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(f.scalar("SELECT count(*) FROM pbook").toInt(), 2);
        QCOMPARE(f.scalar("SELECT fvq_pb_City FROM pbook WHERE fvq_pb_name='ACME LTD'").toString(), QStringLiteral("Nashik"));
        // The new vendor is stored as ACME, upper-cased, in its own row.
        QCOMPARE(f.scalar("SELECT fvq_pb_City FROM pbook WHERE fvq_pb_name='ACME'").toString(), QStringLiteral("Satara"));
    }

    // The entry the name box starts with is never saved as a vendor.
    void placeholderNameIsNotSaved_data()
    {
        QTest::addColumn<QString>("name");
        // An empty name leaves the box showing the placeholder it opened with; the other row types
        // the placeholder in capitals with spaces around it.
        QTest::newRow("as shown") << "";
        QTest::newRow("typed in capitals") << " ADD NEW ";
    }
    void placeholderNameIsNotSaved()
    {
        QFETCH(QString, name);
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        if (!name.isEmpty())
            s.typeName(name);
        QTest::keyClicks(s.city, "Pune");
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Please type the name of the vendor in place of \"Add New\"")});
        QCOMPARE(f.scalar("SELECT count(*) FROM pbook").toInt(), 0);
        // The refused save keeps the city that was typed.
        QCOMPARE(s.city->text(), QStringLiteral("Pune"));
    }
};

QTEST_MAIN(TestAddressbook)
#include "tst_addressbook.moc"
