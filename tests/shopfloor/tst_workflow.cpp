// The workflow of products and made-in-house items: the item list built from
// products and bills, the steps saved, replaced and deleted through the
// screen, the sequence drop-down and the routing shown from the screen.
#include "reporting/rptview.h"
#include "shopfloor/frm_wrkfl.h"
#include "shopfloor/sequencecombo.h"
#include "shopfloor/workflow.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"
#include "widgets/listview.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

namespace {

QStringList comboItems(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Selects by keyboard as a user would: Home goes to index 0, then one Down per step, so the screen
// reacts to each change of item. The compare fails the test if the keys did not land on the wanted
// index.
void choose(QComboBox *c, int index)
{
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(c->currentIndex(), index);
}

// findText returns the first match, so where a name is listed twice (the two "Gear Box" entries)
// only the first is reached this way; the second needs the index overload.
void choose(QComboBox *c, const QString &text)
{
    const int index = c->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    choose(c, index);
}

// Types digits into the sequence drop-down; a pause first, so they start a new number.
void typeSequence(QWidget *target, const QString &digits)
{
    // The wait is longer than the application's keyboard input interval, so digits typed before it
    // no longer join the digits typed now.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(target, digits);
}

// Selecting everything first makes the typed text replace the old value rather than append to it;
// for empty text, Backspace removes the selection and leaves the box empty.
void typeQty(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// Lists every stored step, in the order the rows were inserted (by id), as
// "item|opcode|sequence|qty", e.g. "Drum Shaft|TRN|3|12", so a test can compare the whole table at
// once.
QStringList steps(TestFolder &f)
{
    QStringList out;
    for (const QSqlRecord &r :
         Db::rows(f.db(), "SELECT tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty FROM tarv_workflow ORDER BY id"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()}
                   .join('|');
    return out;
}

// A product whose bill holds a made-in-house item of the product's own name
// ("Gear Box"), a sub-assembly bill with made-in-house items (one named in
// two bills), bought-out and sub-contracted items that are not routed.
void firm(TestFolder &f)
{
    // "Gear Box" is both a product here and an assembly with its own bill below, so its name
    // reaches the item list from two places.
    f.exec("INSERT INTO products (fmrp_product) VALUES ('Winch W-2'), ('Gear Box')");
    f.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) VALUES "
           "('Winch W-2', '020', ' ', 'Drum Assembly', 1, 'Made Inhouse'), "
           "('Winch W-2', '010', ' ', 'Gear Box', 1, 'Made Inhouse'), "
           "('Winch W-2', '030', 'BR-6205', 'Ball bearing', 2, 'Bought-out'), "
           "('Winch W-2', '040', ' ', 'Galvanising', 1, 'Sub-contracted')");
    f.exec("INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) VALUES "
           "('Drum Assembly', '010', ' ', 'drum shell', 1, 'Made Inhouse'), "
           "('Drum Assembly', '020', ' ', 'Drum Shaft', 1, 'Made Inhouse'), "
           "('Gear Box', '010', ' ', 'Drum Shaft', 1, 'made inhouse'), "
           "('Gear Box', '020', 'BR-6205', 'Ball bearing', 2, 'Bought-out')");
    // Three operation codes with their descriptions; the screen lists the codes sorted (CUT, TRN,
    // WLD) and shows the description of the chosen code.
    f.exec("INSERT INTO tarv_ops (tarv_opcode, tarv_operation) VALUES ('WLD', 'Welding'), ('CUT', 'Cutting'), ('TRN', 'Turning')");
}

} // namespace

// Each test builds its own TestFolder and data, then opens a fresh screen over it, so no test sees
// steps saved by another.
class TestWorkflow : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // Owns the screen; every raw control pointer below points into it and is valid only while
        // this lives.
        std::unique_ptr<frm_wrkfl> w;
        QComboBox *item, *op;
        SequenceCombo *seq;
        QLineEdit *description, *qty;
        QToolButton *save, *del;
        ListView *list;
    };
    // Builds and shows a new screen, then finds each control by object name. Tests insert their
    // data before calling this, so the lists the screen shows come from that data.
    static Screen open()
    {
        Screen s;
        s.w.reset(new frm_wrkfl);
        show(s.w.get());
        s.item = control<QComboBox>(s.w.get(), "cmb_sub_assly");
        s.op = control<QComboBox>(s.w.get(), "cmb_opcode");
        s.seq = control<SequenceCombo>(s.w.get(), "cmb_sequence");
        s.description = control<QLineEdit>(s.w.get(), "txt_operation");
        s.qty = control<QLineEdit>(s.w.get(), "txt_qty");
        s.save = control<QToolButton>(s.w.get(), "cmd_save");
        s.del = control<QToolButton>(s.w.get(), "cmd_delete");
        s.list = control<ListView>(s.w.get(), "LV_bom");
        return s;
    }
    // Fills a step in the order a user would: item, then operation, then sequence, then quantity.
    // A failed check returns from this helper only; the test is already marked failed.
    static void enter(Screen &s, const QString &item, const QString &op, int sequence, const QString &qty)
    {
        choose(s.item, item);
        choose(s.op, op);
        QVERIFY(s.seq->setSequence(sequence));
        typeQty(s.qty, qty);
    }

private slots:
    // Set once for the whole run, before any screen is opened.
    void initTestCase() { ScreenBase::setLayoutMemory(false); }

    // Asks Workflow directly, with no screen, for the item list built from the firm's products and
    // bills.
    void itemsFromProductsAndBills()
    {
        TestFolder f;
        firm(f);
        // Sorted ignoring case; a name in several places is listed each
        // time; bought-out and sub-contracted items are not.
        QCOMPARE(Workflow(f.db()).items(),
                 (QStringList{"Drum Assembly", "Drum Shaft", "drum shell", "Gear Box", "Gear Box", "Winch W-2"}));
    }

    // Three steps are stored, two for Drum Assembly, which sorts first and so is the item shown on
    // opening; the list holds only that item's steps. Delete stays off until a step is picked.
    void load()
    {
        TestFolder f;
        firm(f);
        f.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) VALUES ('Drum Assembly', 'WLD', 20, 1), ('Gear Box', 'CUT', 10, 4), "
               "('Drum Assembly', 'CUT', 10, NULL)");
        Screen s = open();
        QCOMPARE(s.item->currentText(), QStringLiteral("Drum Assembly"));
        QCOMPARE(comboItems(s.op), (QStringList{"CUT", "TRN", "WLD"}));
        QCOMPARE(s.description->text(), QStringLiteral("Cutting"));
        QVERIFY(!s.description->isEnabled());
        QCOMPARE(s.seq->currentText(), QStringLiteral("1"));
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(s.list->headers(), (QStringList{"S No", "Product/Sub Assembly/Part", "Op Code", "Qty", "Sequence"}));
        // In the order stored, an empty quantity shown as one blank.
        QCOMPARE(s.list->rowTexts(0), (QStringList{"1", "Drum Assembly", "WLD", "1", "20"}));
        QCOMPARE(s.list->rowTexts(1), (QStringList{"2", "Drum Assembly", "CUT", " ", "10"}));
        choose(s.op, "WLD");
        QCOMPARE(s.description->text(), QStringLiteral("Welding"));
        choose(s.item, "Gear Box");
        // Column 2 of the list holds the operation code; after switching to Gear Box only its one
        // CUT step is listed.
        QCOMPARE(texts(s.list, 2), QStringList{"CUT"});
    }

    // No firm data is inserted: the sequence list holds 1 to 9999 whatever the database holds, row
    // i showing number i + 1.
    void sequenceDropDownIsAModelOfNumbers()
    {
        TestFolder f;
        Screen s = open();
        QCOMPARE(s.seq->count(), 9999);
        QCOMPARE(s.seq->itemText(0), QStringLiteral("1"));
        QCOMPARE(s.seq->itemText(9998), QStringLiteral("9999"));
        // Not one widget item per number.
        QVERIFY(!qobject_cast<QStandardItemModel *>(s.seq->model()));
        QCOMPARE(s.seq->sequence(), 1);
        QVERIFY(!s.seq->setSequence(0));
        QVERIFY(!s.seq->setSequence(10000));
        QCOMPARE(s.seq->sequence(), 1);
    }

    void sequenceTypedJumpsToTheNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("number");
        // A plain drop-down would go to 20 for "22" and to 10 for "1" typed on "1".
        QTest::newRow("22") << "22" << 22;
        QTest::newRow("1 on 1") << "1" << 1;
        QTest::newRow("111") << "111" << 111;
        QTest::newRow("9999") << "9999" << 9999;
        // "9999" is complete, so typing 5 after it passes the last number and starts a new number,
        // 5.
        QTest::newRow("past the end starts again") << "99995" << 5;
        QTest::newRow("leading zero") << "07" << 7;
        // There is no sequence 0, so a lone zero leaves the current 1 in place.
        QTest::newRow("zero alone stays") << "0" << 1;
    }
    void sequenceTypedJumpsToTheNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, number);
        TestFolder f;
        Screen s = open();
        // Focus is needed so the key clicks reach the drop-down.
        s.seq->setFocus();
        typeSequence(s.seq, typed);
        QCOMPARE(s.seq->sequence(), number);
        QCOMPARE(s.seq->currentText(), QString::number(number));
    }

    // "12", a pause, then "3" gives 3, not 123; Backspace after "456" drops the last digit, giving
    // 45.
    void sequenceTypingPausesAndBackspace()
    {
        TestFolder f;
        Screen s = open();
        s.seq->setFocus();
        typeSequence(s.seq, "12");
        // After a pause the digits make a new number.
        typeSequence(s.seq, "3");
        QCOMPARE(s.seq->sequence(), 3);
        typeSequence(s.seq, "456");
        QTest::keyClick(s.seq, Qt::Key_Backspace);
        QCOMPARE(s.seq->sequence(), 45);
    }

    // Typing in the open list moves its current row: sequence 250 is row 249. Return then closes
    // the list and takes that number. The waits cover the list showing and hiding after the call.
    void sequenceTypedInTheOpenList()
    {
        TestFolder f;
        Screen s = open();
        s.seq->setFocus();
        s.seq->showPopup();
        QAbstractItemView *view = s.seq->view();
        QTRY_VERIFY(view->isVisible());
        typeSequence(view, "250");
        QCOMPARE(view->currentIndex().row(), 249);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(s.seq->sequence(), 250);
    }

    // Only digits survive typing: letters, the point and the minus of "1a2.3-45" are dropped,
    // leaving "1234".
    void quantityBoxTyping()
    {
        TestFolder f;
        Screen s = open();
        typeQty(s.qty, "1a2.3-45");
        QCOMPARE(s.qty->text(), QStringLiteral("1234"));
    }

    // Without the firm's data the item list is empty, so saving is refused before the quantity is
    // looked at.
    void saveRefusals_data()
    {
        QTest::addColumn<bool>("withFirm");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("empty quantity") << true << "" << "Quantity is blank!!" << "txt_qty";
        QTest::newRow("blank quantity") << true << "  " << "Quantity is blank!!" << "txt_qty";
        // Typing cannot give a sign, pasting can.
        QTest::newRow("negative pasted") << true << "-3" << "Quantity can not be less than 0" << "txt_qty";
        QTest::newRow("nothing to route")
            << false << "5"
            << "There is no product or made-in-house item to route: add products or bills of materials first"
            << "cmb_sub_assly";
    }
    void saveRefusals()
    {
        QFETCH(bool, withFirm);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        if (withFirm)
            firm(f);
        ScriptedMessages msgs;
        Screen s = open();
        // setText skips the key filtering that typing goes through, so blanks and a minus sign
        // reach the save check.
        s.qty->setText(qty); // as pasted
        // Turned on first so the test can see that a refused save turns it off again.
        s.del->setEnabled(true);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        // After each refusal, focus goes to the box the message points at.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(f.scalar("SELECT count(*) FROM tarv_workflow").toInt(), 0);
    }

    // Saving the same item, operation and sequence a second time replaces the quantity (10 becomes
    // 12) instead of adding a row; the same operation at sequence 5 adds a row. Column 4 of the
    // list is the sequence.
    void sameSequenceReplacesOtherSequenceAdds()
    {
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        Screen s = open();
        enter(s, "Drum Shaft", "TRN", 3, "10");
        click(s.save);
        enter(s, "Drum Shaft", "TRN", 3, "12");
        click(s.save);
        QCOMPARE(steps(f), QStringList{"Drum Shaft|TRN|3|12"});
        // The boxes keep their values.
        QCOMPARE(s.qty->text(), QStringLiteral("12"));
        QCOMPARE(s.seq->sequence(), 3);
        // The same operation at another sequence is another step.
        QVERIFY(s.seq->setSequence(5));
        click(s.save);
        QCOMPARE(steps(f), (QStringList{"Drum Shaft|TRN|3|12", "Drum Shaft|TRN|5|12"}));
        QCOMPARE(texts(s.list, 4), (QStringList{"3", "5"}));
        QVERIFY(msgs.texts().isEmpty());
    }

    // Tab walks the step's boxes, the sequence among them, before the save
    // button that stands at the end of the first row.
    void tabWalksEveryBoxBeforeSave()
    {
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        Screen s = open();
        QApplication::setActiveWindow(s.w.get());
        s.op->setFocus();
        QStringList walked{s.op->objectName()};
        // Five tabs from the operation box. When focus lands inside a drop-down's own child
        // widget, the drop-down's name is recorded instead.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *at = QApplication::focusWidget();
            if (at && qobject_cast<QComboBox *>(at->parentWidget()))
                at = at->parentWidget();
            walked << (at ? at->objectName() : QString());
        }
        const qsizetype seq = walked.indexOf(QStringLiteral("cmb_sequence"));
        const qsizetype save = walked.indexOf(QStringLiteral("cmd_save"));
        // The sequence must come after the starting box and before save, and the quantity before
        // the sequence.
        QVERIFY2(seq > 0 && save > seq, qPrintable(walked.join(QStringLiteral(" > "))));
        QVERIFY2(walked.indexOf(QStringLiteral("txt_qty")) < seq, qPrintable(walked.join(QStringLiteral(" > "))));
        QVERIFY(msgs.texts().isEmpty());
    }

    // The two "Gear Box" entries share one workflow: a step saved under the first shows under the
    // second, and the reverse, with only two rows stored.
    void productAndBillItemOfOneNameShareAWorkflow()
    {
        TestFolder f;
        firm(f);
        ScriptedMessages msgs;
        Screen s = open();
        const int first = s.item->findText("Gear Box");
        QCOMPARE(s.item->itemText(first + 1), QStringLiteral("Gear Box"));
        choose(s.item, first);
        choose(s.op, "CUT");
        typeQty(s.qty, "2");
        click(s.save);
        choose(s.item, first + 1);
        QCOMPARE(texts(s.list, 2), QStringList{"CUT"});
        choose(s.op, "WLD");
        click(s.save);
        choose(s.item, first);
        QCOMPARE(texts(s.list, 2), (QStringList{"CUT", "WLD"}));
        QCOMPARE(steps(f).size(), 2);
    }

    // Row 1 is the CUT step at 410 with quantity 7; double-clicking it fills every box and turns
    // on delete.
    void doubleClickLoadsTheStep()
    {
        TestFolder f;
        firm(f);
        f.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) VALUES ('Drum Assembly', 'WLD', 20, 1), ('Drum Assembly', 'CUT', 410, 7)");
        Screen s = open();
        doubleClickRow(s.list, 1);
        QCOMPARE(s.item->currentText(), QStringLiteral("Drum Assembly"));
        QCOMPARE(s.op->currentText(), QStringLiteral("CUT"));
        QCOMPARE(s.description->text(), QStringLiteral("Cutting"));
        QCOMPARE(s.seq->sequence(), 410);
        QCOMPARE(s.qty->text(), QStringLiteral("7"));
        QVERIFY(s.del->isEnabled());
        // The row stays chosen in the list.
        QCOMPARE(s.list->currentRowTexts().value(4), QStringLiteral("410"));
    }

    void deleteAtTheChosenSequence_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // Delete acts on the sequence in the box at the time of the click, not on the row
    // double-clicked: the row at 3 is picked, then 5 is typed. The message names 5 and asks yes or
    // no. Yes removes only the step at 5, no keeps both, and delete is off either way.
    void deleteAtTheChosenSequence()
    {
        QFETCH(bool, yes);
        TestFolder f;
        firm(f);
        f.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) VALUES ('Drum Assembly', 'WLD', 3, 1), ('Drum Assembly', 'WLD', 5, 2)");
        ScriptedMessages msgs;
        Screen s = open();
        doubleClickRow(s.list, 0);
        QCOMPARE(s.seq->sequence(), 3);
        s.seq->setFocus();
        typeSequence(s.seq, "5");
        msgs.answer(yes);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"You are Deleting item at Sequence No. : 5"});
        QCOMPARE(msgs.shown.first().kind, ScriptedMessages::Kind::YesNo);
        QCOMPARE(steps(f), yes ? QStringList{"Drum Assembly|WLD|3|1"}
                               : (QStringList{"Drum Assembly|WLD|3|1", "Drum Assembly|WLD|5|2"}));
        QCOMPARE(s.list->rowCount(), yes ? 1 : 2);
        QVERIFY(!s.del->isEnabled());
    }

    // No WLD step is stored at sequence 4, so delete only reports this, naming the operation,
    // sequence and item, and removes nothing.
    void deleteWithNoStepAtTheChoice()
    {
        TestFolder f;
        firm(f);
        f.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) VALUES ('Drum Assembly', 'WLD', 3, 1)");
        ScriptedMessages msgs;
        Screen s = open();
        doubleClickRow(s.list, 0);
        QVERIFY(s.seq->setSequence(4));
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"Operation WLD is not at Sequence No. 4 of Drum Assembly: nothing to delete"});
        QCOMPARE(steps(f).size(), 1);
        QVERIFY(!s.del->isEnabled());
    }

    // The routing report is shown in the same window: both frames are hidden while it is up, and
    // they return when the report is closed.
    void printRoutingShowsTheReportOverTheScreen()
    {
        TestFolder f;
        firm(f);
        f.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) VALUES ('Drum Assembly', 'WLD', 3, 1)");
        ScriptedMessages msgs;
        Screen s = open();
        auto *print = control<QPushButton>(s.w.get(), "cmd_routing_rep");
        auto *frame1 = control<QGroupBox>(s.w.get(), "Frame1");
        auto *frame2 = control<QGroupBox>(s.w.get(), "Frame2");
        click(print);
        QVERIFY(msgs.texts().isEmpty());
        QVERIFY(s.w->isShowingReport());
        QVERIFY(s.w->RptView->hasReport());
        QVERIFY(!frame1->isVisible());
        QVERIFY(!frame2->isVisible());
        click(s.w->cmd_rep_exit);
        QVERIFY(!s.w->isShowingReport());
        QVERIFY(frame1->isVisible());
        QVERIFY(frame2->isVisible());
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file, not in
// a header.
QTEST_MAIN(TestWorkflow)
#include "tst_workflow.moc"
