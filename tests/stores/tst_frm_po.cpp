/*
 * Drives the Purchase Orders screen end to end through its named controls, checking both what it
 * shows and what it writes to the database. Each test slot gets a fresh test folder seeded with
 * three materials, two vendors and one order PO1 holding one line, plus a message recorder that
 * scripts the answers to any question box. The helpers find controls by object name, click,
 * double-click list rows and paste text as a user would, then read results back with single-value
 * queries. Some slots take data tables, and the role tests set a session role that they clear
 * again at the end.
 */
#include "widgets/combo.h"
#include "widgets/listview.h"
#include "base/session.h"
#include "stores/frm_po.h"
#include "support/commalocale.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

// "Purchase Orders" driven by its control names, as a user would.
class TestFrmPo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // Records every message box the screen raises (text, icon and kind) and supplies scripted
    // answers to questions, so no dialog ever blocks a test.
    std::unique_ptr<ScriptedMessages> msgs;

    // Materials go in out of code order (M2, M1, M3) so the load test can see the material box
    // sort by code rather than by insertion.
    void seed()
    {
        for (const auto &m : {QStringList{"M2", "Hex nut M8", "Nos"}, QStringList{"M1", "Bolt M8x40", "Nos"},
                              QStringList{"M3", "Steel sheet", "kg"}})
            folder->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES (?,?,?)"),
                         {m[0], m[1], m[2]});
        // Two vendors; PO1 uses BOLTCO and the later PO2 in one test uses ACME, so a vendor change
        // on switching orders is visible.
        folder->exec(QStringLiteral("INSERT INTO pbook (fvq_pb_name) VALUES ('ACME'), ('BOLTCO')"));
        // The fixed date 2026-03-01 lets the load test tell a date read from the order apart from
        // today's default.
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor) VALUES ('PO1', ?, 'BOLTCO')"),
                     {QDate(2026, 3, 1)});
        // The stored amount 56 follows the screen's rule seen in the save test: 100 x 0.5 = 50,
        // plus taxes 1 + 2 + 0 + 0 + 3 gives 56.
        folder->exec(QStringLiteral("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, ferm_ex_tax, "
                                    "ferm_sales_tax, ferm_customs, ferm_octroi, ferm_oth_tax_desc, ferm_oth_tax, ferm_item_amt) "
                                    "VALUES ('PO1', 'M2', 100, 0.5, 1, 2, 0, 0, 'Cess', 3, 56)"));
    }

    // Resizing and showing the window lays out the list view, so visualRect returns real positions
    // for mouse clicks and focus checks work on a visible window.
    std::unique_ptr<frm_po> open()
    {
        auto w = std::make_unique<frm_po>();
        w->resize(1200, 800);
        w->show();
        return w;
    }

    // Looks a control up by object name; a missing name ends the whole run with qFatal rather than
    // failing one test, because every later step would use the pointer.
    template <typename T>
    static T *ctl(QWidget *w, const char *name)
    {
        auto *c = w->findChild<T *>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // Works for both QPushButton and QToolButton, since both derive from QAbstractButton.
    static void click(QWidget *w, const char *button) { ctl<QAbstractButton>(w, button)->click(); }

    // Aims at column 1 of the row, the material code column, and sends a plain click before the
    // double-click, as a user's mouse would.
    static void doubleClickRow(QWidget *w, int row)
    {
        auto *lv = ctl<ListView>(w, "LV_po_items");
        const QRect r = lv->visualRect(lv->model()->index(row, 1));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    }

    // True when focus sits on the named control or inside it; for an editable combo box such as
    // cmb_pono the focus is on its inner line edit, a descendant.
    static bool hasFocus(QWidget *w, const char *name)
    {
        QWidget *f = w->focusWidget();
        QWidget *c = ctl<QWidget>(w, name);
        return f && (f == c || c->isAncestorOf(f));
    }

    // Reads one value through the folder's scalar query, with optional bound parameters.
    QVariant col(const QString &sql, const Db::Binds &binds = {}) { return folder->scalar(sql, binds); }

    // Replaces the box's text by pasting, as from a spreadsheet.
    static void paste(QLineEdit *box, const QString &text)
    {
        // Select-all before Ctrl+V makes the paste replace the box's contents instead of inserting
        // into them; the compare checks the box accepted the text as pasted.
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), text);
    }

private slots:
    // Runs before every test function and every data row, so each starts from the same seeded
    // database and an empty message log.
    void init()
    {
        folder = std::make_unique<TestFolder>();
        msgs = std::make_unique<ScriptedMessages>();
        seed();
    }
    // Tears down in reverse order of creation.
    void cleanup()
    {
        msgs.reset();
        folder.reset();
    }

    void loadShowsTheFirstOrderAndRenamedTaxLabels()
    {
        // Only two keys match labels exactly; 'excise duty' differs from the label's text in
        // letter case, so Label9 keeps its own text.
        folder->exec(QStringLiteral("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('Sales/VAT Tax', 'GST'), "
                                    "('Octroi', 'Entry Tax'), ('excise duty', 'ignored')"));
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Purchase Orders"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label10")->text(), QStringLiteral("GST"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label12")->text(), QStringLiteral("Entry Tax"));
        // Keys match exactly: a key in other letter case renames nothing.
        QCOMPARE(ctl<QLabel>(w.get(), "Label9")->text(), QStringLiteral("Excise Duty"));
        QCOMPARE(ctl<QLabel>(w.get(), "Label11")->text(), QStringLiteral("Customs Duty"));
        auto *lv = ctl<ListView>(w.get(), "LV_po_items");
        // The list header for column 5 keeps its own text; the renaming reaches the labels above
        // the boxes, not the list headers.
        QCOMPARE(lv->headers().at(5), QStringLiteral("Sales Tax"));

        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_pono")->currentText(), QStringLiteral("PO1"));
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_podt")->date(), QDate(2026, 3, 1));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_vendor")->currentText(), QStringLiteral("BOLTCO"));
        // Option1 is the closed mark; PO1 was seeded without ferm_closed, so it shows open.
        QVERIFY(!ctl<QRadioButton>(w.get(), "Option1")->isChecked());
        QCOMPARE(lv->rowCount(), 1);
        // Ten columns: a serial number starting at 1, then material code, quantity, rate, the four
        // taxes, the other tax's name and its amount; the stored amount 56 is not among them.
        QCOMPARE(lv->rowTexts(0), (QStringList{"1", "M2", "100", "0.5", "1", "2", "0", "0", "Cess", "3"}));
        // Materials in code order, the first one shown with its description.
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->currentText(), QStringLiteral("M1"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_mat_desc")->text(), QStringLiteral("Bolt M8x40"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_units")->text(), QStringLiteral("Nos"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_oth_tax_desc")->currentText(), QStringLiteral("Cess"));
        QVERIFY(!ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled());
        QVERIFY(msgs->texts().isEmpty());
    }

    void noOrderShowsAnEmptyScreenDatedToday()
    {
        // With both tables empty the order box has no entries and the date box falls back to
        // today.
        folder->exec(QStringLiteral("DELETE FROM master_pos"));
        folder->exec(QStringLiteral("DELETE FROM po_items"));
        auto w = open();
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_pono")->count(), 0);
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_podt")->date(), QDate::currentDate());
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 0);
    }

    void savedLineGetsItsAmountAndClearsTheAmountBoxes()
    {
        // Expected amount: 10 x 2.5 = 25, plus excise 3, sales tax 1.5 and other tax 2 gives 31.5;
        // customs and octroi left empty count as zero.
        auto w = open();
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_item_qty"), "10");
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_item_rate"), "2.5");
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_ex_tax"), "3");
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_sales_tax"), "1.5");
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_oth_tax_amt"), "2");
        click(w.get(), "cmd_save_item");
        QVERIFY(msgs->texts().isEmpty());
        QCOMPARE(col(QStringLiteral("SELECT ferm_item_amt FROM po_items WHERE ferm_po_no='PO1' AND ferm_mat_code='M1'")).toDouble(),
                 31.5);
        for (const char *box : {"txt_item_qty", "txt_item_rate", "txt_ex_tax", "txt_sales_tax", "txt_customs_tax",
                                "txt_octroi_tax", "txt_oth_tax_amt"})
            QVERIFY2(ctl<QLineEdit>(w.get(), box)->text().isEmpty(), box);
        // The material and the other tax name stay for the next line.
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->currentText(), QStringLiteral("M1"));
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_oth_tax_desc")->currentText(), QStringLiteral("Cess"));
        // Two rows now: the seeded M2 line and the new M1 line under PO1.
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 2);
    }

    void poNumberChecks_data()
    {
        // The button column lets one table cover both save paths, the order save and the line
        // save, which word their messages differently.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("poNo");
        QTest::addColumn<QString>("message");
        // 50 characters is the longest number accepted; 51 is refused by either button.
        QTest::newRow("save po, 51") << "cmd_save_po" << QString(51, 'P') << "PO No is too long";
        QTest::newRow("save line, 51") << "cmd_save_item" << QString(51, 'P') << "PO No is too long";
        // A number of only spaces counts as blank, so the check trims before testing for empty.
        QTest::newRow("save po, blank") << "cmd_save_po" << "  " << "PO number is blnak";
        QTest::newRow("save line, blank") << "cmd_save_item" << "  " << "PO No is blank";
        QTest::newRow("save po, 50") << "cmd_save_po" << QString(50, 'P') << "";
        QTest::newRow("save line, 50") << "cmd_save_item" << QString(50, 'P') << "";
    }
    void poNumberChecks()
    {
        QFETCH(QString, button);
        QFETCH(QString, poNo);
        QFETCH(QString, message);
        auto w = open();
        // Quantity and rate are filled so a line save reaches only the order-number check and,
        // when that passes, writes a row.
        ctl<QComboBox>(w.get(), "cmb_pono")->setEditText(poNo);
        ctl<QLineEdit>(w.get(), "txt_item_qty")->setText("1");
        ctl<QLineEdit>(w.get(), "txt_item_rate")->setText("1");
        // Summing both tables lets one count cover both buttons: an order save adds a master_pos
        // row, a line save a po_items row.
        const int before = col(QStringLiteral("SELECT (SELECT count(*) FROM master_pos) + (SELECT count(*) FROM po_items)")).toInt();
        click(w.get(), qPrintable(button));
        const int after = col(QStringLiteral("SELECT (SELECT count(*) FROM master_pos) + (SELECT count(*) FROM po_items)")).toInt();
        if (message.isEmpty()) {
            QVERIFY(msgs->texts().isEmpty());
            QCOMPARE(after, before + 1);
        } else {
            QCOMPARE(msgs->texts(), QStringList{message});
            // Refusals here come as information boxes and send focus back to the order number box.
            QCOMPARE(msgs->shown.first().icon, MsgIcon::Information);
            QVERIFY(hasFocus(w.get(), "cmb_pono"));
            QCOMPARE(after, before);
        }
    }

    void lineChecksPutTheFocusOnTheField_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An empty quantity box is treated the same as zero.
        QTest::newRow("quantity empty") << "" << "4" << "Item Quantity can not be zero" << "txt_item_qty";
        QTest::newRow("quantity 0") << "0" << "4" << "Item Quantity can not be zero" << "txt_item_qty";
        // "0.0" is refused like "0", so the rate is compared as a number, not as text.
        QTest::newRow("rate 0") << "3" << "0.0" << "Item Rate can not be zero" << "txt_item_rate";
    }
    void lineChecksPutTheFocusOnTheField()
    {
        QFETCH(QString, qty);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto w = open();
        ctl<QLineEdit>(w.get(), "txt_item_qty")->setText(qty);
        ctl<QLineEdit>(w.get(), "txt_item_rate")->setText(rate);
        click(w.get(), "cmd_save_item");
        QCOMPARE(msgs->texts(), QStringList{message});
        QVERIFY(hasFocus(w.get(), qPrintable(focus)));
        // Only the seeded line remains, so nothing was written.
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items")).toInt(), 1);
    }

    void closedMarkAndItsDateAreWrittenOnce()
    {
        auto w = open();
        auto *closed = ctl<QRadioButton>(w.get(), "Option1");
        auto *date = ctl<QDateEdit>(w.get(), "dt_podt");
        // A mouse click is used rather than setChecked, so the test goes through the same path as
        // a user.
        QTest::mouseClick(closed, Qt::LeftButton);
        QVERIFY(closed->isChecked());
        date->setDate(QDate(2026, 3, 5));
        click(w.get(), "cmd_save_po");
        QCOMPARE(col(QStringLiteral("SELECT ferm_closed FROM master_pos WHERE ferm_pono='PO1'")).toInt(), 1);
        // The closed date is taken from the order date box at the save that first sets the mark:
        // 2026-03-05 here.
        QCOMPARE(col(QStringLiteral("SELECT ferm_closed_dt FROM master_pos WHERE ferm_pono='PO1'")).toDate(), QDate(2026, 3, 5));

        // The user cannot clear the mark; a later save keeps the first date.
        QTest::mouseClick(closed, Qt::LeftButton);
        QVERIFY(closed->isChecked());
        date->setDate(QDate(2026, 4, 20));
        click(w.get(), "cmd_save_po");
        // The order date itself is updated by the later save, while the closed date stays at its
        // first value.
        QCOMPARE(col(QStringLiteral("SELECT ferm_podt FROM master_pos WHERE ferm_pono='PO1'")).toDate(), QDate(2026, 4, 20));
        QCOMPARE(col(QStringLiteral("SELECT ferm_closed_dt FROM master_pos WHERE ferm_pono='PO1'")).toDate(), QDate(2026, 3, 5));

        // Reopening the screen shows the order closed.
        w.reset();
        w = open();
        QVERIFY(ctl<QRadioButton>(w.get(), "Option1")->isChecked());
    }

    void choosingAnOpenOrderClearsTheClosedMark()
    {
        // Closing every order, PO1 included, makes the screen open with the mark set, so the
        // switch to PO2 has something to clear.
        folder->exec(QStringLiteral("UPDATE master_pos SET ferm_closed=1"));
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor) VALUES ('PO2', ?, 'ACME')"),
                     {QDate(2026, 6, 1)});
        auto w = open();
        QVERIFY(ctl<QRadioButton>(w.get(), "Option1")->isChecked());
        // QVERIFY requires Combo::select to report success in choosing PO2 from the order box.
        QVERIFY(Combo::select(ctl<QComboBox>(w.get(), "cmb_pono"), "PO2"));
        QVERIFY(!ctl<QRadioButton>(w.get(), "Option1")->isChecked());
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_vendor")->currentText(), QStringLiteral("ACME"));
        // PO2 has no lines, so the list empties when it is chosen.
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 0);
    }

    void doubleClickLoadsTheLineAndDeleteAsksFirst()
    {
        auto w = open();
        // Row 0 is the seeded M2 line; the double-click copies its figures into the boxes and
        // enables the delete button, which is off after loading.
        doubleClickRow(w.get(), 0);
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->currentText(), QStringLiteral("M2"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_mat_desc")->text(), QStringLiteral("Hex nut M8"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_item_qty")->text(), QStringLiteral("100"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_item_rate")->text(), QStringLiteral("0.5"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_oth_tax_amt")->text(), QStringLiteral("3"));
        auto *del = ctl<QToolButton>(w.get(), "cmd_del_item");
        QVERIFY(del->isEnabled());

        // The scripted answer is used by the next question box, so it is set before the click that
        // raises it.
        msgs->answer(false); // Cancel
        del->click();
        QCOMPARE(msgs->last(), QStringLiteral("You are Deleting : M2"));
        // Cancelling still disables the delete button, so a second double-click is needed before
        // deleting again.
        QVERIFY(!del->isEnabled());
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items")).toInt(), 1);

        doubleClickRow(w.get(), 0);
        msgs->answer(true); // OK
        del->click();
        // The delete question is an OK/Cancel box.
        QCOMPARE(msgs->shown.last().kind, ScriptedMessages::Kind::OkCancel);
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items")).toInt(), 0);
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 0);
        // After a confirmed delete the line boxes are emptied as well as the list.
        QVERIFY(ctl<QLineEdit>(w.get(), "txt_item_qty")->text().isEmpty());
    }

    void lineOfAMaterialGoneFromTheMaster()
    {
        // The line under PO1 still names M2, but the master no longer lists it.
        folder->exec(QStringLiteral("DELETE FROM master_matl WHERE ferm_mat_code='M2'"));
        auto w = open();
        doubleClickRow(w.get(), 0);
        // The line's values are shown and the user is told why no material is.
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_item_qty")->text(), QStringLiteral("100"));
        // With no matching entry the material box shows nothing, and the description box carries
        // the notice in its place.
        QCOMPARE(ctl<QComboBox>(w.get(), "cmb_mat_code")->currentText(), QString());
        QVERIFY(ctl<QLineEdit>(w.get(), "txt_mat_desc")->text().contains(QStringLiteral("no longer")));
        QCOMPARE(msgs->texts().size(), 1);
        QVERIFY2(msgs->last().contains(QStringLiteral("M2 no longer exists")), qPrintable(msgs->last()));

        msgs->clear();
        // Saving the loaded line is refused while the material box is empty, with focus sent to
        // that box and the stored line kept.
        click(w.get(), "cmd_save_item");
        QCOMPARE(msgs->texts().size(), 1);
        QVERIFY2(msgs->last().contains(QStringLiteral("no longer exists")), qPrintable(msgs->last()));
        QVERIFY(hasFocus(w.get(), "cmb_mat_code"));
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items")).toInt(), 1);

        // The line itself may be deleted; saving still waits for a material.
        msgs->clear();
        // Deleting needs no valid material: the question still names M2 from the loaded line.
        msgs->answer(true);
        click(w.get(), "cmd_del_item");
        QCOMPARE(msgs->texts(), QStringList{QStringLiteral("You are Deleting : M2")});
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items")).toInt(), 0);
        // Quantity and rate are typed again because the delete cleared the boxes, so the only
        // thing left to refuse is the missing material.
        ctl<QLineEdit>(w.get(), "txt_item_qty")->setText("100");
        ctl<QLineEdit>(w.get(), "txt_item_rate")->setText("0.5");
        click(w.get(), "cmd_save_item");
        QVERIFY2(msgs->last().contains(QStringLiteral("no longer exists")), qPrintable(msgs->last()));
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items")).toInt(), 0);

        // Choosing a listed material lets the line be saved under it.
        msgs->clear();
        // Choosing M3 fills its description from the master, replacing the notice, and the save
        // goes through.
        QVERIFY(Combo::select(ctl<QComboBox>(w.get(), "cmb_mat_code"), "M3"));
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_mat_desc")->text(), QStringLiteral("Steel sheet"));
        click(w.get(), "cmd_save_item");
        QVERIFY(msgs->texts().isEmpty());
        QCOMPARE(col(QStringLiteral("SELECT ferm_item_qty FROM po_items WHERE ferm_mat_code='M3'")).toDouble(), 100.0);
    }

    void rolesThatMayNotChangeOrders_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("mayChange");
        // Only the two roles listed as false lose saving; the unknown role keeps it like the
        // purchase roles.
        QTest::newRow("stores staff") << "Stores Staff" << false;
        QTest::newRow("production staff") << "Production Staff" << false;
        QTest::newRow("purchase staff") << "Purchase Staff" << true;
        QTest::newRow("administrator") << "Administrator" << true;
        QTest::newRow("unknown role") << "Visitor" << true;
    }
    void rolesThatMayNotChangeOrders()
    {
        QFETCH(QString, role);
        QFETCH(bool, mayChange);
        Session::setRole(role);
        auto w = open();
        QCOMPARE(ctl<QPushButton>(w.get(), "cmd_save_po")->isEnabled(), mayChange);
        QCOMPARE(ctl<QToolButton>(w.get(), "cmd_save_item")->isEnabled(), mayChange);
        // The delete button is off for every role until a line is chosen.
        QVERIFY(!ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled());
        // Looking at a line is for everyone; deleting it only for those who
        // may save.
        doubleClickRow(w.get(), 0);
        QCOMPARE(ctl<QLineEdit>(w.get(), "txt_item_qty")->text(), QStringLiteral("100"));
        QCOMPARE(ctl<QToolButton>(w.get(), "cmd_del_item")->isEnabled(), mayChange);
        // Clears the role set above, so it does not carry into the next data row or test.
        Session::setRole(QString());
    }

    void lineUnderAnUnsavedOrderNumber()
    {
        auto w = open();
        // PO-NEW exists in neither table; saving a line does not create its master_pos row.
        ctl<QComboBox>(w.get(), "cmb_pono")->setEditText("PO-NEW");
        ctl<QLineEdit>(w.get(), "txt_item_qty")->setText("5");
        ctl<QLineEdit>(w.get(), "txt_item_rate")->setText("2");
        click(w.get(), "cmd_save_item");
        QVERIFY(msgs->texts().isEmpty());
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items WHERE ferm_po_no='PO-NEW'")).toInt(), 1);
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM master_pos WHERE ferm_pono='PO-NEW'")).toInt(), 0);
        // The list shows only the lines of the number in the box, here the one just saved.
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 1);
    }

    // On a German desktop the figures of a line written into the boxes by a
    // double-click read back unchanged when the line is saved again: 12.5 x
    // 2.75 is not stored as 12 x 2, and a rate of 0.5 is not refused as 0.
    void lineFiguresSurviveADecimalCommaDesktop()
    {
        // The locale switch is scoped to this object, and the test is skipped when no
        // decimal-comma locale can be set.
        CommaLocale german;
        if (!german.active())
            QSKIP("no decimal-comma locale installed (scripts/install-deps.sh generates de_DE.UTF-8)");
        // A second PO1 line for M1 with fractional figures; it lists as row 1, after the seeded M2
        // line.
        folder->exec(QStringLiteral("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, "
                                    "ferm_ex_tax, ferm_oth_tax) VALUES ('PO1', 'M1', 12.5, 2.75, 1.25, 0)"));
        auto w = open();
        // Each line is loaded into the boxes and saved back unchanged; any misreading of the
        // comma-formatted text would show in the stored values below.
        for (int row : {0, 1}) {
            doubleClickRow(w.get(), row);
            click(w.get(), "cmd_save_item");
        }
        QCOMPARE(msgs->texts(), QStringList());
        const auto line = [&](const char *mat) {
            return Db::rows(folder->db(), QStringLiteral("SELECT ferm_item_qty, ferm_item_rate, ferm_ex_tax FROM po_items "
                                                         "WHERE ferm_po_no='PO1' AND ferm_mat_code=?"),
                            {QString::fromLatin1(mat)})
                .first();
        };
        QCOMPARE(line("M1").value(0).toDouble(), 12.5);
        QCOMPARE(line("M1").value(1).toDouble(), 2.75);
        QCOMPARE(line("M1").value(2).toDouble(), 1.25);
        // The seeded M2 rate 0.5 must come back as 0.5 rather than 0, which would have been
        // refused by the zero-rate check.
        QCOMPARE(line("M2").value(1).toDouble(), 0.5);
        // mid(2, 3) picks the quantity, rate and excise columns of the M1 row.
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowTexts(1).mid(2, 3), (QStringList{"12.5", "2.75", "1.25"}));
    }

    // "Ce" typed key by key with "Cess" on file stays "Ce": completion would
    // have saved the line under the other tax's name.
    void typedOtherTaxNameStaysAsTyped()
    {
        auto w = open();
        auto *tax = ctl<QComboBox>(w.get(), "cmb_oth_tax_desc");
        // Select-all then Backspace empties the other tax box, so the typed keys start from
        // nothing rather than appending to "Cess".
        tax->lineEdit()->setFocus();
        tax->lineEdit()->selectAll();
        QTest::keyClick(tax->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(tax->lineEdit(), "Ce");
        // The box keeps exactly what was typed; no inline completion to "Cess" took place.
        QCOMPARE(tax->currentText(), QStringLiteral("Ce"));
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_item_qty"), "5");
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_item_rate"), "2");
        click(w.get(), "cmd_save_item");
        QCOMPARE(msgs->texts(), QStringList());
        QCOMPARE(col(QStringLiteral("SELECT ferm_oth_tax_desc FROM po_items WHERE ferm_mat_code='M1'")).toString(),
                 QStringLiteral("Ce"));
    }

    void pastedNegativeAmountIsRefused_data()
    {
        // Each row pastes -3 into one amount box, with quantity and rate otherwise valid.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("excise") << "txt_ex_tax" << "Excise Duty can not be less than zero";
        QTest::newRow("sales tax") << "txt_sales_tax" << "CST/VAT Tax can not be less than zero";
        QTest::newRow("customs") << "txt_customs_tax" << "Customs Duty can not be less than zero";
        QTest::newRow("octroi") << "txt_octroi_tax" << "Octroi can not be less than zero";
        QTest::newRow("other tax") << "txt_oth_tax_amt" << "Other Tax Amount can not be less than zero";
        // For the quantity box the pasted -3 replaces the typed 5, and the refusal uses the
        // zero-quantity wording.
        QTest::newRow("quantity") << "txt_item_qty" << "Item Quantity can not be zero";
    }
    void pastedNegativeAmountIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        auto w = open();
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_item_qty"), "5");
        QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_item_rate"), "2");
        // The box name from the data row is converted to Latin-1 because ctl takes a C string.
        paste(ctl<QLineEdit>(w.get(), box.toLatin1().constData()), QStringLiteral("-3"));
        click(w.get(), "cmd_save_item");
        QCOMPARE(msgs->texts(), QStringList{message});
        QVERIFY(hasFocus(w.get(), box.toLatin1().constData()));
        // No M1 line was written; the seeded line under PO1 is for M2.
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM po_items WHERE ferm_mat_code='M1'")).toInt(), 0);
    }

    // After looking at a closed order, a new number typed is a new order:
    // saved open and dated today, not closed like the one viewed.
    void newNumberAfterAClosedOrderIsSavedOpen()
    {
        // PO1 is stored closed with its closed date equal to its order date.
        folder->exec(QStringLiteral("UPDATE master_pos SET ferm_closed=1, ferm_closed_dt=ferm_podt"));
        auto w = open();
        QVERIFY(ctl<QRadioButton>(w.get(), "Option1")->isChecked());
        auto *number = ctl<QComboBox>(w.get(), "cmb_pono")->lineEdit();
        number->setFocus();
        number->selectAll();
        // Select-all makes the typing replace PO1 entirely; typing the number key by key clears
        // the closed mark, resets the date to today and empties the list.
        QTest::keyClicks(number, "PO9");
        QVERIFY(!ctl<QRadioButton>(w.get(), "Option1")->isChecked());
        QCOMPARE(ctl<QDateEdit>(w.get(), "dt_podt")->date(), QDate::currentDate());
        QCOMPARE(ctl<ListView>(w.get(), "LV_po_items")->rowCount(), 0);
        click(w.get(), "cmd_save_po");
        QCOMPARE(msgs->texts(), QStringList());
        // COALESCE treats a never-set ferm_closed as 0, so either NULL or an explicit 0 passes as
        // open.
        const auto row = Db::rows(folder->db(), QStringLiteral("SELECT COALESCE(ferm_closed,0), ferm_closed_dt, ferm_podt "
                                                               "FROM master_pos WHERE ferm_pono='PO9'"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.first().value(0).toInt(), 0);
        QVERIFY(row.first().value(1).isNull());
        QCOMPARE(row.first().value(2).toDate(), QDate::currentDate());
        // The order viewed stays closed.
        QCOMPARE(col(QStringLiteral("SELECT ferm_closed FROM master_pos WHERE ferm_pono='PO1'")).toInt(), 1);
    }

    // A PO dated more than a year ahead is usually a mistyped year.
    void orderDatedFarAheadAsksFirst_data()
    {
        // The question appears only past a year: 365 days ahead saves without asking, 730 days
        // ahead asks first.
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answer");
        QTest::newRow("a year ahead, not asked") << 365 << false << false;
        QTest::newRow("two years ahead, kept") << 730 << true << true;
        QTest::newRow("two years ahead, dropped") << 730 << true << false;
    }
    void orderDatedFarAheadAsksFirst()
    {
        QFETCH(int, daysAhead);
        QFETCH(bool, asked);
        QFETCH(bool, answer);
        auto w = open();
        ctl<QComboBox>(w.get(), "cmb_pono")->setEditText(QStringLiteral("PO-F"));
        const QDate date = QDate::currentDate().addDays(daysAhead);
        ctl<QDateEdit>(w.get(), "dt_podt")->setDate(date);
        // The answer is scripted before the click because the question is raised during the save.
        if (asked)
            msgs->answer(answer);
        click(w.get(), "cmd_save_po");
        if (asked)
            QCOMPARE(msgs->texts(), QStringList{QStringLiteral("The PO date %1 is more than a year ahead. Is that right?")
                                                    .arg(date.toString(QStringLiteral("dd/MM/yyyy")))});
        // The order is written when no question was raised or when the answer was yes; a no leaves
        // the table without PO-F.
        QCOMPARE(col(QStringLiteral("SELECT count(*) FROM master_pos WHERE ferm_pono='PO-F'")).toInt(),
                 !asked || answer ? 1 : 0);
    }
};

// Generates main(), which creates the application object the widgets need and runs every private
// slot in turn.
QTEST_MAIN(TestFrmPo)
#include "tst_frm_po.moc"
