// Workstations and the times of operations on them: the two screens driven as
// a user does, the store read back after every save and delete.
#include "shopfloor/frm_ops2stns.h"
#include "shopfloor/frm_stations.h"
#include "shopfloor/workstations.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

namespace {

// Collects every item text in index order, so a comparison also checks order and proves that a
// facility stored twice is listed once.
QStringList comboItems(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Chooses an entry with the keyboard, as a user does on a closed drop-down.
void choose(QComboBox *c, const QString &text)
{
    // Home is pressed when nothing is chosen or the current entry lies past the target, because
    // Down only moves forward. For example, with index 3 current and a target of 1, Home goes to 0
    // and then one Down reaches 1. A missing text fails the check, which returns before any key is
    // sent.
    const int target = c->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    c->setFocus();
    if (c->currentIndex() < 0 || c->currentIndex() > target) {
        QTest::keyClick(c, Qt::Key_Home);
    }
    while (c->currentIndex() < target)
        QTest::keyClick(c, Qt::Key_Down);
    // Confirms the keys landed on the entry, not merely that the index moved.
    QCOMPARE(c->currentText(), text);
}

// Returns the object name of the focused control, or an empty string when nothing has focus or no
// ancestor is named; tests compare it with names such as txt_hrs or cmb_shop.
QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    // The line edit inside an editable drop-down stands for the drop-down.
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

// Selecting everything first makes the typed text replace what the box held, key by key through
// its input rules, unlike setText, which the tests use for pasted values. With "12" in the box,
// typing "7" leaves "7"; an empty text is one Backspace over the selection, which clears the box.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// Each stored workstation becomes one string in column order facility, name, hours, days, first
// and second day off, joined by '|' and ordered by id, so rows keep their insertion order. A NULL
// and an empty second day off both turn into an empty last field.
QStringList stationRows(TestFolder &f)
{
    QStringList out;
    for (const QSqlRecord &r : Db::rows(f.db(), "SELECT tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, "
                                                "tarv_woff2 FROM tarv_wstns ORDER BY id"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                           r.value(3).toString(), r.value(4).toString(), r.value(5).toString()}
                   .join('|');
    return out;
}

// Setup time comes before standard time here, unlike the order in the inserts. The fixture row
// with standard 240, setup 20 and waiting 30 reads back as "WLD|Fabrication|Welding
// Bay|20|240|30|1".
QStringList timeRows(TestFolder &f)
{
    QStringList out;
    for (const QSqlRecord &r :
         Db::rows(f.db(), "SELECT tarv_opcode, tarv_facility, tarv_wstn, tarv_setup_time, tarv_stdtime, "
                          "tarv_wait_time, tarv_pref FROM tarv_ops2stns ORDER BY id"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                           r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                           r.value(6).toString()}
                   .join('|');
    return out;
}

// Two facilities, one of them at two locations, with three workstations.
void shopFloor(TestFolder &f)
{
    // Machine Shop is entered twice with different locations, which the facility drop-downs must
    // fold into one entry.
    f.exec("INSERT INTO tarv_facilities (tarv_facility, tarv_location) VALUES ('Machine Shop', 'Bay 2'), ('Fabrication', 'Bay 1'), "
           "('Machine Shop', 'Yard')");
    // Ids 1 to 3 go to Welding Bay, Lathe L-1 and Drill D-1 in that order. Welding Bay's second
    // day off is empty and Drill D-1's is NULL, and both must read back alike.
    f.exec("INSERT INTO tarv_wstns (tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, tarv_woff2) VALUES ('Fabrication', 'Welding Bay', 16, 6, 'Sunday', ''), "
           "('Machine Shop', 'Lathe L-1', 8, 5, 'Saturday', 'Sunday'), "
           "('Machine Shop', 'Drill D-1', 7.5, 6, 'Friday', NULL)");
}

} // namespace

// Each test slot builds its own TestFolder, fills it, opens one screen and reads the store back
// through the helpers above.
class TestWorkstations : public QObject
{
    Q_OBJECT

    struct Stations
    {
        // Owns the screen; the control pointers below point into it and are only good while it
        // lives.
        std::unique_ptr<frm_stations> w;
        QComboBox *shop, *days, *off, *off2;
        QLineEdit *name, *hrs;
        QLabel *andLabel;
        QToolButton *save;
        ListView *list;
    };
    // Shows the screen before looking up its controls by object name; the control named Label8 is
    // the one whose visibility follows the second day off.
    static Stations openStations()
    {
        Stations s;
        s.w.reset(new frm_stations);
        show(s.w.get());
        s.shop = control<QComboBox>(s.w.get(), "cmb_shop");
        s.days = control<QComboBox>(s.w.get(), "cmb_days");
        s.off = control<QComboBox>(s.w.get(), "cmb_woff");
        s.off2 = control<QComboBox>(s.w.get(), "cmb_woff2");
        s.name = control<QLineEdit>(s.w.get(), "txt_wstn");
        s.hrs = control<QLineEdit>(s.w.get(), "txt_hrs");
        s.andLabel = control<QLabel>(s.w.get(), "Label8");
        s.save = control<QToolButton>(s.w.get(), "cmd_save");
        s.list = control<ListView>(s.w.get(), "lst_stns");
        return s;
    }

    // Holds the operation-times screen and its controls in the same way; the save, delete and list
    // controls are the ones named savematl, matlcancel and matlist1.
    struct Times
    {
        std::unique_ptr<frm_ops2stns> w;
        QComboBox *code, *facility, *wstn;
        QPlainTextEdit *phase;
        QLineEdit *setup, *std, *lag, *pref;
        QToolButton *save, *del;
        ListView *list;
    };
    static Times openTimes()
    {
        Times s;
        s.w.reset(new frm_ops2stns);
        show(s.w.get());
        s.code = control<QComboBox>(s.w.get(), "cmb_opcode");
        s.facility = control<QComboBox>(s.w.get(), "cmb_facility");
        s.wstn = control<QComboBox>(s.w.get(), "cmb_wstn");
        s.phase = control<QPlainTextEdit>(s.w.get(), "txt_phase");
        s.setup = control<QLineEdit>(s.w.get(), "txt_setup_time");
        s.std = control<QLineEdit>(s.w.get(), "txt_stdtime");
        s.lag = control<QLineEdit>(s.w.get(), "txt_lag");
        s.pref = control<QLineEdit>(s.w.get(), "txt_pref");
        s.save = control<QToolButton>(s.w.get(), "savematl");
        s.del = control<QToolButton>(s.w.get(), "matlcancel");
        s.list = control<ListView>(s.w.get(), "matlist1");
        return s;
    }
    // Adds two operations and three times. WLD has times on Welding Bay with preference 1 and on
    // Lathe L-1 with preference 2, and DRL has one time on Drill D-1.
    static void timesFixture(TestFolder &f)
    {
        shopFloor(f);
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('WLD', 'Welding'), ('DRL', 'Drilling')");
        f.exec("INSERT INTO tarv_ops2stns (tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, tarv_wait_time, tarv_pref) VALUES ('WLD', 'Fabrication', 'Welding Bay', 240, 20, 30, 1), "
               "('DRL', 'Machine Shop', 'Drill D-1', 40, 10, 5, 1), "
               "('WLD', 'Machine Shop', 'Lathe L-1', 300, 25, 35, 2)");
    }

private slots:
    // Runs once before the first test slot, so the setting holds for every screen opened
    // afterwards.
    void initTestCase() { ScreenBase::setLayoutMemory(false); }

    // --- workstations ------------------------------------------------------

    void stationsLoad()
    {
        TestFolder f;
        shopFloor(f);
        Stations s = openStations();
        // Each facility once, though one stands at two locations.
        QCOMPARE(comboItems(s.shop), (QStringList{"Machine Shop", "Fabrication"}));
        // With no row loaded, the first facility in the list is the one chosen.
        QCOMPARE(s.shop->currentText(), QStringLiteral("Machine Shop"));
        // Only five- and six-day weeks are offered, and neither is chosen at the start, which
        // keeps the second day off hidden.
        QCOMPARE(comboItems(s.days), (QStringList{"5", "6"}));
        QCOMPARE(s.days->currentIndex(), -1);
        // The first day off offers the full week and starts on Sunday.
        QCOMPARE(s.off->currentText(), QStringLiteral("Sunday"));
        QCOMPARE(comboItems(s.off), Workstations::weekDays());
        QVERIFY(!s.off2->isVisible());
        QVERIFY(!s.andLabel->isVisible());
        QCOMPARE(s.list->headers(), (QStringList{"Sl. NO", "Facility name", "Workstation", "Hrs per Day",
                                                 "Days per Week", "Weekly Off", "2nd Weekly Off"}));
        // Rows are counted from 0, but the serial number shown starts at 1, so row 1 shows "2".
        // The hours appear as stored, such as "7.5".
        QCOMPARE(s.list->rowTexts(1), (QStringList{"2", "Machine Shop", "Lathe L-1", "8", "5", "Saturday", "Sunday"}));
        // An empty second day off shows empty.
        QCOMPARE(s.list->rowTexts(2), (QStringList{"3", "Machine Shop", "Drill D-1", "7.5", "6", "Friday", ""}));
    }

    void stationsSecondDayOffOnlyForFiveDays()
    {
        TestFolder f;
        shopFloor(f);
        ScriptedMessages msgs;
        Stations s = openStations();
        // A five-day week needs a second day off, so its box and label appear.
        choose(s.days, "5");
        QVERIFY(s.off2->isVisible());
        QVERIFY(s.andLabel->isVisible());
        // Reached with Tab from the first day off, though hidden at the start.
        s.off->setFocus();
        QTest::keyClick(s.off, Qt::Key_Tab);
        // Polls until focus arrives, because the Tab is not guaranteed to have moved focus by the
        // time keyClick returns.
        QTRY_VERIFY(s.off2->hasFocus());
        // Types into whatever holds focus, which for an editable drop-down is its inner line edit.
        QTest::keyClicks(QApplication::focusWidget(), "Saturday");
        choose(s.days, "6");
        QVERIFY(!s.off2->isVisible());
        QVERIFY(!s.andLabel->isVisible());

        // Hidden, yet what it holds is stored with the six-day week.
        typeInto(s.name, "Press P-1");
        typeInto(s.hrs, "12");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        // The week is saved as 6 with the default first day off, Sunday, and the hidden Saturday
        // still lands in the last field. The emptied name box below shows that the save succeeded.
        QCOMPARE(stationRows(f).last(), QStringLiteral("Machine Shop|Press P-1|12|6|Sunday|Saturday"));
        QVERIFY(s.name->text().isEmpty());
    }

    // Each row breaks more than one rule, so the message shows which check runs first: hours above
    // 24, then a blank name, then a negative value, then a missing facility.
    void stationsChecksInOrder_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("noFacility");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("hours 25 before blank name")
            << "25" << " " << true << "Working Hours per Day can not be more than 24" << "txt_hrs";
        // 24 passes the hours check, and a name of spaces counts as blank, ahead of the missing
        // facility.
        QTest::newRow("blank name") << "24" << "  " << true << "Workstation Name can not be blank" << "txt_wstn";
        // Pasted: typing cannot give a sign.
        QTest::newRow("negative pasted hours") << "-4" << "Lathe" << false
                                               << "Working Hours per Day can not be less than 0" << "txt_hrs";
        // With valid hours and name, the empty facility table is what is refused, and focus goes
        // to the facility drop-down.
        QTest::newRow("no facility yet")
            << "8" << "Lathe" << true
            << "There is no facility to put the workstation in: add one on \"Maintain Operations Facilities\" first"
            << "cmb_shop";
    }
    // Values are set directly, so they skip the typing rules. A refusal must show exactly one
    // Information message, move focus to the offending control and store nothing.
    void stationsChecksInOrder()
    {
        QFETCH(QString, hours);
        QFETCH(QString, name);
        QFETCH(bool, noFacility);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        if (!noFacility)
            f.exec("INSERT INTO tarv_facilities (tarv_facility, tarv_location) VALUES ('Machine Shop', 'Bay 2')");
        ScriptedMessages msgs;
        Stations s = openStations();
        s.hrs->setText(hours); // as pasted
        s.name->setText(name);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QCOMPARE(focusName(), focus);
        QCOMPARE(f.scalar("SELECT count(*) FROM tarv_wstns").toInt(), 0);
    }

    // The box starts at "12" and typeInto replaces it. The cases show a two-character limit ("7.5"
    // becomes "7."), that 25 can be typed although saving refuses it, that only digits and a
    // single point are kept, and that the selection is overwritten.
    void stationsHoursBoxTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two characters only") << "7.5" << "7.";
        QTest::newRow("25 fits") << "25" << "25";
        QTest::newRow("letters dropped") << "a1b2" << "12";
        QTest::newRow("second point dropped") << ".." << ".";
        QTest::newRow("typing over a selection") << "7" << "7";
    }
    void stationsHoursBoxTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestFolder f;
        Stations s = openStations();
        s.hrs->setText("12");
        typeInto(s.hrs, typed);
        QCOMPARE(s.hrs->text(), shown);
    }

    // 25 typed by hand fails at save even though the box accepts it, and the store keeps its 3
    // rows.
    void stationsHoursOf25AreRefusedAsTyped()
    {
        TestFolder f;
        shopFloor(f);
        ScriptedMessages msgs;
        Stations s = openStations();
        typeInto(s.name, "Lathe L-2");
        typeInto(s.hrs, "25");
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{"Working Hours per Day can not be more than 24"});
        QCOMPARE(f.scalar("SELECT count(*) FROM tarv_wstns").toInt(), 3);
        // Clears the recorded messages so that the second save is judged only on its own messages.
        msgs.clear();
        typeInto(s.hrs, "24");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        // No week length was chosen, so days is stored as 0, with Sunday and an empty second day
        // off.
        QCOMPARE(stationRows(f).last(), QStringLiteral("Machine Shop|Lathe L-2|24|0|Sunday|"));
    }

    void stationsRenameKeepsThePattern()
    {
        TestFolder f;
        shopFloor(f);
        ScriptedMessages msgs;
        Stations s = openStations();
        // Double-clicking row 1 loads Lathe L-1 and records its name as the one being edited, so
        // the next save renames that row instead of adding one.
        doubleClickRow(s.list, 1);
        QCOMPARE(s.shop->currentText(), QStringLiteral("Machine Shop"));
        QCOMPARE(s.name->text(), QStringLiteral("Lathe L-1"));
        QCOMPARE(s.w->editedName(), QStringLiteral("Lathe L-1"));
        // The pattern comes with the name, so a rename does not wipe it.
        QCOMPARE(s.hrs->text(), QStringLiteral("8"));
        QCOMPARE(s.days->currentText(), QStringLiteral("5"));
        QCOMPARE(s.off->currentText(), QStringLiteral("Saturday"));
        QCOMPARE(s.off2->currentText(), QStringLiteral("Sunday"));
        // The second day off is visible because the loaded week has five days.
        QVERIFY(s.off2->isVisible());
        typeInto(s.name, "CNC Lathe L-1");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        // The renamed row keeps its place in id order and its whole pattern, and no row is added.
        QCOMPARE(stationRows(f), (QStringList{"Fabrication|Welding Bay|16|6|Sunday|",
                                              "Machine Shop|CNC Lathe L-1|8|5|Saturday|Sunday",
                                              "Machine Shop|Drill D-1|7.5|6|Friday|"}));
        // After a save the screen forgets the edited name and empties the name box, so a further
        // save would add a new workstation.
        QVERIFY(s.w->editedName().isEmpty());
        QVERIFY(s.name->text().isEmpty());
    }

    void stationsMovedToAnotherFacilityAddsARow()
    {
        TestFolder f;
        shopFloor(f);
        ScriptedMessages msgs;
        Stations s = openStations();
        // Row 2 is Drill D-1. Only the facility changes, and the save then adds a row.
        doubleClickRow(s.list, 2);
        choose(s.shop, "Fabrication");
        click(s.save);
        // The old row stays; the workstation now also stands in the other facility.
        QCOMPARE(stationRows(f).size(), 4);
        // Index 2 is the original row, unchanged; the new row for Fabrication comes last.
        QCOMPARE(stationRows(f).at(2), QStringLiteral("Machine Shop|Drill D-1|7.5|6|Friday|"));
        QCOMPARE(stationRows(f).at(3), QStringLiteral("Fabrication|Drill D-1|7.5|6|Friday|"));
        QCOMPARE(s.list->rowCount(), 4);
        // Hours that cannot be typed into the two-character box are still
        // loaded whole and kept.
        QCOMPARE(s.hrs->text(), QStringLiteral("7.5"));
    }

    void stationsSavingAnExistingNameChangesThatRow()
    {
        TestFolder f;
        shopFloor(f);
        ScriptedMessages msgs;
        Stations s = openStations();
        // Typed, not loaded: the same workstation in letters of another case.
        typeInto(s.name, "DRILL D-1");
        typeInto(s.hrs, "10");
        choose(s.days, "6");
        choose(s.off, "Monday");
        click(s.save);
        QCOMPARE(stationRows(f).size(), 3);
        QCOMPARE(stationRows(f).at(2), QStringLiteral("Machine Shop|DRILL D-1|10|6|Monday|"));
        // Renaming onto another workstation of the facility merges the two.
        doubleClickRow(s.list, 1);
        typeInto(s.name, "Drill D-1");
        click(s.save);
        QCOMPARE(stationRows(f), (QStringList{"Fabrication|Welding Bay|16|6|Sunday|",
                                              "Machine Shop|Drill D-1|8|5|Saturday|Sunday"}));
    }

    // A workstation renamed, merged into another or spelled anew takes its
    // operation times along, so the routing never names one that is gone.
    void stationsRenameCarriesOperationTimes_data()
    {
        // The test adds a fourth time, DRL on Lathe L-1 (setup 12, standard 45, waiting 6,
        // preference 3), so the lathe is timed for both operations.
        QTest::addColumn<QString>("facility");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("times");
        const QString weld = QStringLiteral("WLD|Fabrication|Welding Bay|20|240|30|1");
        // Both lathe times move to the new name and keep their id order and values.
        QTest::newRow("renamed") << "Machine Shop" << "Lathe L-1" << "CNC Lathe L-1"
                                 << QStringList{weld, "DRL|Machine Shop|Drill D-1|10|40|5|1",
                                                "WLD|Machine Shop|CNC Lathe L-1|25|300|35|2",
                                                "DRL|Machine Shop|CNC Lathe L-1|12|45|6|3"};
        QTest::newRow("letter case only") << "Machine Shop" << "Lathe L-1" << "LATHE L-1"
                                          << QStringList{weld, "DRL|Machine Shop|Drill D-1|10|40|5|1",
                                                         "WLD|Machine Shop|LATHE L-1|25|300|35|2",
                                                         "DRL|Machine Shop|LATHE L-1|12|45|6|3"};
        // Both were timed for drilling: the drill's own time stands.
        QTest::newRow("merged") << "Machine Shop" << "Lathe L-1" << "Drill D-1"
                                << QStringList{weld, "DRL|Machine Shop|Drill D-1|10|40|5|1",
                                               "WLD|Machine Shop|Drill D-1|25|300|35|2"};
        // The old Machine Shop row stays, so its times stay on it and none are copied to
        // Fabrication.
        QTest::newRow("added to another facility") << "Fabrication" << "Lathe L-1" << "Lathe L-1"
                                                   << QStringList{weld, "DRL|Machine Shop|Drill D-1|10|40|5|1",
                                                                  "WLD|Machine Shop|Lathe L-1|25|300|35|2",
                                                                  "DRL|Machine Shop|Lathe L-1|12|45|6|3"};
    }

    void stationsRenameCarriesOperationTimes()
    {
        QFETCH(QString, facility);
        QFETCH(QString, edited);
        QFETCH(QString, name);
        QFETCH(QStringList, times);
        TestFolder f;
        timesFixture(f);
        f.exec("INSERT INTO tarv_ops2stns (tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, "
               "tarv_wait_time, tarv_pref) VALUES ('DRL', 'Machine Shop', 'Lathe L-1', 45, 12, 6, 3)");
        // Calls the store directly, without a screen. The field list follows the stationRows
        // column order, and the pattern matches the lathe's own.
        Workstations(f.db()).save(edited, {facility, name, "8", "5", "Saturday", "Sunday"});
        QCOMPARE(timeRows(f), times);
    }

    // --- operation times ---------------------------------------------------

    void timesLoadAndChoose()
    {
        TestFolder f;
        timesFixture(f);
        Times s = openTimes();
        // The first operation, WLD, is chosen, and its name fills the read-only phase box.
        QCOMPARE(comboItems(s.code), (QStringList{"WLD", "DRL"}));
        QCOMPARE(s.phase->toPlainText(), QStringLiteral("Welding"));
        QVERIFY(!s.phase->isEnabled());
        // Facilities are listed once each, as on the workstations screen. Workstations are
        // filtered by the chosen facility and follow id order.
        QCOMPARE(comboItems(s.facility), (QStringList{"Machine Shop", "Fabrication"}));
        QCOMPARE(comboItems(s.wstn), (QStringList{"Lathe L-1", "Drill D-1"}));
        QCOMPARE(s.wstn->currentText(), QStringLiteral("Lathe L-1"));
        // The list holds the chosen operation's times across all facilities, which for WLD is 2
        // rows. Delete stays off until a row is double-clicked.
        QCOMPARE(s.list->headers(), (QStringList{"Sl. No.", "Facility", "Workstation", "Std Time", "Preferance"}));
        QCOMPARE(s.list->rowTexts(1), (QStringList{"2", "Machine Shop", "Lathe L-1", "300", "2"}));
        QCOMPARE(s.list->rowCount(), 2);
        QVERIFY(!s.del->isEnabled());
        // The tooltips are compared as exact strings, including the trailing space on the
        // standard-time box.
        QCOMPARE(s.std->toolTip(), QStringLiteral("In Minutes "));
        QCOMPARE(s.setup->toolTip(), QStringLiteral("In Minutes"));

        choose(s.code, "DRL");
        QCOMPARE(s.phase->toPlainText(), QStringLiteral("Drilling"));
        QCOMPARE(texts(s.list, 2), QStringList{"Drill D-1"});
        // Changing the facility refills the workstation list and chooses its first entry.
        choose(s.facility, "Fabrication");
        QCOMPARE(comboItems(s.wstn), QStringList{"Welding Bay"});
        QCOMPARE(s.wstn->currentText(), QStringLiteral("Welding Bay"));
    }

    void timesBoxesTyping_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The point is judged on the box's own text, not the other boxes'.
        QTest::newRow("setup: second point dropped") << "txt_setup_time" << "1.5.2" << "1.52";
        QTest::newRow("setup: eight characters") << "txt_setup_time" << "1234567890" << "12345678";
        QTest::newRow("waiting: letters dropped") << "txt_lag" << "4x5" << "45";
        // Preference takes digits only, up to two of them.
        QTest::newRow("preference: digits only") << "txt_pref" << "1.5" << "15";
        QTest::newRow("preference: two characters") << "txt_pref" << "123" << "12";
    }
    void timesBoxesTyping()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestFolder f;
        Times s = openTimes();
        // Empties the standard-time box first; its emptiness at the end shows that typing
        // elsewhere left it untouched.
        typeInto(s.std, "");
        auto *b = control<QLineEdit>(s.w.get(), box.toLatin1().constData());
        typeInto(b, typed);
        QCOMPARE(b->text(), shown);
        QVERIFY(s.std->text().isEmpty());
    }

    // Row order mirrors the order of the checks. A blank standard time is reported before a blank
    // preference, which comes before a negative setup time, which comes before a missing
    // workstation; spaces count as blank.
    void timesChecksInOrder_data()
    {
        QTest::addColumn<QString>("std");
        QTest::addColumn<QString>("pref");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("stations");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("both blank") << " " << "" << "" << true << "Standard Time is blank!!" << "txt_stdtime";
        QTest::newRow("preference blank") << "40" << " " << "" << true << "Best Fit preference is blank!!"
                                          << "txt_pref";
        QTest::newRow("negative pasted setup") << "40" << "1" << "-5" << true << "Setup Time can not be less than 0"
                                               << "txt_setup_time";
        // Only an operation exists, with no facility or workstation, so the last check is what
        // fails.
        QTest::newRow("no workstation")
            << "40" << "1" << "" << false
            << "There is no workstation to map to: add one on \"Maintain Workstations\" first" << "cmb_wstn";
    }
    void timesChecksInOrder()
    {
        QFETCH(QString, std);
        QFETCH(QString, pref);
        QFETCH(QString, setup);
        QFETCH(bool, stations);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('WLD', 'Welding')");
        if (stations)
            shopFloor(f);
        ScriptedMessages msgs;
        Times s = openTimes();
        s.std->setText(std);
        s.pref->setText(pref);
        s.setup->setText(setup);
        // Delete is switched on by hand, to show that a refused save turns it off again.
        s.del->setEnabled(true);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QCOMPARE(focusName(), focus);
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(f.scalar("SELECT count(*) FROM tarv_ops2stns").toInt(), 0);
    }

    void timesSavedTwiceChangeOneRow()
    {
        TestFolder f;
        timesFixture(f);
        ScriptedMessages msgs;
        Times s = openTimes();
        // DRL has no time on Welding Bay yet, so this save adds a fourth row.
        choose(s.code, "DRL");
        choose(s.facility, "Fabrication");
        typeInto(s.setup, "12.5");
        typeInto(s.std, "45");
        typeInto(s.lag, "8");
        typeInto(s.pref, "2");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(timeRows(f).last(), QStringLiteral("DRL|Fabrication|Welding Bay|12.5|45|8|2"));
        // Operation time and preference are emptied, setup and waiting time stay.
        QVERIFY(s.std->text().isEmpty());
        QVERIFY(s.pref->text().isEmpty());
        QCOMPARE(s.setup->text(), QStringLiteral("12.5"));
        QCOMPARE(s.lag->text(), QStringLiteral("8"));
        // The new time shows as the list's second row, after Drill D-1.
        QCOMPARE(s.list->rowTexts(1), (QStringList{"2", "Fabrication", "Welding Bay", "45", "2"}));

        // The same operation, facility and workstation again: the existing row is updated, so the
        // count stays at 4 and the list still has 2 rows.
        typeInto(s.std, "50.25");
        typeInto(s.pref, "1");
        click(s.save);
        QCOMPARE(timeRows(f).size(), 4);
        QCOMPARE(timeRows(f).last(), QStringLiteral("DRL|Fabrication|Welding Bay|12.5|50.25|8|1"));
        QCOMPARE(s.list->rowCount(), 2);
    }

    void timesDoubleClickLoadsEveryTime()
    {
        TestFolder f;
        timesFixture(f);
        ScriptedMessages msgs;
        Times s = openTimes();
        // Fabrication is chosen first, to show that the double-click puts back the row's own
        // facility and workstation.
        choose(s.facility, "Fabrication");
        doubleClickRow(s.list, 1);
        QVERIFY(s.del->isEnabled());
        QCOMPARE(s.facility->currentText(), QStringLiteral("Machine Shop"));
        QCOMPARE(s.wstn->currentText(), QStringLiteral("Lathe L-1"));
        QCOMPARE(s.std->text(), QStringLiteral("300"));
        QCOMPARE(s.pref->text(), QStringLiteral("2"));
        // Loaded too, so a changed operation time keeps them.
        QCOMPARE(s.setup->text(), QStringLiteral("25"));
        QCOMPARE(s.lag->text(), QStringLiteral("35"));
        typeInto(s.std, "280");
        click(s.save);
        // Index 2 is the lathe's WLD row (id 3); only its standard time changed.
        QCOMPARE(timeRows(f).at(2), QStringLiteral("WLD|Machine Shop|Lathe L-1|25|280|35|2"));
    }

    void timesDeleteTheChosenRow_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void timesDeleteTheChosenRow()
    {
        QFETCH(bool, yes);
        TestFolder f;
        timesFixture(f);
        ScriptedMessages msgs;
        Times s = openTimes();
        // Row 0 is Welding Bay in Fabrication. Switching to Machine Shop then chooses Lathe L-1,
        // whose time is row 2 in the list, and that is the row the delete acts on.
        doubleClickRow(s.list, 0);
        // Another workstation chosen after the double-click: its row is the
        // one deleted, and the question names its number.
        choose(s.facility, "Machine Shop");
        QCOMPARE(s.wstn->currentText(), QStringLiteral("Lathe L-1"));
        // Sets the reply the Yes/No question will get before the click raises it.
        msgs.answer(yes);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"You are Deleting item at Sl. No. : 2"});
        QCOMPARE(msgs.shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        // Yes leaves only Welding Bay in the list and 2 rows in the store, while No changes
        // neither. Delete ends up off either way.
        QCOMPARE(texts(s.list, 2), yes ? QStringList{"Welding Bay"} : (QStringList{"Welding Bay", "Lathe L-1"}));
        QCOMPARE(timeRows(f).size(), yes ? 2 : 3);
        QVERIFY(!s.del->isEnabled());
    }

    void timesDeleteWithNoRowForTheChoice()
    {
        TestFolder f;
        timesFixture(f);
        ScriptedMessages msgs;
        Times s = openTimes();
        // Lathe L-1 is loaded, then Drill D-1 is chosen. WLD has no time there, so the delete
        // reports that and removes nothing.
        doubleClickRow(s.list, 1);
        choose(s.wstn, "Drill D-1");
        click(s.del);
        QCOMPARE(msgs.texts(),
                 QStringList{"This operation has no time on workstation \"Drill D-1\" of \"Machine Shop\": nothing to "
                             "delete"});
        QCOMPARE(timeRows(f).size(), 3);
        QVERIFY(!s.del->isEnabled());

        // An empty list: nothing is asked or told.
        msgs.clear();
        // DRL has one time. Deleting it with Yes empties the list, and delete is then switched on
        // by hand for one more click.
        choose(s.code, "DRL");
        doubleClickRow(s.list, 0);
        msgs.answer(true);
        click(s.del);
        QCOMPARE(s.list->rowCount(), 0);
        msgs.clear();
        s.del->setEnabled(true);
        click(s.del);
        // With an empty list the click neither asks nor explains, even though the chosen
        // workstation has no time; the empty list is checked first.
        QVERIFY(msgs.texts().isEmpty());
    }
};

// Creates the application object and runs every private slot of the class in declaration order.
// The moc include is needed because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestWorkstations)
#include "tst_workstations.moc"
