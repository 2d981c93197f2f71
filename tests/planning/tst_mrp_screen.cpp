// "Consolidation of Material Requirements" driven by its control names: the
// open program listed at load, the report types, the dates frame, "Print
// Report" running the consolidation before every report, and Exit.
#include "planning/frm_mrp.h"
#include "reporting/rptview.h"
#include "support/scriptedmessages.h"
#include "support/screendriver.h"
#include "support/testfolder.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

namespace {

const QStringList kTypes{
    "Bottle-Necks Report",
    "Bottle-Necks Report-Bought-out",
    "Bottle-Necks Report-Made inhouse",
    "Bottle-Necks Report-Sub-contracted",
    "Exceptions",
    "Production Program",
    "Requirements-Detailed-All",
    "Requirements-Detailed-Bought-out",
    "Requirements-Detailed-Made inhouse",
    "Requirements-Detailed-Sub-contracted",
    "Requirements-Summary-All",
    "Requirements-Summary-Bought-out",
    "Requirements-Summary-Made inhouse",
    "Requirements-Summary-Sub contracted",
    "To be Procured Report",
};

// Seeds the company name, one material and one Pump bill line, plus a customer order for 3 Pumps
// under project P1. It also adds two program entries: P1 open ('NO') and P9 closed ('YES'). Only
// P1 should reach the screen's list.
void plan(TestFolder &tf)
{
    tf.exec("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname) VALUES ('Deccan Works')");
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES ('M', 'Mild steel plate')");
    tf.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
            "VALUES ('Pump', '10', 'M', 'Mild steel plate', 2.5, 'Bought-out')");
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty) VALUES ('C1', 'P1', 'Pump', 3)");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P1', '2026-02-01', 'NO')");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P9', '2026-01-01', 'YES')");
}

// Counts rows of rep_mrp_bn through tf.rdb(). It returns -1 if the query fails or yields no row,
// so a missing table fails the comparisons instead of passing as an empty one.
int bottlenecks(TestFolder &tf)
{
    QSqlQuery q(tf.rdb());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM rep_mrp_bn")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Picks a report type as a user does: focus on the list and arrow keys.
void choose(QComboBox *combo, const QString &type)
{
    // Focus comes first so that the key clicks reach the combo.
    combo->setFocus();
    const int target = combo->findText(type);
    // A failed QVERIFY inside this void helper returns from choose only. The failure is still
    // recorded, and the calling test goes on.
    QVERIFY(target >= 0);
    // Each arrow key moves one index, so every type in between becomes current in turn and its
    // handlers run, as they would for a user. When the target is already current, neither loop
    // runs.
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

} // namespace

class tst_mrp_screen : public QObject
{
    Q_OBJECT
private slots:
    void loadListsTheOpenProgram();
    void datesOnlyForTheProductionProgram();
    void printRunsTheConsolidationThenShowsTheReport();
    void productionProgramTakesTheDatesAndAlsoRuns();
    void noOpenEntries();
    void programChangesShowAfterReopening();
};

void tst_mrp_screen::loadListsTheOpenProgram()
{
    TestFolder tf;
    plan(tf);
    // The screen is built after plan(tf) because it reads the program when it loads.
    frm_mrp w;
    show(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Consolidation of Material Requirements"));
    auto *list = control<ListView>(&w, "LV_mrp");
    QCOMPARE(list->headers(), (QStringList{"S No", "Project Id", "Starting Date"}));
    // One row: P9 is closed, so it is left out.
    QCOMPARE(list->rowCount(), 1);
    // Rows are numbered from 1. The ISO date stored in plan() is shown day first.
    QCOMPARE(list->rowTexts(0), (QStringList{"1", "P1", "01/02/2026"}));
    auto *types = control<QComboBox>(&w, "cmb_rep_type");
    QStringList items;
    for (int i = 0; i < types->count(); ++i)
        items << types->itemText(i);
    QCOMPARE(items, kTypes);
    QCOMPARE(types->currentText(), QStringLiteral("Bottle-Necks Report"));
    QCOMPARE(control<QDateEdit>(&w, "Fromdate")->date(), QDate::currentDate());
    QCOMPARE(control<QDateEdit>(&w, "Todate")->date(), QDate::currentDate());
    QCOMPARE(control<QPushButton>(&w, "cmd_bom_rep")->text(), QStringLiteral("Print Report"));
    // At load the date frame, the progress label and count, the report exit button and the report
    // view are all hidden.
    for (const char *hidden : {"Frame14", "Label1", "txt_processing", "cmd_rep_exit", "RptView"})
        QVERIFY2(!control<QWidget>(&w, hidden)->isVisible(), hidden);
}

void tst_mrp_screen::datesOnlyForTheProductionProgram()
{
    TestFolder tf;
    frm_mrp w;
    show(&w);
    auto *types = control<QComboBox>(&w, "cmb_rep_type");
    auto *dates = control<QGroupBox>(&w, "Frame14");
    QCOMPARE(dates->title(), QStringLiteral("Select Dates"));
    // From the first type, the arrow keys pass through several report types before reaching this
    // one. The frame shows only while this type is current.
    choose(types, "Production Program");
    QVERIFY(dates->isVisible());
    choose(types, "Requirements-Detailed-All");
    QVERIFY(!dates->isVisible());
}

void tst_mrp_screen::printRunsTheConsolidationThenShowsTheReport()
{
    TestFolder tf;
    plan(tf);
    // Built before the screen so that every message box is captured instead of blocking. texts()
    // lists what was shown.
    ScriptedMessages msgs;
    frm_mrp w;
    show(&w);
    choose(control<QComboBox>(&w, "cmb_rep_type"), "To be Procured Report");
    click(control<QPushButton>(&w, "cmd_bom_rep"));
    QVERIFY(msgs.texts().isEmpty());
    // One bottleneck row: the one open project has one product, and that product has one bill
    // line.
    QCOMPARE(bottlenecks(tf), 1);
    QVERIFY(w.isShowingReport());
    QVERIFY(control<QPushButton>(&w, "cmd_rep_exit")->isVisible());
    // The selection frame is hidden while the report is up.
    QVERIFY(!control<QGroupBox>(&w, "Frame1")->isVisible());
    QCOMPARE(w.lastRequest().layout(), QStringLiteral("\\rpt_need_proc.rpt"));
    QCOMPARE(w.lastRequest().store(), ReportRequest::Store::Scratch);
    QCOMPARE(w.lastRequest().parameterCount(), 1);
    QCOMPARE(w.lastRequest().parameter(1).toString(), QStringLiteral("Deccan Works"));
    // The run showed its steps and count; the display is gone once it has ended.
    QCOMPARE(control<QLabel>(&w, "Label1")->text(), QStringLiteral("Getting Bottlenecks..."));
    // The progress controls keep the last step and count after the run, but they are hidden.
    QCOMPARE(control<QLineEdit>(&w, "txt_processing")->text(), QStringLiteral("1"));
    QVERIFY(!control<QWidget>(&w, "Label1")->isVisible());
    QVERIFY(!control<QWidget>(&w, "txt_processing")->isVisible());

    // Leaving the report brings back the selection frame and keeps the chosen type.
    click(control<QPushButton>(&w, "cmd_rep_exit"));
    QVERIFY(!w.isShowingReport());
    QVERIFY(control<QGroupBox>(&w, "Frame1")->isVisible());
    QCOMPARE(control<QComboBox>(&w, "cmb_rep_type")->currentText(), QStringLiteral("To be Procured Report"));
}

void tst_mrp_screen::productionProgramTakesTheDatesAndAlsoRuns()
{
    TestFolder tf;
    plan(tf);
    // Without a company row, parameter 1 must come out as an empty string.
    tf.exec("DELETE FROM Tvqep_CompanyDetails");
    ScriptedMessages msgs;
    frm_mrp w;
    show(&w);
    choose(control<QComboBox>(&w, "cmb_rep_type"), "Production Program");
    auto *from = control<QDateEdit>(&w, "Fromdate");
    from->setFocus();
    from->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(from, "01012026");
    // Set directly, since only the value matters for the To date.
    control<QDateEdit>(&w, "Todate")->setDate(QDate(2026, 3, 31));
    QCOMPARE(from->date(), QDate(2026, 1, 1));
    click(control<QPushButton>(&w, "cmd_bom_rep"));
    // This type also runs the consolidation before its report.
    QCOMPARE(bottlenecks(tf), 1);
    const ReportRequest &r = w.lastRequest();
    QCOMPARE(r.layout(), QStringLiteral("\\rpt_prod_pgm.rpt"));
    QCOMPARE(r.store(), ReportRequest::Store::Main);
    // No company details: an empty name.
    QCOMPARE(r.parameter(1).toString(), QString());
    QCOMPARE(r.parameter(2).toDate(), QDate(2026, 1, 1));
    QCOMPARE(r.parameter(3).toDate(), QDate(2026, 3, 31));
    QVERIFY(w.isShowingReport());
}

void tst_mrp_screen::noOpenEntries()
{
    TestFolder tf;
    plan(tf);
    // Closing every entry leaves nothing to list or plan.
    tf.exec("UPDATE fmrp_prod_pgm SET fmrp_closed = 'YES'");
    // What an earlier run left behind.
    QSqlQuery(tf.rdb()).exec("INSERT INTO rep_mrp_bn (fmrp_mat_code, fmrp_tot_qty) VALUES ('OLD', 1)");
    ScriptedMessages msgs;
    frm_mrp w;
    show(&w);
    QCOMPARE(control<ListView>(&w, "LV_mrp")->rowCount(), 0);
    click(control<QPushButton>(&w, "cmd_bom_rep"));
    QCOMPARE(msgs.texts(), QStringList{"No projects to plan"});
    QCOMPARE(bottlenecks(tf), 0);
    // The report is still shown, over the emptied tables.
    QVERIFY(w.isShowingReport());
}

// The list is filled at load: the run plans the entries listed, and an entry
// closed meanwhile on another screen is still planned until the screen is
// opened again.
void tst_mrp_screen::programChangesShowAfterReopening()
{
    TestFolder tf;
    plan(tf);
    ScriptedMessages msgs;
    // Held in a unique_ptr so that reset can replace the screen within the same test.
    auto w = std::make_unique<frm_mrp>();
    show(w.get());
    // The program is closed after the screen has listed P1.
    tf.exec("UPDATE fmrp_prod_pgm SET fmrp_closed = 'YES'");
    click(control<QPushButton>(w.get(), "cmd_bom_rep"));
    QCOMPARE(bottlenecks(tf), 1);
    // The new screen is built before reset deletes the old one, and it reads the program afresh:
    // P1 is now closed, so the list is empty.
    w.reset(new frm_mrp);
    show(w.get());
    QCOMPARE(control<ListView>(w.get(), "LV_mrp")->rowCount(), 0);
}

QTEST_MAIN(tst_mrp_screen)
#include "tst_mrp_screen.moc"
