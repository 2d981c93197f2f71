// The two bill screens driven as a user drives them: choosing, typing,
// double-clicking, saving, deleting and printing.
#include "base/session.h"
#include "planning/frm_bom.h"
#include "planning/frm_bom_assly.h"
#include "widgets/statusnote.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

namespace {

// Seeds every table the screens read. Bought-out rows carry a material code, while Made Inhouse
// and Sub-contracted rows carry a single space in its place. FS-HB-M12 is stored with an empty
// description. Drive Unit is an item of both product bills, and Pulley is an item of Drive Unit,
// so the two sub-assemblies form a chain that the loop checks can close.
void fixture(TestFolder &f)
{
    // FS-HB-M12 sorts first among the codes, so it is the code the product screen shows on
    // opening, with units Nos and no description.
    f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
           "('RM-MSP-10', 'MS plate 10 mm', 'Kg'), ('FS-HB-M12', '', 'Nos'), ('RM-MSP-06', 'MS plate 6 mm', 'Kg')");
    // Press is inserted before Conveyor, and productBillLoads expects that same order in the
    // chooser, not an alphabetical one.
    f.exec("INSERT INTO products (fmrp_product) VALUES ('Press'), ('Conveyor')");
    // Conveyor gets three items (010, 020, 030) and Press one (010). Several tests rely on these
    // row positions when they double-click by row index.
    f.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) VALUES "
           "('Conveyor', '010', ' ', 'Drive Unit', 1, 'Made Inhouse'),"
           "('Conveyor', '020', 'RM-MSP-06', 'MS plate 6 mm', 12.5, 'Bought-out'),"
           "('Conveyor', '030', ' ', 'Galvanising', 1, 'Sub-contracted'),"
           "('Press', '010', ' ', 'Drive Unit', 2, 'Made Inhouse')");
    // Drive Unit holds Pulley, so naming Drive Unit inside Pulley's bill would give the chain
    // Pulley > Drive Unit > Pulley.
    f.exec("INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) VALUES "
           "('Drive Unit', '010', ' ', 'Pulley', 1, 'Made Inhouse'),"
           "('Drive Unit', '020', ' ', 'Lagging', 1, 'Sub-contracted'),"
           "('Pulley', '010', 'RM-MSP-10', 'MS plate 10 mm', 3, 'Bought-out')");
}

// One opened screen together with its controls, looked up once by open() so each test can drive
// them by field.
struct Bom
{
    // Either screen fits here, because both frm_bom and frm_bom_assly are assigned through
    // BomScreen. Destroying the Bom closes its screen, which newSubSubAssemblyListedAtNextOpening
    // relies on by opening a second one.
    std::unique_ptr<BomScreen> w;
    QComboBox *chooser, *nature, *code;
    QLineEdit *itemNo, *qty, *units;
    QPlainTextEdit *desc;
    QToolButton *save, *del;
    ListView *list;
};

// A product bill uses frm_bom with cmb_product as its chooser; a sub-assembly bill uses
// frm_bom_assly with cmb_sub_assly. Every other control has the same object name on both screens.
Bom open(bool product)
{
    Bom s;
    if (product)
        s.w.reset(new frm_bom);
    else
        s.w.reset(new frm_bom_assly);
    // The screen is shown before any control is looked up, so every returned pointer belongs to a
    // visible screen.
    show(s.w.get());
    s.chooser = control<QComboBox>(s.w.get(), product ? "cmb_product" : "cmb_sub_assly");
    s.nature = control<QComboBox>(s.w.get(), "cmb_nature");
    s.code = control<QComboBox>(s.w.get(), "cmb_mat_code");
    s.itemNo = control<QLineEdit>(s.w.get(), "txt_item_no");
    s.qty = control<QLineEdit>(s.w.get(), "txt_item_qty");
    s.units = control<QLineEdit>(s.w.get(), "txt_units");
    s.desc = control<QPlainTextEdit>(s.w.get(), "txt_mat_desc");
    s.save = control<QToolButton>(s.w.get(), "cmd_save_item");
    s.del = control<QToolButton>(s.w.get(), "cmd_del_item");
    s.list = control<ListView>(s.w.get(), "LV_bom");
    return s;
}

// Selecting all and pressing Backspace removes the old text first, so the new text replaces it
// rather than joining it. Each key goes through the box's own input rules, the same as a user's
// keys.
void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Chooses an entry of a drop-down as a user does: with the keyboard.
void pick(QComboBox *combo, const QString &text)
{
    // Focus comes first so that the key clicks reach the combo box.
    combo->setFocus();
    // The editable box (the material code) is typed into and committed with Return. What it
    // finally shows may be a completion of the typed text.
    if (combo->isEditable()) {
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
    } else {
        // A non-editable box is stepped with Down or Up until its index reaches the entry. An
        // entry that is absent fails with the wanted text as the message.
        const int to = combo->findText(text);
        QVERIFY2(to >= 0, qPrintable(text));
        while (combo->currentIndex() < to)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > to)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    // This holds in both branches, so a typed text that completes to another entry fails here.
    QCOMPARE(combo->currentText(), text);
}

// Column 1 holds the BoM Item No. Returns the first row with that number, or -1 when none has it,
// so a row can be found after the list is sorted.
int rowOf(ListView *list, const QString &itemNo)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->text(r, 1) == itemNo)
            return r;
    return -1;
}

} // namespace

// Each test builds its own TestFolder and fills it, so no test sees rows that another saved.
class TestBomScreens : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test. roleRule and staffMayNotRename set another role
    // afterwards.
    void init() { Session::setRole(QStringLiteral("Administrator")); }

    // The product screen just opened, with nothing chosen or typed by the test.
    void productBillLoads()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Bill of Matereial"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label1")->text(), QStringLiteral("Product Name"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label2")->text(), QStringLiteral("BOM Item No"));
        QCOMPARE(control<QPushButton>(s.w.get(), "cmd_bom_rep")->text(), QStringLiteral("Print BOM"));
        // The column indices passed to texts() in these tests follow this order: 1 item number, 2
        // code, 3 quantity, 5 description.
        QCOMPARE(s.list->headers(), (QStringList{"S No", "BoM Item No", "Matl Code", "Item Qty", "Nature", "Description"}));
        // Products in store order, the first chosen and its bill listed.
        QCOMPARE(s.chooser->itemText(0), QStringLiteral("Press"));
        QCOMPARE(s.chooser->currentText(), QStringLiteral("Press"));
        // Press's only item is Drive Unit.
        QCOMPARE(texts(s.list, 5), QStringList{"Drive Unit"});
        // Codes in code order, the first shown; the nature Bought-out.
        QCOMPARE(s.code->itemText(0), QStringLiteral("FS-HB-M12"));
        QCOMPARE(s.nature->currentText(), QStringLiteral("Bought-out"));
        QCOMPARE(s.units->text(), QStringLiteral("Nos"));
        QVERIFY(!s.desc->isEnabled());
        QVERIFY(s.code->isEnabled());
        QVERIFY(!s.del->isEnabled());

        pick(s.chooser, "Conveyor");
        QCOMPARE(texts(s.list, 1), (QStringList{"010", "020", "030"}));
        // Items that are not bought out show the stored single space as their code.
        QCOMPARE(texts(s.list, 2), (QStringList{" ", "RM-MSP-06", " "}));
        // Quantities are shown without trailing zeros: 1, not 1.00.
        QCOMPARE(texts(s.list, 3), (QStringList{"1", "12.5", "1"}));
    }

    // Choosing RM-MSP-10 first shows that taking up a row overwrites what the material had filled
    // in.
    void madeInhouseRowDoubleClicked()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        pick(s.chooser, "Conveyor");
        pick(s.code, "RM-MSP-10");
        QCOMPARE(s.desc->toPlainText(), QStringLiteral("MS plate 10 mm"));
        // Row 0 is 010 Drive Unit, Made Inhouse. The description becomes editable, the code is
        // locked, and the units become Nos rather than the Kg of RM-MSP-10.
        doubleClickRow(s.list, 0);
        QCOMPARE(s.nature->currentText(), QStringLiteral("Made Inhouse"));
        QCOMPARE(s.desc->toPlainText(), QStringLiteral("Drive Unit"));
        QCOMPARE(s.units->text(), QStringLiteral("Nos"));
        QVERIFY(!s.code->isEnabled());
        QVERIFY(s.desc->isEnabled());
        QCOMPARE(s.itemNo->text(), QStringLiteral("010"));
        QCOMPARE(s.qty->text(), QStringLiteral("1"));
        QVERIFY(s.del->isEnabled());

        // A bought-out row brings back its material.
        doubleClickRow(s.list, 1);
        QCOMPARE(s.code->currentText(), QStringLiteral("RM-MSP-06"));
        QCOMPARE(s.desc->toPlainText(), QStringLiteral("MS plate 6 mm"));
        QCOMPARE(s.units->text(), QStringLiteral("Kg"));
        QVERIFY(!s.desc->isEnabled());
        QCOMPARE(s.qty->text(), QStringLiteral("12.5"));
    }

    // The row is taken up from the list first, so saving it replaces item 030 without asking. The
    // question comes only when a number is typed, as in the next test.
    void existingItemNumberReplacedFieldsKept()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        pick(s.chooser, "Conveyor");
        doubleClickRow(s.list, 2); // 030 Sub-contracted Galvanising
        pick(s.nature, "Bought-out");
        pick(s.code, "RM-MSP-10");
        retype(s.qty, "2.5");
        // "2.5" then ".5": the second point is rejected and the 5 is kept, which gives 2.55.
        QTest::keyClicks(s.qty, ".5"); // a second point cannot be typed
        QCOMPARE(s.qty->text(), QStringLiteral("2.55"));
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        // The description saved is the material's own, taken from the code chosen rather than
        // typed.
        QCOMPARE(f.scalar("SELECT fmrp_matcode || '|' || fmrp_item_desc || '|' || fmrp_qty || '|' || fmrp_nature "
                          "FROM fmrp_bom WHERE fmrp_product='Conveyor' AND fmrp_itemno='030'").toString(),
                 QStringLiteral("RM-MSP-10|MS plate 10 mm|2.55|Bought-out"));
        // Still three rows: item 030 was replaced, not added again.
        QCOMPARE(s.list->rowCount(), 3);
        // The fields stay for the next item: only the number changes.
        QCOMPARE(s.code->currentText(), QStringLiteral("RM-MSP-10"));
        // Saving again with only the number changed adds item 040 with the same code, quantity and
        // nature.
        retype(s.itemNo, "040");
        click(s.save);
        QCOMPARE(texts(s.list, 1), (QStringList{"010", "020", "030", "040"}));
    }

    // An item number typed over one already on the bill (not taken up from
    // the list) replaces it only after a question naming what it replaces.
    void typedNumberOfAnotherItemAsksBeforeReplacing_data()
    {
        // One row answers No to the question, the other Yes.
        QTest::addColumn<bool>("yes");
        QTest::newRow("No keeps the item") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    // The number 030 is typed over a fresh form rather than taken up from the list. Fixture row
    // 030 is Galvanising, quantity 1, Sub-contracted, and the question is built from those stored
    // values.
    void typedNumberOfAnotherItemAsksBeforeReplacing()
    {
        QFETCH(bool, yes);
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        pick(s.chooser, "Conveyor");
        pick(s.code, "RM-MSP-10");
        s.itemNo->setFocus();
        QTest::keyClicks(s.itemNo, "030");
        QTest::keyClicks(s.qty, "4");
        // The answer is scripted before the click, since the question is asked during the save.
        msgs.answer(yes);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Item 030 of \"Conveyor\" is already \"Galvanising\" \u00d71 "
                                                          "(Sub-contracted).\nReplace it with what you typed?")});
        // After a Yes, item 030 holds the material's description and quantity 4; after a No it
        // keeps Galvanising and quantity 1.
        QCOMPARE(f.scalar("SELECT fmrp_item_desc FROM fmrp_bom WHERE fmrp_product='Conveyor' AND fmrp_itemno='030'")
                     .toString(),
                 yes ? QStringLiteral("MS plate 10 mm") : QStringLiteral("Galvanising"));
        QCOMPARE(f.scalar("SELECT fmrp_qty FROM fmrp_bom WHERE fmrp_product='Conveyor' AND fmrp_itemno='030'").toDouble(),
                 yes ? 4.0 : 1.0);
        // What was typed stays to be corrected after a No; a Yes leaves a
        // note naming the item, not the first box.
        QCOMPARE(s.itemNo->text(), QStringLiteral("030"));
        // The note uses curly quotes where the question uses straight ones. Only the text before
        // "at " is compared.
        if (yes)
            QVERIFY2(StatusNote::last().startsWith(QStringLiteral("Saved item 030 of \u201cConveyor\u201d in Bill of Matereial at ")),
                     qPrintable(StatusNote::last()));
        // Saved once, the item is the user's: saving it again asks nothing.
        msgs.clear();
        // After a No the item was never saved, so there is no second save to try.
        if (yes) {
            retype(s.qty, "5");
            click(s.save);
            QVERIFY(msgs.texts().isEmpty());
        }
    }

    // Choosing another bill empties the boxes, so an item typed for one bill
    // is never saved into the next over its item of that number.
    void choosingAnotherBillEmptiesTheBoxes()
    {
        // Row 2 is Conveyor's 030, taken up and then edited to quantity 7 without saving.
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        pick(s.chooser, "Conveyor");
        doubleClickRow(s.list, 2); // 030 Galvanising
        QVERIFY(s.del->isEnabled());
        retype(s.qty, "7");
        // Changing the bill drops the taken-up item: the number and quantity boxes empty, the
        // nature returns to Bought-out, and delete is disabled.
        pick(s.chooser, "Press");
        QCOMPARE(s.itemNo->text(), QString());
        QCOMPARE(s.qty->text(), QString());
        QCOMPARE(s.nature->currentText(), QStringLiteral("Bought-out"));
        QVERIFY(!s.del->isEnabled());
        // Typing 010 now means the Press's own item 010: the question says so.
        s.itemNo->setFocus();
        QTest::keyClicks(s.itemNo, "010");
        QTest::keyClicks(s.qty, "3");
        // Answering No leaves Press's 010 as it was.
        msgs.answer(false);
        click(s.save);
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY2(msgs.last().startsWith(QStringLiteral("Item 010 of \"Press\" is already \"Drive Unit\" \u00d72")),
                 qPrintable(msgs.last()));
        // The quantity 7 typed for Conveyor reached no row of any bill.
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_qty = 7").toInt(), 0);
    }

    // Each row is one refusal: the input, the message expected, and the object name of the control
    // that must hold focus after the message.
    void refusals_data()
    {
        QTest::addColumn<QString>("nature");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // where the focus ends
        // Here the focus stays on the save button, where refusals() put it.
        QTest::newRow("sub-contracted, blank description")
            << "Sub-contracted" << "1" << "" << "Material Description can not be blank" << "cmd_save_item";
        QTest::newRow("made in-house, blank description") << "Made Inhouse" << "1" << ""
            << "When the item is Made Inhouse - material Description can not be blank" << "txt_mat_desc";
        // No description is typed, so the default code FS-HB-M12 stays chosen. Only the zero
        // quantity is wrong.
        QTest::newRow("zero quantity") << "Bought-out" << "0" << "" << "Item Quantity should be greater than zero" << "txt_item_qty";
        // A quantity typed as ".0" counts as zero even though a description was given.
        QTest::newRow("zero point zero") << "Sub-contracted" << ".0" << "Paint" << "Item Quantity should be greater than zero" << "txt_item_qty";
    }

    // A product may hold a sub-assembly of its own name (the item reads the
    // sub-assembly bills); a sub-assembly holding itself is still refused.
    void loopsOnlyAmongSubAssemblies()
    {
        TestFolder f;
        fixture(f);
        // Counted before the passes, to show the refused Drive Unit item added no sub-assembly
        // row.
        const int assemblies = f.scalar("SELECT count(*) FROM fmrp_bom_assly").toInt();
        ScriptedMessages msgs;
        for (const bool product : {true, false}) {
            Bom s = open(product);
            pick(s.chooser, product ? "Conveyor" : "Drive Unit");
            retype(s.itemNo, "090");
            retype(s.qty, "1");
            pick(s.nature, "Made Inhouse");
            s.desc->setFocus();
            QTest::keyClicks(s.desc, product ? "Conveyor" : "Drive Unit");
            s.save->setFocus();
            click(s.save);
        }
        // Only one message comes from both passes: the product pass saved silently.
        QCOMPARE(msgs.texts(), QStringList{"Drive Unit can not be an item of this bill: the bill would contain itself "
                                           "(Drive Unit > Drive Unit)."});
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_product='Conveyor' AND fmrp_itemno='090' "
                          "AND fmrp_item_desc='Conveyor'").toInt(), 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom_assly").toInt(), assemblies);
    }
    // The shared form: Conveyor chosen, item 090, then quantity, nature and an optional
    // description from the data row. The save is clicked with focus already on it.
    void refusals()
    {
        QFETCH(QString, nature);
        QFETCH(QString, qty);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        pick(s.chooser, "Conveyor");
        retype(s.itemNo, "090");
        retype(s.qty, qty);
        pick(s.nature, nature);
        // An empty description is left untyped, so the description box keeps whatever the nature
        // left in it.
        if (!description.isEmpty()) {
            s.desc->setFocus();
            QTest::keyClicks(s.desc, description);
        }
        s.save->setFocus();
        click(s.save);
        // Exactly one message, shown as information.
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        // Four rows, the fixture's own, so nothing was saved.
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom").toInt(), 4);
    }

    // Materials are many: typing part of a code, in any letter case, reaches it.
    void materialReachedByTyping()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        s.code->setFocus();
        s.code->lineEdit()->selectAll();
        QTest::keyClicks(s.code, "rm-msp-1");
        QTest::keyClick(s.code, Qt::Key_Return);
        QCOMPARE(s.code->currentText(), QStringLiteral("RM-MSP-10"));
        QCOMPARE(s.desc->toPlainText(), QStringLiteral("MS plate 10 mm"));
        QCOMPARE(s.units->text(), QStringLiteral("Kg"));
        // Text that begins no code goes back to the code chosen.
        s.code->lineEdit()->selectAll();
        // "XX" begins no code, so leaving with Tab brings back RM-MSP-10.
        QTest::keyClicks(s.code, "XX");
        QTest::keyClick(s.code, Qt::Key_Tab);
        QCOMPARE(s.code->currentText(), QStringLiteral("RM-MSP-10"));
        // Typed and saved at once (the save button takes no focus): the code
        // saved is the one shown.
        s.code->setFocus();
        s.code->lineEdit()->selectAll();
        QTest::keyClicks(s.code, "rm-msp-06");
        retype(s.itemNo, "050");
        retype(s.qty, "4");
        s.code->setFocus();
        s.code->lineEdit()->selectAll();
        // "fs-hb" is typed without Return, and save is clicked at once. The item is stored under
        // the completed code FS-HB-M12.
        QTest::keyClicks(s.code, "fs-hb");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(s.code->currentText(), QStringLiteral("FS-HB-M12"));
        QCOMPARE(f.scalar("SELECT fmrp_matcode FROM fmrp_bom WHERE fmrp_itemno='050'").toString(), QStringLiteral("FS-HB-M12"));
        // Its material has no description: a bought-out item saves all the same.
        QCOMPARE(f.scalar("SELECT fmrp_item_desc FROM fmrp_bom WHERE fmrp_itemno='050'").toString(), QString());
    }

    void deleteAsksWithTheItemNumber_data()
    {
        // One row confirms the deletion, the other refuses it.
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // Item 020 is found by number after the list is sorted by description, rather than by its
    // fixture row. The question names the item, and delete is disabled after either answer.
    void deleteAsksWithTheItemNumber()
    {
        QFETCH(bool, yes);
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true);
        pick(s.chooser, "Conveyor");
        s.list->sortByColumn(5); // by description: the item still found by its running number
        const int row = rowOf(s.list, "020");
        doubleClickRow(s.list, row);
        msgs.answer(yes);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"Do you wish to delete :020"});
        QVERIFY(!s.del->isEnabled());
        // Only Conveyor's 020 is removed after a Yes. Press's rows are untouched either way.
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_product='Conveyor'").toInt(), yes ? 2 : 3);
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_product='Press'").toInt(), 1);
        // The list is reloaded to match: 020 disappears only after a Yes.
        QCOMPARE(rowOf(s.list, "020") >= 0, !yes);
    }

    void roleRule_data()
    {
        // Administrator and Production Staff may save and delete; Stores and Purchase Staff may do
        // neither.
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canEdit");
        QTest::newRow("administrator") << "Administrator" << true;
        QTest::newRow("production") << "Production Staff" << true;
        QTest::newRow("stores") << "Stores Staff" << false;
        QTest::newRow("purchase") << "Purchase Staff" << false;
    }
    // The role is set after init() and before either screen opens. Both screens follow the same
    // rule.
    void roleRule()
    {
        QFETCH(QString, role);
        QFETCH(bool, canEdit);
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Session::setRole(role);
        for (bool product : {true, false}) {
            Bom s = open(product);
            QCOMPARE(s.save->isEnabled(), canEdit);
            // Taking up a row enables delete only for roles that may edit.
            doubleClickRow(s.list, 0);
            QCOMPARE(s.del->isEnabled(), canEdit);
        }
    }

    // Printing swaps the editing controls for the report, and its Exit button brings them back.
    void printShowsTheBillAndExitComesBack()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(true); // the first product's bill, nothing typed
        auto *exit = control<QPushButton>(s.w.get(), "cmd_rep_exit");
        // The Exit button is hidden until a report is shown.
        QVERIFY(!exit->isVisible());
        click(control<QPushButton>(s.w.get(), "cmd_bom_rep"));
        QVERIFY(msgs.texts().isEmpty());
        QVERIFY(exit->isVisible());
        QVERIFY(!s.chooser->isVisible());
        QVERIFY(!control<QGroupBox>(s.w.get(), "Frame1")->isVisible());
        // A focused QPushButton is clicked by Space.
        QTest::keyClick(exit, Qt::Key_Space); // Exit by the keyboard
        QVERIFY(!exit->isVisible());
        QVERIFY(s.chooser->isVisible());
        // The bill chosen before printing is still chosen afterwards.
        QCOMPARE(s.chooser->currentText(), QStringLiteral("Press"));
        // The screen has the keyboard again: Esc closes it without a click.
        QWidget *focus = QApplication::focusWidget();
        // The null check comes first, since no widget may hold focus.
        QVERIFY(focus && s.w->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!s.w->isVisible());
        QVERIFY(msgs.texts().isEmpty());
    }

    // No fixture is loaded, so there are no products and the chooser is empty.
    void noProductsNothingListed()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Bom s = open(true);
        QCOMPARE(s.chooser->count(), 0);
        QCOMPARE(s.list->rowCount(), 0);
        retype(s.itemNo, "010");
        retype(s.qty, "1");
        click(s.save);
        // The save is refused before anything is stored, because there is no product to store the
        // item under.
        QCOMPARE(msgs.texts(), QStringList{"Product Name is blank"});
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom").toInt(), 0);
    }

    // The sub-assembly screen, opened on the first sub-assembly in its chooser.
    void subAssemblyBill()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(false);
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Bom of Sub-Assembly"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label2")->text(), QStringLiteral("Sub Assembly"));
        // Used by two product bills: listed twice, sorted.
        QCOMPARE(s.chooser->count(), 3);
        QCOMPARE(s.chooser->itemText(0), QStringLiteral("Drive Unit"));
        QCOMPARE(s.chooser->itemText(1), QStringLiteral("Drive Unit"));
        QCOMPARE(s.chooser->itemText(2), QStringLiteral("Pulley"));
        // Drive Unit is chosen first, and its bill lists Pulley then Lagging.
        QCOMPARE(texts(s.list, 5), (QStringList{"Pulley", "Lagging"}));

        // A sub-contracted row loses its description at the double-click:
        // it must be typed again.
        doubleClickRow(s.list, 1);
        QCOMPARE(s.nature->currentText(), QStringLiteral("Sub-contracted"));
        QCOMPARE(s.desc->toPlainText(), QString());
        QCOMPARE(s.units->text(), QStringLiteral("Nos"));
        QVERIFY(s.del->isEnabled());
        // With the description emptied, the save is refused.
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{"Material Description can not be blank"});
        s.desc->setFocus();
        QTest::keyClicks(s.desc, "Rubber lagging");
        // The message count stays at one, so this save went through, and delete is disabled after
        // it.
        click(s.save);
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(f.scalar("SELECT fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_assly='Drive Unit' AND fmrp_itemno='020'")
                     .toString(),
                 QStringLiteral("Rubber lagging"));

        // Pulley's bill may not name Drive Unit: Drive Unit holds Pulley.
        pick(s.chooser, "Pulley");
        retype(s.itemNo, "020");
        retype(s.qty, "1");
        pick(s.nature, "Made Inhouse");
        s.desc->setFocus();
        QTest::keyClicks(s.desc, "drive unit");
        click(s.save);
        QCOMPARE(msgs.last(), QStringLiteral("drive unit can not be an item of this bill: the bill would contain itself "
                                             "(Pulley > drive unit > Pulley)."));
        // Pulley still holds only its fixture item.
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom_assly WHERE fmrp_assly='Pulley'").toInt(), 1);

        // A typed description stops at 100 characters.
        s.desc->clear();
        QTest::keyClicks(s.desc, QString(120, 'd'));
        QCOMPARE(s.desc->toPlainText().size(), 100);
    }

    // A new Made Inhouse item becomes a sub-assembly of its own only for a screen opened
    // afterwards.
    void newSubSubAssemblyListedAtNextOpening()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        {
            // The block closes this screen before the second one opens.
            Bom s = open(false);
            pick(s.chooser, "Pulley");
            retype(s.itemNo, "020");
            retype(s.qty, "1");
            pick(s.nature, "Made Inhouse");
            s.desc->setFocus();
            QTest::keyClicks(s.desc, "Shaft");
            click(s.save);
            QVERIFY(msgs.texts().isEmpty());
            // The open screen's chooser is not refreshed by the save.
            QCOMPARE(s.chooser->findText("Shaft"), -1);
        }
        Bom again = open(false);
        QVERIFY(again.chooser->findText("Shaft") >= 0);
    }

    // The chosen sub-assembly is renamed by typing the new name beside the
    // chooser: refused onto a name with a bill, carried to the bills that
    // name it otherwise, and the renamed bill stays chosen.
    void renamingTheChosenSubAssembly()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Bom s = open(false);
        auto *name = control<QLineEdit>(s.w.get(), "txt_new_name");
        auto *rename = control<QPushButton>(s.w.get(), "cmd_rename");
        QCOMPARE(rename->text(), QStringLiteral("Rename"));
        pick(s.chooser, "Pulley");
        // Drive Unit already has a bill, and the match ignores letter case.
        QTest::keyClicks(name, "drive UNIT");
        click(rename);
        QCOMPARE(msgs.texts(), QStringList{"drive UNIT has a bill already: renaming Pulley to it would merge the two bills."});
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom_assly WHERE fmrp_assly='Pulley'").toInt(), 1);
        QCOMPARE(s.chooser->currentText(), QStringLiteral("Pulley"));

        msgs.clear();
        // Replaces the refused name rather than adding to it.
        retype(name, "Pulley 200");
        // Return in the name box renames just as the button does.
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(s.chooser->currentText(), QStringLiteral("Pulley 200"));
        QCOMPARE(s.chooser->findText("Pulley"), -1);
        // The renamed bill still lists Pulley's one item.
        QCOMPARE(texts(s.list, 5), QStringList{"MS plate 10 mm"});
        // Drive Unit's item 010 now carries the new name.
        QCOMPARE(f.scalar("SELECT fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_assly='Drive Unit' AND fmrp_itemno='010'")
                     .toString(),
                 QStringLiteral("Pulley 200"));
        // The name box is emptied after a rename.
        QVERIFY(name->text().isEmpty());
    }

    // A role that may not edit gets neither the rename button nor the box.
    void staffMayNotRename()
    {
        TestFolder f;
        fixture(f);
        ScriptedMessages msgs;
        Session::setRole(QStringLiteral("Stores Staff"));
        Bom s = open(false);
        QVERIFY(!control<QPushButton>(s.w.get(), "cmd_rename")->isEnabled());
        QVERIFY(!control<QLineEdit>(s.w.get(), "txt_new_name")->isEnabled());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestBomScreens)
#include "tst_bomscreens.moc"
