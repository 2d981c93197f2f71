// Material estimation from the bills: the walk of the bills into material
// lines, one per product, path and item, and the newest receipt's price.
#include "estimation/frm_costing.h"
#include "estimation/materialcostlist.h"
#include "estimation/materialestimation.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include "widgets/statusnote.h"

#include <QtTest/QTest>

using namespace ScreenDriver;

// Drives MaterialEstimation, MaterialCostList and the frm_costing screen against a fresh
// TestFolder in each slot. The static helpers insert bill, sub-assembly bill, receipt and
// listed-product rows, and lines() reads a project's estimate back as text so that whole lists can
// be compared.
class TestMaterialEstimation : public QObject
{
    Q_OBJECT

    static void bom(TestFolder &f, const QString &product, const QString &item, const QString &code,
                    const QString &desc, double qty, const QString &nature)
    {
        f.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
               "VALUES (?,?,?,?,?,?)",
               {product, item, code, desc, qty, nature});
    }
    static void assly(TestFolder &f, const QString &assly, const QString &item, const QString &code,
                      const QString &desc, double qty, const QString &nature)
    {
        f.exec("INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, "
               "fmrp_nature) VALUES (?,?,?,?,?,?)",
               {assly, item, code, desc, qty, nature});
    }
    static void receipt(TestFolder &f, const QString &grr, const QString &code, const QVariant &date, double recd,
                        double accepted, const QVariant &amount)
    {
        // The balance quantity is set equal to the accepted quantity; the pricing cases vary only
        // the date, the received and accepted quantities and the amount.
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
               "ferm_balance_qty, ferm_amt_paid) VALUES (?,?,?,?,?,?,?)",
               {grr, code, date, recd, accepted, accepted, amount});
    }
    static void product(TestFolder &f, const QString &project, const QString &name, double qty)
    {
        f.exec("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES (?,?,?)",
               {project, name, qty});
    }
    // The project's lines as "product|assly|sub|subsub|desc|code|unit|total|rate", in store order.
    static QStringList lines(TestFolder &f, const QString &project)
    {
        QStringList out;
        // Ordered by id, so the expected lists also check the order in which a run writes its
        // lines.
        const auto rows = Db::rows(f.db(),
                                   "SELECT fmrp_product, fmrp_assly, fmrp_sub_assly, fmrp_sub_sub_assly, fmrp_item_desc, "
                                   "fmrp_mat_code, fmrp_unit_qty, fmrp_tot_qty, fmrp_rate FROM matl_estimation "
                                   "WHERE fvq_ep_proj_id = ? ORDER BY id",
                                   {project});
        for (const QSqlRecord &r : rows) {
            QStringList cells;
            for (int c = 0; c < 9; ++c)
                cells << (r.value(c).isNull() ? QStringLiteral("-") : r.value(c).toString());
            out << cells.join('|');
        }
        return out;
    }

private slots:
    // Runs once before any slot, so screens opened later start without remembered layout.
    void initTestCase() { ScreenBase::setLayoutMemory(false); }

    // The worked example: P x 2, M1 (3) bought out and S1 (2) made in-house of M2 (1.5).
    void explodesTheWorkedExample()
    {
        TestFolder f;
        bom(f, "P", "10", "M1", "Material one", 3, "Bought-out");
        bom(f, "P", "20", " ", "S1", 2, "Made Inhouse");
        assly(f, "S1", "10", "M2", "Material two", 1.5, "Bought-out");
        product(f, "J-1", "P", 2);
        // run returns a false value on success, so each QVERIFY(!...) asserts that the run
        // reported no failure.
        QVERIFY(!MaterialEstimation(f.db()).run("J-1"));
        // M1 is 3 per P x 2 P = 6; M2 is 1.5 per S1 x 2 S1 per P x 2 P = 6. A line taken straight
        // from the product's bill holds its description in the sub-assembly column and has no unit
        // quantity, while a line under S1 names S1 as its assembly. Both rates are 0, since there
        // are no receipts.
        QCOMPARE(lines(f, "J-1"), QStringList({"P|-|Material one|-|-|M1|-|6|0", "P|S1|-|-|Material two|M2|1.5|6|0"}));
    }

    // Every case of the walk in one product: A (bought out and sub-contracted),
    // B (made in-house without bill), C, D, E, F, G, and a made-in-house row at
    // the third level that is written, not walked into.
    void walksEveryCase()
    {
        TestFolder f;
        bom(f, "P", "1", "M1", "Bolt", 2, "Bought-out");
        bom(f, "P", "2", " ", "Painting", 1, "Sub-contracted");
        bom(f, "P", "3", " ", "Cover", 1, "Made Inhouse"); // no bill: B
        bom(f, "P", "4", " ", "Frame", 2, "Made Inhouse");
        assly(f, "Frame", "1", "M2", "Plate", 3, "Bought-out");     // C
        assly(f, "Frame", "2", " ", "Bracket", 1, "Made Inhouse");   // no bill: D
        assly(f, "Frame", "3", " ", "Arm", 2, "Made Inhouse");
        assly(f, "Arm", "1", "M3", "Rod", 1.5, "Bought-out");        // E
        assly(f, "Arm", "2", " ", "Pin", 1, "Made Inhouse");         // no bill: F
        assly(f, "Arm", "3", " ", "Joint", 2, "Made Inhouse");
        assly(f, "Joint", "1", "M4", "Ball", 0.5, "Bought-out");      // G
        assly(f, "Joint", "2", " ", "Seal", 1, "Made Inhouse");       // G, not walked into
        assly(f, "Seal", "1", "M5", "Rubber", 9, "Bought-out");       // never reached
        product(f, "J-1", "P", 1);
        QVERIFY(!MaterialEstimation(f.db()).run("J-1"));
        // Quantities multiply down the path. Plate is 3 x 2 Frame = 6, Rod 1.5 x 2 Arm x 2 Frame =
        // 6, Ball 0.5 x 2 x 2 x 2 = 4 and Seal 1 x 2 x 2 x 2 = 8. A made-in-house item without a
        // bill becomes its own uncoded line, such as Cover at 1 and Bracket at 1 x 2 = 2. Rubber
        // under Seal never appears.
        QCOMPARE(lines(f, "J-1"), QStringList({
                                      "P|-|Bolt|-|-|M1|-|2|0",
                                      "P|-|Painting|-|-| |-|1|0",
                                      "P|Cover|-|-|Cover|-|1|1|0",
                                      "P|Frame|-|-|Plate|M2|3|6|0",
                                      "P|Frame|-|-|Bracket|-|1|2|0",
                                      "P|Frame|Arm|-|Rod|M3|1.5|6|0",
                                      "P|Frame|Arm|-|Pin|-|1|4|0",
                                      "P|Frame|Arm|Joint|Ball|M4|0.5|4|0",
                                      "P|Frame|Arm|Joint|Seal| |1|8|0",
                                  }));
    }

    // A path met twice adds its total to one line; sub-contracted items of one
    // bill keep a line each, told apart by their description.
    void repeatedVisitsAddAndUncodedItemsStayApart()
    {
        TestFolder f;
        bom(f, "P", "1", "M1", "Bolt", 2, "Bought-out");
        bom(f, "P", "2", " ", "S1", 1, "Made Inhouse");
        bom(f, "P", "3", "M1", "Bolt", 3, "Bought-out");
        bom(f, "P", "4", " ", "S1", 2, "Made Inhouse");
        assly(f, "S1", "1", " ", "Welding", 1, "Sub-contracted");
        assly(f, "S1", "2", " ", "Grinding", 2, "Sub-contracted");
        product(f, "J-1", "P", 1);
        QVERIFY(!MaterialEstimation(f.db()).run("J-1"));
        // M1 totals 2 + 3 = 5 on one line. S1 is met with 1 and then 2, so its path totals 3:
        // Welding is 1 x 3 = 3 and Grinding 2 x 3 = 6. Both carry a one-space code, yet they stay
        // two lines.
        QCOMPARE(lines(f, "J-1"), QStringList({"P|-|Bolt|-|-|M1|-|5|0", "P|S1|-|-|Welding| |1|3|0",
                                               "P|S1|-|-|Grinding| |2|6|0"}));
    }

    // Bill rows of one code are one line only when their descriptions agree
    // (letter case aside); otherwise each keeps its description.
    void linesKeyedByCodeAndDescription_data()
    {
        // Each row reads code;description;qty and is written in order as items 1, 2, and so on of
        // P's bill.
        QTest::addColumn<QStringList>("rows"); // code;description;qty on the product's bill
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two descriptions") << QStringList{"M1;Bolt M8;2", "M1;Bolt M8 zinc;3"}
                                          << QStringList{"P|-|Bolt M8|-|-|M1|-|2|0", "P|-|Bolt M8 zinc|-|-|M1|-|3|0"};
        QTest::newRow("one description, summed") << QStringList{"M1;Bolt M8;2", "M1;Bolt M8;3"}
                                                 << QStringList{"P|-|Bolt M8|-|-|M1|-|5|0"};
        // The merged line keeps the first row's spelling, M1 and Bolt M8, and sums 2 + 3.
        QTest::newRow("letter case only") << QStringList{"M1;Bolt M8;2", "m1;BOLT M8;3"}
                                          << QStringList{"P|-|Bolt M8|-|-|M1|-|5|0"};
    }
    void linesKeyedByCodeAndDescription()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        TestFolder f;
        int item = 1;
        for (const QString &r : std::as_const(rows)) {
            const QStringList c = r.split(';');
            bom(f, "P", QString::number(item++), c[0], c[1], c[2].toDouble(), "Bought-out");
        }
        product(f, "J-1", "P", 1);
        QVERIFY(!MaterialEstimation(f.db()).run("J-1"));
        QCOMPARE(lines(f, "J-1"), expected);
    }

    // What a run reports: its lines, the rates it set on the project's lines
    // only, and the listed products that have no bill.
    void runReportsWhatItDid_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("priced");
        QTest::addColumn<QStringList>("withoutBill");
        // P's bill writes two lines, M1 and M2; only M1 has a receipt, so one line is priced.
        QTest::newRow("every product has a bill") << QStringList{"P"} << 2 << 1 << QStringList{};
        QTest::newRow("one without a bill") << QStringList{"P", "Q"} << 2 << 1 << QStringList{"Q"};
        // Listed products without a bill are reported by name and write no lines.
        QTest::newRow("none has a bill") << QStringList{"Q", "R"} << 0 << 0 << QStringList{"Q", "R"};
    }
    void runReportsWhatItDid()
    {
        QFETCH(QStringList, listed);
        QFETCH(int, written);
        QFETCH(int, priced);
        QFETCH(QStringList, withoutBill);
        TestFolder f;
        bom(f, "P", "10", "M1", "Material one", 3, "Bought-out");
        bom(f, "P", "20", "M2", "Material two", 1, "Bought-out");
        receipt(f, "G1", "M1", "2026-01-01", 2, 2, 20);
        // Another project's line of a priced material keeps its rate.
        f.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_sub_assly, fmrp_mat_code, fmrp_tot_qty, fmrp_rate) "
               "VALUES ('J-2', 'Other', 'M1', 1, 7)");
        for (const QString &p : std::as_const(listed))
            product(f, "J-1", p, 1);
        MaterialEstimation::Result r;
        QVERIFY(!MaterialEstimation(f.db()).run("J-1", &r));
        QCOMPARE(r.lines, written);
        QCOMPARE(r.priced, priced);
        QCOMPARE(r.withoutBill, withoutBill);
        // M1 is priced at 20 / 2 = 10 for J-1, yet J-2's line still holds 7.
        QCOMPARE(lines(f, "J-2"), QStringList({"-|-|Other|-|-|M1|-|1|7"}));
    }

    void pricesAtTheNewestReceipt_data()
    {
        // An optional |code suffix gives the receipt's material code, M1 when it is absent; an
        // empty date or amount is stored as Null.
        QTest::addColumn<QStringList>("receipts"); // grr;date;recd;accepted;amount ("" = Null)
        QTest::addColumn<double>("rate");
        QTest::newRow("no receipt") << QStringList{} << 0.0;
        // G2 has the newest date, so the rate is 125 / 10 = 12.5; G3 has a larger amount but an
        // older date and is passed over.
        QTest::newRow("newest date wins") << QStringList{"G1;2026-03-01;10;10;100", "G2;2026-05-01;10;10;125",
                                                         "G3;2026-04-01;10;10;300"}
                                          << 12.5;
        // With nothing accepted, the amount is divided by the received quantity: 100 / 8 = 12.5.
        QTest::newRow("nothing accepted: received") << QStringList{"G1;2026-03-01;8;0;100"} << 12.5;
        // 100 / 8 accepted = 12.5, not 100 / 10 received.
        QTest::newRow("part rejected: per accepted") << QStringList{"G1;2026-03-01;10;8;100"} << 12.5;
        // The undated opening-balance row is used when it is alone: 10 / 4 = 2.5.
        QTest::newRow("opening balance only") << QStringList{"Opening Balance;;4;4;10"} << 2.5;
        // A dated receipt is taken over the undated one: 7 / 2 = 3.5.
        QTest::newRow("dated before opening balance") << QStringList{"Opening Balance;;4;4;10", "G1;2026-01-01;2;2;7"}
                                                      << 3.5;
        // 1 / 8 = 0.125 is stored as 0.12, the even neighbour at two decimals.
        QTest::newRow("rounded half to even") << QStringList{"G1;2026-01-01;8;8;1"} << 0.12;
        // Zero quantities give rate 0 rather than a failed division.
        QTest::newRow("no quantity") << QStringList{"G1;2026-01-01;0;0;100"} << 0.0;
        QTest::newRow("no amount") << QStringList{"G1;2026-01-01;5;5;"} << 0.0;
        // The receipt names m1 while the bill names M1; the rate 9 / 2 = 4.5 shows that codes
        // match regardless of letter case.
        QTest::newRow("code in other letter case") << QStringList{"G1;2026-01-01;2;2;9|m1"} << 4.5;
    }
    void pricesAtTheNewestReceipt()
    {
        QFETCH(QStringList, receipts);
        QFETCH(double, rate);
        TestFolder f;
        for (const QString &r : receipts) {
            const QStringList codeSplit = r.split('|');
            const QStringList p = codeSplit.at(0).split(';');
            receipt(f, p[0], codeSplit.value(1, "M1"), p[1].isEmpty() ? QVariant() : QVariant(p[1]), p[2].toDouble(),
                    p[3].toDouble(), p[4].isEmpty() ? QVariant() : QVariant(p[4].toDouble()));
        }
        bom(f, "P", "1", "M1", "Bolt", 2, "Bought-out");
        product(f, "J-1", "P", 1);
        QVERIFY(!MaterialEstimation(f.db()).run("J-1"));
        QCOMPARE(f.scalar("SELECT fmrp_rate FROM matl_estimation").toDouble(), rate);
        // latestRate, called directly, agrees with the rate the run stored.
        QCOMPARE(MaterialEstimation::latestRate(f.db(), "M1"), rate);
    }

    // A second run gives the same lines, drops the lines added by hand and
    // reprices every project's lines.
    void secondRunReplacesTheProjectsLines()
    {
        TestFolder f;
        bom(f, "P", "10", "M1", "Material one", 3, "Bought-out");
        bom(f, "P", "20", " ", "S1", 2, "Made Inhouse");
        assly(f, "S1", "10", "M2", "Material two", 1.5, "Bought-out");
        product(f, "J-1", "P", 2);
        f.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_sub_assly, fmrp_mat_code, fmrp_tot_qty, fmrp_rate) "
               "VALUES ('J-2', 'Other', 'M1', 1, 0)");
        MaterialEstimation est(f.db());
        QVERIFY(!est.run("J-1"));
        const QStringList first = lines(f, "J-1");
        // Adds a hand line to J-1 through MaterialCostList, making three lines.
        QVERIFY(!MaterialCostList(f.db()).save("J-1", {"Extra", "M1", "4"}));
        QCOMPARE(lines(f, "J-1").size(), 3);
        // The receipt arrives after the first run, so only the second run can price M1: 20 / 2 =
        // 10.
        receipt(f, "G1", "M1", "2026-01-01", 2, 2, 20);
        QVERIFY(!est.run("J-1"));
        QStringList expected = first;
        // The expected list is the first run's list with M1's rate of 0 turned into 10; the hand
        // line is no longer there.
        expected[0].replace(QRegularExpression("\\|0$"), "|10");
        QCOMPARE(lines(f, "J-1"), expected);
        // Another project's estimate is kept as it was made, rate included.
        QCOMPARE(lines(f, "J-2"), QStringList({"-|-|Other|-|-|M1|-|1|0"}));
    }

    void productChecks_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << "  " << "Quantity is blank";
        // A negative quantity is refused with its own message.
        QTest::newRow("pasted below 0") << "-5" << "Quantity can not be below 0";
        QTest::newRow("fine") << "12" << "";
    }
    void productChecks()
    {
        QFETCH(QString, qty);
        QFETCH(QString, message);
        TestFolder f;
        const auto r = MaterialEstimation(f.db()).saveProduct("J-1", "P", qty);
        // saveProduct returns an empty result when it accepts the quantity, and otherwise one that
        // holds the message shown.
        QCOMPARE(r ? r->message : QString(), message);
        // A refused quantity writes no est_products row; an accepted one writes exactly one.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM est_products").toInt(), message.isEmpty() ? 1 : 0);
    }

    // The tab as a user works it: list a product, run, see the lines on the
    // material tab and the direct material cost on the summary.
    void screenEstimatesFromTheListedProducts()
    {
        TestFolder f;
        f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('Acme', 'J-1', 'NO')");
        f.exec("INSERT INTO products (fmrp_product) VALUES ('P')");
        bom(f, "P", "10", "M1", "Material one", 3, "Bought-out");
        bom(f, "P", "20", " ", "S1", 2, "Made Inhouse");
        assly(f, "S1", "10", "M2", "Material two", 1.5, "Bought-out");
        // 50 / 4 = 12.5 per unit of M1.
        receipt(f, "G1", "M1", "2026-01-01", 4, 4, 50);  // 12.5
        // 3 / 2 = 1.5 per unit of M2.
        receipt(f, "G2", "M2", "2026-01-01", 2, 2, 3);   // 1.5
        ScriptedMessages msgs;
        frm_costing s;
        show(&s);
        auto *tabs = control<QTabWidget>(&s, "SSTab1");
        // Clicks the header of the third tab, which holds the product list and the run button.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        QCOMPARE(tabs->currentIndex(), 2);
        StatusNote::clearLast();
        click(control<QPushButton>(&s, "cmd_est_matl"));
        // With no product listed, the run is refused with a message and leaves no status note.
        QCOMPARE(msgs.texts(), QStringList{"No products are selected"});
        QCOMPARE(StatusNote::last(), QString()); // nothing was estimated
        click(control<QToolButton>(&s, "cmd_save_item"));
        QCOMPARE(msgs.texts().last(), QString("Quantity is blank"));
        auto *qty = control<QLineEdit>(&s, "txt_qty");
        qty->setFocus();
        // The quantity box takes at most two characters, so typing 2.5x stops at 2.
        QTest::keyClicks(qty, "2.5x"); // two characters at most
        QCOMPARE(qty->text(), QString("2."));
        qty->selectAll();
        // Selecting all first lets the single 2 replace 2. instead of being appended.
        QTest::keyClicks(qty, "2");
        click(control<QToolButton>(&s, "cmd_save_item"));
        auto *list = control<ListView>(&s, "LV_mrp");
        QCOMPARE(texts(list, 1), QStringList{"P"});
        QCOMPARE(texts(list, 2), QStringList{"2"});
        click(control<QPushButton>(&s, "cmd_est_matl"));
        QVERIFY(control<QLineEdit>(&s, "txt_processing")->isHidden());
        // Only the start of the note is compared; both lines are priced, since each material has a
        // receipt.
        QVERIFY2(StatusNote::last().startsWith(QString::fromUtf8(
                     "Saved the material estimate of project \u201cJ-1\u201d: 2 line(s), 2 priced in ")),
                 qPrintable(StatusNote::last()));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        auto *matl = control<ListView>(&s, "LV_matl");
        // Column 9 holds the amounts: M1 is 6 x 12.5 = 75, and M2 is 1.5 x 2 x 2 = 6 at 1.5 = 9,
        // which sum to 84.
        QCOMPARE(texts(matl, 9), QStringList({"75", "9"}));
        QCOMPARE(control<QLineEdit>(&s, "txt_tot_mat_cost")->text(), QString("84"));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
        // The summary tab and the stored est_summary row show the same 84.
        QCOMPARE(control<QLineEdit>(&s, "txt_matl_cost")->text(), QString("84"));
        QCOMPARE(f.scalar("SELECT fvq_ep_matl FROM est_summary WHERE fvq_ep_project_id='J-1'").toDouble(), 84.0);

        // Deleting the product keeps its lines until the next run.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
        // Double-clicking the row selects it, which enables the delete button.
        doubleClickRow(list, 0);
        QVERIFY(control<QToolButton>(&s, "cmd_del_item")->isEnabled());
        // Answers yes to the confirmation that the delete click raises.
        msgs.answer(true);
        click(control<QToolButton>(&s, "cmd_del_item"));
        QCOMPARE(msgs.texts().last(), QString("Do you wish to delete :P"));
        QCOMPARE(list->rowCount(), 0);
        // Both lines written by the run stay in matl_estimation after the product is deleted.
        QCOMPARE(lines(f, "J-1").size(), 2);
    }
};

QTEST_MAIN(TestMaterialEstimation)
#include "tst_material_estimation.moc"
