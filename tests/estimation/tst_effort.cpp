/*
 * Tests the effort-estimation logic and its screen against a scratch database that each test
 * builds through TestFolder. The logic tests call EffortEstimation directly: the three-point
 * average, the order of the input checks, saving, removing, and the per-project summary row in
 * est_summary. The screen tests open Frm_Task_Based_Estimation, drive it with keys, clicks and
 * focus changes, and check its boxes, lists and stored rows. ScriptedMessages records every
 * message box and supplies Yes/No answers, so a test can assert that no message was shown. The
 * fixture seeds customers, orders and the task catalogue before the form is opened.
 */
#include "estimation/effortestimation.h"
#include "estimation/frm_task_based_estimation.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "widgets/listview.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <cmath>
#include <memory>

using namespace ScreenDriver;

// Each private slot is an independent Qt Test case; the static helpers above the slots build data
// and locate controls, and only the screen tests need the fixture.
class TestEffort : public QObject
{
    Q_OBJECT

    // Two customers; Zenith's project P-2 has no type. The catalogue holds a
    // phase "Design" under both types, so the operation box's own list (every
    // type) differs from the stage's list (the project's type).
    static void fixture(TestFolder &f)
    {
        // Columns are customer, order id and project type; every order is inserted with co_closed
        // 'NO'.
        const char *orders[][3] = {{"Acme Works", "A-1", "Press"}, {"Zenith", "P-9", "Press"}, {"Zenith", "P-2", ""},
                                   {"Zenith", "P-5", "Crane"}};
        for (const auto &o : orders)
            f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_prj_type, co_closed) VALUES (?, ?, ?, 'NO')",
                   {o[0], o[1], QString::fromLatin1(o[2])});
        // "Design" appears under both Press and Crane, and only the Crane rows include "Add New".
        const char *catalogue[][3] = {{"Press", "Design", "Frame drawing"}, {"Press", "Design", "Bill of materials"},
                                      {"Press", "Testing", "Load trial"},   {"Crane", "Design", "Add New"},
                                      {"Crane", "Design", "Hook drawing"},  {"Press", "Design", "Calculations"}};
        for (const auto &c : catalogue)
            f.exec("INSERT INTO tvqep_task_master (fvq_ep_prjtype, fvq_ep_phase, fvq_ep_task) VALUES (?, ?, ?)", {c[0], c[1], c[2]});
    }
    // Brace order matches EffortEntry: project, sub-assembly, stage, operation, person category,
    // then the optimistic, most likely and pessimistic texts; the project is always P-9.
    static EffortEntry entry(const QString &module, const QString &stage, const QString &operation,
                             const QString &person, const QString &o, const QString &m, const QString &p)
    {
        return {QStringLiteral("P-9"), module, stage, operation, person, o, m, p};
    }
    // Collects every item of a combo box in display order, so tests can compare the whole list,
    // including its sorting and duplicates.
    static QStringList items(QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // fvq_ep_engr, _qa, _labor, _asst of the project's summary row.
    static QList<double> hours(TestFolder &f, const QString &project)
    {
        // The four columns are the engineering, QA, labour and assistant hour totals, in the order
        // the tests compare them.
        const auto r = Db::rows(f.db(),
                                "SELECT fvq_ep_engr, fvq_ep_qa, fvq_ep_labor, fvq_ep_asst FROM est_summary "
                                "WHERE fvq_ep_project_id=?",
                                {project});
        // An empty list fails any comparison, so a missing summary row or a duplicate one is
        // caught as well as wrong hours.
        if (r.size() != 1)
            return {};
        return {r[0].value(0).toDouble(), r[0].value(1).toDouble(), r[0].value(2).toDouble(),
                r[0].value(3).toDouble()};
    }

    // Pointers to the controls a test drives, found by object name; all of them except w belong to
    // the form and are only valid while w holds it.
    struct Screen
    {
        std::unique_ptr<Frm_Task_Based_Estimation> w;
        QComboBox *module, *phase, *task, *person;
        QLineEdit *o, *m, *p;
        QPushButton *save, *del;
        ListView *stages, *people, *tasks;
    };
    // Returns the Screen by move, because the unique_ptr makes it non-copyable; each lookup
    // depends on the object names used by the form.
    static Screen open()
    {
        Screen s;
        s.w.reset(new Frm_Task_Based_Estimation);
        // The form is shown before any test drives it, because QWidget::isVisible on a child label
        // reads false while its window is hidden.
        show(s.w.get());
        QWidget *w = s.w.get();
        s.module = control<QComboBox>(w, "cmb_module");
        s.phase = control<QComboBox>(w, "cmb_phase");
        s.task = control<QComboBox>(w, "cmb_task_name");
        s.person = control<QComboBox>(w, "cmb_pers_type");
        s.o = control<QLineEdit>(w, "txt_optimistic");
        s.m = control<QLineEdit>(w, "txt_mostlikely");
        s.p = control<QLineEdit>(w, "txt_pessimistic");
        s.save = control<QPushButton>(w, "cmd_task_save");
        s.del = control<QPushButton>(w, "cmd_delete");
        s.stages = control<ListView>(w, "lvw_tsk_summary");
        s.people = control<ListView>(w, "LV_ph");
        s.tasks = control<ListView>(w, "Lvw_taskbased");
        return s;
    }
    // Types the hours as a user does: each box selects its text on focus.
    static void typeHours(Screen &s, const QString &o, const QString &m, const QString &p)
    {
        // Each pair is copied, so box is the control pointer and text the string for that box.
        for (auto [box, text] : {std::pair{s.o, o}, std::pair{s.m, m}, std::pair{s.p, p}}) {
            box->setFocus();
            box->selectAll();
            // An empty value sends Backspace, so the selected default text is erased and the box
            // is left blank rather than unchanged.
            if (text.isEmpty())
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, text);
        }
    }
    // If the category is not in the list, findText returns -1 and the selection is cleared.
    static void pickPerson(Screen &s, const QString &person)
    {
        s.person->setCurrentIndex(s.person->findText(person));
    }

private slots:
    // --- logic ---------------------------------------------------------------

    void threePointAverage_data()
    {
        QTest::addColumn<double>("o");
        QTest::addColumn<double>("m");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        // The rows match (o + 4m + p) / 6 rounded to two decimals: 2 + 16 + 9 = 27, and 27 / 6 =
        // 4.5; 1 + 4 + 2 = 7 gives 1.1666..., which becomes 1.17; 1 + 8 + 2 = 11 gives 1.83.
        QTest::newRow("27 / 6") << 2.0 << 4.0 << 9.0 << 4.5;
        QTest::newRow("7 / 6") << 1.0 << 1.0 << 2.0 << 1.17;
        QTest::newRow("11 / 6") << 1.0 << 2.0 << 2.0 << 1.83;
        // 0.125 is a half in the third decimal: it goes to the even 0.12.
        QTest::newRow("half to even") << 0.25 << 0.0 << 0.5 << 0.12;
    }
    void threePointAverage()
    {
        QFETCH(double, o);
        QFETCH(double, m);
        QFETCH(double, p);
        QFETCH(double, expected);
        // Exact QCOMPARE of doubles works here only because the function rounds its result to two
        // decimals.
        QCOMPARE(EffortEstimation::expected(o, m, p), expected);
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("o");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        // Every row but the first fails only on the box it names; each
        // earlier box is valid, each later one invalid, so the order shows.
        QTest::newRow("sub-assembly") << " " << "" << "" << "" << "" << ""
                                      << "Please Enter the Sub-Assembly name" << "INFORMATION" << "cmb_module";
        QTest::newRow("operation") << "Frame" << "  " << "" << "" << "" << ""
                                   << "Please Enter the Operation name" << "INFORMATION" << "cmb_task_name";
        QTest::newRow("stage") << "Frame" << "Welding" << " " << "" << "" << ""
                               << "Please Enter the Manufacturing Stage name" << "INFORMATION" << "cmb_phase";
        QTest::newRow("optimistic empty") << "Frame" << "Welding" << "Design" << "" << "0" << "x"
                                          << "Optimistic Person Hours can not be Blank or Zero!!" << "Information"
                                          << "txt_optimistic";
        QTest::newRow("optimistic zero") << "Frame" << "Welding" << "Design" << "0.00" << "4" << "9"
                                         << "Optimistic Person Hours can not be Blank or Zero!!" << "Information"
                                         << "txt_optimistic";
        QTest::newRow("most likely") << "Frame" << "Welding" << "Design" << "2" << "." << ""
                                     << " Most Likely Person Hours can not be Blank or Zero!!" << "Information"
                                     << "txt_mostlikely";
        QTest::newRow("pessimistic") << "Frame" << "Welding" << "Design" << "2x" << "4" << ""
                                     << "Pessimistic Person Hours can not be Blank or Zero!!" << "Information"
                                     << "txt_pessimistic";
        QTest::newRow("optimistic no number") << "Frame" << "Welding" << "Design" << "2x" << "4y" << "9"
                                              << "Please Enter numbers" << "Information" << "txt_optimistic";
        QTest::newRow("pessimistic no number") << "Frame" << "Welding" << "Design" << "2" << " 4 " << "1e3"
                                               << "Please Enter numbers" << "Information" << "txt_pessimistic";
        // A pasted sign would make negative hours.
        QTest::newRow("negative") << "Frame" << "Welding" << "Design" << "2" << "-4" << "9"
                                  << "Please Enter numbers" << "Information" << "txt_mostlikely";
        QTest::newRow("valid") << "Frame" << "Welding" << "Design" << "2" << "4." << ".5" << "" << "" << "";
    }
    void checksInOrder()
    {
        QFETCH(QString, module);
        QFETCH(QString, operation);
        QFETCH(QString, stage);
        QFETCH(QString, o);
        QFETCH(QString, m);
        QFETCH(QString, p);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        // Person is fixed to "QA Staff", so only the name and hour boxes vary between rows.
        const auto r = EffortEstimation::check({"P-9", module, stage, operation, "QA Staff", o, m, p});
        // A successful check returns an empty optional, so all three expected strings are empty
        // for the valid row.
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->title : QString(), title);
        QCOMPARE(r ? r->focus : QString(), focus);
    }

    void noProjectNoEntry()
    {
        TestFolder f;
        EffortEstimation e(f.db());
        // The entry is otherwise complete and valid, so only the empty project id can stop it.
        const auto r = e.save({"", "Frame", "Design", "Welding", "QA Staff", "1", "1", "2"});
        // save returns something truthy when it refuses, which is the opposite of the success
        // checks in the tests below.
        QVERIFY(r);
        QCOMPARE(f.scalar("SELECT count(*) FROM tvqep_task_values").toInt(), 0);
        QCOMPARE(f.scalar("SELECT count(*) FROM est_summary").toInt(), 0);
    }

    void saveUpdatesByFiveKeysInCapitals()
    {
        TestFolder f;
        EffortEstimation e(f.db());
        // The module is written in lower case here and in mixed case on the next call, yet both
        // map to the same stored row because the module is kept in capitals.
        QVERIFY(!e.save(entry("press frame", "Design", "Frame drawing", "QA Staff", "1", "1", "2")));
        // Same five keys, the sub-assembly written otherwise: the row changes.
        QVERIFY(!e.save(entry("Press Frame", "Design", "Frame drawing", "QA Staff", "2", "4", "9")));
        // Another category: a row of its own.
        QVERIFY(!e.save(entry("press frame", "Design", "Frame drawing", "Engineering Staff", "1", "1", "2")));
        // Three saves give two lines, because the second save matched the first on project,
        // module, stage, operation and person.
        const QVector<EffortLine> lines = e.lines("P-9");
        QCOMPARE(lines.size(), 2);
        // The row keeps the second save's hours: 2, 4 and 9 give 27 / 6 = 4.5.
        QCOMPARE(lines[0].module, QStringLiteral("PRESS FRAME"));
        QCOMPARE(lines[0].person, QStringLiteral("QA Staff"));
        QCOMPARE(lines[0].optimistic, 2.0);
        QCOMPARE(lines[0].mostLikely, 4.0);
        QCOMPARE(lines[0].pessimistic, 9.0);
        QCOMPARE(lines[0].expected, 4.5);
        QCOMPARE(lines[1].module, QStringLiteral("PRESS FRAME"));
        QCOMPARE(lines[1].expected, 1.17);
        QCOMPARE(e.modules("P-9"), QStringList{"PRESS FRAME"});
        // Engineering Staff feeds the first column and QA Staff the second: 1.17 engineering, 4.5
        // QA.
        QCOMPARE(hours(f, "P-9"), (QList<double>{1.17, 4.5, 0, 0}));
    }

    void sumsInSinglePrecision()
    {
        TestFolder f;
        EffortEstimation e(f.db());
        // A cost estimate's rate is already in the row; the hours must not touch it.
        f.exec("INSERT INTO est_summary (fvq_ep_project_id, fvq_ep_engr_rate, fvq_ep_asst) VALUES ('P-9', 250, 7)");
        QVERIFY(!e.save(entry("FRAME", "Design", "Frame drawing", "QA Staff", "1", "1", "2")));   // 1.17
        QVERIFY(!e.save(entry("FRAME", "Design", "Calculations", "QA Staff", "2", "2", "4")));    // 2.33
        QVERIFY(!e.save(entry("FRAME", "Design", "Frame drawing", "Shopfloor Staff", "2", "2.5", "3"))); // 2.5
        // Stage totals sum every expected value in the stage: 1.17 + 2.33 + 2.5 = 6 over three
        // activities.
        const EffortSummary s = e.summary("P-9");
        QCOMPARE(s.stages.size(), 1);
        QCOMPARE(s.stages[0].stage, QStringLiteral("Design"));
        QCOMPARE(s.stages[0].activities, 3);
        QCOMPARE(EffortEstimation::hoursText(s.stages[0].hours), QStringLiteral("6"));
        QCOMPARE(s.people.size(), 2);
        // The first person row is QA Staff, 1.17 + 2.33 = 3.5; Shopfloor Staff lands in the labour
        // column with 2.5.
        QCOMPARE(EffortEstimation::hoursText(s.people[0].hours), QStringLiteral("3.5"));
        // The assistant value of 7 seeded above reads 0 now, so the refresh overwrites every hour
        // column, not just the changed ones.
        QCOMPARE(hours(f, "P-9"), (QList<double>{0, 3.5, 2.5, 0}));
        // The rate column seeded above is untouched by the hour update.
        QCOMPARE(f.scalar("SELECT fvq_ep_engr_rate FROM est_summary").toDouble(), 250.0);

        // 1.17 + 2.5 in single precision reads 3.67, and 3.67 is what is stored.
        QVERIFY(!e.save(entry("FRAME", "Design", "Calculations", "QA Staff", "2", "2.5", "3")));
        const EffortSummary t = e.summary("P-9");
        // Calculations now reads (2 + 10 + 3) / 6 = 2.5, so QA Staff totals 1.17 + 2.5.
        QCOMPARE(EffortEstimation::hoursText(t.people[0].hours), QStringLiteral("3.67"));
        QCOMPARE(hours(f, "P-9"), (QList<double>{0, 3.67, 2.5, 0}));
        // Updating an existing summary row does not add a second one.
        QCOMPARE(f.scalar("SELECT count(*) FROM est_summary").toInt(), 1);
    }

    void hoursText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // A value that is exactly zero prints as a bare "0", with no decimals.
        QTest::newRow("zero") << 0.0f << "0";
        // The float sum of 1.17 and 2.5 is not exactly 3.67, but the formatted text is.
        QTest::newRow("seven digits") << float(1.17 + 2.5) << "3.67";
        // 12345678 is exact in a float, yet it prints as 12345680, which matches rounding to seven
        // significant digits.
        QTest::newRow("large") << 12345678.0f << "12345680";
        QTest::newRow("small") << 0.01f << "0.01";
    }
    void hoursText()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(EffortEstimation::hoursText(value), text);
    }

    void lastEntryOfACategoryLeavesZero()
    {
        TestFolder f;
        EffortEstimation e(f.db());
        // Technical Assistant fills the fourth column and Engineering Staff the first, as the next
        // comparison shows.
        QVERIFY(!e.save(entry("FRAME", "Design", "Frame drawing", "Technical Assistant", "1", "1", "2")));
        QVERIFY(!e.save(entry("FRAME", "Testing", "Load trial", "Engineering Staff", "2", "4", "9")));
        QCOMPARE(hours(f, "P-9"), (QList<double>{4.5, 0, 0, 1.17}));
        // Matching is case-insensitive on the module, and remove reports true when a row went.
        QVERIFY(e.remove(entry("frame", "Design", "Frame drawing", "Technical Assistant", "", "", "")));
        // A second remove of the same key reports false, since nothing is left to delete.
        QVERIFY(!e.remove(entry("frame", "Design", "Frame drawing", "Technical Assistant", "", "", "")));
        // The assistant column drops to 0 rather than keeping its last value.
        QCOMPARE(hours(f, "P-9"), (QList<double>{4.5, 0, 0, 0}));
        QCOMPARE(e.summary("P-9").stages.size(), 1);
    }

    void projectWithoutEntries()
    {
        TestFolder f;
        EffortEstimation e(f.db());
        // A project with no entries still gets a summary row, with all four hours at zero.
        const EffortSummary s = e.refreshSummary("A-1");
        QVERIFY(s.stages.isEmpty() && s.people.isEmpty());
        QCOMPARE(hours(f, "A-1"), (QList<double>{0, 0, 0, 0}));
        // Refreshing a second time reuses that row instead of inserting another.
        e.refreshSummary("A-1");
        QCOMPARE(f.scalar("SELECT count(*) FROM est_summary").toInt(), 1);
    }

    // --- screen --------------------------------------------------------------

    void loadCascades()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Screen s = open();
        auto *cust = control<QComboBox>(s.w.get(), "cmb_cust");
        auto *prj = control<QComboBox>(s.w.get(), "txt_prjname");
        // Each customer once, though Zenith has three projects.
        QCOMPARE(items(cust), (QStringList{"Acme Works", "Zenith"}));
        // The first customer is selected on open, so only Acme's project is listed and it becomes
        // the current project.
        QCOMPARE(items(prj), QStringList{"A-1"});
        QCOMPARE(s.w->Project_Id, QStringLiteral("A-1"));
        QCOMPARE(s.w->project_type, QStringLiteral("Press"));
        // Stages come from the project's type, Press, without repeats, even though Press has two
        // Design tasks.
        QCOMPARE(items(s.phase), (QStringList{"Design", "Testing"}));
        // Tasks are sorted by name, not in the order the fixture inserted them.
        QCOMPARE(items(s.task), (QStringList{"Bill of materials", "Calculations", "Frame drawing"}));
        QCOMPARE(items(s.person),
                 (QStringList{"Engineering Staff", "QA Staff", "Shopfloor Staff", "Technical Assistant"}));
        // The hour boxes start at "0", which is why typeHours selects and replaces that text.
        QCOMPARE(s.o->text(), QStringLiteral("0"));
        QCOMPARE(s.p->toolTip(), QStringLiteral("Enter Person Hours"));
        QVERIFY(!s.del->isEnabled());
        // canpress starts false; it only becomes true when the operation box is left on "Add New",
        // as a later test shows.
        QVERIFY(!s.w->canpress);
        QCOMPARE(control<QTabWidget>(s.w.get(), "TaskTab")->currentIndex(), 0);
        // Opening the project wrote its (empty) summary row.
        QCOMPARE(hours(f, "A-1"), (QList<double>{0, 0, 0, 0}));

        cust->setFocus();
        // Down moves the customer box to Zenith, which reloads the project list and selects its
        // first project.
        QTest::keyClick(cust, Qt::Key_Down);
        // Zenith's projects come back sorted, not in insertion order.
        QCOMPARE(items(prj), (QStringList{"P-2", "P-5", "P-9"}));
        QCOMPARE(s.w->Project_Id, QStringLiteral("P-2"));
        // P-2 has no type: no stages, and the screen says why.
        QVERIFY(items(s.phase).isEmpty());
        QVERIFY(items(s.task).isEmpty());
        QVERIFY(control<QLabel>(s.w.get(), "lbl_no_type")->isVisible());
        // Down moves to P-5, whose type Crane restores the stage and task lists and hides the
        // label.
        prj->setFocus();
        QTest::keyClick(prj, Qt::Key_Down);
        QCOMPARE(s.w->project_type, QStringLiteral("Crane"));
        QCOMPARE(items(s.phase), QStringList{"Design"});
        QCOMPARE(items(s.task), (QStringList{"Add New", "Hook drawing"}));
        QVERIFY(!control<QLabel>(s.w.get(), "lbl_no_type")->isVisible());
        QCOMPARE(msgs.texts(), QStringList());
    }

    void estimateTwoEntriesOfAStage()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.module->setFocus();
        // The module is typed in lower case to show that the box is rewritten in capitals after
        // saving.
        QTest::keyClicks(s.module, "press frame");
        pickPerson(s, "QA Staff");
        typeHours(s, "1", "1", "2");
        // The task left selected on open is "Bill of materials", the first in the sorted list,
        // under the stage "Design".
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList());
        // After a successful save, each hour box is reset to "0", ready for the next entry.
        QCOMPARE(s.o->text(), QStringLiteral("0"));
        QCOMPARE(s.m->text(), QStringLiteral("0"));
        QCOMPARE(s.p->text(), QStringLiteral("0"));
        QCOMPARE(s.module->currentText(), QStringLiteral("PRESS FRAME"));

        // Another operation of the stage, saved with Enter.
        s.task->setCurrentIndex(s.task->findText("Calculations"));
        typeHours(s, "2", "2.5", "3");
        // Return in the pessimistic box saves just like the Save button.
        QTest::keyClick(s.p, Qt::Key_Return);
        QCOMPARE(msgs.texts(), QStringList());
        // The stage list's columns are stage, number of activities and total hours.
        QCOMPARE(texts(s.stages, 1), QStringList{"Design"});
        QCOMPARE(texts(s.stages, 2), QStringList{"2"});
        // 1.17 for Bill of materials plus (2 + 10 + 3) / 6 = 2.5 for Calculations gives 3.67.
        QCOMPARE(texts(s.stages, 3), QStringList{"3.67"});
        QCOMPARE(texts(s.people, 1), QStringList{"QA Staff"});
        QCOMPARE(texts(s.people, 2), QStringList{"3.67"});
        QCOMPARE(hours(f, "A-1"), (QList<double>{0, 3.67, 0, 0}));

        auto *tab = control<QTabWidget>(s.w.get(), "TaskTab");
        tab->setCurrentIndex(1);
        QCOMPARE(s.tasks->rowCount(), 2);
        // Task rows hold a serial number, the module, stage, operation and category, the three
        // hour values, then the expected hours.
        QCOMPARE(s.tasks->rowTexts(0), (QStringList{"1", "PRESS FRAME", "Design", "Bill of materials", "QA Staff", "1",
                                                    "1", "2", "1.17"}));
        // The row starts from the operation column, since the columns before it match the first
        // row.
        QCOMPARE(s.tasks->rowTexts(1).mid(3), (QStringList{"Calculations", "QA Staff", "2", "2.5", "3", "2.5"}));
    }

    // Tab walks the entry boxes as they stand on the screen: hours typed
    // with Tab between them land in the three boxes, in order.
    void tabWalksTheHoursInOrder()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.module->setFocus();
        QTest::keyClicks(s.module, "press frame");
        s.person->setFocus();
        QTest::keyClick(s.person, Qt::Key_Tab);
        // QTRY_COMPARE waits for the focus change to be processed rather than reading it at once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.o));
        QTest::keyClicks(s.o, "8");
        QTest::keyClick(s.o, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "12");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "20");
        QCOMPARE((QStringList{s.o->text(), s.m->text(), s.p->text()}), (QStringList{"8", "12", "20"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // After the pessimistic box, Tab moves on to Save, which ends the chain.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.save));
        QVERIFY(msgs.texts().isEmpty());
    }

    void zeroBoxRefusedWithItsTitleAndFocus()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.module->setFocus();
        QTest::keyClicks(s.module, "Frame");
        // The blank most-likely box is the first failing check, since the module is set and the
        // fixture supplies stage and operation.
        typeHours(s, "2", "", "9");
        click(s.save);
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.shown[0].text, QStringLiteral(" Most Likely Person Hours can not be Blank or Zero!!"));
        QCOMPARE(msgs.shown[0].title, QStringLiteral("Information"));
        QCOMPARE(msgs.shown[0].icon, MsgIcon::Information);
        // The failing box receives focus, so the user can correct it at once.
        QCOMPARE(QApplication::focusWidget(), s.m);
        QCOMPARE(f.scalar("SELECT count(*) FROM tvqep_task_values").toInt(), 0);
        // Nothing typed is lost.
        QCOMPARE(s.o->text(), QStringLiteral("2"));
        QCOMPARE(s.p->text(), QStringLiteral("9"));

        // A module that is only spaces counts as empty; its message is titled in capitals, unlike
        // the hour messages.
        s.module->setEditText("  ");
        click(s.save);
        QCOMPARE(msgs.shown[1].text, QStringLiteral("Please Enter the Sub-Assembly name"));
        QCOMPARE(msgs.shown[1].title, QStringLiteral("INFORMATION"));
    }

    void doubleClickThenDelete()
    {
        TestFolder f;
        fixture(f);
        // Two separate EffortEstimation objects are used, so each save is complete before the form
        // opens and reads the rows.
        EffortEstimation(f.db()).save({"A-1", "FRAME", "Testing", "Load trial", "Shopfloor Staff", "2", "4", "9"});
        EffortEstimation(f.db()).save({"A-1", "FRAME", "Design", "Frame drawing", "QA Staff", "1", "1", "2"});
        ScriptedMessages msgs;
        Screen s = open();
        auto *tab = control<QTabWidget>(s.w.get(), "TaskTab");
        tab->setCurrentIndex(1);
        // Row 0 is the Testing entry, which was saved first.
        doubleClickRow(s.tasks, 0);
        QCOMPARE(tab->currentIndex(), 0);
        QVERIFY(s.del->isEnabled());
        QCOMPARE(s.module->currentText(), QStringLiteral("FRAME"));
        QCOMPARE(s.phase->currentText(), QStringLiteral("Testing"));
        QCOMPARE(s.task->currentText(), QStringLiteral("Load trial"));
        QCOMPARE(s.person->currentText(), QStringLiteral("Shopfloor Staff"));
        // The boxes hold 2, 4 and 9 exactly as stored, so their concatenation reads "249".
        QCOMPARE(s.o->text() + s.m->text() + s.p->text(), QStringLiteral("249"));

        // No keeps it.
        msgs.answer(false);
        // With No answered, the row count stays at two; the prompt is still recorded.
        click(s.del);
        QCOMPARE(f.scalar("SELECT count(*) FROM tvqep_task_values").toInt(), 2);
        msgs.answer(true);
        click(s.del);
        // Both prompts carry the same text, so declining leaves the entry loaded for a second
        // attempt.
        QCOMPARE(msgs.texts(), (QStringList{"Delete :FRAME -  - Testing - Load trial?",
                                            "Delete :FRAME -  - Testing - Load trial?"}));
        QCOMPARE(msgs.shown[1].kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(f.scalar("SELECT count(*) FROM tvqep_task_values").toInt(), 1);
        QVERIFY(!s.del->isEnabled());
        // After deletion, the hour boxes are empty rather than reset to "0".
        QCOMPARE(s.o->text() + s.m->text() + s.p->text(), QString());
        QCOMPARE(texts(s.stages, 1), QStringList{"Design"});
        QCOMPARE(texts(s.people, 1), QStringList{"QA Staff"});
        // The last Shopfloor entry went: its hours read 0.
        QCOMPARE(hours(f, "A-1"), (QList<double>{0, 1.17, 0, 0}));
    }

    void operationBoxTakesNoTypingUntilAddNew()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.task->setFocus();
        // Entering the box lists every "Design" task of any type, sorted.
        QCOMPARE(items(s.task), (QStringList{"Add New", "Bill of materials", "Calculations", "Frame drawing",
                                             "Hook drawing"}));
        // "Add New" is selected on entry, as it sorts first in the merged list.
        QCOMPARE(s.task->currentText(), QStringLiteral("Add New"));
        // While "Add New" is selected, typed keys and Backspace leave the text unchanged.
        QTest::keyClicks(s.task, "xyz");
        QTest::keyClick(s.task, Qt::Key_Backspace);
        QCOMPARE(s.task->currentText(), QStringLiteral("Add New"));

        // Moving focus away while on "Add New" sets canpress, relabels the button Save and empties
        // the hour boxes.
        s.o->setFocus(); // leaving it on "Add New"
        QVERIFY(s.w->canpress);
        QCOMPARE(s.save->text(), QStringLiteral("S&ave"));
        QCOMPARE(s.o->text() + s.m->text() + s.p->text(), QString());

        s.task->setFocus();
        // Once the whole edit text is selected, typing replaces it with a new operation name.
        s.task->lineEdit()->selectAll();
        QTest::keyClicks(s.task, "Press tool setting");
        QCOMPARE(s.task->currentText(), QStringLiteral("Press tool setting"));
        s.module->setFocus();
        // Leaving the box on a typed name clears canpress and relabels the button Update.
        QVERIFY(!s.w->canpress);
        QCOMPARE(s.save->text(), QStringLiteral("U&pdate"));
        QTest::keyClicks(s.module, "Frame");
        typeHours(s, "1", "2", "3");
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList());
        // The operation is stored exactly as typed, even though it is not in the catalogue.
        QCOMPARE(f.scalar("SELECT fvq_ep_task_name FROM tvqep_task_values").toString(),
                 QStringLiteral("Press tool setting"));
    }

    void enteringTheOperationBoxReplacesADoubleClickedOperation()
    {
        TestFolder f;
        fixture(f);
        EffortEstimation(f.db()).save({"A-1", "FRAME", "Design", "Frame drawing", "QA Staff", "1", "1", "2"});
        Screen s = open();
        control<QTabWidget>(s.w.get(), "TaskTab")->setCurrentIndex(1);
        doubleClickRow(s.tasks, 0);
        // Double-clicking loads the stored operation into the box.
        QCOMPARE(s.task->currentText(), QStringLiteral("Frame drawing"));
        s.task->setFocus();
        // Focusing the box again replaces the loaded operation with "Add New", the same as for a
        // new entry.
        QCOMPARE(s.task->currentText(), QStringLiteral("Add New"));
    }
};

// QTEST_MAIN creates the QApplication that the widget tests need and runs every private slot in
// order.
QTEST_MAIN(TestEffort)
#include "tst_effort.moc"
