// "Today" as a user meets it: the panels each role sees with their rows and
// empty texts, the box that keeps it from opening after sign-in (per user),
// Refresh planning again without holding the window, a stores movement
// read at once, and the double-clicks that lead to where a row is acted on.
#include "todayfirm.h"

#include "base/session.h"
#include "shell/mdi_pet.h"
#include "stores/frm_po.h"
#include "stores/stockevents.h"
#include "support/screendriver.h"
#include "support/stockinvariant.h"
#include "today/frm_today.h"
#include "today/todayscreens.h"
#include "today/valuechart.h"
#include "widgets/listview.h"
#include "widgets/screenbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace ScreenDriver;

namespace {

const QDate kRun(2026, 12, 14);

// Double-clicks column 0 of the given row, which must hold an item there; the plain click first
// selects the row, as a user's first press would, before the double-click arrives.
void doubleClickCell(QTableWidget *t, int row)
{
    const QRect r = t->visualItemRect(t->item(row, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// Joins one column's texts over every row with commas, so a whole column compares as one string,
// e.g. "M8,M1,M1"; a table with no rows gives an empty string, and every row must have an item in
// that column.
QString column(QTableWidget *t, int col)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, col)->text();
    return out.join(QLatin1Char(','));
}

} // namespace

// Each test function builds its own TestFolder, so the data folder, the kept plan and the
// session's data folder are new for every test.
class tst_frm_today : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function: resets the session to Administrator "admin", so a role or
    // user set by the previous test does not carry over.
    void init()
    {
        Session::setRole(QStringLiteral("Administrator"));
        Session::setUserId(QStringLiteral("admin"));
    }
    void panelsOfEachRole_data();
    void panelsOfEachRole();
    void emptyPanelsSaySo();
    void afterSignInRememberedPerUser();
    void refreshPlansOnAWorker();
    void storesMovementIsReadAtOnce();
    void doubleClicksLeadOn();
};

// For each role, the group boxes expected visible, listed in the same fixed order the test walks
// them.
void tst_frm_today::panelsOfEachRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("administrator") << "Administrator"
                                   << QStringList{"fra_to_place", "fra_overdue", "fra_at_risk", "fra_stores", "fra_to_mend"};
    QTest::newRow("purchase") << "Purchase Staff" << QStringList{"fra_to_place", "fra_overdue"};
    QTest::newRow("stores") << "Stores Staff" << QStringList{"fra_overdue", "fra_stores"};
    QTest::newRow("production") << "Production Staff" << QStringList{"fra_at_risk", "fra_to_mend"};
}

void tst_frm_today::panelsOfEachRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, frames);
    TestFolder tf;
    TodayFirm::build(tf);
    // The plan is run and kept before the screen opens, because the screen shows the kept plan's
    // orders rather than planning by itself.
    MaterialPlan(tf.db(), tf.rdb()).run(kRun);
    // The role is set only after the firm and plan exist, so only the screen sees the restricted
    // role.
    Session::setRole(role);
    frm_today screen;
    screen.setDate(kRun);
    // The screen must be shown: isVisible() is false for any widget of a hidden window, so the
    // frame check below would see no panel at all.
    show(&screen);

    // The five frames are walked in a fixed order, so the comparison checks which panels show and
    // also their order.
    QStringList shown;
    for (const char *name : {"fra_to_place", "fra_overdue", "fra_at_risk", "fra_stores", "fra_to_mend"})
        if (control<QGroupBox>(&screen, name)->isVisible())
            shown << QString::fromLatin1(name);
    QCOMPARE(shown, frames);

    // Each block checks only a panel the role sees; a hidden panel's grid is not read.
    if (frames.contains("fra_to_place")) {
        // Late ones first, in red; the plan's time named above them.
        QCOMPARE(column(screen.grd_to_place, 0), QStringLiteral("M8,M1,M1"));
        QCOMPARE(screen.grd_to_place->item(0, 0)->foreground().color(), QColor(Qt::red));
        QVERIFY(screen.grd_to_place->item(2, 0)->foreground().color() != QColor(Qt::red));
        QVERIFY(screen.lbl_to_place->text().startsWith(QLatin1String("From the plan computed")));
    }
    if (frames.contains("fra_overdue")) {
        QCOMPARE(column(screen.grd_overdue, 0), QStringLiteral("PO-8"));
        // Column 6 is the days-late count: PO-8 is 3 days late on kRun, the same figure the panel
        // tests read.
        QCOMPARE(column(screen.grd_overdue, 6), QStringLiteral("3"));
    }
    if (frames.contains("fra_at_risk"))
        QCOMPARE(column(screen.grd_at_risk, 0) + " " + column(screen.grd_at_risk, 1), QStringLiteral("P1 M1"));
    if (frames.contains("fra_stores")) {
        // Only the bolts are below their re-order level, and the movement text gives the same
        // counts as the figures' received 2/2.
        QCOMPARE(column(screen.grd_below_reorder, 0), QStringLiteral("M9"));
        QVERIFY(screen.lbl_movements->text().contains(QLatin1String("2 line(s) on 2 GRR(s)")));
        QVERIFY(screen.chart_value->isVisible());
    }
    // The one row is the closed project P3, still in the open program.
    if (frames.contains("fra_to_mend"))
        QCOMPARE(screen.grd_to_mend->rowCount(), 1);
    // Every panel fits its width: nothing to scroll sideways.
    for (QTableWidget *g : screen.findChildren<QTableWidget *>())
        if (g->isVisible())
            QVERIFY2(g->horizontalHeader()->length() <= g->viewport()->width() + 1, qPrintable(g->objectName()));
    // The stock invariant must still hold after the plan run and the screen's reads.
    VERIFY_STOCK_INVARIANT(tf.db());
}

// No firm is built, yet a plan is run and kept, so the panels give their empty texts and not the
// no-plan text.
void tst_frm_today::emptyPanelsSaySo()
{
    TestFolder tf;
    MaterialPlan(tf.db(), tf.rdb()).run(kRun);
    frm_today screen;
    screen.setDate(kRun);
    show(&screen);
    QVERIFY(screen.lbl_to_place->text().contains(QLatin1String("Nothing to order this week")));
    QVERIFY(screen.lbl_overdue->text().contains(TodayPanels::emptyText(TodayPanel::OrdersOverdue)));
    QVERIFY(screen.lbl_at_risk->text().contains(TodayPanels::emptyText(TodayPanel::ProjectsAtRisk)));
    // The stores label is compared whole: with nothing below its level it holds exactly the empty
    // text.
    QCOMPARE(screen.lbl_below_reorder->text(), TodayPanels::emptyText(TodayPanel::Stores));
    QVERIFY(screen.lbl_to_mend->text().contains(TodayPanels::emptyText(TodayPanel::DataToMend)));
    QVERIFY(screen.lbl_movements->text().contains(QLatin1String("No receipts in the last 7 days")));
    // With no rows, every grid is hidden and only its label shows.
    for (QTableWidget *g : screen.findChildren<QTableWidget *>())
        QVERIFY2(!g->isVisible(), qPrintable(g->objectName()));
    QVERIFY(!screen.chart_value->isVisible());
}

// Layout memory is turned on with a settings file in a temporary directory of its own, so the
// per-user choice is stored there; each block builds a fresh main window, as a new sign-in would.
void tst_frm_today::afterSignInRememberedPerUser()
{
    TestFolder tf;
    QTemporaryDir dir;
    ScreenBase::setLayoutSettingsFile(dir.filePath(QStringLiteral("layout.ini")));
    ScreenBase::setLayoutMemory(true);
    {
        Session::setUserId(QStringLiteral("anna"));
        mdi_pet main;
        main.load();
        show(&main);
        // Returns the Today screen when it opens after sign-in, or null when the user turned that
        // off.
        auto *today = qobject_cast<frm_today *>(openTodayAfterSignIn(&main));
        QVERIFY(today);
        QVERIFY(today->chk_after_sign_in->isChecked());
        // Unchecking the box stores the choice for the current user, anna.
        click(today->chk_after_sign_in);
        QVERIFY(!today->chk_after_sign_in->isChecked());
    }
    {
        // Same user as before: the stored choice keeps Today from opening after sign-in.
        mdi_pet main;
        main.load();
        QVERIFY(!openTodayAfterSignIn(&main));
        // Still on the Window menu.
        main.menuAction(QStringLiteral("mnu_today"))->trigger();
        auto *today = qobject_cast<frm_today *>(main.findScreen(QStringLiteral("frm_today")));
        QVERIFY(today);
        // The box shows the remembered choice, still unchecked.
        QVERIFY(!today->chk_after_sign_in->isChecked());
    }
    {
        // Another user is not affected by anna's choice: Today still opens for ben.
        Session::setUserId(QStringLiteral("ben"));
        mdi_pet main;
        main.load();
        QVERIFY(openTodayAfterSignIn(&main));
    }
    // With layout memory off again, the check returns true for anna despite her stored choice, so
    // that choice is only read while memory is on.
    ScreenBase::setLayoutMemory(false);
    ScreenBase::setLayoutSettingsFile(QString());
    QVERIFY(frm_today::showsAfterSignIn(QStringLiteral("anna")));
}

// No plan is kept yet, so the to-place panel shows the no-plan text and its grid is hidden until
// Refresh has run.
void tst_frm_today::refreshPlansOnAWorker()
{
    TestFolder tf;
    TodayFirm::build(tf);
    frm_today screen;
    screen.setDate(kRun);
    show(&screen);
    QCOMPARE(screen.lbl_to_place->text(), TodayPanels::noPlanText());
    QVERIFY(!screen.grd_to_place->isVisible());

    click(screen.cmd_refresh);
    // The click came back at once: the plan is made on the worker thread,
    // and the window takes keys meanwhile.
    QVERIFY(screen.isRefreshing());
    // The button stays disabled while the plan runs, so a second click cannot start another
    // refresh.
    QVERIFY(!screen.cmd_refresh->isEnabled());
    // A separate line edit taking keys shows that the event loop keeps running while the refresh
    // is under way.
    QLineEdit typing;
    typing.show();
    QTest::keyClicks(&typing, QStringLiteral("typed"));
    QCOMPARE(typing.text(), QStringLiteral("typed"));
    // Waits up to 20 seconds for the worker to finish and the panels to be read again.
    QTRY_VERIFY_WITH_TIMEOUT(!screen.isRefreshing(), 20000);
    QVERIFY(screen.cmd_refresh->isEnabled());
    QCOMPARE(column(screen.grd_to_place, 0), QStringLiteral("M8,M1,M1"));
    QVERIFY(screen.lbl_to_place->text().startsWith(QLatin1String("From the plan computed")));
    // An empty status label means the refresh ended without an error.
    QVERIFY(screen.lbl_status->text().isEmpty());
    // The refresh keeps the new plan in the report store for the next look.
    QVERIFY(MaterialPlan::kept(tf.rdb()).present);
    VERIFY_STOCK_INVARIANT(tf.db());
}

// Stores Staff sees the stores panel with its movement text.
void tst_frm_today::storesMovementIsReadAtOnce()
{
    TestFolder tf;
    TodayFirm::build(tf);
    Session::setRole(QStringLiteral("Stores Staff"));
    frm_today screen;
    screen.setDate(kRun);
    show(&screen);
    QVERIFY(screen.lbl_movements->text().contains(QLatin1String("2 line(s) on 2 GRR(s)")));
    // The fixture writes the receipt straight into the tables, so the screen is told of it by
    // emitting stockMoved by hand.
    Fixtures::add(tf, Fixtures::Receipt{"G11", "M9", 6, 6, 6, 60, kRun});
    emit StockEvents::instance()->stockMoved(QStringLiteral("M9"));
    // QTRY_VERIFY waits for the screen to read the stores again after the signal; the new receipt
    // on kRun makes a third line on a third GRR.
    QTRY_VERIFY(screen.lbl_movements->text().contains(QLatin1String("3 line(s) on 3 GRR(s)")));
    // 11 bolts now: above the level of 10.
    QCOMPARE(screen.lbl_below_reorder->text(), TodayPanels::emptyText(TodayPanel::Stores));
    VERIFY_STOCK_INVARIANT(tf.db());
}

// Today is opened through the main window, so its double-clicks can open the other screens inside
// it.
void tst_frm_today::doubleClicksLeadOn()
{
    TestFolder tf;
    TodayFirm::build(tf);
    MaterialPlan(tf.db(), tf.rdb()).run(kRun);
    mdi_pet main;
    main.load();
    show(&main);
    auto *today = qobject_cast<frm_today *>(main.openScreen(TodayScreens::today.objectName()));
    QVERIFY(today);
    today->setDate(kRun);

    // The overdue row for PO-8 opens the order screen on that order, showing its single item.
    doubleClickCell(today->grd_overdue, 0);
    auto *po = qobject_cast<frm_po *>(main.findScreen(QStringLiteral("frm_po")));
    QVERIFY(po);
    QCOMPARE(po->cmb_pono->currentText(), QStringLiteral("PO-8"));
    QCOMPARE(po->LV_po_items->rowCount(), 1);

    // Today is brought forward again before each double-click, as the one before left another
    // screen in front.
    main.openScreen(TodayScreens::today.objectName());
    // The at-risk row for P1 opens the plan screen on the material it waits for, M1.
    doubleClickCell(today->grd_at_risk, 0);
    QWidget *plan = main.findScreen(QStringLiteral("frm_plan"));
    QVERIFY(plan);
    QCOMPARE(control<QComboBox>(plan, "cmb_material")->currentText(), QStringLiteral("M1"));

    main.openScreen(TodayScreens::today.objectName());
    // Row 1 is P1's late plate order, so the replenishment screen must open with M1 among the
    // selected lines.
    doubleClickCell(today->grd_to_place, 1);
    QWidget *replenish = main.findScreen(QStringLiteral("frm_replenishment"));
    QVERIFY(replenish);
    auto *lines = control<QTableWidget>(replenish, "LV_replenish");
    QStringList selected;
    // selectedRows(1) reads column 1 of each selected line, which holds its material code.
    for (const QModelIndex &i : lines->selectionModel()->selectedRows(1))
        selected << i.data().toString();
    QVERIFY2(selected.contains(QStringLiteral("M1")), qPrintable(selected.join(',')));
    VERIFY_STOCK_INVARIANT(tf.db());
}

QTEST_MAIN(tst_frm_today)
#include "tst_frm_today.moc"
