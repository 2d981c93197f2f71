/*
 * Drives the purchase order and material receipt forms end to end through their named controls,
 * switching the session role between the purchase and stores steps. A purchase order with three
 * taxed lines is raised and saved. Two lines are received against it, one receipt is corrected by
 * re-saving it from the list after an overwrite question, and the order is closed.
 * ScriptedMessages records every message the forms show and supplies the queued answers. Raw SQL,
 * the stock record queries and the stock invariant then confirm what the screens wrote.
 */
#include "widgets/combo.h"
#include "widgets/listview.h"
#include "base/session.h"
#include "stores/frm_mat_receipts.h"
#include "stores/frm_po.h"
#include "stores/stockrecords.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QPushButton>
#include <QtTest/QTest>

// The road a purchase clerk and a storekeeper take together: raise an order
// with three taxed lines, receive two of them, correct a receipt by deleting
// and entering it again, close the order; the stock follows.
class TestPurchasingRoad : public QObject
{
    Q_OBJECT

    template <typename T>
    static T *ctl(QWidget *w, const char *name)
    {
        // Controls are looked up by object name anywhere under the form.
        auto *c = w->findChild<T *>(QLatin1String(name));
        // A missing control stops the whole run at once, since every later step would act on
        // nothing.
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    static void set(QWidget *w, const char *name, const QString &text)
    {
        // A combo box of that name gets its edit text; otherwise the name must belong to a line
        // edit, or ctl aborts.
        if (auto *c = w->findChild<QComboBox *>(QLatin1String(name)))
            c->setEditText(text);
        else
            ctl<QLineEdit>(w, name)->setText(text);
    }
    static void doubleClickRow(ListView *lv, int row)
    {
        // Column 1 of the row is targeted, and its centre is where the clicks land.
        const QRect r = lv->visualRect(lv->model()->index(row, 1));
        // QTest's mouseDClick sends only the double-click event, so a plain click first supplies
        // the press and release a real double-click begins with.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void orderReceiveCorrectAndClose()
    {
        // A fresh database each run, seeded below with three materials and two vendors.
        TestFolder folder;
        ScriptedMessages msgs;
        folder.exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
                                   "('BLT-08', 'Bolt M8', 'Nos'), ('NUT-08', 'Nut M8', 'Nos'), ('SHT-02', 'Sheet 2mm', 'kg')"));
        folder.exec(QStringLiteral("INSERT INTO pbook (fvq_pb_name) VALUES ('ACME'), ('FASTENERS LTD')"));
        // The role is set before each form is built; it is cleared again at the end.
        Session::setRole(QStringLiteral("Purchase Staff"));
        const QDate ordered(2026, 4, 1);

        {
            // Each form lives in its own block, so it is closed and destroyed before the checks on
            // the database that follow.
            frm_po po;
            po.show();
            set(&po, "cmb_pono", "PO-100");
            ctl<QDateEdit>(&po, "dt_podt")->setDate(ordered);
            QVERIFY(Combo::select(ctl<QComboBox>(&po, "cmb_vendor"), "FASTENERS LTD"));
            // The header is saved before any line is entered.
            ctl<QPushButton>(&po, "cmd_save_po")->click();
            // Each entry holds material, quantity, rate and two tax figures, all typed as text.
            struct L { const char *mat, *qty, *rate, *ex, *sales; };
            for (const L &l : {L{"BLT-08", "100", "2", "10", "5"}, L{"NUT-08", "200", "0.5", "4", "2"},
                               L{"SHT-02", "30", "40", "60", "24"}}) {
                QVERIFY(Combo::select(ctl<QComboBox>(&po, "cmb_mat_code"), l.mat));
                set(&po, "txt_item_qty", l.qty);
                set(&po, "txt_item_rate", l.rate);
                set(&po, "txt_ex_tax", l.ex);
                set(&po, "txt_sales_tax", l.sales);
                ctl<QToolButton>(&po, "cmd_save_item")->click();
            }
            // Three saves with three different materials give three rows in the order's list.
            QCOMPARE(ctl<ListView>(&po, "LV_po_items")->rowCount(), 3);
        }
        // No message may appear during order entry; on failure the last one is printed.
        QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.last()));
        // Bolts 100 x 2 + 10 + 5 = 215, nuts 200 x 0.5 + 4 + 2 = 106, sheet 30 x 40 + 60 + 24 =
        // 1284.
        QCOMPARE(folder.scalar(QStringLiteral("SELECT sum(ferm_item_amt) FROM po_items WHERE ferm_po_no='PO-100'")).toDouble(),
                 215.0 + 106.0 + 1284.0);

        Session::setRole(QStringLiteral("Stores Staff"));
        {
            frm_mat_receipts rec;
            rec.show();
            // Choosing the order fills in its vendor on the receipt form.
            QVERIFY(Combo::select(ctl<QComboBox>(&rec, "cmb_pono"), "PO-100"));
            QCOMPARE(ctl<QLineEdit>(&rec, "txt_vendor")->text(), QStringLiteral("FASTENERS LTD"));
            // Six days after the order date, so the receipt date is not before it.
            ctl<QDateEdit>(&rec, "dt_receipt_dt")->setDate(ordered.addDays(6));

            // Bolts: all 100 arrive, 96 pass inspection.
            set(&rec, "txt_grrno", "GRR-501");
            QVERIFY(Combo::select(ctl<QComboBox>(&rec, "cmb_mat_code"), "BLT-08"));
            // Picking a material fills the received quantity with the ordered 100.
            QCOMPARE(ctl<QLineEdit>(&rec, "txt_item_qty")->text(), QStringLiteral("100"));
            set(&rec, "txt_accepted_qty", "96");
            set(&rec, "txt_ex_tax", "10");
            set(&rec, "txt_batch", "B-2604");
            set(&rec, "cmb_location", "RACK-A1");
            ctl<QToolButton>(&rec, "cmd_save_item")->click();

            // Nuts: typed with a wrong accepted quantity.
            set(&rec, "txt_grrno", "GRR-502");
            QVERIFY(Combo::select(ctl<QComboBox>(&rec, "cmb_mat_code"), "NUT-08"));
            set(&rec, "txt_item_qty", "150");
            set(&rec, "txt_accepted_qty", "15");
            set(&rec, "txt_batch", "N-77");
            set(&rec, "cmb_location", "BIN-3");
            ctl<QToolButton>(&rec, "cmd_save_item")->click();
            auto *list = ctl<ListView>(&rec, "LV_po_items");
            // Two receipts saved, so two rows in the receipt list.
            QCOMPARE(list->rowCount(), 2);

            // Taken from the list and saved with the right figure, it is
            // corrected in place once the overwrite is confirmed.
            doubleClickRow(list, 1);
            set(&rec, "txt_accepted_qty", "150");
            // The queued "Yes" answers the overwrite question raised by the next save.
            msgs.answer(true);
            ctl<QToolButton>(&rec, "cmd_save_item")->click();
            // The question quotes the receipt as stored, with the wrong 15 still accepted.
            QCOMPARE(msgs.last(), QStringLiteral("GRR No GRR-502 already exists: material NUT-08, order PO-100, "
                                                 "accepted 15. Wish to overwrite?"));
            // Still two rows: the correction replaced the nut receipt rather than adding one.
            QCOMPARE(list->rowCount(), 2);
            // Saved again unchanged, it is refused.
            doubleClickRow(list, 1);
            // Saving the same receipt again with nothing changed brings a refusal, not another
            // overwrite question.
            ctl<QToolButton>(&rec, "cmd_save_item")->click();
            QCOMPARE(msgs.last(), QStringLiteral("This GRR No Already exists. Please enter a different grr no"));
        }
        // Only these two messages appeared during the whole receipts session.
        QCOMPARE(msgs.texts().size(), 2); // the overwrite question and the refusal

        const QSqlDatabase db = folder.db();
        // Stock holds the 96 accepted bolts, not the 100 received.
        QCOMPARE(StockRecords::quantityInStock(db, QStringLiteral("BLT-08")), 96.0);
        // After the correction, stock holds 150 nuts.
        QCOMPARE(StockRecords::quantityInStock(db, QStringLiteral("NUT-08")), 150.0);
        QCOMPARE(StockRecords::quantityReceivedAgainst(db, QStringLiteral("PO-100"), QStringLiteral("NUT-08")), 150.0);
        // The sheet line was never received.
        QCOMPARE(StockRecords::quantityReceivedAgainst(db, QStringLiteral("PO-100"), QStringLiteral("SHT-02")), 0.0);
        // 96 x 2 + 10 excise over 96 accepted.
        QCOMPARE(StockRecords::receiptPrice(db, QStringLiteral("GRR-501"), QStringLiteral("BLT-08")), 202.0 / 96.0);
        // The location typed into the combo's edit text is what gets stored.
        QCOMPARE(folder.scalar(QStringLiteral("SELECT ferm_location FROM matl_receipts WHERE ferm_grrno='GRR-502'")).toString(),
                 QStringLiteral("BIN-3"));

        Session::setRole(QStringLiteral("Purchase Staff"));
        {
            frm_po po;
            po.show();
            QVERIFY(Combo::select(ctl<QComboBox>(&po, "cmb_pono"), "PO-100"));
            // Reopening the order loads its saved date back into the form.
            QCOMPARE(ctl<QDateEdit>(&po, "dt_podt")->date(), ordered);
            // With this radio button clicked, the save below leaves ferm_closed at 1.
            QTest::mouseClick(ctl<QRadioButton>(&po, "Option1"), Qt::LeftButton);
            ctl<QPushButton>(&po, "cmd_save_po")->click();
        }
        QCOMPARE(folder.scalar(QStringLiteral("SELECT ferm_closed FROM master_pos WHERE ferm_pono='PO-100'")).toInt(), 1);
        // The order was saved with its original date, and the closed date takes that date.
        QCOMPARE(folder.scalar(QStringLiteral("SELECT ferm_closed_dt FROM master_pos WHERE ferm_pono='PO-100'")).toDate(), ordered);
        // Closing the order leaves the vendor chosen when it was raised.
        QCOMPARE(folder.scalar(QStringLiteral("SELECT ferm_vendor FROM master_pos WHERE ferm_pono='PO-100'")).toString(),
                 QStringLiteral("FASTENERS LTD"));
        // The role is cleared so nothing carries over past this test.
        Session::setRole(QString());
        VERIFY_STOCK_INVARIANT(folder.db());
    }
};

// The forms need a full application object, hence the GUI main.
QTEST_MAIN(TestPurchasingRoad)
#include "tst_purchasingroad.moc"
