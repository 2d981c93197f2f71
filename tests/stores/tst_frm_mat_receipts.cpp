/*
 * Qt Test suite for the material receipts screen, run against a fresh database folder seeded
 * before every test with two materials, one order PO1 and its two lines. Each test opens the
 * screen, drives its controls by object name through small helpers (set, enterReceipt, save,
 * doubleClickRow, paste, retype), and then checks two things: the message texts that
 * ScriptedMessages recorded, and the rows left in matl_receipts. Some tests first issue stock
 * through MaterialIssues, so that the screen sees a receipt that has already been issued from.
 * init builds the folder and then the message recorder. cleanup checks the stock invariant while
 * the database is still open, then releases the recorder before the folder. Data-driven tests pair
 * a _data slot of rows with the test slot that fetches them.
 */
#include "base/values.h"
#include "widgets/combo.h"
#include "widgets/listview.h"
#include "stores/frm_mat_receipts.h"
#include "stores/materialissues.h"
#include "support/commalocale.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QClipboard>
#include <QGuiApplication>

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
    // Records each message the screen shows (text, icon, kind) and hands out the answers queued
    // with answer(), so Yes/No and Ok/Cancel questions can be scripted. A new one is made for
    // every test.
    std::unique_ptr<ScriptedMessages> msgs;
    // Order date of PO1. Receipt dates are derived from it: two days after is valid, one day
    // before is refused.
    const QDate poDate{2026, 3, 10};

    // M2 is inserted before M1, both in the master and in the order lines. The later check that M1
    // is the current material therefore does not rest on insertion order.
    void seed()
    {
        folder->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
                                    "('M2', 'Hex nut M8', 'Nos'), ('M1', 'Bolt M8x40', 'Nos')"));
        // The placeholder is bound to poDate, so the order date shown on screen can be compared
        // with the same QDate.
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor) VALUES ('PO1', ?, 'ACME')"),
                     {poDate});
        // Only M1 carries an other tax name ("Cess"); M2's is an empty string. Neither line sets
        // any tax amounts.
        folder->exec(QStringLiteral("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, "
                                    "ferm_oth_tax_desc) VALUES ('PO1', 'M2', 4, 7, ''), ('PO1', 'M1', 10, 5, 'Cess')"));
    }

    // Sized and shown so the list view lays out rows that mouse clicks can hit, and so focus moves
    // inside a visible window.
    std::unique_ptr<frm_mat_receipts> open()
    {
        auto w = std::make_unique<frm_mat_receipts>();
        w->resize(1200, 800);
        w->show();
        return w;
    }

    // Finds a child control by type and object name. qFatal stops the whole run if it is missing,
    // so a renamed control fails at once instead of through a null pointer.
    template <typename T>
    static T *ctl(QWidget *w, const char *name)
    {
        auto *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    // Shorthand for the many plain text boxes.
    static QLineEdit *box(QWidget *w, const char *name) { return ctl<QLineEdit>(w, name); }
    // Editable drop-downs take edit text. Any other name must be a QLineEdit, or ctl aborts. Both
    // calls set text directly and emit no textEdited signal.
    static void set(QWidget *w, const char *name, const QString &text)
    {
        if (auto *c = w->findChild<QComboBox *>(QLatin1String(name)))
            c->setEditText(text);
        else
            box(w, name)->setText(text);
    }
    // Every check the screen makes on save is reported through msgs, not by a return value.
    static void save(QWidget *w) { ctl<QToolButton>(w, "cmd_save_item")->click(); }

    // Clicks column 1, the GRR number column, so the row is made current by a single click before
    // the double-click, as a user's would be.
    static void doubleClickRow(QWidget *w, int row)
    {
        auto *lv = ctl<ListView>(w, "LV_po_items");
        const QRect r = lv->visualRect(lv->model()->index(row, 1));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    }

    // True when the focus is on the control itself or on a child of it. Editable combos and date
    // edits hand focus to an inner line edit.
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
        // Selecting a material refills received quantity and rate from its order line: M1 gives 10
        // at 5. If the material is not listed, QVERIFY returns from this helper only, though the
        // test is already marked failed.
        QVERIFY(Combo::select(ctl<QComboBox>(w, "cmb_mat_code"), mat));
        // Two days after the order, so the rule against dates before the order is not the one a
        // test hits by accident.
        ctl<QDateEdit>(w, "dt_receipt_dt")->setDate(poDate.addDays(2));
        set(w, "txt_accepted_qty", "8");
    }

    // Returns the single value the query yields, through the folder's scalar().
    QVariant col(const QString &sql, const Db::Binds &binds = {}) { return folder->scalar(sql, binds); }
    int receiptCount() { return col(QStringLiteral("SELECT count(*) FROM matl_receipts")).toInt(); }
    // Balance of the receipt with the given GRR number. After receiveG1 it is 8, and after
    // issueM1(3) it is 5.
    double balance(const char *grr)
    {
        return col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno=?"), {QString::fromLatin1(grr)})
            .toDouble();
    }

    // Issues `qty` of M1 under MIR1, as the issues screen of another desk does.
    void issueM1(double qty)
    {
        // Works on the same database as the screen, so the screen sees these issue lines at its
        // next save or delete.
        MaterialIssues issues(folder->db());
        IssueEntry e;
        e.mirNo = QStringLiteral("MIR1");
        e.mirDate = poDate.addDays(5);
        e.project = QStringLiteral("P1");
        e.matCode = QStringLiteral("M1");
        // Requested and issued are equal, so the whole request leaves the shelf.
        e.qtyRequested = e.qtyIssued = Values::plainNumber(qty);
        e.issuedTo = QStringLiteral("Ravi");
        e.issuedDate = e.mirDate;
        // Issues against the availability of M1 at that moment, and requires the Issued outcome.
        // With G1 holding 8, issuing 3 leaves a balance of 5.
        QCOMPARE(issues.issue(e, issues.availability(e.matCode)), MaterialIssues::Outcome::Issued);
    }

    // Replaces the box's text by pasting, as from a spreadsheet.
    static void paste(QLineEdit *b, const QString &text)
    {
        // Ctrl+V over the selection replaces the whole text. The QCOMPARE confirms "-5" went in
        // unchanged, so the refusal that follows comes from the save check rather than from input
        // filtering.
        QGuiApplication::clipboard()->setText(text);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->text(), text);
    }
    // Replaces the box's text key by key.
    static void retype(QLineEdit *b, const QString &text)
    {
        // Backspace over the selection empties the box. keyClicks then sends each character as a
        // key event, so handlers for user edits run, which set() would not trigger.
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClicks(b, text);
    }
    // G1: 10 received, 8 accepted of M1, saved through the screen.
    void receiveG1(QWidget *w)
    {
        // Comparing against an empty list asserts that the save raised no message at all.
        enterReceipt(w, QStringLiteral("G1"));
        save(w);
        QCOMPARE(msgs->texts(), QStringList());
    }

private slots:
    // A new folder per test keeps saved receipts and issues from one test out of the next.
    void init()
    {
        folder = std::make_unique<TestFolder>();
        msgs = std::make_unique<ScriptedMessages>();
        seed();
    }
    void cleanup()
    {
        // Checked before the folder is released, while its database can still be read.
        VERIFY_STOCK_INVARIANT(folder->db());
        msgs.reset();
        folder.reset();
    }

    void loadChoosesTheFirstOrderAndPrefillsFromItsLine()
    {
        // Renames two screen labels through the label table. The list header at 163 shows that the
        // list keeps the original wording "GRR No".
        folder->exec(QStringLiteral("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('GRR No', 'GRN No'), "
                                    "('Customs Duty', 'Duty')"));
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Material Receipts"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label16")->text(), QStringLiteral("GRN No"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label11")->text(), QStringLiteral("Duty"));
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->headers().at(1), QStringLiteral("GRR No"));
        // On opening, the first order is chosen, and its date and vendor come from master_pos.
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_pono")->currentText(), QStringLiteral("PO1"));
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_podt")->date(), poDate);
        QCOMPARE(box(w.get(), "txt_vendor")->text(), QStringLiteral("ACME"));
        // The receipt date starts at today, not at the order date.
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_receipt_dt")->date(), QDate::currentDate());
        auto *mat = ctl<QComboBox>(w.get(), "cmb_mat_code");
        // Both lines of PO1 are listed, and M1 is current even though it was inserted second.
        QCOMPARE(mat->count(), 2);
        QCOMPARE(mat->currentText(), QStringLiteral("M1"));
        QCOMPARE(box(w.get(), "txt_mat_desc")->text(), QStringLiteral("Bolt M8x40"));
        QCOMPARE(box(w.get(), "txt_item_qty")->text(), QStringLiteral("10"));
        QCOMPARE(box(w.get(), "txt_item_rate")->text(), QStringLiteral("5"));
        // The other tax name comes from the line; the amount boxes stay empty.
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_oth_tax_desc")->currentText(), QStringLiteral("Cess"));
        QVERIFY(box(w.get(), "txt_ex_tax")->text().isEmpty());

        // Choosing M2 refills the quantity and rate boxes from its line, giving 4 and 7.
        QVERIFY(Combo::select(mat, QStringLiteral("M2")));
        QCOMPARE(box(w.get(), "txt_item_qty")->text(), QStringLiteral("4"));
        QCOMPARE(box(w.get(), "txt_item_rate")->text(), QStringLiteral("7"));
        // Delete stays disabled until a saved row is double-clicked (see 294).
        QVERIFY(!ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled());
        QVERIFY(msgs->texts().isEmpty());
    }

    void noOrderLeavesEveryListEmpty()
    {
        // With no orders there is nothing to fill the order, material or receipt lists from.
        folder->exec(QStringLiteral("DELETE FROM master_pos"));
        auto w = open();
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_pono")->count(), 0);
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->count(), 0);
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 0);
    }

    // Amount paid is accepted times rate plus the taxes: 8 × 5 = 40, plus 4 + 2 + 1 = 47. Received
    // is 10, but the stored balance is the accepted 8.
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
        // Customs and other tax amount, never entered, show as 0, and the batch date shows as
        // dd/MM/yyyy.
        QCOMPARE(lv->rowTexts(0), (QStringList{"1", "G1", "M1", "10", "5", "4", "2", "0", "1", "Cess", "0", "8", "B-7",
                                               "31/01/2027"}));
        // The amounts go; GRR number, material, other tax name and location stay.
        for (const char *name : {"txt_item_qty", "txt_item_rate", "txt_ex_tax", "txt_sales_tax", "txt_customs_tax",
                                 "txt_octroi_tax", "txt_oth_tax_amt", "txt_accepted_qty", "txt_batch"})
            QVERIFY2(box(w.get(), name)->text().isEmpty(), name);
        // These stay after the save, ready for the next line of the same receipt.
        QCOMPARE(box(w.get(), "txt_grrno")->text(), QStringLiteral("G1"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->currentText(), QStringLiteral("M1"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_location")->currentText(), QStringLiteral("RACK-1"));
    }

    // Each row holds three things: an edit applied on top of a valid enterReceipt, the one message
    // expected, and the control that must end up with focus.
    void refusedReceipts_data()
    {
        using Edit = std::function<void(QWidget *)>;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // One day before the order; the receipt-on-the-order-date test shows that the same day
        // passes.
        QTest::newRow("dated a day before the order")
            << Edit([this](QWidget *w) { ctl<QDateEdit>(w, "dt_receipt_dt")->setDate(poDate.addDays(-1)); })
            << "Matereial Receipt date can not be less than PO Date" << "dt_receipt_dt";
        QTest::newRow("accepted above received")
            << Edit([](QWidget *w) { set(w, "txt_item_qty", "10"); set(w, "txt_accepted_qty", "12"); })
            << "Accepted quantity can not be more than received quantity" << "txt_accepted_qty";
        // A single space counts as blank, so the GRR number is trimmed before the check.
        QTest::newRow("grr blank") << Edit([](QWidget *w) { set(w, "txt_grrno", " "); }) << "GRR NO can not be blank"
                                   << "txt_grrno";
        // Accepted is cleared too: 8 accepted over 0 received would otherwise break the
        // accepted-above-received rule.
        QTest::newRow("received zero")
            << Edit([](QWidget *w) { set(w, "txt_item_qty", "0"); set(w, "txt_accepted_qty", ""); })
            << "Received quantity should be more than Zero" << "txt_item_qty";
        QTest::newRow("rate blank") << Edit([](QWidget *w) { set(w, "txt_item_rate", ""); }) << "Item Rate can not be blank"
                                    << "txt_item_rate";
        // 51 characters, one more than the stated limit of 50.
        QTest::newRow("po 51") << Edit([](QWidget *w) { set(w, "cmb_pono", QString(51, 'P')); })
                               << "PO No can not be more than 50 chars in length" << "cmb_pono";
    }
    // Each refusal is an Information message with focus moved, and no row is stored.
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

    // Two boundaries pass here: a receipt dated on the order date, and accepted equal to received
    // (10 of 10).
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

    // Same GRR number and same material a second time is refused outright; no overwrite is
    // offered.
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

    // A plain save remembers no GRR; only a double-click does. The box is cleared first, to show
    // that the double-click is what fills it.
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
        // Saving the loaded row unchanged gets the duplicate refusal, not the overwrite question.
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("This GRR No Already exists. Please enter a different grr no")});
    }

    void grrOfAnotherMaterialIsOverwrittenOnlyOnYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // G1 exists for M1. Entering G1 for M2 asks a Yes/No question that names the existing receipt.
    // The count stays 1 either way, so an overwrite updates the row rather than adding one.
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
        // The question names the receipt it would change.
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("GRR No G1 already exists: material M1, order PO1, accepted 8. "
                                                           "Wish to overwrite?")});
        QCOMPARE(msgs->shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(receiptCount(), 1);
        const QString mat = col(QStringLiteral("SELECT ferm_mat_code FROM matl_receipts")).toString();
        QCOMPARE(mat, yes ? QStringLiteral("M2") : QStringLiteral("M1"));
        // Yes gives M2 with balance 3, the new accepted figure. No leaves M1 with 8.
        QCOMPARE(col(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts")).toDouble(), yes ? 3.0 : 8.0);
        // Blank location and batch keep what the row held.
        QCOMPARE(col(QStringLiteral("SELECT ferm_location FROM matl_receipts")).toString(), QStringLiteral("RACK-1"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_batch FROM matl_receipts")).toString(), QStringLiteral("B-7"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_batchdt FROM matl_receipts")).toDate(), QDate(2027, 1, 31));
    }

    // A receipt that material was issued from keeps its material: the issue
    // lines name it, and under another material they would point at stock
    // that was never theirs.
    void materialOfAnIssuedReceiptCannotChange()
    {
        auto w = open();
        receiveG1(w.get());
        // G1 accepted 8 and 3 were issued, so the balance is 5.
        issueM1(3);
        enterReceipt(w.get(), QStringLiteral("G1"), QStringLiteral("M2"));
        set(w.get(), "txt_accepted_qty", "4");
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Material M1 has been issued from GRR No G1 (MIR MIR1). Its "
                                                           "material can not be changed; please enter a new GRR No")});
        // Focus goes to the GRR number box, since only a new number lets this entry through. The
        // balance stays 8 − 3 = 5.
        QVERIFY(hasFocus(w.get(), "txt_grrno"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_mat_code FROM matl_receipts")).toString(), QStringLiteral("M1"));
        QCOMPARE(balance("G1"), 5.0);
    }

    // A corrected receipt keeps what left the shelf: its balance is the new
    // accepted quantity less what is still out on its issue lines.
    void correctionKeepsWhatIsStillIssued_data()
    {
        // Balance is new accepted less the 3 still issued: 10 gives 7, 6 gives 3, 3 gives 0.
        // Accepted 2 is below the 3 issued, so it is refused and the balance stays at 5.
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("more accepted") << "10" << 7.0 << "";
        QTest::newRow("fewer accepted") << "6" << 3.0 << "";
        QTest::newRow("exactly what is out") << "3" << 0.0 << "";
        QTest::newRow("less than is out")
            << "2" << 5.0 << "3 of GRR No G1 is still out on issues (MIR MIR1). The accepted quantity can not be less than that";
    }
    void correctionKeepsWhatIsStillIssued()
    {
        QFETCH(QString, accepted);
        QFETCH(double, balance);
        QFETCH(QString, refusal);
        auto w = open();
        receiveG1(w.get());
        issueM1(3);
        doubleClickRow(w.get(), 0);
        // Typed rather than set, as a user corrects the loaded row.
        retype(box(w.get(), "txt_accepted_qty"), accepted);
        if (refusal.isEmpty())
            msgs->answer(true);
        save(w.get());
        if (refusal.isEmpty())
            QCOMPARE(msgs->texts(), QStringList{QStringLiteral("GRR No G1 already exists: material M1, order PO1, "
                                                               "accepted 8. 3 of it is still out on issues and stays "
                                                               "deducted from its balance. Wish to overwrite?")});
        else
            QCOMPARE(msgs->texts(), QStringList{refusal});
        QCOMPARE(receiptCount(), 1);
        QCOMPARE(this->balance("G1"), balance);
        // The stored accepted quantity is compared as text with what was typed, and after a
        // refusal it stays "8".
        QCOMPARE(col(QStringLiteral("SELECT ferm_qty_accepted FROM matl_receipts")).toString(),
                 refusal.isEmpty() ? accepted : QStringLiteral("8"));
    }

    void deletingAReceiptIssuedFromIsRefused()
    {
        auto w = open();
        receiveG1(w.get());
        issueM1(3);
        doubleClickRow(w.get(), 0);
        // No answer is queued: the refusal comes before any question, and the row and its balance
        // of 5 remain.
        ctl<QToolButton>(w.get(), "cmd_del_item")->click();
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("GRR No G1 can not be deleted: material M1 was issued from it "
                                                           "under MIR MIR1")});
        QCOMPARE(receiptCount(), 1);
        QCOMPARE(balance("G1"), 5.0);
    }

    void pastedNegativeFigureIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        // Each figure box is tried on its own, with a negative value that only pasting puts in.
        QTest::newRow("accepted") << "txt_accepted_qty" << "Accepted quantity can not be less than zero";
        QTest::newRow("rate") << "txt_item_rate" << "Item Rate can not be less than zero";
        QTest::newRow("excise") << "txt_ex_tax" << "Excise Duty can not be less than zero";
        QTest::newRow("sales tax") << "txt_sales_tax" << "CST/VAT Tax can not be less than zero";
        QTest::newRow("customs") << "txt_customs_tax" << "Customs Duty can not be less than zero";
        QTest::newRow("octroi") << "txt_octroi_tax" << "Octroi can not be less than zero";
        QTest::newRow("other tax") << "txt_oth_tax_amt" << "Other Tax Amount can not be less than zero";
    }
    void pastedNegativeFigureIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        // Received quantity is not among the rows; its zero check is covered by the refused
        // receipts.
        paste(this->box(w.get(), qPrintable(box)), QStringLiteral("-5"));
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{message});
        QVERIFY(hasFocus(w.get(), qPrintable(box)));
        QCOMPARE(receiptCount(), 0);
    }

    // On a German desktop the order line's 12.5 at 0.5 goes into the boxes
    // and is stored as 12.5 at 0.5, not refused or cut to 12 at 0.
    void orderFiguresSurviveADecimalCommaDesktop()
    {
        // Switches the test process to a decimal-comma locale. The test is skipped where none is
        // installed.
        CommaLocale german;
        if (!german.active())
            QSKIP("no decimal-comma locale installed (scripts/install-deps.sh generates de_DE.UTF-8)");
        folder->exec(QStringLiteral("UPDATE po_items SET ferm_item_qty=12.5, ferm_item_rate=0.5 WHERE ferm_mat_code='M1'"));
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        // The boxes show the figures with a point, not a comma, even under this locale.
        QCOMPARE(box(w.get(), "txt_item_qty")->text(), QStringLiteral("12.5"));
        QCOMPARE(box(w.get(), "txt_item_rate")->text(), QStringLiteral("0.5"));
        set(w.get(), "txt_accepted_qty", "12.5");
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList());
        QCOMPARE(col(QStringLiteral("SELECT ferm_qty_recd FROM matl_receipts")).toDouble(), 12.5);
        // 12.5 accepted × 0.5 = 6.25, with no taxes entered.
        QCOMPARE(col(QStringLiteral("SELECT ferm_amt_paid FROM matl_receipts")).toDouble(), 6.25);
        QCOMPARE(balance("G1"), 12.5);
    }

    // A new GRR number typed over the double-clicked one is a new receipt,
    // not refused as the row taken from the list.
    void newGrrTypedAfterADoubleClickIsANewReceipt()
    {
        auto w = open();
        receiveG1(w.get());
        // Room on the order line for a second receipt.
        folder->exec(QStringLiteral("UPDATE po_items SET ferm_item_qty=100 WHERE ferm_mat_code='M1'"));
        doubleClickRow(w.get(), 0);
        // Typed, so the edit that replaces the remembered number is a user edit.
        retype(box(w.get(), "txt_grrno"), QStringLiteral("G5"));
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList());
        QCOMPARE(receiptCount(), 2);
        // G5 takes the loaded row's accepted 8, and G1 is left as it was.
        QCOMPARE(balance("G5"), 8.0);
        QCOMPARE(balance("G1"), 8.0);
    }

    // The double-clicked row belongs to the order shown then: after another
    // order is chosen a receipt is not offered as an overwrite of it.
    void rememberedGrrIsForgottenOnAnotherOrder()
    {
        // A second order with its own M2 line, so switching orders has something to show.
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor) VALUES ('PO2', ?, 'ACME')"),
                     {poDate});
        folder->exec(QStringLiteral("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate) "
                                    "VALUES ('PO2', 'M2', 6, 7)"));
        auto w = open();
        receiveG1(w.get());
        doubleClickRow(w.get(), 0);
        // Choosing another order forgets the remembered GRR and disables delete again.
        QVERIFY(Combo::select(ctl<QComboBox>(w.get(), "cmb_pono"), QStringLiteral("PO2")));
        QVERIFY(w->rememberedGrr().isEmpty());
        QVERIFY(!ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled());
        set(w.get(), "txt_grrno", "G7");
        set(w.get(), "txt_accepted_qty", "6");
        ctl<QDateEdit>(w.get(), "dt_receipt_dt")->setDate(poDate.addDays(2));
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList());
        // G7 is saved as a new receipt under PO2, and G1 keeps M1.
        QCOMPARE(receiptCount(), 2);
        QCOMPARE(col(QStringLiteral("SELECT ferm_mat_code FROM matl_receipts WHERE ferm_grrno='G1'")).toString(),
                 QStringLiteral("M1"));
        QCOMPARE(col(QStringLiteral("SELECT ferm_pono FROM matl_receipts WHERE ferm_grrno='G7'")).toString(),
                 QStringLiteral("PO2"));
    }

    void rememberedGrrIsForgottenAfterDelete()
    {
        auto w = open();
        receiveG1(w.get());
        doubleClickRow(w.get(), 0);
        QCOMPARE(w->rememberedGrr(), QStringLiteral("G1"));
        // Confirmed delete; the remembered GRR is cleared with the row.
        msgs->answer(true);
        ctl<QToolButton>(w.get(), "cmd_del_item")->click();
        QCOMPARE(receiptCount(), 0);
        QVERIFY(w->rememberedGrr().isEmpty());
    }

    // A receipt taking the order line past what was ordered asks first,
    // with the figures: a buyer may take an over-delivery on purpose.
    void receiptBeyondTheOrderAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("accepted") << true;
        QTest::newRow("declined") << false;
    }
    void receiptBeyondTheOrderAsksFirst()
    {
        QFETCH(bool, yes);
        auto w = open();
        // G1 already received 10 of the 10 ordered, so G2's 3 makes 13 in all.
        receiveG1(w.get());
        enterReceipt(w.get(), QStringLiteral("G2"));
        set(w.get(), "txt_item_qty", "3");
        set(w.get(), "txt_accepted_qty", "3");
        msgs->answer(yes);
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Order PO1 asks for 10 of M1; 10 has already been received and "
                                                           "this receipt brings 3, 13 in all. Accept more than was "
                                                           "ordered?")});
        QCOMPARE(msgs->shown.first().kind, ScriptedMessages::Kind::YesNo);
        // Yes stores G2 beside G1; No stores nothing.
        QCOMPARE(receiptCount(), yes ? 2 : 1);
    }

    void receiptDatedFarAheadAsksFirst()
    {
        auto w = open();
        enterReceipt(w.get(), QStringLiteral("G1"));
        // Two years ahead, past the one-year threshold named in the question.
        const QDate date = QDate::currentDate().addYears(2);
        ctl<QDateEdit>(w.get(), "dt_receipt_dt")->setDate(date);
        // Answering No stores nothing. The question shows the date as dd/MM/yyyy.
        msgs->answer(false);
        save(w.get());
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("The date of receipt %1 is more than a year ahead. Is that right?")
                                                .arg(date.toString(QStringLiteral("dd/MM/yyyy")))});
        QCOMPARE(receiptCount(), 0);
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
        // The exact wording is not fixed; the text only has to mention "closed".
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
        // Row 1 is G2, the second receipt saved, as the confirmation text shows.
        doubleClickRow(w.get(), 1);
        msgs->answer(false);
        del->click();
        QCOMPARE(msgs->last(), QStringLiteral("You are Deleting : G2"));
        // Cancel is an Ok/Cancel answer. Delete is disabled again afterwards and both rows remain.
        QCOMPARE(msgs->shown.last().kind, ScriptedMessages::Kind::OkCancel);
        QVERIFY(!del->isEnabled());
        QCOMPARE(receiptCount(), 2);

        doubleClickRow(w.get(), 1);
        msgs->answer(true);
        del->click();
        QCOMPARE(receiptCount(), 1);
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 1);
        // After a confirmed delete, the row leaves the list and the loaded figures are cleared.
        QVERIFY(box(w.get(), "txt_accepted_qty")->text().isEmpty());

        // Corrected by entering it again under the same number.
        enterReceipt(w.get(), QStringLiteral("G2"), QStringLiteral("M2"));
        set(w.get(), "txt_accepted_qty", "2");
        // Once deleted, the same GRR number is free again, and the new balance follows the new
        // accepted 2.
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
        // Starts from empty text so the character counts are exact.
        c->setEditText(QString());
        // Keys are taken until the text passes the limit by one; the next key
        // cuts it back to the limit and is dropped.
        QTest::keyClicks(c->lineEdit(), QString(limit + 1, 'a'));
        QCOMPARE(c->currentText().size(), limit + 1);
        QTest::keyClick(c->lineEdit(), Qt::Key_B);
        QCOMPARE(c->currentText(), QString(limit, 'a'));
    }
};

// Creates the application object that the widgets and clipboard need, and runs each private slot
// as a test, with init and cleanup around each one. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmMatReceipts)
#include "tst_frm_mat_receipts.moc"
