/*
 * Tests the catalogue of project types, phases and tasks, both through EstimationCatalogue called
 * directly and through the three maintenance screens driven by ScreenDriver. Each test builds a
 * fresh TestFolder database, seeds tvqep_task_master with put, and compares the whole store with
 * rows, which renders it as "type/phase/task" strings in id order. Screen tests create a
 * ScriptedMessages before the screen so every message box is recorded and, where a question is
 * asked, answered from the script. Delete tests go through deleteRow, which takes a list row up by
 * double-click and then presses the delete button.
 */
#include "estimation/estimationcatalogue.h"
#include "estimation/frm_phases.h"
#include "estimation/frm_prjtypes.h"
#include "estimation/frm_tasks.h"
#include "shell/screenregistry.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "widgets/listview.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

// Qt Test class: QTEST_MAIN runs each private slot in turn, and each `_data` slot supplies the
// rows of the slot with the same name.
class TestCatalogue : public QObject
{
    Q_OBJECT

    // Every catalogue row as "type/phase/task", in store order.
    static QStringList rows(TestFolder &f)
    {
        QStringList out;
        // Joins the three columns with '/', the same separator put splits on, so expectations can
        // be written as seed strings.
        for (const QSqlRecord &r :
             Db::rows(f.db(), "SELECT fvq_ep_prjtype, fvq_ep_phase, fvq_ep_task FROM tvqep_task_master ORDER BY id"))
            out << r.value(0).toString() + "/" + r.value(1).toString() + "/" + r.value(2).toString();
        return out;
    }
    static void put(TestFolder &f, const QStringList &typePhaseTask)
    {
        // Splits on every '/', so seeded names must not contain one; a missing part becomes an
        // empty string through QStringList::value, so "/Design/X" stores an empty type.
        for (const QString &row : typePhaseTask) {
            const QStringList p = row.split('/');
            f.exec("INSERT INTO tvqep_task_master (fvq_ep_prjtype, fvq_ep_phase, fvq_ep_task) VALUES (?, ?, ?)",
                   {p.value(0), p.value(1), p.value(2)});
        }
    }
    static QStringList items(QComboBox *c)
    {
        QStringList out;
        // Entries in index order, so a test can check the order a combo box shows.
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    // Double-clicks the list row holding `name` and clicks delete.
    static void deleteRow(QWidget *w, const QString &name)
    {
        auto *list = control<ListView>(w, "matlist1");
        // Column 1 holds the name and column 0 the "Sl. NO" serial; indexOf gives -1 when the name
        // is not listed, which QVERIFY2 reports with the name.
        const int row = int(texts(list, 1).indexOf(name));
        // QVERIFY inside this void helper returns only from the helper; the calling test goes on
        // after a failure, though it is still marked failed.
        QVERIFY2(row >= 0, qPrintable(name));
        doubleClickRow(list, row);
        auto *del = control<QToolButton>(w, "matlcancel");
        // The delete button is expected to be enabled only while a row is taken up, and disabled
        // again once the delete has run.
        QVERIFY(del->isEnabled());
        click(del);
        QVERIFY(!del->isEnabled());
    }

private slots:
    // One row per registered screen: the registry name that must also be the widget's object name,
    // and its window title.
    void screensOpenFromTheCatalogue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("types") << "frm_prjtypes" << "Maintain Project Types";
        QTest::newRow("phases") << "frm_phases" << "Maintain Development Phases";
        QTest::newRow("tasks") << "frm_tasks" << "Maintain Tasks";
        // The double space in this caption is compared literally.
        QTest::newRow("effort") << "Frm_Task_Based_Estimation" << "Project Effort  Estimation";
    }
    void screensOpenFromTheCatalogue()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TestFolder f;
        // find can return null for an unknown name, so both the entry and its factory are checked
        // before create is called.
        const ScreenEntry *info = ScreenRegistry::find(name);
        QVERIFY(info && info->create);
        // The unique_ptr deletes the screen at the end of each data row.
        std::unique_ptr<QWidget> w(info->create());
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), caption);
    }

    // --- logic ---------------------------------------------------------------

    void newTypeAndPhaseAreSeeded()
    {
        // A new project type and a new phase each get seeded rows: the test expects exactly three
        // rows after three adds, so every add inserts one row.
        TestFolder f;
        EstimationCatalogue cat(f.db());
        // An empty optional<Refusal> means the add was accepted; the type add alone yields the
        // "Requirements analysis" phase with its kickoff task.
        QVERIFY(!cat.addProjectType(" Conveyor "));
        QVERIFY(!cat.addPhase(" Conveyor ", "Design"));
        QVERIFY(!cat.addTask(" Conveyor ", "Design", "Belt sizing"));
        // Names are kept as typed, blanks included.
        QCOMPARE(rows(f), (QStringList{" Conveyor /Requirements analysis/Conduct Phase Kickoff Meeting",
                                       " Conveyor /Design/Conduct Phase Kickoff Meeting",
                                       " Conveyor /Design/Belt sizing"}));
        // Three rows share one type, and projectTypes returns it once.
        QCOMPARE(cat.projectTypes(), QStringList{" Conveyor "});
        // Lists come in the store's order.
        QStringList phases = cat.phases(" Conveyor ");
        // Sorting makes the check independent of the store's order, which the comment above only
        // says is kept.
        phases.sort();
        QCOMPARE(phases, (QStringList{"Design", "Requirements analysis"}));
        QStringList tasks = cat.tasks(" Conveyor ", "Design");
        tasks.sort();
        QCOMPARE(tasks, (QStringList{"Belt sizing", "Conduct Phase Kickoff Meeting"}));
    }

    // Each row names the level, the name to add, and the expected refusal message and focus box;
    // an empty message means the name is accepted.
    void namesAreChecked_data()
    {
        QTest::addColumn<int>("level"); // 0 type, 1 phase, 2 task
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // One duplicate text serves all three levels, type and task included.
        const QString dup = "Phase already exists";
        QTest::newRow("type blank") << 0 << "   " << "Project Type Description is blank!!" << "txt_prjtype";
        // Limits are 20 characters for a type, 35 for a phase and 100 for a task: one over is
        // refused, exactly at the limit is accepted.
        QTest::newRow("type too long") << 0 << QString(21, 't') << "Maximum 20 characters only allowed" << "txt_prjtype";
        QTest::newRow("type at limit") << 0 << QString(20, 't') << "" << "";
        // "PRESS" clashes with the seeded "Press", so duplicates are found regardless of letter
        // case.
        QTest::newRow("type exists, other case") << 0 << "PRESS" << dup << "";
        QTest::newRow("phase blank") << 1 << "" << "Phase Description is blank!!" << "txt_phase";
        QTest::newRow("phase too long") << 1 << QString(36, 'p') << "Maximum 35 characters only allowed" << "txt_phase";
        QTest::newRow("phase at limit") << 1 << QString(35, 'p') << "" << "";
        QTest::newRow("phase exists, other case") << 1 << "design" << dup << "";
        // "Painting" exists only under Crane, so adding it to Press is accepted: the duplicate
        // check is limited to the chosen type.
        QTest::newRow("phase of another type") << 1 << "Painting" << "" << "";
        // Task refusals also point at "txt_phase", which is the task screen's entry box as well.
        QTest::newRow("task blank") << 2 << " " << "Task Description is blank!!" << "txt_phase";
        QTest::newRow("task too long") << 2 << QString(101, 'k') << "Maximum 100 characters only allowed" << "txt_phase";
        QTest::newRow("task at limit") << 2 << QString(100, 'k') << "" << "";
        QTest::newRow("task exists, other case") << 2 << "FRAME DRAWING" << dup << "";
    }
    void namesAreChecked()
    {
        QFETCH(int, level);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        // "Painting" is a phase of the other type only.
        put(f, {"Press/Design/Frame drawing", "Crane/Painting/Primer"});
        EstimationCatalogue cat(f.db());
        const QStringList before = rows(f);
        // Stays empty when the add is accepted; otherwise it holds the message and the box to
        // focus.
        std::optional<Refusal> r;
        if (level == 0)
            r = cat.addProjectType(name);
        else if (level == 1)
            r = cat.addPhase("Press", name);
        else
            r = cat.addTask("Press", "Design", name);
        // A missing refusal compares as empty strings, matching the rows whose message and focus
        // are "".
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
        // Accepted adds grow the store by exactly one row at every level (a type or phase add
        // brings its seeded row), and refused ones leave it unchanged.
        QCOMPARE(rows(f).size(), before.size() + (r ? 0 : 1));
    }

    // Traces which rows each remove takes: type and phase may be given in any letter case for task
    // deletes, while the name being deleted must match exactly.
    void deletesMatchTheExactLetterCase()
    {
        TestFolder f;
        // "DESIGN" under Crane differs from "Design" only in case: the store
        // finds both, the delete takes only the exact name.
        put(f, {"Press/Design/Frame drawing", "Crane/Design/Hook drawing", "Crane/DESIGN/Rail drawing",
                "Crane/Testing/Load test", "crane/Testing/Proof test", "Press/Design/frame drawing"});
        EstimationCatalogue cat(f.db());
        // "PRESS"/"design" find the Press Design rows, but only "frame drawing" in exact case is
        // removed, so "Frame drawing" survives until the phase delete.
        QCOMPARE(cat.removeTask("PRESS", "design", "frame drawing"), 1);
        // "LOAD TEST" differs in case from "Load test", so nothing is removed.
        QCOMPARE(cat.removeTask("Crane", "Testing", "LOAD TEST"), 0);
        // Removes Press/Design/Frame drawing and Crane/Design/Hook drawing; Crane/DESIGN stays
        // because its case differs.
        QCOMPARE(cat.removePhase("Design"), 2);
        QCOMPARE(rows(f), (QStringList{"Crane/DESIGN/Rail drawing", "Crane/Testing/Load test",
                                       "crane/Testing/Proof test"}));
        // Takes Crane's two remaining rows; "crane" in lower case stays.
        QCOMPARE(cat.removeProjectType("Crane"), 2);
        QCOMPARE(rows(f), QStringList{"crane/Testing/Proof test"});
        // An unknown name removes nothing and returns 0 rather than refusing.
        QCOMPARE(cat.removeProjectType("Nothing"), 0);
        // Quotes are names like any other.
        QVERIFY(!cat.addProjectType("O'Brien's"));
        QCOMPARE(cat.removeProjectType("O'Brien's"), 1);
    }

    // --- screens -------------------------------------------------------------

    void projectTypeScreenSavesAndRefuses()
    {
        TestFolder f;
        // Records each message box shown while it lives, so msgs.last() is the latest text and
        // msgs.shown holds icon and kind.
        ScriptedMessages msgs;
        frm_prjtypes w;
        show(&w);
        auto *box = control<QLineEdit>(&w, "txt_prjtype");
        auto *save = control<QToolButton>(&w, "savematl");
        auto *list = control<ListView>(&w, "matlist1");
        // Column headers pin the list's layout, which deleteRow and texts(list, 1) rely on.
        QCOMPARE(list->headers(), (QStringList{"Sl. NO", "Project Type"}));
        // With no row taken up, delete starts disabled.
        QVERIFY(!control<QToolButton>(&w, "matlcancel")->isEnabled());

        box->setFocus();
        QTest::keyClicks(box, "Conveyor");
        click(save);
        // A save adds the type to the list and clears the box for the next entry.
        QCOMPARE(texts(list, 1), QStringList{"Conveyor"});
        QCOMPARE(box->text(), QString());

        // Taken up from the list and saved again: refused, the text stays.
        doubleClickRow(list, 0);
        // Double-clicking a row copies its name back into the box.
        QCOMPARE(box->text(), QStringLiteral("Conveyor"));
        click(save);
        // Saving a name that exists is refused with an information box; the text stays for editing
        // and the store keeps only Conveyor's seeded row.
        QCOMPARE(msgs.last(), QStringLiteral("Phase already exists"));
        QCOMPARE(msgs.shown.last().icon, MsgIcon::Information);
        QCOMPARE(box->text(), QStringLiteral("Conveyor"));
        QCOMPARE(rows(f).size(), 1);

        // Typing stops at 20 characters; a longer paste is let in and warned about.
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString(25, 'x'));
        // The box stops keyboard input at 20 characters, so the over-length check is reached only
        // by pasting.
        QCOMPARE(box->text(), QString(20, 'x'));
        msgs.clear();
        box->clear();
        // Ctrl+V from the clipboard puts 22 characters in; the box warns but keeps them.
        QGuiApplication::clipboard()->setText(QString(22, 'y'));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(msgs.texts(), QStringList{"Maximum 20 characters only allowed"});
        QCOMPARE(box->text(), QString(22, 'y'));
        // The save repeats the length refusal and stores nothing.
        click(save);
        QCOMPARE(msgs.last(), QStringLiteral("Maximum 20 characters only allowed"));
        QCOMPARE(rows(f).size(), 1);

        // Spaces alone count as blank.
        box->setText("   ");
        click(save);
        QCOMPARE(msgs.last(), QStringLiteral("Project Type Description is blank!!"));
        // After the blank refusal the entry box holds focus.
        QCOMPARE(QApplication::focusWidget(), box);
    }

    void deleteWalk_data()
    {
        // Columns: the screen, the name to delete, the answer to the confirmation, the store rows
        // left, the list's column 1 afterwards, and the entry box's text afterwards.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("boxAfter");
        // Crane holds both "Design" and "DESIGN"; the phases screen opens on Crane.
        const QStringList all = {"Crane/Design/Hook drawing", "Crane/DESIGN/Rail drawing", "Press/Design/Frame drawing",
                                 "Press/Design/Welding plan"};
        // A phase goes from every type that has it, in its exact letter case.
        QTest::newRow("phase from every type")
            << "frm_phases" << "Design" << true << QStringList{"Crane/DESIGN/Rail drawing"}
            << QStringList{"DESIGN"} << "Design";
        // On cancel nothing changes; Crane's list shows a single "Design" though the store holds
        // two spellings, and the phases screen's box keeps the deleted name.
        QTest::newRow("phase, cancelled") << "frm_phases" << "Design" << false << all << QStringList{"Design"}
                                          << "Design";
        // Deleting a type takes all of Crane's rows, including the DESIGN one, and leaves Press
        // alone in the list.
        QTest::newRow("type") << "frm_prjtypes" << "Crane" << true
                              << QStringList{"Press/Design/Frame drawing", "Press/Design/Welding plan"}
                              << QStringList{"Press"} << "";
        // A cancelled type delete keeps both types listed, and the box is empty.
        QTest::newRow("type, cancelled") << "frm_prjtypes" << "Crane" << false << all
                                         << QStringList{"Crane", "Press"} << "";
        // The task list for Crane/Design shows "Rail drawing" too, which is stored under "DESIGN";
        // after the delete it is the only one left.
        QTest::newRow("task") << "frm_tasks" << "Hook drawing" << true
                              << QStringList{"Crane/DESIGN/Rail drawing", "Press/Design/Frame drawing",
                                             "Press/Design/Welding plan"}
                              << QStringList{"Rail drawing"} << "";
        // Cancelled: the store is untouched and both tasks stay listed.
        QTest::newRow("task, cancelled") << "frm_tasks" << "Hook drawing" << false << all
                                         << QStringList{"Hook drawing", "Rail drawing"} << "";
    }
    void deleteWalk()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QFETCH(QStringList, left);
        QFETCH(QStringList, listed);
        QFETCH(QString, boxAfter);
        TestFolder f;
        put(f, {"Crane/Design/Hook drawing", "Crane/DESIGN/Rail drawing", "Press/Design/Frame drawing",
                "Press/Design/Welding plan"});
        ScriptedMessages msgs;
        // Opens the screen through the registry, as the catalogue would, so one test body serves
        // all three screens.
        std::unique_ptr<QWidget> w(ScreenRegistry::find(screen)->create());
        show(w.get());
        // The answer is queued before the click because the confirmation appears during deleteRow.
        msgs.answer(ok);
        deleteRow(w.get(), name);
        // Exactly one box: an OK/Cancel question with no icon, the application title, and the name
        // being deleted.
        QCOMPARE(msgs.shown.size(), 1);
        QCOMPARE(msgs.shown.first().kind, ScriptedMessages::Kind::OkCancel);
        QCOMPARE(msgs.shown.first().text, "You are Deleting : " + name);
        QCOMPARE(msgs.shown.first().icon, MsgIcon::None);
        QCOMPARE(msgs.shown.first().title, Messages::appTitle());
        QCOMPARE(rows(f), left);
        QCOMPARE(texts(control<ListView>(w.get(), "matlist1"), 1), listed);
        // The task screen's entry box is also named "txt_phase"; only the types screen has its
        // own.
        const char *box = screen == "frm_prjtypes" ? "txt_prjtype" : "txt_phase";
        QCOMPARE(control<QLineEdit>(w.get(), box)->text(), boxAfter);
    }

    // A type, phase or task still used by projects or their estimates is
    // not deleted; the message names who uses it.
    void deleteOfANameInUse_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // J-3's type is stored as "CRANE", yet it is named as a user, so usage is matched
        // regardless of case; J-2 is a Press order and is left out.
        QTest::newRow("type of two projects") << "frm_prjtypes" << "Crane"
                                              << "Crane is still used by J-1, J-3 and can not be deleted";
        // J-1's estimate line is in phase "Design".
        QTest::newRow("phase of an estimate") << "frm_phases" << "Design"
                                              << "Design is still used by J-1 and can not be deleted";
        // J-2's estimate line is moved into phase "Design" for this row, so it sits under the
        // task's phase.
        QTest::newRow("task of an estimate") << "frm_tasks" << "Hook drawing"
                                             << "Hook drawing is still used by J-2 and can not be deleted";
    }
    void deleteOfANameInUse()
    {
        QFETCH(QString, screen);
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestFolder f;
        const QStringList all = {"Crane/Design/Hook drawing", "Crane/DESIGN/Rail drawing",
                                 "Press/Design/Frame drawing"};
        put(f, all);
        // Orders that hold a project type, used by the type check.
        f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_prj_type, co_closed) VALUES "
               "('Acme', 'J-1', 'Crane', 'NO'), ('Acme', 'J-2', 'Press', 'NO'), ('Zenith', 'J-3', 'CRANE', 'NO')");
        // Estimate lines that hold phase and task names, used by the phase and task checks.
        f.exec("INSERT INTO tvqep_task_values (fvq_ep_project_id, fvq_ep_task_module, fvq_ep_phase_name, "
               "fvq_ep_task_name, fvq_ep_pers_cat, fvq_ep_average) VALUES "
               "('J-1', 'Frame', 'Design', 'Frame drawing', 'QA Staff', 2), "
               "('J-2', 'Hook', 'Testing', 'Hook drawing', 'QA Staff', 2)");
        if (screen == "frm_tasks") // the task's estimate is in another phase: that phase is the one that counts
            f.exec("UPDATE tvqep_task_values SET fvq_ep_phase_name = 'Design' WHERE fvq_ep_project_id = 'J-2'");
        // Removes J-2's estimate line, so J-1 is the only estimate left for the phase check.
        if (screen == "frm_phases")
            f.exec("DELETE FROM tvqep_task_values WHERE fvq_ep_project_id = 'J-2'");
        ScriptedMessages msgs;
        std::unique_ptr<QWidget> w(ScreenRegistry::find(screen)->create());
        show(w.get());
        deleteRow(w.get(), name);
        // The only box is the refusal: no deletion question is asked for a name still in use.
        QCOMPARE(msgs.texts(), QStringList{message});
        // Every row stays in the store.
        QCOMPARE(rows(f), all);
    }

    void deleteOfARowGoneMeanwhile()
    {
        TestFolder f;
        put(f, {"Press/Design/Frame drawing"});
        ScriptedMessages msgs;
        frm_prjtypes w;
        show(&w);
        // The store is emptied after the screen loaded its list, so "Press" is still listed when
        // it is taken up.
        f.exec("DELETE FROM tvqep_task_master");
        msgs.answer(true);
        deleteRow(&w, "Press");
        // The confirmation is answered yes, then the vanished row is reported.
        QCOMPARE(msgs.texts(), (QStringList{"You are Deleting : Press", "Non-existent Phase!!"}));
        // After that report the list is reloaded and is empty.
        QCOMPARE(texts(control<ListView>(&w, "matlist1"), 1), QStringList());
    }

    void deleteOfAnEmptyName()
    {
        TestFolder f;
        // A phase saved while the catalogue had no type is stored under an empty type.
        put(f, {"/Design/Conduct Phase Kickoff Meeting"});
        ScriptedMessages msgs;
        frm_prjtypes w;
        show(&w);
        // The listed row has an empty type name, and deleteRow takes it up by that empty text.
        deleteRow(&w, "");
        // The empty name is refused before any confirmation, and its row stays.
        QCOMPARE(msgs.texts(), QStringList{"Not a valid selection !!"});
        QCOMPARE(rows(f).size(), 1);
    }

    void phasesFollowTheChosenType()
    {
        TestFolder f;
        put(f, {"Press/Design/Frame drawing", "Crane/Painting/Primer", "Crane/Testing/Load test"});
        ScriptedMessages msgs;
        frm_phases w;
        show(&w);
        auto *types = control<QComboBox>(&w, "cmb_prjtype");
        auto *list = control<ListView>(&w, "matlist1");
        QCOMPARE(list->headers(), (QStringList{"Sl. NO", "Project Phase"}));
        // Crane is listed before Press although Press was stored first.
        QCOMPARE(items(types), (QStringList{"Crane", "Press"}));
        // On opening, the list shows the phases of the type first in the combo.
        QCOMPARE(texts(list, 1), (QStringList{"Painting", "Testing"}));
        types->setFocus();
        // Down arrow moves the combo to the next type, Press.
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentText(), QStringLiteral("Press"));
        // The keyboard pick lists the type's phases as a click does.
        QCOMPARE(texts(list, 1), QStringList{"Design"});
        // A phase of another type is no duplicate here.
        auto *box = control<QLineEdit>(&w, "txt_phase");
        box->setFocus();
        QTest::keyClicks(box, "Painting");
        // "Painting" exists under Crane only, so it saves under Press without a message.
        click(control<QToolButton>(&w, "savematl"));
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(texts(list, 1), (QStringList{"Design", "Painting"}));
        QCOMPARE(box->text(), QString());
        // The new phase comes with its seeded kickoff task row.
        QVERIFY(rows(f).contains("Press/Painting/Conduct Phase Kickoff Meeting"));
    }

    void tasksFollowTypeAndPhase()
    {
        TestFolder f;
        put(f, {"Press/Design/Frame drawing", "Press/Testing/Load trial", "Crane/Painting/Primer"});
        ScriptedMessages msgs;
        frm_tasks w;
        show(&w);
        auto *types = control<QComboBox>(&w, "cmb_prjtype");
        auto *phases = control<QComboBox>(&w, "cmb_phase");
        auto *list = control<ListView>(&w, "matlist1");
        QCOMPARE(list->headers(), (QStringList{"Sl. NO", "Development Task"}));
        // The phase combo opens on the first type, Crane, whose only phase is Painting.
        QCOMPARE(items(phases), QStringList{"Painting"});
        QCOMPARE(texts(list, 1), QStringList{"Primer"});
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        // Changing the type reloads the phase combo and the task list for Press/Design.
        QCOMPARE(items(phases), (QStringList{"Design", "Testing"}));
        QCOMPARE(texts(list, 1), QStringList{"Frame drawing"});
        phases->setFocus();
        QTest::keyClick(phases, Qt::Key_Down);
        // Down on the phase combo selects Testing, and the list follows it.
        QCOMPARE(texts(list, 1), QStringList{"Load trial"});
        auto *box = control<QLineEdit>(&w, "txt_phase");
        box->setFocus();
        QTest::keyClicks(box, "Top coat");
        QTest::keyClick(box, Qt::Key_Tab); // leaving the box saves nothing
        QCOMPARE(rows(f).size(), 3);
        click(control<QToolButton>(&w, "savematl"));
        // The save adds the task under the chosen type and phase.
        QCOMPARE(texts(list, 1), (QStringList{"Load trial", "Top coat"}));
        // The new row goes last in id order with the type and phase currently chosen.
        QCOMPARE(rows(f).last(), QStringLiteral("Press/Testing/Top coat"));
        QCOMPARE(msgs.texts(), QStringList());
    }

    void emptyCatalogue()
    {
        TestFolder f;
        ScriptedMessages msgs;
        frm_phases w;
        show(&w);
        // With no stored rows the type combo is empty.
        QCOMPARE(control<QComboBox>(&w, "cmb_prjtype")->count(), 0);
        control<QLineEdit>(&w, "txt_phase")->setText("Design");
        click(control<QToolButton>(&w, "savematl"));
        // A phase saved with no type chosen is stored under an empty type, with its seeded kickoff
        // task.
        QCOMPARE(rows(f), QStringList{"/Design/Conduct Phase Kickoff Meeting"});
        QCOMPARE(texts(control<ListView>(&w, "matlist1"), 1), QStringList{"Design"});
    }
};

// Creates the application object and runs every private slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
