/*
 * Drives the material master screen through its controls, then checks the master_matl and
 * matl_receipts rows it writes, the lists it fills and which controls it enables. open builds and
 * shows the screen and gathers its named controls into a Screen, whose typeCode and fill enter a
 * code and description as a user would. lookups, material and receipts seed and query the database
 * behind a TestFolder. init resets the session role before each slot, so a role set by one test
 * does not carry into the next. The tests cover load defaults, the save checks and their order,
 * opening stock, deletion rules, role limits and the search filter.
 */
#include "widgets/combo.h"
#include "widgets/listview.h"
#include "base/session.h"
#include "stores/frm_matls.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

class TestFrmMatls : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // Owns the screen; every control pointer below is a child found in it and stays valid only
        // while this widget lives.
        std::unique_ptr<frm_matls> w;
        QComboBox *code, *units, *category, *spare, *source;
        QPlainTextEdit *desc;
        QLineEdit *reord, *ord, *safe, *opbal, *opval, *loc, *search;
        QToolButton *save, *del;
        ListView *list;

        // Types a code and leaves the box, as a user tabbing on.
        void typeCode(const QString &text)
        {
            // Focus comes first so that the Tab below leaves the code box, and selectAll makes the
            // typed code replace any earlier one instead of being appended.
            code->setFocus();
            code->lineEdit()->selectAll();
            QTest::keyClicks(code->lineEdit(), text);
            // Leaving by Tab is what lets a typed code take effect;
            // typedCodeDoesNotLoadPickedCodeDoes shows that this updates only the opening stock
            // boxes, not the other fields.
            QTest::keyClick(code, Qt::Key_Tab);
        }
        void fill(const QString &c, const QString &d)
        {
            typeCode(c);
            // The description is set directly rather than typed.
            desc->setPlainText(d);
        }
    };

    static Screen open()
    {
        Screen s;
        s.w = std::make_unique<frm_matls>();
        show(s.w.get());
        QWidget *w = s.w.get();
        s.code = control<QComboBox>(w, "cmb_mat_code");
        s.units = control<QComboBox>(w, "cmb_units");
        s.category = control<QComboBox>(w, "cmb_category");
        s.spare = control<QComboBox>(w, "cmb_spare");
        s.source = control<QComboBox>(w, "cmb_iil");
        s.desc = control<QPlainTextEdit>(w, "txt_mat_desc");
        s.reord = control<QLineEdit>(w, "txt_reord_qty");
        s.ord = control<QLineEdit>(w, "txt_ord_qty");
        s.safe = control<QLineEdit>(w, "txt_safe_qty");
        s.opbal = control<QLineEdit>(w, "txt_opbal");
        s.opval = control<QLineEdit>(w, "txt_opval");
        s.loc = control<QLineEdit>(w, "txt_loc");
        s.search = control<QLineEdit>(w, "txt_search");
        s.save = control<QToolButton>(w, "cmd_save_matl");
        s.del = control<QToolButton>(w, "cmd_delete");
        s.list = control<ListView>(w, "LV_matls");
        return s;
    }

    // Units are stored as nos, Kgs, Mtrs and categories as Steel, Fasteners;
    // loadFillsListsAndDefaults relies on this order to show that units are sorted ignoring case
    // (Kgs, Mtrs, nos) while categories keep store order.
    static void lookups(TestFolder &f)
    {
        f.exec("INSERT INTO units_matl (feru_units) VALUES ('nos'), ('Kgs'), ('Mtrs')");
        f.exec("INSERT INTO matl_category (ferm_cats) VALUES ('Steel'), ('Fasteners')");
    }

    // Inserts a material with fixed figures (re-order 10.5, order 200, safety 4) and fixed spare
    // and source texts, so tests can compare loaded fields against them; units and category may
    // name values absent from the lookups.
    static void material(TestFolder &f, const QString &code, const QString &units = QStringLiteral("Kgs"),
                         const QString &category = QStringLiteral("Fasteners"))
    {
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_ord_qty, "
               "ferm_safe_stk, ferm_category, ferm_ved, ferm_iil) VALUES (?,?,?,?,?,?,?,?,?)",
               {code, QStringLiteral("Desc of ") + code, units, 10.5, 200, 4, category,
                QStringLiteral("Essential Spare Part"), QStringLiteral("Imported")});
    }

    // Counts all receipt rows of one code, whatever their GRR number.
    static int receipts(TestFolder &f, const QString &code)
    {
        return f.scalar("SELECT count(*) FROM matl_receipts WHERE ferm_mat_code=?", {code}).toInt();
    }

private slots:
    // Runs before each test slot, so a role set by rolesThatMayNotChange does not reach later
    // tests.
    void init() { Session::setRole(QString()); }

    void loadFillsListsAndDefaults()
    {
        TestFolder f;
        lookups(f);
        material(f, "ZINC");
        material(f, "BOLT");
        Screen s = open();
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Maintain Material Master"));
        // ZINC was stored first, yet the code list starts with BOLT, so this list is sorted while
        // the grid keeps store order; the code box starts with nothing selected.
        QCOMPARE(s.code->count(), 2);
        QCOMPARE(s.code->itemText(0), QStringLiteral("BOLT"));
        QCOMPARE(s.code->currentText(), QString());
        // Units alphabetical ignoring case, categories as stored.
        QCOMPARE(s.units->itemText(0), QStringLiteral("Kgs"));
        QCOMPARE(s.units->itemText(2), QStringLiteral("nos"));
        // The units box starts on Kgs, the first item after sorting, and the category box on
        // Steel.
        QCOMPARE(s.units->currentText(), QStringLiteral("Kgs"));
        QCOMPARE(s.category->currentText(), QStringLiteral("Steel"));
        QCOMPARE(s.spare->currentText(), QStringLiteral("Not a Spare Part"));
        QCOMPARE(s.source->currentText(), QStringLiteral("Client Supplied"));
        QCOMPARE(s.source->itemText(3), QStringLiteral("Local"));
        QVERIFY(s.save->isEnabled());
        QVERIFY(!s.del->isEnabled());
        QVERIFY(s.opbal->isEnabled());
        // Store order, numbers in plain form.
        QCOMPARE(s.list->rowTexts(0), (QStringList{"1", "ZINC", "Desc of ZINC", "Kgs", "10.5", "200", "4", "Fasteners",
                                                   "Essential Spare Part", "Imported"}));
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<bool>("withUnits");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row fails exactly one check. "no units" also has an empty description yet gets the
        // units message, which shows units are checked before the description.
        QTest::newRow("blank code") << true << "  " << "d" << "Material Code is balnk" << "cmb_mat_code";
        QTest::newRow("21 characters") << true << QString(21, 'C') << "d"
                                       << "Material Code can not be more than 20 characters" << "cmb_mat_code";
        QTest::newRow("no units") << false << "C1" << "" << "Material Units is balnk" << "cmb_units";
        QTest::newRow("blank description") << true << "C1" << "   " << "Material Description is balnk"
                                           << "txt_mat_desc";
    }
    void saveChecksInOrder()
    {
        QFETCH(bool, withUnits);
        QFETCH(QString, code);
        QFETCH(QString, desc);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        if (withUnits)
            lookups(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.fill(code, desc);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        // Focus goes to the control the message names, identified by its object name.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), 0);
        QCOMPARE(f.scalar("SELECT count(*) FROM matl_receipts").toInt(), 0);
    }

    void newMaterialWithEmptyOpeningStock()
    {
        TestFolder f;
        lookups(f);
        ScriptedMessages msgs;
        Screen s = open();
        // Exactly 20 characters are accepted.
        const QString code = QStringLiteral("ABCDEFGHIJ0123456789");
        s.fill(code, "Copper wire");
        // Units and spare are changed from their defaults; category and source stay at Steel and
        // Client Supplied, which the row checks below expect.
        Combo::select(s.units, "Mtrs");
        Combo::select(s.spare, "Vital spare Part");
        s.reord->setText("12.5");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());

        const auto m = Db::rows(f.db(), "SELECT ferm_mat_code, ferm_units, ferm_reord_lvl, ferm_ord_qty, "
                                        "ferm_category, ferm_ved, ferm_iil FROM master_matl");
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].value(0).toString(), code);
        QCOMPARE(m[0].value(1).toString(), QStringLiteral("Mtrs"));
        QCOMPARE(m[0].value(2).toDouble(), 12.5);
        // The empty order quantity box is stored as 0.
        QCOMPARE(m[0].value(3).toDouble(), 0.0);
        QCOMPARE(m[0].value(4).toString(), QStringLiteral("Steel"));
        QCOMPARE(m[0].value(5).toString(), QStringLiteral("Vital spare Part"));
        QCOMPARE(m[0].value(6).toString(), QStringLiteral("Client Supplied"));
        // A receipt with GRR number "Opening Balance" is written, with every quantity and the
        // amount at zero, even though every opening stock box was left empty.
        const auto r = Db::rows(f.db(), "SELECT ferm_grrno, ferm_balance_qty, ferm_qty_recd, ferm_qty_accepted, "
                                        "ferm_amt_paid FROM matl_receipts WHERE ferm_mat_code=?", {code});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("Opening Balance"));
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(r[0].value(i).toDouble(), 0.0);

        // Entry boxes emptied, drop-downs kept, code list refilled and empty.
        QCOMPARE(s.desc->toPlainText(), QString());
        QCOMPARE(s.reord->text(), QString());
        QCOMPARE(s.code->currentText(), QString());
        // Only the new code is in the refilled list, which still shows no current text.
        QCOMPARE(s.code->count(), 1);
        QCOMPARE(s.units->currentText(), QStringLiteral("Mtrs"));
        QCOMPARE(s.list->rowCount(), 1);
        // From now on the opening stock is closed for that material.
        Combo::select(s.code, code);
        // The new material now has a receipt, so selecting it closes the opening stock boxes.
        QVERIFY(!s.opbal->isEnabled());
        QVERIFY(!s.opval->isEnabled());
        QVERIFY(!s.loc->isEnabled());
    }

    void openingStockWithValueAndLocation()
    {
        TestFolder f;
        lookups(f);
        Screen s = open();
        s.fill("PAINT", "Red oxide primer");
        s.opbal->setText("40");
        s.opval->setText("1000");
        s.loc->setText("Bay 2");
        click(s.save);
        // The single receipt carries the opening quantity, value and location entered for PAINT.
        const auto r = Db::rows(f.db(), "SELECT ferm_balance_qty, ferm_amt_paid, ferm_location FROM matl_receipts");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].value(0).toDouble(), 40.0);
        QCOMPARE(r[0].value(1).toDouble(), 1000.0);
        QCOMPARE(r[0].value(2).toString(), QStringLiteral("Bay 2"));
        // The opening stock went with PAINT: its boxes are emptied, so the
        // next new material is not given it too.
        QCOMPARE(s.opbal->text(), QString());
        QCOMPARE(s.opval->text(), QString());
        QCOMPARE(s.loc->text(), QString());
        VERIFY_STOCK_INVARIANT(f.db());
    }

    void openingStockGoesWithOneMaterialOnly()
    {
        TestFolder f;
        lookups(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.fill("PAINT", "Red oxide primer");
        // These figures are entered by key clicks, unlike the setText of the test above, as a user
        // would enter them.
        QTest::keyClicks(s.opbal, "40");
        QTest::keyClicks(s.opval, "1000");
        click(s.save);
        // THINNER is new and has no receipt, so its opening boxes are open again, but empty after
        // the PAINT save.
        s.fill("THINNER", "Paint thinner");
        QVERIFY(s.opbal->isEnabled());
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_mat_code='PAINT'").toDouble(), 40.0);
        // THINNER still gets its own opening balance receipt, with zero quantity and amount.
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_mat_code='THINNER'").toDouble(), 0.0);
        QCOMPARE(f.scalar("SELECT ferm_amt_paid FROM matl_receipts WHERE ferm_mat_code='THINNER'").toDouble(), 0.0);
        VERIFY_STOCK_INVARIANT(f.db());
    }

    void pastedNegativeFigureIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("opening quantity") << "txt_opbal" << "Opening Balance Quantity can not be less than zero";
        QTest::newRow("opening value") << "txt_opval" << "Opening Value can not be less than zero";
        QTest::newRow("re-order level") << "txt_reord_qty" << "Re-Order Level Stock can not be less than zero";
        QTest::newRow("order quantity") << "txt_ord_qty" << "Order Quantity can not be less than zero";
        QTest::newRow("safety stock") << "txt_safe_qty" << "Safety Stock Quantity can not be less than zero";
    }
    void pastedNegativeFigureIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        TestFolder f;
        lookups(f);
        ScriptedMessages msgs;
        Screen s = open();
        s.fill("PAINT", "Red oxide primer");
        // Looks up the box under test by the object name from the data row.
        auto *b = control<QLineEdit>(s.w.get(), qPrintable(box));
        QGuiApplication::clipboard()->setText(QStringLiteral("-7"));
        b->setFocus();
        b->selectAll();
        // Ctrl+V pastes "-7" into the box, as the next check confirms, so the refusal has to come
        // from the save checks.
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(b->text(), QStringLiteral("-7"));
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{message});
        // Focus returns to the box holding the negative figure.
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), 0);
        QCOMPARE(f.scalar("SELECT count(*) FROM matl_receipts").toInt(), 0);
    }

    // A material that still has stock or issue lines is not deleted: its
    // receipts and issues would be left where no stores screen reaches them.
    void materialWithStockIsNotDeleted_data()
    {
        QTest::addColumn<bool>("issued");
        QTest::addColumn<QString>("message");
        // 3 on the opening receipt plus 7 on G9 make 10 in stock on 2 receipts.
        QTest::newRow("stock on two receipts") << false << "Material NUT can not be deleted: 10 is still in stock on 2 receipt(s).";
        QTest::newRow("stock and an issue line")
            << true << "Material NUT can not be deleted: 8 is still in stock on 2 receipt(s) and 1 issue line(s) refer to it.";
    }
    void materialWithStockIsNotDeleted()
    {
        QFETCH(bool, issued);
        QFETCH(QString, message);
        TestFolder f;
        lookups(f);
        material(f, "BOLT");
        material(f, "NUT");
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_qty_accepted, ferm_balance_qty) VALUES "
               "('Opening Balance', 'NUT', 3, 3), ('G9', 'NUT', 7, 7)");
        if (issued) {
            // An issue of 2 from G9 drops its balance to 5, giving 3 + 5 = 8 in stock, plus one
            // issue line.
            f.exec("UPDATE matl_receipts SET ferm_balance_qty=5 WHERE ferm_grrno='G9'");
            f.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_qty) VALUES ('MIR1', 'G9', 'NUT', 2)");
        }
        ScriptedMessages msgs;
        Screen s = open();
        // Row 1 is NUT, since the grid keeps store order.
        doubleClickRow(s.list, 1);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{message});
        // NUT stays in both the grid and the table after the refusal.
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT", "NUT"}));
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl WHERE ferm_mat_code='NUT'").toInt(), 1);
        VERIFY_STOCK_INVARIANT(f.db());
    }

    void existingCodeUpdatesItsRow()
    {
        TestFolder f;
        lookups(f);
        material(f, "BOLT");
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_qty_accepted, ferm_balance_qty) VALUES ('G1', 'BOLT', 5, 5)");
        Screen s = open();
        // Lower-case "bolt" matches the stored BOLT ignoring case, so that row keeps code BOLT and
        // takes the new description; BOLT already has a receipt, so its opening boxes are closed.
        s.fill("bolt", "Hex bolt, zinc plated");
        QVERIFY(!s.opbal->isEnabled());
        click(s.save);
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), 1);
        QCOMPARE(f.scalar("SELECT ferm_mat_code || '/' || ferm_matl_desc FROM master_matl").toString(),
                 QStringLiteral("BOLT/Hex bolt, zinc plated"));
        // A material with a receipt gets no opening balance.
        QCOMPARE(receipts(f, "BOLT"), 1);
    }

    void typedCodeDoesNotLoadPickedCodeDoes()
    {
        TestFolder f;
        lookups(f);
        material(f, "BOLT");
        material(f, "NUT");
        // NUT has a receipt and BOLT has none; the opening boxes below follow that difference.
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code) VALUES ('G1', 'NUT')");
        Screen s = open();
        s.typeCode("BOLT");
        QCOMPARE(s.desc->toPlainText(), QString());
        // Typing BOLT loads none of its fields, but the opening boxes still reflect whether the
        // code has a receipt.
        QVERIFY(s.opbal->isEnabled());
        // Nor does Enter after typing it.
        s.code->setFocus();
        // Enter on a typed code does not load it either.
        QTest::keyClick(s.code, Qt::Key_Return);
        QCOMPARE(s.desc->toPlainText(), QString());
        s.typeCode("NUT");
        QCOMPARE(s.desc->toPlainText(), QString());
        QVERIFY(!s.opbal->isEnabled());

        // Picking from the list loads every stored field into the entry controls.
        Combo::select(s.code, "BOLT");
        QCOMPARE(s.desc->toPlainText(), QStringLiteral("Desc of BOLT"));
        QCOMPARE(s.reord->text(), QStringLiteral("10.5"));
        QCOMPARE(s.ord->text(), QStringLiteral("200"));
        QCOMPARE(s.safe->text(), QStringLiteral("4"));
        QCOMPARE(s.units->currentText(), QStringLiteral("Kgs"));
        QCOMPARE(s.category->currentText(), QStringLiteral("Fasteners"));
        QCOMPARE(s.spare->currentText(), QStringLiteral("Essential Spare Part"));
        QCOMPARE(s.source->currentText(), QStringLiteral("Imported"));
        QVERIFY(s.opbal->isEnabled());
        // Picking a code does not offer deleting it.
        QVERIFY(!s.del->isEnabled());
    }

    void doubleClickKeepsSelectionWhereStoredTextIsGone()
    {
        TestFolder f;
        lookups(f);
        // Dozen and Retired are in neither lookup table.
        material(f, "OLD", "Dozen", "Retired");
        Screen s = open();
        Combo::select(s.units, "Mtrs");
        doubleClickRow(s.list, 0);
        QCOMPARE(s.code->currentText(), QStringLiteral("OLD"));
        QCOMPARE(s.desc->toPlainText(), QStringLiteral("Desc of OLD"));
        // The stored texts match no item, so units keep the Mtrs chosen before and category keeps
        // its Steel default; the spare text does match and is selected.
        QCOMPARE(s.units->currentText(), QStringLiteral("Mtrs"));
        QCOMPARE(s.category->currentText(), QStringLiteral("Steel"));
        QCOMPARE(s.spare->currentText(), QStringLiteral("Essential Spare Part"));
        QVERIFY(s.del->isEnabled());
        // OLD has no receipts, so the opening boxes stay open after the double-click.
        QVERIFY(s.opbal->isEnabled());
    }

    void deleteAsksAndLeavesReceipts()
    {
        TestFolder f;
        lookups(f);
        material(f, "BOLT");
        material(f, "NUT");
        // Receipts whose stock is used up and never issued (written off).
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_balance_qty) VALUES "
               "('Opening Balance', 'NUT', 0), ('G9', 'NUT', 0)");
        ScriptedMessages msgs;
        Screen s = open();
        doubleClickRow(s.list, 1);
        msgs.answer(false);
        click(s.del);
        QCOMPARE(msgs.texts(), QStringList{"You are Deleting : NUT"});
        // This screen asks with OK and Cancel; answering Cancel still disables delete and keeps
        // both rows.
        QCOMPARE(msgs.shown.last().kind, ScriptedMessages::Kind::OkCancel);
        QVERIFY(!s.del->isEnabled());
        QCOMPARE(s.list->rowCount(), 2);

        doubleClickRow(s.list, 1);
        msgs.answer(true);
        click(s.del);
        QCOMPARE(texts(s.list, 1), QStringList{"BOLT"});
        QVERIFY(!s.del->isEnabled());
        // Deleting the material leaves both of its receipts in matl_receipts.
        QCOMPARE(receipts(f, "NUT"), 2);
        // The entry boxes stay as they were.
        QCOMPARE(s.code->currentText(), QStringLiteral("NUT"));
    }

    void rolesThatMayNotChange_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("mayChange");
        // Only Production Staff and Purchase Staff are barred; an unlisted role such as Auditor
        // may make changes.
        QTest::newRow("Administrator") << "Administrator" << true;
        QTest::newRow("Stores Staff") << "Stores Staff" << true;
        QTest::newRow("Production Staff") << "Production Staff" << false;
        QTest::newRow("Purchase Staff") << "Purchase Staff" << false;
        QTest::newRow("other role") << "Auditor" << true;
    }
    void rolesThatMayNotChange()
    {
        QFETCH(QString, role);
        QFETCH(bool, mayChange);
        TestFolder f;
        lookups(f);
        material(f, "BOLT");
        Session::setRole(role);
        ScriptedMessages msgs;
        Screen s = open();
        QCOMPARE(s.save->isEnabled(), mayChange);
        // For a barred role the save button is disabled, and the count below shows the click
        // stores nothing.
        s.fill("NEW", "New material");
        click(s.save);
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), mayChange ? 2 : 1);
        // Nor may they delete.
        doubleClickRow(s.list, 0);
        QCOMPARE(s.del->isEnabled(), mayChange);
        if (mayChange)
            msgs.answer(true);
        click(s.del);
        // One material remains either way: two less the deleted BOLT when allowed, or BOLT alone
        // kept when barred.
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), mayChange ? 1 : 1);
        // When allowed, the confirmation question is the only message; a barred role sees none.
        QCOMPARE(msgs.texts().size(), mayChange ? 1 : 0);
    }

    void searchFiltersByCodeOrDescription()
    {
        TestFolder f;
        lookups(f);
        material(f, "BOLT-M8");
        material(f, "NUT-M8");
        material(f, "WASHER");
        f.exec("UPDATE master_matl SET ferm_matl_desc='Spring washer for bolts' WHERE ferm_mat_code='WASHER'");
        Screen s = open();
        // Matching ignores case and looks at both code and description: BOLT-M8 matches by code,
        // WASHER by its description "Spring washer for bolts", and NUT-M8 is hidden.
        QTest::keyClicks(s.search, "bOlT");
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT-M8", "WASHER"}));
        // A double-click on a filtered row edits that row.
        doubleClickRow(s.list, 1);
        // Row 1 of the filtered grid is WASHER, so the double-click follows the visible rows, not
        // the full list.
        QCOMPARE(s.code->currentText(), QStringLiteral("WASHER"));
        s.search->clear();
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT-M8", "NUT-M8", "WASHER"}));
        // Once the filter is cleared, the serial numbers run 1 to 3 again.
        QCOMPARE(texts(s.list, 0), (QStringList{"1", "2", "3"}));
        // The filter holds across the refill after a save.
        QTest::keyClicks(s.search, "m8");
        s.fill("SCREW-M8", "Screw");
        click(s.save);
        // After the save refills the grid, "m8" still hides WASHER and shows the new SCREW-M8.
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT-M8", "NUT-M8", "SCREW-M8"}));
    }
};

QTEST_MAIN(TestFrmMatls)
#include "tst_frm_matls.moc"
