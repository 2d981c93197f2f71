/*
 * Drives the operations and facilities maintenance screens, and the Operations and Facilities
 * classes behind them, under Qt Test, each test working in its own TestFolder database. The Ops
 * and Shops helpers create and show a screen, then look up its child controls by object name. A
 * test can then type into them, click them, and check the outcome in the list or by querying the
 * tables directly. ScriptedMessages records every message box a screen raises and supplies the
 * yes/no answer, so tests can check the exact text, icon and the control that takes focus
 * afterwards.
 */
#include "widgets/listview.h"
#include "shell/screenregistry.h"
#include "app/areas.h"
#include "shopfloor/facilities.h"
#include "shopfloor/frm_facilities.h"
#include "shopfloor/frm_ops.h"
#include "shopfloor/operations.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

class TestOperations : public QObject
{
    Q_OBJECT

    struct Ops
    {
        // Owns the screen, so it is deleted when the Ops value goes out of scope at the end of a
        // test; the control pointers below are children of it and only usable while it lives.
        std::unique_ptr<frm_ops> w;
        QLineEdit *code;
        QPlainTextEdit *phase;
        QToolButton *save;
        QToolButton *del;
        ListView *list;
    };
    // Shows the screen before looking up its controls by object name; these names must match the
    // screen's own, or every operations test fails at lookup.
    static Ops openOps()
    {
        Ops s;
        s.w.reset(new frm_ops);
        show(s.w.get());
        s.code = control<QLineEdit>(s.w.get(), "txt_opcode");
        s.phase = control<QPlainTextEdit>(s.w.get(), "txt_phase");
        s.save = control<QToolButton>(s.w.get(), "savematl");
        s.del = control<QToolButton>(s.w.get(), "matlcancel");
        s.list = control<ListView>(s.w.get(), "matlist1");
        // Returned by move, since Ops holds a unique_ptr and cannot be copied.
        return s;
    }
    // Sets both boxes programmatically without moving focus, so no leave-the-box check runs.
    static void enter(Ops &s, const QString &code, const QString &phase)
    {
        s.code->setText(code);
        s.phase->setPlainText(phase);
    }

    struct Shops
    {
        std::unique_ptr<frm_facilities> w;
        QLineEdit *name;
        QComboBox *loc;
        QToolButton *save;
        ListView *list;
    };
    // Same pattern as openOps, for the facilities screen and its location combo.
    static Shops openShops()
    {
        Shops s;
        s.w.reset(new frm_facilities);
        show(s.w.get());
        s.name = control<QLineEdit>(s.w.get(), "txt_shop");
        s.loc = control<QComboBox>(s.w.get(), "cmb_loc");
        s.save = control<QToolButton>(s.w.get(), "cmd_save");
        s.list = control<ListView>(s.w.get(), "lst_shops");
        return s;
    }
    // Lists the combo's items in index order, not its edit text, so a typed location appears here
    // only once the screen has added it as an item.
    static QStringList comboItems(QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Reads the table directly in id order as name@location, e.g. Press shop@North, so a rename in
    // place keeps its position while an added row comes last.
    static QStringList facilityRows(TestFolder &f)
    {
        QStringList out;
        for (const QSqlRecord &r :
             Db::rows(f.db(), "SELECT tarv_facility, tarv_location FROM tarv_facilities ORDER BY id"))
            out << r.value(0).toString() + "@" + r.value(1).toString();
        return out;
    }

private slots:
    // Runs once before all tests, so every screen opened below does so with layout memory off.
    void initTestCase() { ScreenBase::setLayoutMemory(false); }

    // One row per screen: its registry name, which must also be the created widget's objectName,
    // and its exact window title.
    void screensOpenFromTheRegistry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ops") << "frm_ops" << "Maintain Operations";
        QTest::newRow("facilities") << "frm_facilities" << "Maintain Operations Facilities";
        QTest::newRow("stations") << "frm_stations" << "Maintain Workstations";
        QTest::newRow("ops2stns") << "frm_ops2stns" << "Map Operations to Workstations";
        QTest::newRow("workflow") << "frm_wrkfl" << "Maintain Workflow of items Made In-house";
    }
    void screensOpenFromTheRegistry()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TestFolder f;
        // Called before the lookup, which finds screens among those registered.
        registerAreas();
        const ScreenEntry *info = ScreenRegistry::find(name);
        // Both the entry and its factory must exist before create is called below.
        QVERIFY(info && info->create);
        // Go to Screen offers them to these two roles only.
        for (const QString &role : Roles::names())
            QCOMPARE(ScreenRegistry::mayOpen(*info, role),
                     role == QLatin1String("Administrator") || role == QLatin1String("Production Staff"));
        // The factory returns a new widget, which the unique_ptr deletes at the end of each row.
        std::unique_ptr<QWidget> w(info->create());
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), caption);
    }

    // --- operations: logic -------------------------------------------------

    void operationSaveKeepsFirstCaseAndReplacesDescription()
    {
        TestFolder f;
        Operations ops(f.db());
        QVERIFY(ops.save("Weld-01", "Welding"));
        // Saving under WELD-01 returns false, meaning no new row, yet it replaces the description
        // while the code keeps its first spelling Weld-01.
        QVERIFY(!ops.save("WELD-01", "Arc welding"));
        QCOMPARE(ops.rows(), (QVector<QStringList>{{"Weld-01", "Arc welding"}}));
        // A single quote in the code is saved, and removed below through the key IT'S, like any
        // other character, matched without letter case.
        QVERIFY(ops.save("it's", "quote in the code"));
        QCOMPARE(ops.rows().size(), 2);
        QVERIFY(ops.remove("IT'S"));
        QVERIFY(!ops.remove("nothing"));
        QCOMPARE(ops.rows(), (QVector<QStringList>{{"Weld-01", "Arc welding"}}));
    }

    // --- operations: screen ------------------------------------------------

    void opsDesign()
    {
        TestFolder f;
        // B2 is inserted before A1, so the list order below shows rows are not sorted by code.
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('B2', 'Bending'), ('A1', 'Cutting')");
        Ops s = openOps();
        QCOMPARE(s.list->headers(), (QStringList{"Op Code", "Operation"}));
        // In the order the store returns them.
        QCOMPARE(texts(s.list, 0), (QStringList{"B2", "A1"}));
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(s.code->toolTip(), QStringLiteral("20 Characters Max"));
        QCOMPARE(s.phase->toolTip(), QStringLiteral("255 Characters Max"));
        s.code->setFocus();
        // Typing 25 characters through key events leaves only 20.
        QTest::keyClicks(s.code, QString(25, 'c'));
        QCOMPARE(s.code->text().size(), 20);
        // Even text set without typing is cut to 255 characters.
        s.phase->setPlainText(QString(300, 'p'));
        QCOMPARE(s.phase->toPlainText().size(), 255);
    }

    void opsChecksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Two spaces count as blank, and the code is checked first: with both boxes blank, only
        // the code message is shown and focus goes to txt_opcode.
        QTest::newRow("both blank") << "  " << "" << "Operation Code is blank!!" << "txt_opcode";
        // Whitespace with a newline also counts as a blank description.
        QTest::newRow("description blank") << "OP1" << " \n " << "Operation Description is blank!!" << "txt_phase";
    }
    void opsChecksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, phase);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('A1', 'Cutting')");
        ScriptedMessages msgs;
        Ops s = openOps();
        // Loading a row enables delete, so the test can show that a refused save disables it
        // again.
        doubleClickRow(s.list, 0);
        QVERIFY(s.del->isEnabled());
        enter(s, code, phase);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!s.del->isEnabled());
        // Still one row: a refused save writes nothing, not even over the loaded A1.
        QCOMPARE(f.scalar("SELECT count(*) FROM tarv_ops").toInt(), 1);
    }

    void opsSaveUpsertsAndEmpties()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Ops s = openOps();
        enter(s, "Drill", "Drilling");
        click(s.save);
        // A successful save clears both boxes.
        QVERIFY(s.code->text().isEmpty());
        QVERIFY(s.phase->toPlainText().isEmpty());
        doubleClickRow(s.list, 0);
        QCOMPARE(s.code->text(), QStringLiteral("Drill"));
        QCOMPARE(s.phase->toPlainText(), QStringLiteral("Drilling"));
        // DRILL matches the stored Drill without letter case: no message and no new row; the code
        // keeps the Drill spelling and only the description changes.
        enter(s, "DRILL", "Deep drilling");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(texts(s.list, 0), QStringList{"Drill"});
        QCOMPARE(texts(s.list, 1), QStringList{"Deep drilling"});
    }

    void opsLongDescriptionWarnsOnLeaveButSaves()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Ops s = openOps();
        enter(s, "Long", QString(101, 'd'));
        s.phase->setFocus();
        QTRY_VERIFY(s.phase->hasFocus());
        // Tab moves focus out of the description box, which is what triggers the length warning.
        QTest::keyClick(s.phase, Qt::Key_Tab);
        // QTRY_ keeps the event loop running until the warning appears and focus returns to the
        // description box.
        QTRY_COMPARE(msgs.texts(), QStringList{"Maximum 100 characters only allowed"});
        QTRY_VERIFY(s.phase->hasFocus());
        click(s.save);
        // The warning does not block saving: all 101 characters are stored, more than the 100 the
        // warning names.
        QCOMPARE(f.scalar("SELECT length(tarv_operation) FROM tarv_ops").toInt(), 101);

        // Exactly 100 leaves quietly.
        QTest::qWait(20);
        msgs.clear();
        // At exactly 100 characters no message is shown, so only more than 100 warns.
        enter(s, "Short", QString(100, 'd'));
        s.phase->setFocus();
        QTest::keyClick(s.phase, Qt::Key_Tab);
        QTest::qWait(20);
        QVERIFY(msgs.texts().isEmpty());
    }

    void opsDeleteAsksAndDeletesTheChosenRow_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void opsDeleteAsksAndDeletesTheChosenRow()
    {
        QFETCH(bool, yes);
        TestFolder f;
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('A1', 'Cutting'), ('B2', 'Bending')");
        ScriptedMessages msgs;
        msgs.answer(yes);
        Ops s = openOps();
        // Row 1 is B2, and that choice fixes what delete removes.
        doubleClickRow(s.list, 1);
        // Editing the box after choosing does not redirect the delete.
        s.code->setText("A1");
        click(s.del);
        // The question names B2, the loaded code, not the A1 typed afterwards.
        QCOMPARE(msgs.texts(), QStringList{"You are Deleting : B2"});
        QCOMPARE(msgs.shown.first().kind, ScriptedMessages::Kind::YesNo);
        // Yes leaves only A1; no leaves both rows.
        QCOMPARE(texts(s.list, 0), yes ? QStringList{"A1"} : (QStringList{"A1", "B2"}));
        // Delete ends disabled whatever the answer.
        QVERIFY(!s.del->isEnabled());
    }

    void opsDeleteLastRowThenNothingToAsk()
    {
        TestFolder f;
        f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('A1', 'Cutting')");
        ScriptedMessages msgs;
        Ops s = openOps();
        doubleClickRow(s.list, 0);
        msgs.answer(true);
        click(s.del);
        // The last row is gone.
        QCOMPARE(s.list->rowCount(), 0);
        // An empty list: nothing is asked.
        msgs.clear();
        // Re-enabled by hand to reach delete with an empty list; it must return without asking
        // anything.
        s.del->setEnabled(true);
        click(s.del);
        QVERIFY(msgs.texts().isEmpty());
    }

    // --- facilities --------------------------------------------------------

    void facilityLogicRenamesInPlaceAndAddsAtNewLocation()
    {
        TestFolder f;
        Facilities fac(f.db());
        QVERIFY(fac.save("Press", "Press", "North"));
        // The same facility at NORTH, matched without letter case, is renamed in place, so this
        // returns false and the location takes the new spelling NORTH.
        QVERIFY(!fac.save("Press", "Press shop", "NORTH"));
        // Press shop at South is not stored yet, so this adds a second row and returns true.
        QVERIFY(fac.save("Press shop", "Press shop", "South"));
        QCOMPARE(facilityRows(f), (QStringList{"Press shop@NORTH", "Press shop@South"}));
        // Renaming onto a facility already standing there merges the two.
        QVERIFY(fac.save("Paint", "Paint", "South"));
        // Paint at South is renamed to Press shop, which already stands at South, so the Paint row
        // disappears and the result is false.
        QVERIFY(!fac.save("Paint", "Press shop", "South"));
        QCOMPARE(facilityRows(f), (QStringList{"Press shop@NORTH", "Press shop@South"}));
        // Two distinct locations remain, NORTH and South.
        QCOMPARE(fac.locations().size(), 2);
    }

    void facilityChecksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The name is checked first; then a blank location; then a location over 50 characters,
        // where 51 is one over.
        QTest::newRow("all blank") << " " << "" << "Facility name can not be blank" << "txt_shop";
        QTest::newRow("location blank") << "Press" << "   " << "Facility Location can not be blank" << "cmb_loc";
        QTest::newRow("location 51") << "Press" << QString(51, 'L') << "Facility Location can not have more than 50 characters"
                                     << "cmb_loc";
    }
    void facilityChecksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        ScriptedMessages msgs;
        Shops s = openShops();
        s.name->setText(name);
        // Types into the combo's edit field rather than choosing an item.
        s.loc->setEditText(location);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QWidget *fw = QApplication::focusWidget();
        // Focus may land on the combo itself or on its line-edit child, whose parent is the combo,
        // so either one counts.
        QVERIFY(fw == s.w->findChild<QWidget *>(focus) || fw->parentWidget()->objectName() == focus);
        // No refused save writes a row.
        QCOMPARE(f.scalar("SELECT count(*) FROM tarv_facilities").toInt(), 0);
    }

    void facilityScreenEditsAndOffersLocations()
    {
        TestFolder f;
        f.exec("INSERT INTO tarv_facilities (tarv_facility, tarv_location) VALUES ('Press', 'North')");
        ScriptedMessages msgs;
        Shops s = openShops();
        QCOMPARE(s.list->headers(), (QStringList{"Sl. NO", "Facility name", "Location"}));
        // The combo is filled from stored locations when the screen opens.
        QCOMPARE(comboItems(s.loc), QStringList{"North"});

        // A new facility: its location joins the list, the location text stays.
        s.name->setText("Paint");
        s.loc->setEditText("East");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        // The new location East is appended after North.
        QCOMPARE(comboItems(s.loc), (QStringList{"North", "East"}));
        // The location text stays while the name is cleared.
        QCOMPARE(s.loc->currentText(), QStringLiteral("East"));
        QVERIFY(s.name->text().isEmpty());
        // The Sl. NO column numbers the rows from 1.
        QCOMPARE(texts(s.list, 0), (QStringList{"1", "2"}));

        // Load, rename in place.
        doubleClickRow(s.list, 0);
        // Double-clicking loads the row into the name and location.
        QCOMPARE(s.name->text(), QStringLiteral("Press"));
        QCOMPARE(s.loc->currentText(), QStringLiteral("North"));
        s.name->setText("Press shop");
        click(s.save);
        // Renaming in place keeps Press at position one in id order.
        QCOMPARE(facilityRows(f), (QStringList{"Press shop@North", "Paint@East"}));
        // After saving, the screen no longer holds a loaded name.
        QVERIFY(s.w->editedName().isEmpty());

        // Load, change only the location: a second row, the old one stays.
        doubleClickRow(s.list, 0);
        // Only the location changes, so a third row is added and the North row stays as it was.
        s.loc->setEditText("West");
        click(s.save);
        QCOMPARE(facilityRows(f), (QStringList{"Press shop@North", "Paint@East", "Press shop@West"}));
        // Column 2 is Location, in id order.
        QCOMPARE(texts(s.list, 2), (QStringList{"North", "East", "West"}));
    }
};

// QTEST_MAIN creates a full application, which the shown widgets need.
QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
