// Customer Orders and Define Production Program driven as a user drives
// them, and the road of a new user from a product to its production program.
#include "base/session.h"
#include "planning/frm_bom.h"
#include "planning/frm_cust_ord.h"
#include "planning/frm_pdn_pgm.h"
#include "reporting/reportrequest.h"
#include "widgets/statusnote.h"
#include "support/golden.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

namespace {

// Seeds three project-type tasks, three products and three orders over two customers, inserted out
// of name order so that the screen's sorting decides what loads first. One order is stored closed
// and one has an empty phone. Only one order has lines, and one of those lines has no delivery
// date. Every test on these screens relies on exactly these rows.
void fixture(TestFolder &f)
{
    f.exec("INSERT INTO tvqep_task_master (fvq_ep_prjtype, fvq_ep_phase, fvq_ep_task) VALUES "
           "('Special Machine', 'Design', 'Layout'), ('Material Handling', 'Design', 'Layout'), "
           "('Material Handling', 'Build', 'Weld')");
    f.exec("INSERT INTO products (fmrp_product) VALUES ('Press'), ('Conveyor'), ('Feeder')");
    f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_ord_dt, co_cust_name, co_del_ad1, co_del_ad2, co_del_city, "
           "co_del_zip, co_del_ph, co_prj_type, co_closed) VALUES "
           "('Konkan Agro', 'KA-2', '2026-02-01', 'Mr. Sawant', 'MIDC Lote', 'Khed', 'Ratnagiri', 415722, '02356-272010', "
           "'Material Handling', 'YES'),"
           "('Deccan Cements', 'DC-1', '2026-01-15', 'Mr. Joshi', 'Plant 2', 'Daund', 'Daund', 413801, '02117-262400', "
           "'Special Machine', 'NO'),"
           "('Konkan Agro', 'KA-1', '2026-01-05', 'Mr. Sawant', 'MIDC Lote', 'Khed', 'Ratnagiri', 415722, '', "
           "'Material Handling', 'NO')");
    f.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, ferm_dt_del) VALUES "
           "('Deccan Cements', 'DC-1', 'Conveyor', 2, '2026-06-30'), ('Deccan Cements', 'DC-1', 'Feeder', 1, NULL)");
}

// Replaces the whole text of an editable combo through keystrokes, so the screen's key handlers
// react as they do for a user. Selecting all and pressing Backspace clears the old text first;
// without it the new text would be appended. Callers then press Tab, because the tests expect the
// screen to act when the field is left.
void typeInto(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(combo->lineEdit(), text);
}

// Replaces a line edit's text key by key, so any character filter on the box sees each typed
// character. That is how the tests can check which characters the box drops.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

class TestProjects : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test, so each test starts with the same role whatever an earlier test set.
    void init() { Session::setRole(QStringLiteral("Administrator")); }

    void firstCustomersFirstProjectShows()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        frm_cust_ord w;
        show(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Customer Orders"));
        // The customer first in name order is loaded, although its order was inserted after the
        // other customer's.
        QCOMPARE(w.cmb_cust->currentText(), QStringLiteral("Deccan Cements"));
        QCOMPARE(w.cmb_pono->currentText(), QStringLiteral("DC-1"));
        QCOMPARE(w.dt_podt->date(), QDate(2026, 1, 15));
        // The one date form of every screen and list.
        QCOMPARE(w.dt_podt->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(w.dt_podt->text(), QStringLiteral("15/01/2026"));
        QCOMPARE(w.cmb_del_city->currentText(), QStringLiteral("Daund"));
        QCOMPARE(w.cmb_proj_type->currentText(), QStringLiteral("Special Machine"));
        QCOMPARE(w.txt_zip->text(), QStringLiteral("413801"));
        QVERIFY(!w.Option1->isChecked());
        QCOMPARE(w.LV_po_items->headers(), (QStringList{"S No", "Product", "Product Qty", "Delivery Date"}));
        QCOMPARE(texts(w.LV_po_items, 1), (QStringList{"Conveyor", "Feeder"}));
        // A line stored without a delivery date shows a single space, not an empty cell.
        QCOMPARE(texts(w.LV_po_items, 3), (QStringList{"30/06/2026", " "}));
        // Products in name order.
        QCOMPARE(w.cmb_mat_code->itemText(0), QStringLiteral("Conveyor"));
        // Checking index 0 and index 2 of the three products shows the list is sorted, not in
        // insert order.
        QCOMPARE(w.cmb_mat_code->itemText(2), QStringLiteral("Press"));

        // The other customer: its projects listed sorted, the first loaded.
        typeInto(w.cmb_cust, "Konkan Agro");
        // Leaving the combo with Tab is what loads the customer's projects; typing alone is not
        // checked here.
        QTest::keyClick(w.cmb_cust, Qt::Key_Tab);
        // This customer has two projects. The one with the lower id is loaded, although it was
        // inserted last.
        QCOMPARE(w.cmb_pono->count(), 2);
        QCOMPARE(w.cmb_pono->currentText(), QStringLiteral("KA-1"));
        QCOMPARE(w.cmb_proj_type->currentText(), QStringLiteral("Material Handling"));
        // That project has no lines, so the two lines of the previous customer's project must be
        // cleared from the list.
        QCOMPARE(w.LV_po_items->rowCount(), 0);
        QVERIFY(!w.Option1->isChecked());
        typeInto(w.cmb_pono, "KA-2");
        QTest::keyClick(w.cmb_pono, Qt::Key_Tab);
        // This project is stored closed, so loading it switches the mark on.
        QVERIFY(w.Option1->isChecked());
        QCOMPARE(w.dt_podt->date(), QDate(2026, 2, 1));
        // Clicking the mark again does not switch it off; another project does.
        click(w.Option1);
        QVERIFY(w.Option1->isChecked());
        typeInto(w.cmb_pono, "KA-1");
        QTest::keyClick(w.cmb_pono, Qt::Key_Tab);
        QVERIFY(!w.Option1->isChecked());
    }

    void projectDate_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<bool>("saved");
        QTest::newRow("tomorrow") << 1 << false;
        // A date after today is refused before any question is asked; today itself is accepted.
        QTest::newRow("today") << 0 << true;
    }
    void projectDate()
    {
        QFETCH(int, daysAhead);
        QFETCH(bool, saved);
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        frm_cust_ord w;
        show(&w);
        // A new customer and project typed, then the header.
        typeInto(w.cmb_cust, "O'Neil Works");
        QTest::keyClick(w.cmb_cust, Qt::Key_Tab);
        typeInto(w.cmb_pono, "ON-1");
        QTest::keyClick(w.cmb_pono, Qt::Key_Tab);
        // The date is set on the picker directly rather than typed.
        w.dt_podt->setDate(QDate::currentDate().addDays(daysAhead));
        typeInto(w.cmb_del_city, "Pune");
        // The typed zip contains a letter and the phone contains a letter and a space. The checks
        // below show the boxes keep digits, plus the dash in the phone.
        retype(w.txt_zip, "41a1001");
        retype(w.txt_phno, "020-x2545 1");
        QCOMPARE(w.txt_zip->text(), QStringLiteral("411001"));
        QCOMPARE(w.txt_phno->text(), QStringLiteral("020-25451"));
        // The answer is queued before the click because the question is raised inside it. The
        // refused case queues none, since it is stopped before any question.
        if (saved)
            msgs.answer(true);
        click(w.cmd_save_po);
        if (!saved) {
            QCOMPARE(msgs.texts(), QStringList{"Customer Order date needs to be today or earlier"});
            // Still the three fixture rows: the refused save wrote nothing.
            QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_cust_ord").toInt(), 3);
            return;
        }
        QCOMPARE(msgs.texts(), QStringList{"Do you want to save Customer order Details?"});
        // The user asked to save: Enter means Yes; the note names the project.
        QVERIFY(msgs.shown.constLast().defaultYes);
        // The check stops after " in ", so whatever the note says after that is left open. The id
        // sits between curly quotes.
        QVERIFY2(StatusNote::last().startsWith(QStringLiteral("Saved project \u201cON-1\u201d of O'Neil Works in ")),
                 qPrintable(StatusNote::last()));
        // The fields are joined into one string so a single comparison covers them. The closed
        // flag is stored as NO by default, and the date is stored in ISO form although the screen
        // shows day first.
        QCOMPARE(f.scalar("SELECT co_del_city || '|' || co_del_zip || '|' || co_del_ph || '|' || co_closed || '|' || co_ord_dt "
                          "FROM fmrp_cust_ord WHERE co_cust_id=?", {"O'Neil Works"}).toString(),
                 "Pune|411001|020-25451|NO|" + QDate::currentDate().toString(Qt::ISODate));
        // The customer shows in the drop-down only when the screen opens again.
        QCOMPARE(w.cmb_cust->findText("O'Neil Works"), -1);
        // A fresh instance reads the customers again when it is built, without being shown.
        frm_cust_ord again;
        QVERIFY(again.cmb_cust->findText("O'Neil Works") >= 0);
    }

    void answeringNoSavesNothing()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        frm_cust_ord w;
        show(&w);
        // The loaded project's contact name is changed and the save question is answered No, so
        // the stored name must stay as in the fixture.
        retype(w.txt_cust_name, "Mr. V. Joshi");
        msgs.answer(false);
        click(w.cmd_save_po);
        QCOMPARE(f.scalar("SELECT co_cust_name FROM fmrp_cust_ord WHERE co_ord_id='DC-1'").toString(), QStringLiteral("Mr. Joshi"));
    }

    void linesSavedReplacedAndDeleted()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        frm_cust_ord w;
        show(&w);
        // Quantity 0 or empty is refused.
        for (const QString qty : {"", "0"}) {
            retype(w.txt_item_qty, qty);
            click(w.cmd_save_item);
            QCOMPARE(msgs.last(), QStringLiteral("Quantity shgould be greater than zero"));
            QVERIFY(w.txt_item_qty->hasFocus());
        }
        // Exactly one message per refusal and no others.
        QCOMPARE(msgs.texts().size(), 2);
        // Whole units only are typed.
        retype(w.txt_item_qty, "3.5");
        // The dot is dropped, not rounded, so 3.5 typed becomes 35.
        QCOMPARE(w.txt_item_qty->text(), QStringLiteral("35"));

        // Conveyor again: its line replaced, not doubled.
        w.cmb_mat_code->setFocus();
        // A lowercase prefix followed by Return completes to the product whose name starts with
        // it, matched regardless of letter case.
        QTest::keyClicks(w.cmb_mat_code, "conv");
        QTest::keyClick(w.cmb_mat_code, Qt::Key_Return);
        QCOMPARE(w.cmb_mat_code->currentText(), QStringLiteral("Conveyor"));
        retype(w.txt_item_qty, "5");
        w.dt_delivery->setDate(QDate(2026, 9, 1));
        click(w.cmd_save_item);
        // The message count is unchanged: replacing an existing line asks nothing.
        QCOMPARE(msgs.texts().size(), 2);
        // The quantity box is emptied after a line is saved.
        QCOMPARE(w.txt_item_qty->text(), QString());
        QCOMPARE(texts(w.LV_po_items, 1), (QStringList{"Conveyor", "Feeder"}));
        QCOMPARE(texts(w.LV_po_items, 2), (QStringList{"5", "1"}));
        // The replaced line also takes the new delivery date, while the other line still has none.
        QCOMPARE(texts(w.LV_po_items, 3), (QStringList{"01/09/2026", " "}));

        // The double-clicked line is the one deleted, after OK.
        doubleClickRow(w.LV_po_items, 1);
        QCOMPARE(w.cmb_mat_code->currentText(), QStringLiteral("Feeder"));
        QCOMPARE(w.txt_item_qty->text(), QStringLiteral("1"));
        QCOMPARE(w.dt_delivery->date(), QDate(2026, 9, 1)); // no date stored: the picker keeps its own
        QVERIFY(w.cmd_del_item->isEnabled());
        // The first delete is answered No. The button is disabled all the same and both rows
        // remain.
        msgs.answer(false);
        click(w.cmd_del_item);
        QVERIFY(!w.cmd_del_item->isEnabled());
        QCOMPARE(w.LV_po_items->rowCount(), 2);
        // The line must be double-clicked again because the refused delete disabled the button.
        doubleClickRow(w.LV_po_items, 1);
        msgs.answer(true);
        click(w.cmd_del_item);
        // Skipping the first two messages (the quantity refusals) leaves the two delete questions,
        // both naming the same product.
        QCOMPARE(msgs.texts().mid(2), (QStringList{"You are Deleting : Feeder", "You are Deleting : Feeder"}));
        QCOMPARE(texts(w.LV_po_items, 1), QStringList{"Conveyor"});
        // The delete reaches the store, not only the list.
        QCOMPARE(f.scalar("SELECT count(*) FROM co_items").toInt(), 1);
    }

    void programEntries()
    {
        TestFolder f;
        fixture(f);
        // A second customer with the same project id, to show which customer the program screen
        // picks.
        f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id) VALUES ('Other', 'KA-1')");
        // A completed program entry exists before the screen opens, so the list starts with one
        // row.
        f.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_end_dt, fmrp_closed) VALUES "
               "('KA-2', '2026-01-10', '2026-04-28', 'YES')");
        ScriptedMessages msgs;
        frm_pdn_pgm w;
        show(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Define Production Program"));
        // Renamable under the key "Product Name", whose delivered caption it takes.
        QCOMPARE(w.Label1->text(), QStringLiteral("Product Name"));
        QCOMPARE(w.chk_closed->text(), QStringLiteral("Completed"));
        QCOMPARE(w.LV_mrp->headers(), (QStringList{"S No", "Project Id", "Starting Date", "Completion Date", "Completed ?"}));
        // Project ids in store order, the first chosen with its customer.
        QCOMPARE(w.cmb_products->currentText(), QStringLiteral("KA-2"));
        // The customer comes from the chosen project and cannot be edited.
        QCOMPARE(w.txt_cust->text(), QStringLiteral("Konkan Agro"));
        QVERIFY(!w.txt_cust->isEnabled());
        // The start date defaults to today.
        QCOMPARE(w.dt_stdt->date(), QDate::currentDate());
        QCOMPARE(texts(w.LV_mrp, 4), QStringList{"Completed"});
        // The stored ISO end date is shown day first.
        QCOMPARE(texts(w.LV_mrp, 3), QStringList{"28/04/2026"});

        // One project from two dates: two entries, both open.
        w.cmb_products->setFocus();
        // End moves to the last project id in the combo.
        QTest::keyClick(w.cmb_products, Qt::Key_End);
        QCOMPARE(w.cmb_products->currentText(), QStringLiteral("KA-1"));
        // Used by two customers: the first found shows.
        QCOMPARE(w.txt_cust->text(), QStringLiteral("Konkan Agro"));
        // Two saves with different start dates for the same project make two entries, so an entry
        // is told apart by project and start date.
        w.dt_stdt->setDate(QDate(2026, 3, 1));
        click(w.cmd_save_item);
        w.dt_stdt->setDate(QDate(2026, 5, 1));
        click(w.cmd_save_item);
        QCOMPARE(texts(w.LV_mrp, 1), (QStringList{"KA-2", "KA-1", "KA-1"}));
        // New entries are open, which the list shows as a single space.
        QCOMPARE(texts(w.LV_mrp, 4), (QStringList{"Completed", " ", " "}));

        // Completed later by saving the same project and date ticked.
        doubleClickRow(w.LV_mrp, 1);
        QCOMPARE(w.dt_stdt->date(), QDate(2026, 3, 1));
        w.chk_closed->setChecked(true);
        // Saving the same project and date again updates that entry in place: the list still has
        // three rows.
        click(w.cmd_save_item);
        QCOMPARE(texts(w.LV_mrp, 4), (QStringList{"Completed", "Completed", " "}));
        // Only the entry with the later start date is still open.
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_prod_pgm WHERE fmrp_closed='NO'").toInt(), 1);

        // Delete asks with the project id and removes only that date's entry.
        doubleClickRow(w.LV_mrp, 2);
        QCOMPARE(w.dt_stdt->date(), QDate(2026, 5, 1));
        msgs.answer(true);
        click(w.cmd_del_item);
        // The question names only the project id, not the date being deleted.
        QCOMPARE(msgs.texts(), QStringList{"Do you wish to delete :KA-1"});
        // The deleted entry's start date is gone, and both other entries keep theirs.
        QCOMPARE(texts(w.LV_mrp, 2), (QStringList{"10/01/2026", "01/03/2026"}));
        // Delete stays disabled until another row is double-clicked.
        QVERIFY(!w.cmd_del_item->isEnabled());
    }

    // A new user's road: a product with a three-level bill, printed, ordered
    // by a customer project, put into the production program.
    void newUsersRoad()
    {
        TestFolder f;
        // The company name is the first parameter of the bill report below.
        f.exec("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname) VALUES ('Mixer Works')");
        // Two materials: the plate ends up at the bottom of the sub-assembly chain, and the motor
        // is picked by its code typed in lowercase.
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
               "('RM-PLATE', 'MS plate', 'Kg'), ('EL-MOTOR', 'Motor 2 HP', 'Nos')");
        f.exec("INSERT INTO tvqep_task_master (fvq_ep_prjtype, fvq_ep_phase, fvq_ep_task) VALUES ('Special Machine', 'D', 'T')");
        f.exec("INSERT INTO products (fmrp_product) VALUES ('Mixer')");
        ScriptedMessages msgs;
        {
            frm_bom bom;
            show(&bom);
            // Enters one bill line as a user would. A bought-out line picks a material by typing
            // into the material combo, while the other natures type a free description.
            auto item = [&](const char *no, const char *qty, const char *nature, const char *codeOrDesc) {
                retype(bom.txt_item_no, no);
                retype(bom.txt_item_qty, qty);
                bom.cmb_nature->setCurrentIndex(bom.cmb_nature->findText(nature));
                // setCurrentIndex does not emit activated, which Qt raises only on user
                // interaction, so the signal is emitted here for the screen's handler.
                emit bom.cmb_nature->activated(bom.cmb_nature->currentIndex());
                if (QString::fromLatin1(nature) == QLatin1String("Bought-out")) {
                    bom.cmb_mat_code->setFocus();
                    bom.cmb_mat_code->lineEdit()->selectAll();
                    QTest::keyClicks(bom.cmb_mat_code, codeOrDesc);
                } else {
                    bom.txt_mat_desc->setFocus();
                    QTest::keyClicks(bom.txt_mat_desc, codeOrDesc);
                }
                click(bom.cmd_save_item);
            };
            item("10", "1", "Made Inhouse", "Drum");
            item("20", "1", "Bought-out", "el-motor");
            item("30", "1", "Sub-contracted", "Painting");
            // Three lines saved and no message raised, so each nature was accepted with its own
            // kind of entry.
            QCOMPARE(bom.LV_bom->rowCount(), 3);
            QVERIFY(msgs.texts().isEmpty());
        }
        // The sub-assembly bills, two levels below the drum.
        {
            // The sub-assembly bills are written straight to the table, each row naming the
            // assembly it belongs to. This chains the drum to the shell, the shell to the shell
            // plate, and the shell plate to the plate material.
            const char *sub = "INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) VALUES (?, ?, ?, ?, ?, ?)";
            f.exec(sub, {"Drum", "10", " ", "Drum Shell", 1, "Made Inhouse"});
            f.exec(sub, {"Drum Shell", "10", " ", "Shell Plate", 2, "Made Inhouse"});
            f.exec(sub, {"Shell Plate", "10", "RM-PLATE", "MS plate", 40, "Bought-out"});
        }
        {
            frm_bom bom;
            show(&bom);
            click(control<QPushButton>(&bom, "cmd_bom_rep"));
            QVERIFY(msgs.texts().isEmpty());
            // The exit button being visible shows the report view opened without any message.
            QVERIFY(control<QPushButton>(&bom, "cmd_rep_exit")->isVisible());
            // Renders the bill report to CSV from the test folder's data, with the company and
            // product as parameters.
            ReportRequest r("\\rpt_bom.rpt");
            r.addParameter(QStringLiteral("Mixer Works"));
            r.addParameter(QStringLiteral("Mixer"));
            QString why;
            const QByteArray csv = Golden::csv(f.path(), r, &why);
            QVERIFY2(csv.contains("4,10.10.10.10,\"            MS plate\",,Bought-out,RM-PLATE,Kg,40.00,80.00"), csv.constData());
        }
        {
            frm_cust_ord orders;
            show(&orders);
            // A new customer and project typed, as a new user would.
            typeInto(orders.cmb_cust, "Agro Foods");
            QTest::keyClick(orders.cmb_cust, Qt::Key_Tab);
            typeInto(orders.cmb_pono, "AF-1");
            QTest::keyClick(orders.cmb_pono, Qt::Key_Tab);
            typeInto(orders.cmb_del_city, "Khed");
            // One Yes for the save question. The last check shows it is the only message of the
            // whole road.
            msgs.answer(true);
            click(orders.cmd_save_po);
            // The line takes the product combo's current entry, the only product stored.
            retype(orders.txt_item_qty, "3");
            click(orders.cmd_save_item);
            QCOMPARE(texts(orders.LV_po_items, 1), QStringList{"Mixer"});
        }
        frm_pdn_pgm program;
        show(&program);
        // The new project is the only one, so it is chosen together with its customer.
        QCOMPARE(program.cmb_products->currentText(), QStringLiteral("AF-1"));
        QCOMPARE(program.txt_cust->text(), QStringLiteral("Agro Foods"));
        // Saved with the default start date of today.
        click(program.cmd_save_item);
        QCOMPARE(texts(program.LV_mrp, 1), QStringList{"AF-1"});
        QCOMPARE(texts(program.LV_mrp, 4), QStringList{" "});
        QCOMPARE(msgs.texts(), QStringList{"Do you want to save Customer order Details?"});
    }
};

QTEST_MAIN(TestProjects)
#include "tst_projects.moc"
