#include "widgets/combo.h"
#include "widgets/listview.h"
#include "stores/frm_mat_receipts.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

// "Material Receipts" driven by its control names. The fixture: order PO1 of
// 10 March 2026 with lines M1 (10 at 5, other tax "Cess") and M2 (4 at 7).
class TestFrmMatReceipts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScriptedMessages> msgs;
    const QDate poDate{2026, 3, 10};

    void seed()
    {
        folder->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
                                    "('M2', 'Hex nut M8', 'Nos'), ('M1', 'Bolt M8x40', 'Nos')"));
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor) VALUES ('PO1', ?, 'ACME')"),
                     {poDate});
        folder->exec(QStringLiteral("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, "
                                    "ferm_oth_tax_desc) VALUES ('PO1', 'M2', 4, 7, ''), ('PO1', 'M1', 10, 5, 'Cess')"));
    }

    std::unique_ptr<frm_mat_receipts> open()
    {
        auto w = std::make_unique<frm_mat_receipts>();
        w->resize(1200, 800);
        w->show();
        return w;
    }

    template <typename T>
    static T *ctl(QWidget *w, const char *name)
    {
        auto *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    static QLineEdit *box(QWidget *w, const char *name) { return ctl<QLineEdit>(w, name); }
    static void set(QWidget *w, const char *name, const QString &text)
    {
        if (auto *c = w->findChild<QComboBox *>(QLatin1String(name)))
            c->setEditText(text);
        else
            box(w, name)->setText(text);
    }
    static void save(QWidget *w) { ctl<QToolButton>(w, "cmd_save_item")->click(); }

    static void doubleClickRow(QWidget *w, int row)
    {
        auto *lv = ctl<ListView>(w, "LV_po_items");
        const QRect r = lv->visualRect(lv->model()->index(row, 1));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    }

    static bool hasFocus(QWidget *w, const char *name)
    {
        QWidget *f = w->focusWidget();
        QWidget *c = ctl<QWidget>(w, name);
        return f && (f == c || c->isAncestorOf(f));
    }

    // A receipt of M1 under the GRR number, received 10, accepted 8.
    void enterReceipt(QWidget *w, const QString &grr, const QString &mat = QStringLiteral("M1"))
    {
        set(w, "txt_grrno", grr);
        QVERIFY(Combo::select(ctl<QComboBox>(w, "cmb_mat_code"), mat));
        ctl<QDateEdit>(w, "dt_receipt_dt")->setDate(poDate.addDays(2));
        set(w, "txt_accepted_qty", "8");
    }

    QVariant col(const QString &sql, const Db::Binds &binds = {}) { return folder->scalar(sql, binds); }
    int receiptCount() { return col(QStringLiteral("SELECT count(*) FROM matl_receipts")).toInt(); }

private slots:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        msgs = std::make_unique<ScriptedMessages>();
        seed();
    }
    void cleanup()
    {
        msgs.reset();
        folder.reset();
    }

    void loadChoosesTheFirstOrderAndPrefillsFromItsLine()
    {
        folder->exec(QStringLiteral("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('GRR No', 'GRN No'), "
                                    "('Customs Duty', 'Duty')"));
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Material Receipts"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label16")->text(), QStringLiteral("GRN No"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label11")->text(), QStringLiteral("Duty"));
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->headers().at(1), QStringLiteral("GRR No"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_pono")->currentText(), QStringLiteral("PO1"));
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_podt")->date(), poDate);
        QCOMPARE(box(w.get(), "txt_vendor")->text(), QStringLiteral("ACME"));
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_receipt_dt")->date(), QDate::currentDate());
        auto *mat = ctl<QComboBox>(w.get(), "cmb_mat_code");
        QCOMPARE(mat->count(), 2);
        QCOMPARE(mat->currentText(), QStringLiteral("M1"));
        QCOMPARE(box(w.get(), "txt_mat_desc")->text(), QStringLiteral("Bolt M8x40"));
        QCOMPARE(box(w.get(), "txt_item_qty")->text(), QStringLiteral("10"));
        QCOMPARE(box(w.get(), "txt_item_rate")->text(), QStringLiteral("5"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_oth_tax_desc")->currentText(), QStringLiteral("Cess"));
        QVERIFY(box(w.get(), "txt_ex_tax")->text().isEmpty());

        QVERIFY(Combo::select(mat, QStringLiteral("M2")));
        QCOMPARE(box(w.get(), "txt_item_qty")->text(), QStringLiteral("4"));
        QCOMPARE(box(w.get(), "txt_item_rate")->text(), QStringLiteral("7"));
        QVERIFY(!ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled());
        QVERIFY(msgs->texts().isEmpty());
    }

    void noOrderLeavesEveryListEmpty()
    {
        folder->exec(QStringLiteral("DELETE FROM master_pos"));
        auto w = open();
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_pono")->count(), 0);
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->count(), 0);
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 0);
    }

    void receiptStoresAmountPaidAndBalance()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        set(w.get(), "txt_ex_tax", "4");
        set(w.get(), "txt_sales_tax", "2");
        set(w.get(), "txt_octroi_tax", "1");
        set(w.get(), "txt_batch", "B-7");
        set(w.get(), "cmb_location", "RACK-1");
        ctl<QDateEdit>(w.get(), "dt_batchdt")->setDate(QDate(2027, 1, 31));
        save(w.get());
        QVERIFY2(msgs->texts().isEmpty(), qPrintable(msgs->last()));
        QCOMPARE(col(QStringLiteral("SELECT ferm_amt_paid FROM matl_receipts WHERE ferm_grrno='G1'")).toDouble(), 47.0);
        QCOMPARE(col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno='G1'")).toDouble(), 8.0);
        QCOMPARE(col(QStringLiteral("SELECT ferm_recd_dt FROM matl_receipts WHERE ferm_grrno='G1'")).toDate(), poDate.addDays(2));
        QCOMPARE(col(QStringLiteral("SELECT ferm_location FROM matl_receipts WHERE ferm_grrno='G1'")).toString(), QStringLiteral("RACK-1"));

        auto *lv = ctl<ListView>(w.get(), "LV_po_items");
        QCOMPARE(lv->rowCount(), 1);
        QCOMPARE(lv->rowTexts(0), (QStringList{"1", "G1", "M1", "10", "5", "4", "2", "0", "1", "Cess", "0", "8", "B-7",
                                               "31/01/2027"}));
        // The amounts go; GRR number, material, other tax name and location stay.
        for (const char *name : {"txt_item_qty", "txt_item_rate", "txt_ex_tax", "txt_sales_tax", "txt_customs_tax",
                                 "txt_octroi_tax", "txt_oth_tax_amt", "txt_accepted_qty", "txt_batch"})
            QVERIFY2(box(w.get(), name)->text().isEmpty(), name);
        QCOMPARE(box(w.get(), "txt_grrno")->text(), QStringLiteral("G1"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->currentText(), QStringLiteral("M1"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_location")->currentText(), QStringLiteral("RACK-1"));
    }

    void refusedReceipts_data()
    {
        using Edit = std::function<void(QWidget *)>;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("dated a day before the order")
            << Edit([this](QWidget *w) { ctl<QDateEdit>(w, "dt_receipt_dt")->setDate(poDate.addDays(-1)); })
            << "Matereial Receipt date can not be less than PO Date" << "dt_receipt_dt";
        QTest::newRow("accepted above received")
            << Edit([](QWidget *w) { set(w, "txt_item_qty", "10"); set(w, "txt_accepted_qty", "12"); })
            << "Accepted quantity can not be more than received quantity" << "txt_accepted_qty";
        QTest::newRow("grr blank") << Edit([](QWidget *w) { set(w, "txt_grrno", " "); }) << "GRR NO can not be blank"
                                   << "txt_grrno";
        QTest::newRow("received zero")
            << Edit([](QWidget *w) { set(w, "txt_item_qty", "0"); set(w, "txt_accepted_qty", ""); })
            << "Received quantity should be more than Zero" << "txt_item_qty";
        QTest::newRow("rate blank") << Edit([](QWidget *w) { set(w, "txt_item_rate", ""); }) << "Item Rate can not be blank"
                                    << "txt_item_rate";
        QTest::newRow("po 51") << Edit([](QWidget *w) { set(w, "cmb_pono", QString(51, 'P')); })
                               << "PO No can not be more than 50 chars in length" << "cmb_pono";
    }
    void refusedReceipts()
    {
        QFETCH(std::function<void(QWidget *)>, edit);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        edit(w.get());
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{message});
        QCOMPARE(msgs->shown.first().icon, MsgIcon::Information);
        QVERIFY(hasFocus(w.get(), qPrintable(focus)));
        QCOMPARE(receiptCount(), 0);
    }

    void receiptOnTheOrderDateIsAccepted()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        ctl<QDateEdit>(w.get(), "dt_receipt_dt")->setDate(poDate);
        set(w.get(), "txt_accepted_qty", "10");
        save(w.get());
        QVERIFY(msgs->texts().isEmpty());
        QCOMPARE(receiptCount(), 1);
    }

    void sameGrrForTheSameMaterialIsRefused()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        save(w.get());
        enterReceipt(w.get(), QStringLiteral("G1"));
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("This GRR No Already exists. Please enter a different grr no")});
        QCOMPARE(receiptCount(), 1);
    }

    void doubleClickedRowSavedUnchangedIsRefused()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        save(w.get());
        QVERIFY(w->rememberedGrr().isEmpty());
        set(w.get(), "txt_grrno", "");
        doubleClickRow(w.get(), 0);
        QCOMPARE(w->rememberedGrr(), QStringLiteral("G1"));
        QCOMPARE(box(w.get(), "txt_grrno")->text(), QStringLiteral("G1"));
        QCOMPARE(box(w.get(), "txt_item_qty")->text(), QStringLiteral("10"));
        QCOMPARE(box(w.get(), "txt_accepted_qty")->text(), QStringLiteral("8"));
        QVERIFY(ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled());
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("This GRR No Already exists. Please enter a different grr no")});
    }

    void grrOfAnotherMaterialIsOverwrittenOnlyOnYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void grrOfAnotherMaterialIsOverwrittenOnlyOnYes()
    {
        QFETCH(bool, yes);
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        set(w.get(), "cmb_location", "RACK-1");
        set(w.get(), "txt_batch", "B-7");
        ctl<QDateEdit>(w.get(), "dt_batchdt")->setDate(QDate(2027, 1, 31));
        save(w.get());

        enterReceipt(w.get(), QStringLiteral("G1"), QStringLiteral("M2"));
        set(w.get(), "txt_accepted_qty", "3");
        set(w.get(), "cmb_location", "  ");
        msgs->answer(yes);
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("GRR No already exists. Wish to overwrite?")});
        QCOMPARE(msgs->shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(receiptCount(), 1);
        const QString mat = col(QStringLiteral("SELECT ferm_mat_code FROM matl_receipts")).toString();
        QCOMPARE(mat, yes ? QStringLiteral("M2") : QStringLiteral("M1"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts")).toDouble(), yes ? 3.0 : 8.0);
        // Blank location and batch keep what the row held.
        QCOMPARE(col(QStringLiteral("SELECT ferm_location FROM matl_receipts")).toString(), QStringLiteral("RACK-1"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_batch FROM matl_receipts")).toString(), QStringLiteral("B-7"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_batchdt FROM matl_receipts")).toDate(), QDate(2027, 1, 31));
    }

    void overwritingIssuedStockSaysHowMuchWasIssued()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        save(w.get());
        folder->exec(QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty=5")); // 3 issued
        enterReceipt(w.get(), QStringLiteral("G1"), QStringLiteral("M2"));
        set(w.get(), "txt_accepted_qty", "4");
        msgs->answer(false);
        save(w.get());
        QVERIFY2(msgs->last().contains(QStringLiteral("3 of material M1 has already been issued")), qPrintable(msgs->last()));
        QCOMPARE(col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts")).toDouble(), 5.0);
        msgs->answer(true);
        save(w.get());
        QCOMPARE(col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts")).toDouble(), 4.0);
    }

    void receiptAgainstAClosedOrderAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void receiptAgainstAClosedOrderAsksFirst()
    {
        QFETCH(bool, yes);
        auto w = open();
        // Closed after the screen was opened: the mark is read at save time.
        folder->exec(QStringLiteral("UPDATE master_pos SET ferm_closed=1"));
        enterReceipt(w.get(), QStringLiteral("G1"));
        msgs->answer(yes);
        save(w.get());
        QCOMPARE(msgs->texts().size(), 1);
        QVERIFY2(msgs->last().contains(QStringLiteral("closed")), qPrintable(msgs->last()));
        QCOMPARE(msgs->shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(receiptCount(), yes ? 1 : 0);
    }

    void deleteAsksAndRemovesTheRow()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        save(w.get());
        enterReceipt(w.get(), QStringLiteral("G2"), QStringLiteral("M2"));
        set(w.get(), "txt_accepted_qty", "4");
        save(w.get());
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 2);

        auto *del = ctl<QToolButton>(w.get(), "cmd_del_item");
        doubleClickRow(w.get(), 1);
        msgs->answer(false);
        del->click();
        QCOMPARE(msgs->last(), QStringLiteral("You are Deleting : G2"));
        QCOMPARE(msgs->shown.last().kind, ScriptedMessages::Kind::OkCancel);
        QVERIFY(!del->isEnabled());
        QCOMPARE(receiptCount(), 2);

        doubleClickRow(w.get(), 1);
        msgs->answer(true);
        del->click();
        QCOMPARE(receiptCount(), 1);
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 1);
        QVERIFY(box(w.get(), "txt_accepted_qty")->text().isEmpty());

        // Corrected by entering it again under the same number.
        enterReceipt(w.get(), QStringLiteral("G2"), QStringLiteral("M2"));
        set(w.get(), "txt_accepted_qty", "2");
        save(w.get());
        QCOMPARE(col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno='G2'")).toDouble(), 2.0);
    }

    void typingLimitsOfTheEditableDropDowns_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("limit");
        QTest::newRow("location") << "cmb_location" << 20;
        QTest::newRow("other tax name") << "cmb_oth_tax_desc" << 50;
    }
    void typingLimitsOfTheEditableDropDowns()
    {
        QFETCH(QString, combo);
        QFETCH(int, limit);
        auto w = open();
        auto *c = ctl<QComboBox>(w.get(), qPrintable(combo));
        c->setEditText(QString());
        // Keys are taken until the text passes the limit by one; the next key
        // cuts it back to the limit and is dropped.
        QTest::keyClicks(c->lineEdit(), QString(limit + 1, 'a'));
        QCOMPARE(c->currentText().size(), limit + 1);
        QTest::keyClick(c->lineEdit(), Qt::Key_B);
        QCOMPARE(c->currentText(), QString(limit, 'a'));
    }
};

QTEST_MAIN(TestFrmMatReceipts)
#include "tst_frm_mat_receipts.moc"
