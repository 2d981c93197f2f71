/*
 * Drives the MDI main window through what a user can do: menu items greyed or hidden by role,
 * opening, raising, arranging and closing screens, the Go to Screen box reached by Ctrl+K, the
 * user guide, status-bar notes, and the question asked before typed entries are lost. Each test
 * first creates a TestFolder and, where the role matters, sets Session's role, then builds mdi_pet
 * and calls load(). The helpers in the anonymous namespace collect command names and open screen
 * names, and work the modal Go to Screen box from a zero-delay timer. ScriptedMessages catches
 * message boxes, so a test can give the answer and check each text.
 */
#include "shell/gotoscreendialog.h"
#include "shell/helpwindow.h"
#include "shell/mdi_pet.h"
#include "shell/screenregistry.h"
#include "base/session.h"
#include "base/storeevents.h"
#include "reporting/reportrequest.h"
#include "reporting/rptview.h"
#include "widgets/screenbase.h"
#include "widgets/statusnote.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Every menu command (submenus and separators left out), by object name.
QStringList commandNames(mdi_pet &w)
{
    // Collected from every QAction child of the window, so commands on any menu level are included
    // whether shown or not.
    QStringList out;
    for (QAction *a : w.findChildren<QAction *>())
        if (!a->objectName().isEmpty() && !a->menu() && !a->isSeparator() && a->objectName() != QLatin1String("mnu_goto"))
            out << a->objectName();
    // Distinct actions may carry the same object name, so each name is kept once; menuAction(name)
    // then gets checked once per name.
    out.removeDuplicates();
    return out;
}

// Gives the object name of each screen's widget in subWindowList order, which is opening order by
// default, so tests compare ordered lists.
QStringList openTitles(mdi_pet &w)
{
    QStringList out;
    for (QMdiSubWindow *s : w.mdiArea()->subWindowList())
        out << s->widget()->objectName();
    return out;
}

// Presses Ctrl+K on the main window and, in the Go to Screen box that comes
// up, types `find` and presses Enter.
void goToByKeys(mdi_pet &w, const QString &find, QWidget *focus = nullptr)
{
    bool seen = false;
    // The Ctrl+K press below does not return while the modal box is up, so the typing is queued
    // here and runs inside the box's own event loop.
    QTimer::singleShot(0, &w, [&] {
        auto *dlg = qobject_cast<GoToScreenDialog *>(QApplication::activeModalWidget());
        // No modal Go to Screen box means seen stays false, and the check at the end fails with
        // its message.
        if (!dlg)
            return;
        seen = true;
        QTest::keyClicks(dlg->txt_find, find);
        QTest::keyClick(dlg->txt_find, Qt::Key_Return);
    });
    // The offscreen platform leaves no window active once a dialog closed.
    QApplication::setActiveWindow(&w);
    if (focus)
        focus->setFocus();
    // Sending the key to a given focus widget tests that the shortcut still fires from inside a
    // child such as a line edit, not just from the main window.
    QTest::keyClick(focus ? focus : static_cast<QWidget *>(&w), Qt::Key_K, Qt::ControlModifier);
    // A failed check returns only from this helper, so the calling test runs on after it.
    QVERIFY2(seen, "Ctrl+K did not open Go to Screen");
}

// Waits until the window is really active, so later key clicks and shortcuts reach it.
void showActive(mdi_pet &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a role with the object names of the commands it must find greyed. Roles not
    // listed among the three staff names grey nothing.
    void roleDisablesItems_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("Administrator") << "Administrator" << QStringList{};
        QTest::newRow("Stores Staff") << "Stores Staff"
                                      << QStringList{"mnu_eff_est", "mnu_costing", "setup", "mnuprjs", "mnu_users", "mnulbls", "mnu_import"};
        QTest::newRow("Production Staff")
            << "Production Staff"
            << QStringList{"Phonebook", "manu_matl_master", "manu_pos", "manu_receipts", "mnu_mat_rets", "setup",
                           "mnuprjs", "mnu_users", "mnulbls", "mnu_mat_units", "mnu_mat_cats", "mnu_import"};
        QTest::newRow("Purchase Staff")
            << "Purchase Staff"
            << QStringList{"mnu_eff_est", "mnu_costing", "manu_receipts", "mnu_mat_rets", "setup", "mnuprjs",
                           "mnu_users", "mnulbls", "mnu_mat_units", "mnu_mat_cats", "mnu_import"};
        // Role names are matched with their letter case, so a lower-case name restricts nothing.
        QTest::newRow("role in other letter case restricts nothing") << "stores staff" << QStringList{};
        QTest::newRow("empty role") << "" << QStringList{};
    }
    void roleDisablesItems()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, disabled);
        TestFolder folder;
        Session::setRole(role);
        mdi_pet w;
        w.load();
        QStringList actual;
        // Hidden items are out of reach whatever the role; only shown ones count.
        for (const QString &name : commandNames(w))
            if (w.menuAction(name)->isVisible() && !w.menuAction(name)->isEnabled())
                actual << name;
        // Both lists are sorted because findChildren order is not the order of the expected list.
        actual.sort();
        disabled.sort();
        QCOMPARE(actual, disabled);
        // Greyed items stay visible.
        for (const QString &name : disabled)
            QVERIFY(w.menuAction(name)->isVisible());
    }

    // Runs as Administrator so no greying mixes in; exactly the seven listed commands are hidden
    // and every other command is shown.
    void hiddenItemsNeverAppear()
    {
        TestFolder folder;
        Session::setRole(QStringLiteral("Administrator"));
        mdi_pet w;
        w.load();
        const QStringList hidden = {"mnu_cust_master", "mnu_wrokflow", "mnu_pdn_pgm", "mnu_prj_types",
                                    "mnu_phase", "mnu_tasks", "backup"};
        for (const QString &name : commandNames(w))
            QCOMPARE(w.menuAction(name)->isVisible(), !hidden.contains(name));
        // The doubled ampersand in an action's text shows as one literal '&', not as a mnemonic
        // marker.
        QCOMPARE(w.menuAction(QStringLiteral("backup"))->text(), QStringLiteral("&Backup && Restore"));
        QCOMPARE(w.windowTitle(), QStringLiteral(" Materials Requirements Planning System"));
    }

    // Each Exit closes only the front screen, which is the most recently opened one; only an Exit
    // with no screen open ends the program.
    void exitClosesFrontThenEnds()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.show();
        w.openScreen(QStringLiteral("frm_enquiry"));
        w.openScreen(QStringLiteral("frm_returns"));
        QCOMPARE(openTitles(w), (QStringList{"frm_enquiry", "frm_returns"}));

        w.menuAction(QStringLiteral("mnuexit"))->trigger();
        // Lets the closing subwindow finish leaving the MDI area before the open list is read.
        QCoreApplication::processEvents();
        QCOMPARE(openTitles(w), QStringList{"frm_enquiry"});
        // With a screen still closed rather than the program, the folder must report no end yet
        // (-1).
        QCOMPARE(folder.endedWith(), -1);

        w.menuAction(QStringLiteral("mnuexit"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(openTitles(w).isEmpty());
        QCOMPARE(folder.endedWith(), -1);

        w.menuAction(QStringLiteral("mnuexit"))->trigger();
        // The end is recorded during trigger() itself, so no event processing is needed before the
        // check.
        QCOMPARE(folder.endedWith(), 0);
    }

    // Opening a screen that is already open must return the same widget, add no subwindow and make
    // it the active one.
    void openingAnOpenScreenBringsItToFront()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.show();
        QWidget *first = w.openScreen(QStringLiteral("frm_enquiry"));
        w.openScreen(QStringLiteral("frm_returns"));
        QWidget *again = w.openScreen(QStringLiteral("frm_enquiry"));
        QCOMPARE(again, first);
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), first);
    }

    void restoreClosesOpenScreens()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.show();
        w.openScreen(QStringLiteral("frm_po"));
        w.openScreen(QStringLiteral("frm_enquiry"));
        // The signal is emitted directly on the shared StoreEvents instance; the window must close
        // every screen on it but keep running.
        emit StoreEvents::instance()->storeReplaced();
        QCoreApplication::processEvents();
        QVERIFY(openTitles(w).isEmpty());
        QCOMPARE(folder.endedWith(), -1);
    }

    void aboutOpensAtNormalSizeOverMaximisedScreen()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.show();
        w.openScreen(QStringLiteral("frm_po"));
        // frm_po comes up maximised; About opened over it must still be normal size and have no
        // minimise button.
        QVERIFY(w.mdiArea()->activeSubWindow()->isMaximized());
        w.menuAction(QStringLiteral("mnuAbtUs"))->trigger();
        QMdiSubWindow *about = w.mdiArea()->activeSubWindow();
        QCOMPARE(about->widget()->objectName(), QStringLiteral("Frm_About"));
        QVERIFY(!about->isMaximized());
        QVERIFY(!(about->windowFlags() & Qt::WindowMinimizeButtonHint));
    }

    void closingMainWindowEnds()
    {
        TestFolder folder;
        // Allocated on the heap with WA_DeleteOnClose because close() deletes the window; a stack
        // object would then be deleted twice.
        auto *w = new mdi_pet;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->load();
        w->show();
        w->openScreen(QStringLiteral("frm_enquiry"));
        w->close();
        // Closing with only an untyped screen open asks nothing and ends with 0.
        QCOMPARE(folder.endedWith(), 0);
    }

    // Rows list screen names that the dialog must offer and ones it must leave out. A role outside
    // the four known names is offered even the Administrator-only screens.
    void goToScreenOffersWhatRoleMayOpen_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        QTest::newRow("Production Staff")
            << "Production Staff" << QStringList{"frm_pdn_pgm", "frm_ops", "frm_wrkfl", "frm_issues", "frm_enquiry"}
            << QStringList{"frm_backup", "frm_tasks", "frm_po", "frm_users"};
        QTest::newRow("Stores Staff") << "Stores Staff" << QStringList{"frm_po", "frm_matls"}
                                      << QStringList{"frm_pdn_pgm", "frm_backup", "frm_prjtypes", "frm_lbls"};
        QTest::newRow("Administrator") << "Administrator"
                                       << QStringList{"frm_backup", "frm_prjtypes", "frm_pdn_pgm", "frm_users"}
                                       << QStringList{};
        QTest::newRow("role outside the four names") << "Guest"
                                                     << QStringList{"frm_backup", "frm_pdn_pgm", "frm_users"}
                                                     << QStringList{};
    }
    void goToScreenOffersWhatRoleMayOpen()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        // The dialog takes the role as given, without any main window or Session role set.
        GoToScreenDialog dlg(role);
        QStringList names;
        for (int i = 0; i < dlg.lst_screens->count(); ++i)
            names << dlg.lst_screens->item(i)->data(Qt::UserRole).toString();
        for (const QString &n : offered)
            QVERIFY2(names.contains(n), qPrintable(n));
        for (const QString &n : notOffered)
            QVERIFY2(!names.contains(n), qPrintable(n));
    }

    void goToScreenFiltersAndOpens()
    {
        TestFolder folder;
        Session::setRole(QStringLiteral("Administrator"));
        GoToScreenDialog dlg(Session::role());
        // Mixed-case text still matches exactly one caption, so the filter ignores letter case and
        // matches partial words.
        QTest::keyClicks(dlg.txt_find, QStringLiteral("producTION prog"));
        int visible = 0;
        for (int i = 0; i < dlg.lst_screens->count(); ++i)
            visible += dlg.lst_screens->item(i)->isHidden() ? 0 : 1;
        QCOMPARE(visible, 1);
        // choose() takes the single visible item, so chosenScreen() gives its object name.
        dlg.choose();
        QCOMPARE(dlg.chosenScreen(), QStringLiteral("frm_pdn_pgm"));
    }

    void userGuideOpensAtContents()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.show();
        QApplication::setActiveWindow(&w);
        // F1 on the main window must create and show the HelpWindow as a child, loaded from the
        // guide page in the resources.
        QTest::keyClick(&w, Qt::Key_F1);
        auto *help = w.findChild<HelpWindow *>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->browser()->source().toString(), QStringLiteral("qrc:/docs/user-guide.html"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Contents")));
    }

    void ctrlKOpensGoToScreenAndBringsAnOpenScreenToFront()
    {
        TestFolder folder;
        Session::setRole(QStringLiteral("Administrator"));
        // Opening the Window menu (twice) must not bind the shortcut again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("[Aa]mbiguous")));
        mdi_pet w;
        w.load();
        showActive(w);
        auto *menu = w.findChild<QMenu *>(QStringLiteral("mnuwindow"));
        // Emitted twice as if the Window menu were opened twice; the count below then shows the
        // Ctrl+K action was not added again.
        emit menu->aboutToShow();
        emit menu->aboutToShow();
        int bound = 0;
        for (QAction *a : w.findChildren<QAction *>())
            bound += a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_K) ? 1 : 0;
        QCOMPARE(bound, 1);

        // With no screen open yet, Go to Screen opens Stock Enquiry as a new screen.
        goToByKeys(w, QStringLiteral("stock enq"));
        QCOMPARE(openTitles(w), QStringList{"frm_enquiry"});
        QWidget *enquiry = w.findScreen(QStringLiteral("frm_enquiry"));
        QWidget *returns = w.openScreen(QStringLiteral("frm_returns"));
        // The first subwindow is Stock Enquiry; minimising it means the second Go to Screen must
        // restore it, not just activate it.
        w.mdiArea()->subWindowList().constFirst()->showMinimized();
        // Typing in a text box, which takes Ctrl+K for itself on Linux desktops.
        auto *box = returns->findChild<QLineEdit *>();
        QVERIFY(box);
        goToByKeys(w, QStringLiteral("stock enq"), box);
        // No second copy is opened: the same two screens remain, Stock Enquiry is active and no
        // longer minimised.
        QCOMPARE(openTitles(w), (QStringList{"frm_enquiry", "frm_returns"}));
        QCOMPARE(w.mdiArea()->activeSubWindow()->widget(), enquiry);
        QVERIFY(!w.mdiArea()->activeSubWindow()->isMinimized());
    }

    void arrangingKeepsTheMainWindowsSize_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Tile") << "mnu_tile";
        QTest::newRow("Cascade") << "mnu_cascade";
    }
    // The window size is fixed before show and read after the four screens are open, so tiling or
    // cascading them must not change it.
    void arrangingKeepsTheMainWindowsSize()
    {
        QFETCH(QString, command);
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.resize(1000, 600);
        showActive(w);
        // Maximised screens whose fields need more room than a tile gives.
        for (const char *name : {"frm_po", "frm_mat_receipts", "frm_matls", "frm_issues"})
            w.openScreen(QLatin1String(name));
        QCoreApplication::processEvents();
        // Taken after pending events are processed, so the open screens' effect on the layout is
        // already included.
        const QSize before = w.size();
        w.menuAction(command)->trigger();
        // Once the window is laid out again (a status tip, a screen changing
        // size), a grown smallest size of the screens' area takes effect.
        w.mdiArea()->updateGeometry();
        w.layout()->activate();
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), before);
        QVERIFY(w.statusBar()->isVisible());
        // The status bar must stay shown and wholly inside the window, not pushed off its bottom
        // edge.
        QVERIFY(w.rect().contains(w.statusBar()->geometry()));
        for (QMdiSubWindow *s : w.mdiArea()->subWindowList())
            QVERIFY(!s->isMaximized());
        // A screen opened afterwards still fits: the window does not grow.
        w.openScreen(QStringLiteral("frm_enquiry"));
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), before);
    }

    // Opens every registered screen that can be created inside the MDI area, one at a time, and
    // presses Escape with nothing typed.
    void escapeClosesEveryScreenWithNothingTyped()
    {
        TestFolder folder;
        Session::setRole(QStringLiteral("Administrator"));
        ScriptedMessages msgs;
        mdi_pet w;
        w.load();
        showActive(w);
        QStringList stayed;
        for (const ScreenEntry *info : ScreenRegistry::all()) {
            // Entries without a create function, and those shown as separate windows, have no MDI
            // screen to test.
            if (!info->create || info->window == WindowKind::Separate)
                continue;
            const QString name = info->objectName();
            QWidget *screen = w.openScreen(name);
            QVERIFY(screen);
            QCoreApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            // Escape goes to the focused widget when focus is inside the screen, since that is
            // where a user's key press lands; otherwise to the screen itself.
            QTest::keyClick(focus && screen->isAncestorOf(focus) ? focus : screen, Qt::Key_Escape);
            QCoreApplication::processEvents();
            if (w.findScreen(name))
                stayed << name;
            // Clears the area before the next screen, so a screen that stayed open cannot hide the
            // next one.
            w.closeAllScreens();
            QCoreApplication::processEvents();
        }
        // Comparing with an empty list makes a failure print the names of the screens that stayed
        // open.
        QCOMPARE(stayed, QStringList{});
        // No screen may ask anything when nothing was typed.
        QCOMPARE(msgs.texts(), QStringList{});
    }

    void escapeAsksOnAScreenWithTyping_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No stays") << false;
        QTest::newRow("Yes closes") << true;
    }
    // Types into the MIR number field, answers the close question with the row's value, then
    // presses Escape in the field.
    void escapeAsksOnAScreenWithTyping()
    {
        QFETCH(bool, yes);
        TestFolder folder;
        ScriptedMessages msgs;
        mdi_pet w;
        w.load();
        showActive(w);
        auto *screen = qobject_cast<ScreenBase *>(w.openScreen(QStringLiteral("frm_issues")));
        QVERIFY(screen);
        auto *mir = screen->findChild<QLineEdit *>(QStringLiteral("txt_mirno"));
        QVERIFY(mir);
        mir->setFocus();
        QTest::keyClicks(mir, QStringLiteral("MIR-77"));
        // Read before Escape because a Yes deletes the screen; the question must contain this
        // trimmed title.
        const QString title = screen->windowTitle().trimmed();
        msgs.answer(yes);
        QTest::keyClick(mir, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY(msgs.last().contains(title));
        QCOMPARE(w.findScreen(QStringLiteral("frm_issues")) == nullptr, yes);
        if (!yes)
            QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("txt_mirno"))->text(), QStringLiteral("MIR-77"));
    }

    // Every way of closing a screen or the program asks first when typed
    // entries would be lost, naming the screens that hold them.
    void closingAsksNamingScreensWithTyping_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("yes");
        QTest::newRow("File > Exit, No") << "exit" << false;
        QTest::newRow("File > Exit, Yes") << "exit" << true;
        QTest::newRow("close box, No") << "closebox" << false;
        QTest::newRow("close box, Yes") << "closebox" << true;
        QTest::newRow("main window, No") << "program" << false;
        QTest::newRow("main window, Yes") << "program" << true;
    }
    // Opens Stock Enquiry untyped, then Issues and Material Units with typing; Units was opened
    // last, so it is the active screen.
    void closingAsksNamingScreensWithTyping()
    {
        QFETCH(QString, how);
        QFETCH(bool, yes);
        TestFolder folder;
        ScriptedMessages msgs;
        mdi_pet window;
        // A pointer alias lets the same calls read alike for all three ways of closing.
        mdi_pet *w = &window;
        w->load();
        showActive(*w);
        // Two screens with typing, one without.
        w->openScreen(QStringLiteral("frm_enquiry"));
        auto *issues = qobject_cast<ScreenBase *>(w->openScreen(QStringLiteral("frm_issues")));
        auto *mir = issues->findChild<QLineEdit *>(QStringLiteral("txt_mirno"));
        mir->setFocus();
        QTest::keyClicks(mir, QStringLiteral("MIR-77"));
        auto *units = qobject_cast<ScreenBase *>(w->openScreen(QStringLiteral("frm_mat_units")));
        auto *unit = units->findChild<QLineEdit *>(QStringLiteral("txt_unit"));
        unit->setFocus();
        QTest::keyClicks(unit, QStringLiteral("Drums"));
        // Read now: a Yes closes (and deletes) the screens.
        const QString issuesTitle = issues->windowTitle().trimmed(), unitsTitle = units->windowTitle().trimmed();
        // One scripted answer serves the single question every way of closing must ask.
        msgs.answer(yes);
        if (how == "exit")
            w->menuAction(QStringLiteral("mnuexit"))->trigger();
        else if (how == "closebox")
            w->mdiArea()->activeSubWindow()->close();
        else
            w->close();
        QCoreApplication::processEvents();
        QCOMPARE(msgs.texts().size(), 1);
        // Closing the main window asks once, naming both typed screens in the order they were
        // opened, and ends with 0 on Yes only.
        if (how == "program") {
            QCOMPARE(msgs.last(), QStringLiteral("You have typed entries that are not saved on \"%1\" and \"%2\".\n"
                                                 "Close the program and lose them?")
                                      .arg(issuesTitle, unitsTitle));
            QCOMPARE(folder.endedWith(), yes ? 0 : -1);
            return;
        }
        // Exit and the close box act on the active screen alone, so the question names only
        // Material Units.
        QCOMPARE(msgs.last(), QStringLiteral("You have typed entries on \"%1\" that are not saved.\n"
                                             "Close it and lose them?")
                                  .arg(unitsTitle));
        QCOMPARE(w->findScreen(QStringLiteral("frm_mat_units")) == nullptr, yes);
        // Guarded because after Yes the Units screen, and with it this line edit, are deleted.
        if (!yes)
            QCOMPARE(unit->text(), QStringLiteral("Drums"));
        // Issues still holds typing but was not the front screen, so even a Yes must leave it
        // open.
        QVERIFY(w->findScreen(QStringLiteral("frm_issues")));
        QCOMPARE(folder.endedWith(), -1);
    }

    void escapeClosesTheUserGuide()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        showActive(w);
        QTest::keyClick(&w, Qt::Key_F1);
        auto *help = w.findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
        // The help window must be active with the browser focused, so Escape reaches the guide and
        // not the main window.
        QApplication::setActiveWindow(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        help->browser()->setFocus();
        QTest::keyClick(help->browser(), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
    }

    void notesShowInTheStatusBar()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        showActive(w);
        // StatusNote::show is static and given no window, yet the note must show in this window's
        // status bar.
        StatusNote::show(QStringLiteral("Report exported: rpt_grr.pdf in /tmp"));
        QCOMPARE(w.noteText(), QStringLiteral("Report exported: rpt_grr.pdf in /tmp"));
        auto *note = w.statusBar()->findChild<QLabel *>(QStringLiteral("lbl_note"));
        QVERIFY(note && note->isVisible());
        // A menu's status tip does not wipe it.
        QStatusTipEvent tip(QString{});
        QCoreApplication::sendEvent(&w, &tip);
        QCOMPARE(w.noteText(), QStringLiteral("Report exported: rpt_grr.pdf in /tmp"));
        // The signed-in line stays where it was.
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lbl_signed_in"))->isVisible());
    }

    void savingAMasterRowLeavesANoteNotABox()
    {
        TestFolder folder;
        ScriptedMessages msgs;
        mdi_pet w;
        w.load();
        showActive(w);
        QWidget *units = w.openScreen(QStringLiteral("frm_mat_units"));
        auto *box = units->findChild<QLineEdit *>(QStringLiteral("txt_unit"));
        auto *save = units->findChild<QAbstractButton *>(QStringLiteral("cmd_save_unit"));
        QVERIFY(box && save);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("Drums"));
        QTest::mouseClick(save, Qt::LeftButton);
        // Checks the store directly: exactly one units_matl row holds the typed unit.
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from units_matl where feru_units = 'Drums'")).toInt(), 1);
        // Only the start is compared because the note continues after "at "; the failure message
        // prints the whole note.
        QVERIFY2(w.noteText().startsWith(QStringLiteral("Saved \u201cDrums\u201d in Maintain Material Units at ")),
                 qPrintable(w.noteText()));
        // Saving must leave the note and open no message box.
        QVERIFY(msgs.texts().isEmpty());
    }

    void mainWindowFitsTheDesktopWithItsStatusBar()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        // Checked after load() without show(), so the size load() sets must already fit the
        // screen's available area.
        const QSize room = w.screen()->availableGeometry().size();
        QVERIFY2(w.width() <= room.width() && w.height() <= room.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4").arg(w.width()).arg(w.height()).arg(room.width()).arg(room.height())));
    }

    void exportAndBackupLeaveNotesNotBoxes()
    {
        TestFolder folder;
        ScriptedMessages msgs;
        QTemporaryDir out;
        mdi_pet w;
        w.load();
        showActive(w);

        RptView view;
        // The chooser returns a path without an extension; the CSV export adds ".csv" itself, as
        // the check below shows.
        view.setFileChooser([&](const QString &, const QString &, const QString &) { return out.filePath("reorder"); });
        QVERIFY(view.showReport(ReportRequest(QStringLiteral("rpt_reord"))));
        for (QAction *a : view.findChildren<QAction *>())
            if (a->text() == QLatin1String("CSV"))
                a->trigger();
        QVERIFY(QFileInfo::exists(out.filePath("reorder.csv")));
        // The note gives the file name and its folder in native separators; the report viewer is
        // not a child of the main window, yet its note must show in the window's status bar.
        QCOMPARE(w.noteText(), QStringLiteral("Report exported: reorder.csv in %1").arg(QDir::toNativeSeparators(out.path())));

        QWidget *backup = w.openScreen(QStringLiteral("frm_backup"));
        QVERIFY(backup);
        // The destination is set in the field directly, so no file dialog is involved.
        backup->findChild<QLineEdit *>(QStringLiteral("txt_destname"))->setText(out.filePath("monday.mdb"));
        QTest::mouseClick(backup->findChild<QPushButton *>(QStringLiteral("cmd_backup")), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(out.filePath("monday.mdb")));
        QCOMPARE(w.noteText(), QStringLiteral("Backup written: monday.mdb in %1").arg(QDir::toNativeSeparators(out.path())));
        // Neither the export nor the backup may open a message box.
        QVERIFY(msgs.texts().isEmpty());
    }

    void windowMenuListsOpenScreens()
    {
        TestFolder folder;
        mdi_pet w;
        w.load();
        w.show();
        w.openScreen(QStringLiteral("frm_enquiry"));
        w.openScreen(QStringLiteral("frm_returns"));
        auto *menu = w.findChild<QMenu *>(QStringLiteral("mnuwindow"));
        QVERIFY(menu);
        // Emitting aboutToShow rebuilds the window list as a real opening of the menu would.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        // Open screens are listed with &1, &2 and so on before their captions, in opening order.
        QVERIFY(texts.contains(QStringLiteral("&1 Stock Enquiry")));
        QVERIFY(texts.contains(QStringLiteral("&2 Material Returns")));
        // Choosing an entry activates that window.
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("&1 Stock Enquiry"))
                a->trigger();
        // Triggering a list entry makes its screen the active subwindow, even though Material
        // Returns was in front.
        QCOMPARE(w.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("frm_enquiry"));
    }
};

// Creates the QApplication and runs each private slot; a slot with a _data companion runs once for
// each of its rows.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
