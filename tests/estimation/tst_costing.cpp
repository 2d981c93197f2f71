// Project cost estimation: the cost chain of the Summary tab and the
// material cost list with the direct material cost it keeps.
#include "estimation/costestimation.h"
#include "estimation/frm_costing.h"
#include "estimation/materialcostlist.h"
#include "estimation/materialestimation.h"
#include "reporting/reporthost.h"
#include "support/commalocale.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "widgets/combo.h"
#include "widgets/listview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include "widgets/statusnote.h"

#include <QtTest/QTest>

using namespace ScreenDriver;

// Tests cost estimation at three levels: CostEstimation::chain and amount as pure string
// arithmetic, MaterialCostList and CostEstimation against a TestFolder database, and the
// frm_costing screen driven through its controls. Most screen tests start from firm, which gives
// J-1 stored hours and one 40 x 25 material line worth 1000.
class TestCosting : public QObject
{
    Q_OBJECT

    static void line(TestFolder &f, const QString &project, const QVariant &code, const QVariant &qty,
                     const QVariant &rate, const QVariant &desc = QVariant(), const QVariant &sub = QVariant())
    {
        // Every line is under product 'P'; the description and sub-assembly default to null
        // QVariants, which bind as NULL.
        f.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_product, fmrp_mat_code, fmrp_tot_qty, fmrp_rate, "
               "fmrp_item_desc, fmrp_sub_assly) VALUES (?, 'P', ?, ?, ?, ?, ?)",
               {project, code, qty, rate, desc, sub});
    }
    static double storedMaterial(TestFolder &f, const QString &project)
    {
        // With no row, or a NULL column, the result converts to 0.
        return f.scalar("SELECT fvq_ep_matl FROM est_summary WHERE fvq_ep_project_id = ?", {project}).toDouble();
    }
    static void type(QLineEdit *box, const QString &text)
    {
        // Selecting all and pressing Backspace clears the box the same way a user would, so any
        // input filtering applies to the new text.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        // Tab takes focus out of the box; the tests read the recomputed figures only after this.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Two customers; Acme's J-1 has hours from its effort estimate.
    static void firm(TestFolder &f)
    {
        // Three open orders; J-1 is the first and is the project the screen opens on.
        for (const char *o : {"Acme|J-1", "Acme|J-2", "Zenith|Z-1"}) {
            const QStringList p = QString::fromLatin1(o).split('|');
            f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES (?, ?, 'NO')", {p[0], p[1]});
        }
        // J-1's hours: 10 engineering, 5 QA, 20 shopfloor, 0 assistant; the rates stay NULL until
        // a save.
        f.exec("INSERT INTO est_summary (fvq_ep_project_id, fvq_ep_engr, fvq_ep_qa, fvq_ep_labor, fvq_ep_asst) "
               "VALUES ('J-1', 10, 5, 20, 0)");
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES ('M1', 'Steel plate', 'Kg'),"
               " ('M2', 'Cable', 'm')");
        // G1 brings 8 Kg of M1 for 100 paid, which gives the 12.5 rate seen on M1 lines.
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
               "ferm_balance_qty, ferm_amt_paid) VALUES ('G1', 'M1', '2026-01-05', 8, 8, 8, 100)");
        // 40 x 25 makes J-1's list worth 1000.
        line(f, "J-1", "M1", 40, 25);
    }

    static void chooseTab(frm_costing &s, int tab)
    {
        auto *tabs = control<QTabWidget>(&s, "SSTab1");
        // Clicking the tab bar at the tab's centre goes through the same path as a user's click
        // rather than setCurrentIndex.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        QCOMPARE(tabs->currentIndex(), tab);
    }
    // The estimate's tables as text, to show that nothing changed.
    static QStringList estimateRows(TestFolder &f)
    {
        // Rows of three tables joined with '|', so a before/after comparison catches any change to
        // the estimate.
        QStringList out;
        for (const char *sql :
             {"SELECT fvq_ep_proj_id, fmrp_product, fmrp_assly, fmrp_sub_assly, fmrp_item_desc, fmrp_mat_code, "
              "fmrp_tot_qty, fmrp_rate FROM matl_estimation ORDER BY id",
              "SELECT fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty FROM est_products ORDER BY id",
              "SELECT fvq_ep_project_id, fvq_ep_engr, fvq_ep_engr_rate, fvq_ep_matl, fvq_ep_tot_price "
              "FROM est_summary ORDER BY id"})
            for (const QSqlRecord &r : Db::rows(f.db(), QString::fromLatin1(sql))) {
                QStringList cells;
                for (int c = 0; c < r.count(); ++c)
                    cells << (r.value(c).isNull() ? QStringLiteral("-") : r.value(c).toString());
                out << cells.join('|');
            }
        return out;
    }

private slots:
    // Runs once before the first test and turns layout memory off for every screen created in this
    // run.
    void initTestCase() { ScreenBase::setLayoutMemory(false); }

    void costChain_data()
    {
        // Category amounts in the order chain takes them; an empty string is passed as is.
        QTest::addColumn<QStringList>("amounts");  // engineering, QA, shopfloor, assistants
        QTest::addColumn<QStringList>("percents"); // indirect personnel, indirect material, other overheads, profit
        QTest::addColumn<QString>("material");
        QTest::addColumn<QStringList>("chain");    // personnel, total material, before profit, after profit
        // 1000+400+1000+0 = 2400; +10% = 2640. Material 1000 +5% = 1050. 2640+1050 = 3690 +10% =
        // 4059; +20% profit = 4870.8.
        QTest::newRow("worked example") << QStringList{"1000", "400", "1000", "0"} << QStringList{"10", "5", "10", "20"}
                                        << "1000" << QStringList{"2640", "1050", "4059", "4870.8"};
        // With every percentage empty, each step passes its figure on: 2400 + 1000 = 3400.
        QTest::newRow("no percentages") << QStringList{"1000", "400", "1000", ""} << QStringList{"", "", "", ""}
                                        << "1000" << QStringList{"2400", "1000", "3400", "3400"};
        // Each step rounds, halves to even, and the next reads the rounded figure.
        QTest::newRow("rounded at each step") << QStringList{"1003.125", "", "", ""} << QStringList{"", "", "", ""}
                                              << "" << QStringList{"1003.12", "0", "1003.12", "1003.12"};
        // 0.05 +50% = 0.075 rounds to 0.08 (half to even); 0.08+0.15 = 0.23 +10% = 0.253 gives
        // 0.25; +10% = 0.275 gives 0.28.
        QTest::newRow("rounding carried") << QStringList{"0.05", "", "", ""} << QStringList{"50", "", "10", "10"}
                                          << "0.15" << QStringList{"0.08", "0.15", "0.25", "0.28"};
    }
    void costChain()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, percents);
        QFETCH(QString, material);
        QFETCH(QStringList, chain);
        // chain takes the four amounts, the personnel percentage, the material cost, then the
        // material, overhead and profit percentages, and returns strings.
        const CostChain c = CostEstimation::chain(amounts[0], amounts[1], amounts[2], amounts[3], percents[0], material,
                                                  percents[1], percents[2], percents[3]);
        QCOMPARE(c.ohPersAmt, chain[0]);
        // Both fields are expected to hold the personnel figure after its overhead percentage.
        QCOMPARE(c.persCost, chain[0]);
        QCOMPARE(c.totMatlCost, chain[1]);
        QCOMPARE(c.cost, chain[2]);
        QCOMPARE(c.projCost, chain[3]);
    }

    void categoryAmountIsNotRounded()
    {
        // Hours times rate kept at full precision: 12.5 x 80.25 = 1003.125; rounding happens only
        // in the chain.
        QCOMPARE(CostEstimation::amount("12.5", "80.25"), QString("1003.125"));
        // Empty hours count as 0.
        QCOMPARE(CostEstimation::amount("", "80"), QString("0"));
    }

    // Amounts are rounded per line, the total after each line.
    void listTotalIsStored()
    {
        TestFolder f;
        line(f, "J-1", "M1", 6, 12.5);    // 75
        line(f, "J-1", "M2", 4, 25.125);  // 100.5
        line(f, "J-1", "M3", 1, 20.5);
        line(f, "J-1", "M4", 0.5, 0.5);   // 0.25
        line(f, "J-1", "M5", QVariant(), 9); // no quantity: amount 0
        line(f, "J-2", "M1", 1, 1000);    // another project
        double total = 0;
        // refresh returns the lines, sets total, and writes the total into est_summary as the
        // project's direct material cost.
        const auto lines = MaterialCostList(f.db()).refresh("J-1", &total);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0].cells.value(MaterialCostList::Amount), QString("75"));
        // The rate shows 25.12, but the amount 100.5 is 4 x 25.125, so amounts use the rate before
        // it is rounded for display.
        QCOMPARE(lines[1].cells.value(MaterialCostList::Rate), QString("25.12"));
        QCOMPARE(lines[1].cells.value(MaterialCostList::Amount), QString("100.5"));
        // A NULL quantity shows as an empty cell, and its amount is 0.
        QCOMPARE(lines[4].cells.value(MaterialCostList::TotQty), QString());
        // 75 + 100.5 + 20.5 + 0.25 + 0 = 196.25; J-2's line is left out.
        QCOMPARE(total, 196.25);
        QCOMPARE(storedMaterial(f, "J-1"), 196.25);
        // An empty list stores 0, adding the project's row.
        MaterialCostList(f.db()).refresh("J-9", &total);
        QCOMPARE(total, 0.0);
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM est_summary WHERE fvq_ep_project_id='J-9' AND fvq_ep_matl = 0").toInt(), 1);
    }

    void handLineChecks_data()
    {
        QTest::addColumn<QString>("assembly");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank assembly") << "   " << "" << "Sub Assembly is blank" << "cmb_assly";
        // 50 characters pass the assembly check (the next row uses 50 to reach the quantity
        // check); 51 are refused.
        QTest::newRow("51 characters") << QString(51, 'a') << "2" << "Sub Assembly can not have more than 50 characters"
                                       << "cmb_assly";
        // The message text, misspelling included, is compared exactly.
        QTest::newRow("blank quantity") << QString(50, 'a') << " " << "Qunatity Required is blank" << "txt_item_qty";
        QTest::newRow("pasted below 0") << "Frame" << "-2" << "Qunatity Required can not be below 0" << "txt_item_qty";
    }
    void handLineChecks()
    {
        QFETCH(QString, assembly);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        // save takes sub-assembly, material code and quantity; a refusal carries the message and
        // the box to focus.
        const auto r = MaterialCostList(f.db()).save("J-1", {assembly, "M1", qty});
        QVERIFY(r);
        QCOMPARE(r->message, message);
        QCOMPARE(r->focus, focus);
        // A refused line stores nothing.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM matl_estimation").toInt(), 0);
    }

    // A hand line without receipts is at rate 0; a second save of the same
    // sub-assembly and material replaces quantity and rate.
    void handLineIsReplacedOnASecondSave()
    {
        TestFolder f;
        MaterialCostList list(f.db());
        QVERIFY(!list.save("J-1", {"Frame", "M1", "3"}));
        auto lines = list.lines("J-1");
        QCOMPARE(lines.size(), 1);
        // Cells in list order: product, assembly, sub-assembly, two more levels, code, quantity,
        // rate, amount; with no receipts rate and amount are 0.
        QCOMPARE(lines[0].cells, QStringList({"", "", "Frame", "", "", "M1", "3", "0", "0"}));
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
               "ferm_balance_qty, ferm_amt_paid) VALUES ('G1', 'M1', '2026-01-05', 8, 8, 8, 100)");
        // "frame" matches the stored "Frame" regardless of case, so the line is replaced rather
        // than added.
        QVERIFY(!list.save("J-1", {"frame", "M1", "6"}));
        lines = list.lines("J-1");
        QCOMPARE(lines.size(), 1);
        // The receipt made since the first save gives a rate of 100 / 8 = 12.5, and 6 x 12.5 = 75.
        QCOMPARE(lines[0].cells.mid(6), QStringList({"6", "12.5", "75"}));
    }

    void deleteQuestionNamesTheLine_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("question");
        // The material code at index 5 names the line when present.
        QTest::newRow("material code") << QStringList{"P", "S1", "", "", "Plate", "M1"}
                                       << "Confirm deletion of selected material: M1";
        // A code of one space counts as missing, so the description at index 4 is used.
        QTest::newRow("no code: description") << QStringList{"P", "S1", "", "", "Welding", " "}
                                              << "Confirm deletion of selected material: Welding";
        // With no code and no description, the name at index 2 is used.
        QTest::newRow("product item without code") << QStringList{"P", "", "Painting", "", "", " "}
                                                   << "Confirm deletion of selected material: Painting";
    }
    void deleteQuestionNamesTheLine()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, question);
        MaterialCostLine l;
        l.cells = cells;
        QCOMPARE(MaterialCostList::deleteQuestion(l), question);
    }

    // The Summary as a user works it: the worked example typed in, saved,
    // printed only after the save, and not after choosing another project.
    void summaryScreen()
    {
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        // The screen opens on the first order, J-1.
        QCOMPARE(s.project(), QString("J-1"));
        QCOMPARE(control<QLineEdit>(&s, "txt_eng_ph")->text(), QString("10"));
        // The direct material cost comes from J-1's list: 40 x 25 = 1000.
        QCOMPARE(control<QLineEdit>(&s, "txt_matl_cost")->text(), QString("1000"));
        auto *print = control<QPushButton>(&s, "cmd_rep");
        // Printing stays disabled until the figures are saved.
        QVERIFY(!print->isEnabled());
        type(control<QLineEdit>(&s, "txt_engr_rate"), "100");
        type(control<QLineEdit>(&s, "txt_qa_rate"), "80");
        type(control<QLineEdit>(&s, "txt_labor_rate"), "50");
        // 10 x 100 + 5 x 80 + 20 x 50 = 2400.
        QCOMPARE(control<QLineEdit>(&s, "txt_pers_cost")->text(), QString("2400"));
        type(control<QLineEdit>(&s, "txt_oh_pers"), "10");
        type(control<QLineEdit>(&s, "txt_oh_matl"), "5");
        type(control<QLineEdit>(&s, "txt_oh_mgt"), "10");
        QCOMPARE(control<QLineEdit>(&s, "txt_oh_pers_amt")->text(), QString("2640"));
        QCOMPARE(control<QLineEdit>(&s, "txt_tot_matl_cost")->text(), QString("1050"));
        QCOMPARE(control<QLineEdit>(&s, "txt_cost")->text(), QString("4059"));
        type(control<QLineEdit>(&s, "txt_profit"), "20");
        QCOMPARE(control<QLineEdit>(&s, "txt_proj_cost")->text(), QString("4870.8"));
        // Nothing typed is stored before the save.
        QVERIFY(f.scalar("SELECT fvq_ep_engr_rate FROM est_summary WHERE fvq_ep_project_id='J-1'").isNull());
        // A second point cannot be typed; a rate shows its amount unrounded.
        auto *rate = control<QLineEdit>(&s, "txt_asst_rate");
        // Hours from the effort estimate reach the Summary tab when it is shown again.
        f.exec("UPDATE est_summary SET fvq_ep_asst = 12.5 WHERE fvq_ep_project_id = 'J-1'");
        // Leaving the Summary tab and coming back reloads the hours stored by the effort estimate.
        chooseTab(s, 1);
        chooseTab(s, 0);
        QCOMPARE(control<QLineEdit>(&s, "txt_asst")->text(), QString("12.5"));
        // The second point is not accepted, leaving "80.25".
        type(rate, "80.2.5");
        QCOMPARE(rate->text(), QString("80.25"));
        QCOMPARE(control<QLineEdit>(&s, "txt_asst_amt")->text(), QString("1003.125"));
        // 2400 + 1003.125 = 3403.125, rounded to 3403.12; +10% = 3743.432, shown as 3743.43.
        QCOMPARE(control<QLineEdit>(&s, "txt_pers_cost")->text(), QString("3743.43"));
        // The rate is cleared again, so the saved figures are the worked example's.
        type(rate, "");
        // Clearing the last note means the check below reads only the note of this save.
        StatusNote::clearLast();
        click(control<QPushButton>(&s, "cmd_save_proj"));
        QVERIFY(msgs.texts().isEmpty());
        QVERIFY(print->isEnabled());
        // The note names the project whose cost was saved.
        QVERIFY2(StatusNote::last().startsWith(QString::fromUtf8("Saved the cost of project \u201cJ-1\u201d in ")),
                 qPrintable(StatusNote::last()));
        const auto row = Db::rows(f.db(),
                                  "SELECT fvq_ep_engr_rate, fvq_ep_oh_pers, fvq_ep_matl, fvq_oh_mgt, fvq_ep_profit, "
                                  "fvq_ep_tot_price FROM est_summary WHERE fvq_ep_project_id='J-1'");
        QCOMPARE(row.size(), 1);
        // Values read back: engineering rate 100, material 1000, other overheads 10, profit 20,
        // total 4870.8.
        QCOMPARE(row[0].value(0).toDouble(), 100.0);
        QCOMPARE(row[0].value(2).toDouble(), 1000.0);
        QCOMPARE(row[0].value(3).toDouble(), 10.0);
        QCOMPARE(row[0].value(4).toDouble(), 20.0);
        QCOMPARE(row[0].value(5).toDouble(), 4870.8);

        // Each report gets the company and the project, the subreports the project.
        auto *rep = control<QComboBox>(&s, "cmb_rep");
        // "Effort Estimate" is the report chosen when the screen opens.
        QCOMPARE(rep->currentText(), QString("Effort Estimate"));
        for (const char *choice : {"Effort Estimate", "Estimate Summary", "Material Estimate"}) {
            rep->setCurrentText(QString::fromLatin1(choice));
            click(print);
            // Each report is checked to be showing, then closed so the next print starts from
            // scratch.
            QVERIFY2(s.reportHost()->isShowing(), choice);
            s.reportHost()->exit();
        }
        QVERIFY(msgs.texts().isEmpty());

        // Another project: printing waits for its save; it was never
        // estimated, so it shows no hours and its list's material cost.
        Combo::select(control<QComboBox>(&s, "cmb_proj_name"), "J-2");
        QVERIFY(!print->isEnabled());
        QCOMPARE(control<QLineEdit>(&s, "txt_eng_ph")->text(), QString("0"));
        QCOMPARE(control<QLineEdit>(&s, "txt_matl_cost")->text(), QString("0"));
        QCOMPARE(control<QLineEdit>(&s, "txt_proj_cost")->text(), QString("0"));
        Combo::select(control<QComboBox>(&s, "cmb_proj_name"), "J-1");
        // Coming back to J-1 shows its stored total, but printing still waits for another save.
        QVERIFY(!print->isEnabled());
        QCOMPARE(control<QLineEdit>(&s, "txt_proj_cost")->text(), QString("4870.8"));
    }

    // A decimal-comma desktop: figures are still typed, shown and stored with
    // a point, so the project reads the same on every machine.
    void figuresKeepTheirPointUnderACommaLocale()
    {
        CommaLocale comma;
        // Skipped when the machine cannot switch to a decimal-comma locale.
        if (!comma.active())
            QSKIP("no decimal-comma locale installed");
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        f.exec("UPDATE est_summary SET fvq_ep_asst = 12.5 WHERE fvq_ep_project_id = 'J-1'");
        frm_costing s;
        show(&s);
        type(control<QLineEdit>(&s, "txt_asst_rate"), "80.25");
        QCOMPARE(control<QLineEdit>(&s, "txt_asst_amt")->text(), QString("1003.125"));
        type(control<QLineEdit>(&s, "txt_oh_pers"), "12.5");
        // Only the assistant amount is non-zero: 1003.125 rounds to 1003.12; +12.5% = 1128.51.
        QCOMPARE(control<QLineEdit>(&s, "txt_pers_cost")->text(), QString("1128.51"));
        click(control<QPushButton>(&s, "cmd_save_proj"));
        QCOMPARE(f.scalar("SELECT fvq_ep_asst_rate FROM est_summary WHERE fvq_ep_project_id='J-1'").toDouble(), 80.25);
        // 1128.51 + material 1000 = 2128.51, stored as a number with its point.
        QCOMPARE(f.scalar("SELECT fvq_ep_tot_price FROM est_summary WHERE fvq_ep_project_id='J-1'").toDouble(), 2128.51);
    }

    void pastedNegativeRateIsRefused()
    {
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        auto *rate = control<QLineEdit>(&s, "txt_qa_rate");
        rate->setFocus();
        // setText bypasses typing, so the minus sign reaches the box as pasted text would.
        rate->setText("-80");
        click(control<QPushButton>(&s, "cmd_save_proj"));
        // The save is refused, printing stays disabled and the rate is not stored.
        QCOMPARE(msgs.texts(), QStringList{"Rates and percentages can not be below 0"});
        QVERIFY(!control<QPushButton>(&s, "cmd_rep")->isEnabled());
        QVERIFY(f.scalar("SELECT fvq_ep_qa_rate FROM est_summary WHERE fvq_ep_project_id='J-1'").isNull());
    }

    // The material tab: a line typed by hand, edited by double-click, deleted.
    void materialTab()
    {
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        auto *tabs = control<QTabWidget>(&s, "SSTab1");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        auto *list = control<ListView>(&s, "LV_matl");
        // firm's single line for J-1.
        QCOMPARE(list->rowCount(), 1);
        auto *code = control<QComboBox>(&s, "cmb_mat_code");
        // The first material code is chosen and its description filled in.
        QCOMPARE(code->currentText(), QString("M1"));
        QCOMPARE(control<QLineEdit>(&s, "txt_mat_desc")->text(), QString("Steel plate"));
        Combo::select(code, "M2");
        // Choosing M2 fills in its unit from the material master.
        QCOMPARE(control<QLineEdit>(&s, "txt_units")->text(), QString("m"));
        auto *assly = control<QComboBox>(&s, "cmb_assly");
        assly->setFocus();
        assly->lineEdit()->selectAll();
        QTest::keyClicks(assly, "Wiring");
        auto *qty = control<QLineEdit>(&s, "txt_item_qty");
        qty->setFocus();
        QTest::keyClicks(qty, "20");
        click(control<QToolButton>(&s, "cmd_issue_matl"));
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(list->rowCount(), 2);
        // M2 has no receipts, so the new line is at rate 0 and amount 0.
        QCOMPARE(list->rowTexts(1).mid(1), QStringList({"", "", "Wiring", "", "", "M2", "20", "0", "0"}));
        // Both cost boxes stay 1000 because the new line adds 0.
        QCOMPARE(control<QLineEdit>(&s, "txt_tot_mat_cost")->text(), QString("1000"));
        QCOMPARE(control<QLineEdit>(&s, "txt_mat_cost")->text(), QString("1000"));

        // Double-click brings the first code back too; the delete names the material.
        doubleClickRow(list, 0);
        // Double-click takes up the line: code M1 and quantity 40.
        QCOMPARE(code->currentText(), QString("M1"));
        QCOMPARE(qty->text(), QString("40"));
        auto *del = control<QToolButton>(&s, "cmd_delete");
        QVERIFY(del->isEnabled());
        // Cancelling the question keeps both lines.
        msgs.answer(false);
        click(del);
        QCOMPARE(msgs.texts(), QStringList{"Confirm deletion of selected material: M1"});
        QCOMPARE(list->rowCount(), 2);
        // The row is taken up again before answering yes.
        doubleClickRow(list, 0);
        msgs.answer(true);
        click(del);
        QVERIFY(!del->isEnabled());
        QCOMPARE(texts(list, 3), QStringList{"Wiring"});
        // Only the zero-amount Wiring line is left, so the stored material cost becomes 0.
        QCOMPARE(storedMaterial(f, "J-1"), 0.0);
    }

    // Amounts from 1e12 on are rounded to the cent as smaller ones are.
    void largeAmountsRoundExactly_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("profit");
        QTest::addColumn<QString>("personnel");
        QTest::addColumn<QString>("total");
        // 1000000000000.125 rounds half to even to .12.
        QTest::newRow("1e12, half to even") << "1000000000000.125" << "" << "1000000000000.12" << "1000000000000.12";
        QTest::newRow("14 digits") << "12345678901234.567" << "" << "12345678901234.57" << "12345678901234.57";
        QTest::newRow("15 digits") << "123456789012345.67" << "" << "123456789012345.67" << "123456789012345.67";
        // 12345678901234.57 x 1.1 = 13580246791358.027, which rounds to .03.
        QTest::newRow("profit on 1e13") << "12345678901234.57" << "10" << "12345678901234.57" << "13580246791358.03";
        // 999999999.995 rounds half to even to 1000000000.00, shown without decimals.
        QTest::newRow("below 1e12 as before") << "999999999.995" << "" << "1000000000" << "1000000000";
    }
    void largeAmountsRoundExactly()
    {
        QFETCH(QString, amount);
        QFETCH(QString, profit);
        QFETCH(QString, personnel);
        QFETCH(QString, total);
        // Only the engineering amount and the profit percentage are given; every other input is
        // empty.
        const CostChain c = CostEstimation::chain(amount, "", "", "", "", "", "", "", profit);
        QCOMPARE(c.persCost, personnel);
        QCOMPARE(c.projCost, total);
    }

    // The cost screen writes what it owns; hours and material cost kept
    // elsewhere that changed while it was open refuse the save, and are shown
    // again with the total they lead to.
    void saveRefusesFiguresChangedElsewhere_data()
    {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QString>("hours");    // engineering hours stored after the save
        QTest::addColumn<QString>("material"); // direct material cost stored after the save
        QTest::addColumn<QString>("shownTotal");
        // Engineering hours change to 12 on another screen: 12 x 100 + 1000 material = 2200.
        QTest::newRow("hours on the effort screen")
            << QStringList{"UPDATE est_summary SET fvq_ep_engr = 12 WHERE fvq_ep_project_id = 'J-1'"} << "12" << "1000"
            << "2200";
        // A line added to the list on another screen, its total stored there.
        QTest::newRow("material cost of the list")
            << QStringList{"INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_sub_assly, fmrp_mat_code, fmrp_tot_qty, "
                           "fmrp_rate) VALUES ('J-1', 'Extra', 'M2', 1, 500)",
                           "UPDATE est_summary SET fvq_ep_matl = 1500 WHERE fvq_ep_project_id = 'J-1'"}
            << "10" << "1500" << "2500";
    }
    void saveRefusesFiguresChangedElsewhere()
    {
        QFETCH(QStringList, change);
        QFETCH(QString, hours);
        QFETCH(QString, material);
        QFETCH(QString, shownTotal);
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        type(control<QLineEdit>(&s, "txt_engr_rate"), "100");
        // The changes land after the rate is typed and before the save, as edits on another screen
        // would.
        for (const QString &sql : std::as_const(change))
            f.exec(sql);
        click(control<QPushButton>(&s, "cmd_save_proj"));
        // The save is refused, and the changed figures stay as the other screen stored them.
        QCOMPARE(msgs.texts(), QStringList{CostEstimation::changedElsewhereText()});
        QCOMPARE(f.scalar("SELECT fvq_ep_engr FROM est_summary WHERE fvq_ep_project_id='J-1'").toString(), hours);
        QCOMPARE(f.scalar("SELECT fvq_ep_matl FROM est_summary WHERE fvq_ep_project_id='J-1'").toString(), material);
        // Nothing the screen typed is stored on the refused save.
        QVERIFY(f.scalar("SELECT fvq_ep_engr_rate FROM est_summary WHERE fvq_ep_project_id='J-1'").isNull());
        QVERIFY(!control<QPushButton>(&s, "cmd_rep")->isEnabled());
        // Shown again, the typed rate kept: the second save goes through.
        QCOMPARE(control<QLineEdit>(&s, "txt_eng_ph")->text(), hours);
        QCOMPARE(control<QLineEdit>(&s, "txt_engr_rate")->text(), QString("100"));
        QCOMPARE(control<QLineEdit>(&s, "txt_proj_cost")->text(), shownTotal);
        // The second save raises no further message and stores the rate with the new total.
        click(control<QPushButton>(&s, "cmd_save_proj"));
        QCOMPARE(msgs.texts().size(), 1);
        QCOMPARE(f.scalar("SELECT fvq_ep_engr FROM est_summary WHERE fvq_ep_project_id='J-1'").toString(), hours);
        QCOMPARE(f.scalar("SELECT fvq_ep_engr_rate FROM est_summary WHERE fvq_ep_project_id='J-1'").toDouble(), 100.0);
        QCOMPARE(f.scalar("SELECT fvq_ep_tot_price FROM est_summary WHERE fvq_ep_project_id='J-1'").toString(),
                 shownTotal);
    }

    // Rates and percentages typed and not saved survive a look at another tab.
    void tabSwitchKeepsTyping_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("material list") << 1;
        QTest::newRow("products and bills") << 2;
    }
    void tabSwitchKeepsTyping()
    {
        QFETCH(int, tab);
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        type(control<QLineEdit>(&s, "txt_engr_rate"), "100");
        type(control<QLineEdit>(&s, "txt_profit"), "20");
        chooseTab(s, tab);
        chooseTab(s, 0);
        QCOMPARE(control<QLineEdit>(&s, "txt_engr_rate")->text(), QString("100"));
        QCOMPARE(control<QLineEdit>(&s, "txt_profit")->text(), QString("20"));
        // 10 h x 100 = 1000; with the list's 1000 of material, 2000 + 20% profit = 2400.
        QCOMPARE(control<QLineEdit>(&s, "txt_engr_amt")->text(), QString("1000"));
        QCOMPARE(control<QLineEdit>(&s, "txt_proj_cost")->text(), QString("2400"));
        // The typed figures are still counted as unsaved after the tab change.
        QVERIFY(s.hasUnsavedTyping());
        QVERIFY(msgs.texts().isEmpty());
    }

    // The stored total price always follows the figures it is made of.
    void storedTotalFollowsItsFigures_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("total");
        // Saved: 10 h at 100, material 1000, 10 % profit: 2200.
        QTest::newRow("as saved") << "" << 2200.0;
        // 4 x 12.5 = 50 more material: (1000 + 1050) x 1.1 = 2255.
        QTest::newRow("a line added by hand") << "hand" << 2255.0;   // + 4 x 12.5
        // No material left: 1000 x 1.1 = 1100.
        QTest::newRow("the list emptied") << "empty" << 1100.0;
        // (12 x 100 + 1000) x 1.1 = 2420.
        QTest::newRow("hours of the effort estimate") << "hours" << 2420.0; // 12 h
    }
    void storedTotalFollowsItsFigures()
    {
        QFETCH(QString, step);
        QFETCH(double, total);
        TestFolder f;
        firm(f);
        double listed = 0;
        // Storing the list total first gives J-1 a material cost of 1000 to load.
        MaterialCostList(f.db()).refresh("J-1", &listed);
        CostFigures fig = CostEstimation(f.db()).load("J-1");
        fig.engRate = "100";
        fig.profit = "10";
        // An empty optional means the save was accepted.
        QVERIFY(!CostEstimation(f.db()).save("J-1", fig));
        if (step == "hand") {
            QVERIFY(!MaterialCostList(f.db()).save("J-1", {"Extra", "M1", "4"}));
            // Refreshing the list stores its new total, and the stored price is expected to
            // follow.
            MaterialCostList(f.db()).refresh("J-1", &listed);
        } else if (step == "empty") {
            f.exec("DELETE FROM matl_estimation");
            MaterialCostList(f.db()).refresh("J-1", &listed);
        } else if (step == "hours") {
            f.exec("UPDATE est_summary SET fvq_ep_engr = 12, fvq_ep_qa = 0, fvq_ep_labor = 0");
            // Hours changed directly in the store reach the price only through refreshTotal.
            CostEstimation(f.db()).refreshTotal("J-1");
        }
        QCOMPARE(f.scalar("SELECT fvq_ep_tot_price FROM est_summary WHERE fvq_ep_project_id='J-1'").toDouble(), total);
    }

    // No project chosen: every save of the screen says so and stores nothing.
    void savesWithoutProjectAreRefused_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("project cost") << 0 << "cmd_save_proj";
        QTest::newRow("material line") << 1 << "cmd_issue_matl";
        QTest::newRow("product") << 2 << "cmd_save_item";
    }
    void savesWithoutProjectAreRefused()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        TestFolder f;
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES ('M1', 'Steel plate', 'Kg')");
        f.exec("INSERT INTO products (fmrp_product) VALUES ('P')");
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        // No orders exist, so no project is chosen.
        QVERIFY(s.project().isEmpty());
        chooseTab(s, tab);
        // Every quantity and rate box is filled so that no blank-field check can answer instead of
        // the missing project.
        for (const char *box : {"txt_engr_rate", "txt_item_qty", "txt_qty"})
            control<QLineEdit>(&s, box)->setText("5");
        // A sub-assembly is given too, for the same reason.
        control<QComboBox>(&s, "cmb_assly")->setEditText("Frame");
        click(s.findChild<QAbstractButton *>(button));
        QCOMPARE(msgs.texts(), QStringList{CostEstimation::noProjectText()});
        // None of the three tables gets a row from any of the three saves.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM est_summary").toInt()
                     + f.scalar("SELECT COUNT(*) FROM matl_estimation").toInt()
                     + f.scalar("SELECT COUNT(*) FROM est_products").toInt(),
                 0);
    }

    // Stored rates and percentages longer than their boxes let the user type
    // are shown whole and saved back unchanged.
    void storedFiguresShownWholeAndSavedUnchanged_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("box");
        QTest::newRow("rate") << "fvq_ep_engr_rate" << "txt_engr_rate";
        QTest::newRow("percentage") << "fvq_ep_profit" << "txt_profit";
    }
    void storedFiguresShownWholeAndSavedUnchanged()
    {
        QFETCH(QString, column);
        QFETCH(QString, box);
        TestFolder f;
        firm(f);
        // 123456.25 is written straight to the store, longer than the box lets a user type.
        f.exec(QString("UPDATE est_summary SET %1 = 123456.25 WHERE fvq_ep_project_id = 'J-1'").arg(column));
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        // The stored figure is shown whole, not cut to the box's limit.
        QCOMPARE(control<QLineEdit>(&s, box.toLatin1().constData())->text(), QString("123456.25"));
        click(control<QPushButton>(&s, "cmd_save_proj"));
        QVERIFY(msgs.texts().isEmpty());
        // Saving unchanged writes back the same value, with no message.
        QCOMPARE(f.scalar(QString("SELECT %1 FROM est_summary WHERE fvq_ep_project_id='J-1'").arg(column)).toDouble(),
                 123456.25);
    }

    // A row taken up by double-click and saved unchanged leaves the store as
    // it was, whatever the length limit of the boxes it fills.
    void rowsLoadedAndSavedUnchanged_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("shown");
        // Material line: its quantity 123456.25 is longer than the box's limit.
        QTest::newRow("material line of 123456.25") << 1 << "LV_matl" << "cmd_issue_matl" << "txt_item_qty"
                                                    << "123456.25";
        // Product line: its quantity 0.5 must come back as 0.5.
        QTest::newRow("product quantity of 0.5") << 2 << "LV_mrp" << "cmd_save_item" << "txt_qty" << "0.5";
    }
    void rowsLoadedAndSavedUnchanged()
    {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(QString, save);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        TestFolder f;
        firm(f);
        // firm's line is replaced by one whose sub-assembly and quantity the test controls.
        f.exec("DELETE FROM matl_estimation");
        line(f, "J-1", "M1", 123456.25, 12.5, QVariant(), "Frame");
        f.exec("INSERT INTO products (fmrp_product) VALUES ('P')");
        f.exec("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES ('J-1', 'P', 0.5)");
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        chooseTab(s, tab);
        // The snapshot is taken after the tab is shown, so only the double-click and save are
        // compared.
        const QStringList before = estimateRows(f);
        doubleClickRow(control<ListView>(&s, list.toLatin1().constData()), 0);
        QCOMPARE(control<QLineEdit>(&s, box.toLatin1().constData())->text(), shown);
        click(s.findChild<QAbstractButton *>(save));
        QVERIFY(msgs.texts().isEmpty());
        // Taking up a row and saving it unchanged leaves all three tables exactly as they were.
        QCOMPARE(estimateRows(f), before);
    }
};

// Creates the application object and runs every private slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCosting)
#include "tst_costing.moc"
