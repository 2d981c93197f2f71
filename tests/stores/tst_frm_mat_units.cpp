/*
 * Drives the material units and material categories lookup screens through their widgets, then
 * checks both the screen and the database table behind it. Each test slot is data-driven with one
 * row per screen. Its _data slot supplies the screen key, plus the table and column names that the
 * SQL checks use. open builds the chosen screen, shows it and gathers its controls into a Screen,
 * and type replaces the description text by keystrokes. Each test creates its TestFolder and
 * ScriptedMessages before the screen, so both outlive the widget when locals are destroyed in
 * reverse order.
 */
#include "widgets/listview.h"
#include "stores/frm_mat_cats.h"
#include "stores/frm_mat_units.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

// The units and the categories screens are one design on two tables; every
// case runs on both.
class TestMaterialLookupScreens : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // Owns the screen; the four control pointers below point into it and are valid only while
        // this widget lives.
        std::unique_ptr<QWidget> w;
        QLineEdit *box;
        QToolButton *save;
        QToolButton *del;
        ListView *list;
    };

    // Any key other than "units" opens the categories screen; both screens are then searched for
    // the same control names, so one Screen layout serves both.
    static Screen open(const QString &which)
    {
        Screen s;
        if (which == QLatin1String("units"))
            s.w.reset(new frm_mat_units);
        else
            s.w.reset(new frm_mat_cats);
        show(s.w.get());
        s.box = control<QLineEdit>(s.w.get(), "txt_unit");
        s.save = control<QToolButton>(s.w.get(), "cmd_save_unit");
        s.del = control<QToolButton>(s.w.get(), "cmd_del_unit");
        s.list = control<ListView>(s.w.get(), "LV_units");
        return s;
    }

    // Clears first so the keystrokes replace the old text rather than append to it, and sends real
    // key clicks so the box's own length limit applies.
    static void type(Screen &s, const QString &text)
    {
        s.box->clear();
        QTest::keyClicks(s.box, text);
    }

    // Shared three-column data layout; blankRefusedBlanksKept adds a fourth column after it, so it
    // writes its own rows instead of calling addRows.
    static void addColumns()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
    }
    static void addRows()
    {
        QTest::newRow("units") << "units" << "units_matl" << "feru_units";
        QTest::newRow("categories") << "categories" << "matl_category" << "ferm_cats";
    }

private slots:
    void design_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("units") << "units" << "Maintain Material Units"
                               << "Material Unit Description (Max 15 Characters)" << "Material Units" << 15;
        QTest::newRow("categories") << "categories" << "Maintain Material Categories"
                                    << "Material Category Description (Max 20 Characters)" << "Material Category" << 20;
    }
    void design()
    {
        QFETCH(QString, which);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, header);
        QFETCH(int, maxLength);
        TestFolder f;
        Screen s = open(which);
        QCOMPARE(s.w->windowTitle(), caption);
        QCOMPARE(control<QLabel>(s.w.get(), "Label1")->text(), label);
        QCOMPARE(s.list->headers(), (QStringList{"S No", header}));
        QVERIFY(s.save->isEnabled());
        QVERIFY(!s.del->isEnabled());
        // Twenty-five characters are typed so the box must cut them: 15 are kept on the units
        // screen and 20 on the categories screen.
        type(s, QString(25, 'x'));
        QCOMPARE(s.box->text().size(), maxLength);
    }

    void blankRefusedBlanksKept_data()
    {
        addColumns();
        QTest::addColumn<QString>("message");
        QTest::newRow("units") << "units" << "units_matl" << "feru_units" << "Unit Description is blank";
        QTest::newRow("categories") << "categories" << "matl_category" << "ferm_cats" << "Material Category is blank";
    }
    void blankRefusedBlanksKept()
    {
        QFETCH(QString, which);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, message);
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open(which);
        // Only spaces: the save treats this as blank, so one message appears, focus returns to the
        // box and nothing is inserted.
        type(s, "   ");
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QCOMPARE(msgs.shown.first().title, QStringLiteral("TARV"));
        QVERIFY(s.box->hasFocus());
        QCOMPARE(f.scalar("SELECT count(*) FROM " + table).toInt(), 0);

        // The leading and trailing spaces survive into the stored value, so the blank check trims
        // only to test, not to save; the entry is listed with serial number 1 and the box is
        // emptied.
        type(s, " Kg ");
        click(s.save);
        // Still one message, so the second save raised none.
        QCOMPARE(msgs.texts().size(), 1);
        QCOMPARE(f.scalar("SELECT " + column + " FROM " + table).toString(), QStringLiteral(" Kg "));
        QCOMPARE(s.box->text(), QString());
        QCOMPARE(texts(s.list, 1), QStringList{" Kg "});
        QCOMPARE(texts(s.list, 0), QStringList{"1"});
    }

    void existingDescriptionIsRewrittenNotDoubled_data()
    {
        addColumns();
        addRows();
    }
    void existingDescriptionIsRewrittenNotDoubled()
    {
        QFETCH(QString, which);
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestFolder f;
        f.exec("INSERT INTO " + table + " (" + column + ") VALUES ('Nos'), ('kgs')");
        ScriptedMessages msgs;
        Screen s = open(which);
        QCOMPARE(texts(s.list, 1), (QStringList{"Nos", "kgs"}));
        // "KGS" matches the stored "kgs" without regard to case, so that row is rewritten in
        // place: the count stays 2, the second entry becomes "KGS" and no message is shown.
        type(s, "KGS");
        click(s.save);
        QCOMPARE(f.scalar("SELECT count(*) FROM " + table).toInt(), 2);
        QCOMPARE(texts(s.list, 1), (QStringList{"Nos", "KGS"}));
        QVERIFY(msgs.texts().isEmpty());
    }

    void doubleClickThenDelete_data()
    {
        addColumns();
        addRows();
    }
    void doubleClickThenDelete()
    {
        QFETCH(QString, which);
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestFolder f;
        f.exec("INSERT INTO " + table + " (" + column + ") VALUES ('Nos'), ('Mtrs'), ('Ltrs')");
        // A material using the unit or category keeps its copy of the text.
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_units, ferm_category) VALUES ('M1', 'Mtrs', 'Mtrs')");
        ScriptedMessages msgs;
        Screen s = open(which);

        // Row 1 is "Mtrs", since the list keeps insertion order; the double-click loads it into
        // the box and enables delete.
        doubleClickRow(s.list, 1);
        QCOMPARE(s.box->text(), QStringLiteral("Mtrs"));
        QVERIFY(s.del->isEnabled());
        // The answer is set before the click because the question is shown during it.
        msgs.answer(false);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"You are Deleting : Mtrs"});
        QCOMPARE(msgs.shown.last().kind, ScriptedMessages::Kind::YesNo);
        // No still empties the box and disables the button.
        QCOMPARE(s.box->text(), QString());
        QVERIFY(!s.del->isEnabled());
        // After No, all three rows remain.
        QCOMPARE(s.list->rowCount(), 3);

        doubleClickRow(s.list, 1);
        msgs.answer(true);
        click(s.del);
        QCOMPARE(texts(s.list, 1), (QStringList{"Nos", "Ltrs"}));
        QCOMPARE(s.box->text(), QString());
        QVERIFY(!s.del->isEnabled());
        // The material row still holds "Mtrs" in both columns, so deleting a lookup entry leaves
        // materials that use it untouched; one INSERT fills both columns so the check works for
        // either screen.
        QCOMPARE(f.scalar("SELECT ferm_units || ferm_category FROM master_matl").toString(), QStringLiteral("MtrsMtrs"));
    }

    void deleteTakesTheRowNamedInTheQuestion_data()
    {
        addColumns();
        addRows();
    }
    void deleteTakesTheRowNamedInTheQuestion()
    {
        // Editing the box after the double-click must not turn "You are
        // Deleting : Nos" into deleting another entry.
        QFETCH(QString, which);
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestFolder f;
        f.exec("INSERT INTO " + table + " (" + column + ") VALUES ('Nos'), ('Mtrs')");
        ScriptedMessages msgs;
        Screen s = open(which);
        // Row 0 is "Nos"; the box is then overwritten with "Mtrs", yet both the question and the
        // deletion follow the double-clicked row, leaving only "Mtrs".
        doubleClickRow(s.list, 0);
        type(s, "Mtrs");
        msgs.answer(true);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"You are Deleting : Nos"});
        QCOMPARE(texts(s.list, 1), QStringList{"Mtrs"});
    }

    void emptyListDoubleClickDoesNothing_data()
    {
        addColumns();
        addRows();
    }
    void emptyListDoubleClickDoesNothing()
    {
        QFETCH(QString, which);
        TestFolder f;
        Screen s = open(which);
        QCOMPARE(s.list->rowCount(), 0);
        // The point lies inside the empty viewport, so neither click hits a row; delete stays
        // disabled and the box stays empty.
        QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseDClick(s.list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(s.box->text(), QString());
    }

    void headerClickSortsAsText_data()
    {
        addColumns();
        addRows();
    }
    void headerClickSortsAsText()
    {
        QFETCH(QString, which);
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestFolder f;
        // Eleven descriptions u1 to u11 give serial numbers 1 to 11.
        for (int i = 1; i <= 11; ++i)
            f.exec("INSERT INTO " + table + " (" + column + ") VALUES (?)", {QStringLiteral("u%1").arg(i)});
        Screen s = open(which);
        // Column 0 holds serial numbers compared as text, so "10" and "11" sort before "2": the
        // first four become 1, 10, 11, 2 rather than 1, 2, 3, 4.
        s.list->sortByColumn(0);
        QCOMPARE(texts(s.list, 0).mid(0, 4), (QStringList{"1", "10", "11", "2"}));
    }
};

// Generates main, which runs every private slot once per data row.
QTEST_MAIN(TestMaterialLookupScreens)
#include "tst_frm_mat_units.moc"
