// "Replenishment" driven by its control names: the proposal listed after a
// fresh run, a quantity typed below the shortage, ticking, completing a line
// never ordered before, creating the orders and finding them in "Purchase
// Orders"; and the button of the MRP screen that leads there.
#include "base/session.h"
#include "planning/frm_mrp.h"
#include "planning/frm_replenishment.h"
#include "replenishmentfirm.h"
#include "shell/screenregistry.h"
#include "stores/frm_po.h"
#include "support/scriptedmessages.h"
#include "support/screendriver.h"
#include "widgets/combo.h"
#include "widgets/listview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace ScreenDriver;

namespace {

// Collects the texts of one table row from column 1 to the last; column 0 is left out, so each
// expected list in these tests starts with the material code.
QStringList rowTexts(QTableWidget *t, int row)
{
    QStringList out;
    for (int c = 1; c < t->columnCount(); ++c)
        out << t->item(row, c)->text();
    return out;
}

// Material code of every row, top to bottom; used to see which lines the proposal lists before and
// after orders are created.
QStringList codes(QTableWidget *t)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, frm_replenishment::ColCode)->text();
    return out;
}

// Clicks the centre of the row's description cell through the viewport, so the screen's own
// row-click handling runs and fills the edit boxes, as the check on txt_mat_code after a click
// shows.
void clickRow(QTableWidget *t, int row)
{
    const QRect r = t->visualItemRect(t->item(row, frm_replenishment::ColDesc));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
}

// Ticks a line with the keyboard: its tick cell, then Space.
void tick(QTableWidget *t, int row)
{
    t->setFocus();
    t->setCurrentCell(row, frm_replenishment::ColTick);
    QTest::keyClick(t, Qt::Key_Space);
}

// Selecting all first makes the keystrokes replace the box's text: typing "2" into a box holding
// "3" leaves "2", not "32".
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Current year as text; the expected order numbers follow the PO-yyyy-### pattern for the running
// year.
QString year()
{
    return QString::number(QDate::currentDate().year());
}

} // namespace

class tst_replenishment_screen : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function and every data row, so each starts as Purchase
    // Staff; the two MRP-screen tests set their own role after it.
    void init() { Session::setRole(QStringLiteral("Purchase Staff")); }
    void loadListsTheProposal();
    void editingTheQuantity_data();
    void editingTheQuantity();
    void createdOrdersOpenInPurchaseOrders();
    void mrpScreenLeadsThere_data();
    void mrpScreenLeadsThere();
    void mrpScreenLeadsToThePlan_data();
    void mrpScreenLeadsToThePlan();
};

void tst_replenishment_screen::loadListsTheProposal()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    ScriptedMessages msgs;
    frm_replenishment w;
    show(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Replenishment"));
    auto *list = control<QTableWidget>(&w, "LV_replenish");
    // Five lines in the screen's own order; loading alone shows no message.
    QCOMPARE(codes(list), (QStringList{"M1", "M6", "M2", "M3", "M7"}));
    // The program started in the past: everything is due today, and with
    // 10 days from Acme for plate (9 for the firm at large) ordering is late.
    const QDate today = QDate::currentDate();
    const QString due = today.toString(Qt::ISODate);
    // In M1's row the vendor, rate 50 and order quantity 3 come after the five stock figures; that
    // 3 is also the quantity editingTheQuantity finds in the order box and the shortage its
    // question names.
    QCOMPARE(rowTexts(list, 0), (QStringList{"M1", "Mild steel plate", "Kg", "10", "4", "3", "3", "5", "Acme Steels",
                                             "50", "3", today.addDays(-10).toString(Qt::ISODate), due}));
    // The gasket row has an empty vendor and rate; createdOrdersOpenInPurchaseOrders fills both in
    // before ordering it.
    QCOMPARE(rowTexts(list, 3), (QStringList{"M3", "Gasket", "Nos", "4", "0", "0", "4", "0", "", "", "4",
                                             today.addDays(-9).toString(Qt::ISODate), due}));
    // A late order-by date is marked with a red foreground on that cell only.
    QCOMPARE(list->item(0, frm_replenishment::ColOrderBy)->foreground().color(), QColor(Qt::red));
    // The ### part is a three-digit counter: 001 before any order is made here, 003 once two
    // orders have been created.
    QCOMPARE(control<QLineEdit>(&w, "txt_po_pattern")->text(), "PO-" + year() + "-###");
    QCOMPARE(control<QLabel>(&w, "lbl_next_po")->text(), "Next number: PO-" + year() + "-001");
    QVERIFY(msgs.texts().isEmpty());
}

// The answer column drives the queued reply: 0 says no, 1 says yes, -1 queues none because no
// question should come.
void tst_replenishment_screen::editingTheQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("message");
    // Typing 2 below M1's shortage of 3 asks first: a no leaves 3 and the line unticked, a yes
    // takes 2 and ticks it; 7.5 is taken and ticked without a question, and zero is refused with a
    // message, keeping 3.
    QTest::newRow("below the shortage, not confirmed") << "2" << 0 << "3" << false << "M1 is short by 3 Kg. Order only 2?";
    QTest::newRow("below the shortage, confirmed") << "2" << 1 << "2" << true << "M1 is short by 3 Kg. Order only 2?";
    QTest::newRow("more than the shortage") << "7.5" << -1 << "7.5" << true << "";
    QTest::newRow("zero") << "0" << -1 << "3" << false << "Order quantity can not be zero";
}

void tst_replenishment_screen::editingTheQuantity()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, quantity);
    QFETCH(bool, ticked);
    QFETCH(QString, message);
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    ScriptedMessages msgs;
    frm_replenishment w;
    show(&w);
    auto *list = control<QTableWidget>(&w, "LV_replenish");
    // Clicking M1's row loads it into the edit boxes with the proposed quantity, its shortage of
    // 3.
    clickRow(list, 0);
    QCOMPARE(control<QLineEdit>(&w, "txt_mat_code")->text(), QStringLiteral("M1"));
    auto *qty = control<QLineEdit>(&w, "txt_order_qty");
    QCOMPARE(qty->text(), QStringLiteral("3"));
    // The reply is queued before typing because the question is asked while Return is handled, not
    // afterwards.
    if (answer >= 0)
        msgs.answer(answer == 1);
    type(qty, typed);
    QTest::keyClick(qty, Qt::Key_Return);
    QCOMPARE(msgs.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    // The cell text, the line's stored quantity and its tick must all agree, so the screen and its
    // lines() never drift apart.
    QCOMPARE(list->item(0, frm_replenishment::ColQty)->text(), quantity);
    QCOMPARE(w.lines().at(0).quantity, quantity.toDouble());
    QCOMPARE(w.lines().at(0).ticked, ticked);
    QCOMPARE(list->item(0, frm_replenishment::ColTick)->checkState(), ticked ? Qt::Checked : Qt::Unchecked);
}

void tst_replenishment_screen::createdOrdersOpenInPurchaseOrders()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    ScriptedMessages msgs;
    frm_replenishment w;
    show(&w);
    auto *list = control<QTableWidget>(&w, "LV_replenish");
    // Ticking only marks the lines; nothing is ordered until cmd_create.
    tick(list, 0); // M1, Acme Steels
    tick(list, 2); // M2, Bolt House
    QVERIFY(w.lines().at(0).ticked && w.lines().at(2).ticked);

    // The gasket was never ordered: the buyer chooses a vendor and a rate.
    clickRow(list, 3);
    auto *vendor = control<QComboBox>(&w, "cmb_vendor");
    // A line never ordered before has no vendor preselected, so the combo starts at index -1.
    QCOMPARE(vendor->currentIndex(), -1);
    vendor->setFocus();
    // Down from no selection moves to the first vendor in the list.
    QTest::keyClick(vendor, Qt::Key_Down);
    QCOMPARE(vendor->currentText(), QStringLiteral("Acme Steels"));
    auto *rate = control<QLineEdit>(&w, "txt_rate");
    type(rate, "12.5");
    click(control<QPushButton>(&w, "cmd_save_line"));
    // Elements 8 to 10 of rowTexts are vendor, rate and order quantity, since rowTexts starts from
    // column 1.
    QCOMPARE(rowTexts(list, 3).mid(8, 3), (QStringList{"Acme Steels", "12.5", "4"}));

    // One yes is queued for the confirmation; the second message only reports what was created.
    msgs.answer(true);
    click(control<QPushButton>(&w, "cmd_create"));
    // M1 and the completed M3 share Acme Steels and M2 is Bolt House's, so two vendors give two
    // orders, 001 and 002.
    const QString first = "PO-" + year() + "-001", second = "PO-" + year() + "-002";
    QCOMPARE(msgs.texts(),
             (QStringList{"Create 2 purchase orders, one per vendor, from " + first + " on, dated today?",
                          "Purchase orders created: " + first + " (Acme Steels), " + second
                              + " (Bolt House). Complete and print them in Purchase Orders."}));
    // What was ordered is on order now.
    QCOMPARE(codes(list), (QStringList{"M6", "M7"}));
    QCOMPARE(control<QLabel>(&w, "lbl_next_po")->text(), "Next number: PO-" + year() + "-003");

    // The purchase order screen reads the orders just written, with the dates, vendors and rates
    // the replenishment screen gave them.
    frm_po po;
    show(&po);
    // Combo::select returns false when the number is not in the list, so this also proves the
    // order exists.
    QVERIFY(Combo::select(control<QComboBox>(&po, "cmb_pono"), first));
    QCOMPARE(control<QComboBox>(&po, "cmb_vendor")->currentText(), QStringLiteral("Acme Steels"));
    QCOMPARE(control<QDateEdit>(&po, "dt_podt")->date(), QDate::currentDate());
    auto *items = control<ListView>(&po, "LV_po_items");
    QCOMPARE(items->rowCount(), 2);
    // Acme's order holds M1 at the proposed 3 and rate 50, and M3 at 4 with the typed rate 12.5;
    // elements 1 to 3 are code, quantity and rate.
    QCOMPARE(items->rowTexts(0).mid(1, 3), (QStringList{"M1", "3", "50"}));
    QCOMPARE(items->rowTexts(1).mid(1, 3), (QStringList{"M3", "4", "12.5"}));
}

// Only Purchase Staff and Administrator may open Replenishment from the MRP screen; the other
// roles see the button disabled.
void tst_replenishment_screen::mrpScreenLeadsThere_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("may");
    QTest::newRow("Purchase Staff") << "Purchase Staff" << true;
    QTest::newRow("Administrator") << "Administrator" << true;
    QTest::newRow("Stores Staff") << "Stores Staff" << false;
    QTest::newRow("Production Staff") << "Production Staff" << false;
}

void tst_replenishment_screen::mrpScreenLeadsThere()
{
    QFETCH(QString, role);
    QFETCH(bool, may);
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    Session::setRole(role);
    // The screen must be registered under the same name the opened window is looked for by below.
    QVERIFY(ScreenRegistry::find("frm_replenishment"));
    frm_mrp m;
    show(&m);
    auto *button = control<QPushButton>(&m, "cmd_replenish");
    QCOMPARE(button->isEnabled(), may);
    // With the button disabled there is nothing to open, so the row ends here.
    if (!may)
        return;
    click(button);
    QWidget *opened = nullptr;
    // The opened screen is found among the visible top-level windows by its object name; if
    // several match, the last one wins.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frm_replenishment") && top->isVisible())
            opened = top;
    QVERIFY(opened);
    QCOMPARE(qobject_cast<frm_replenishment *>(opened)->lines().size(), 5);
    // Closing matters: a window left visible could be found by a later data row in place of its
    // own.
    opened->close();
}

// The plan button has its own roles: Production and Purchase Staff may use it, Stores Staff may
// not.
void tst_replenishment_screen::mrpScreenLeadsToThePlan_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("may");
    QTest::newRow("Production Staff") << "Production Staff" << true;
    QTest::newRow("Purchase Staff") << "Purchase Staff" << true;
    QTest::newRow("Stores Staff") << "Stores Staff" << false;
}

void tst_replenishment_screen::mrpScreenLeadsToThePlan()
{
    QFETCH(QString, role);
    QFETCH(bool, may);
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    Session::setRole(role);
    ScriptedMessages msgs;
    frm_mrp m;
    show(&m);
    auto *button = control<QPushButton>(&m, "cmd_plan");
    QCOMPARE(button->isEnabled(), may);
    if (!may)
        return;
    click(button);
    QWidget *opened = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frm_plan") && top->isVisible())
            opened = top;
    QVERIFY(opened);
    QCOMPARE(opened->windowTitle(), QStringLiteral("Material Plan"));
    opened->close();
    // Opening the plan must not raise any message, for example on an empty plan.
    QVERIFY(msgs.texts().isEmpty());
}

QTEST_MAIN(tst_replenishment_screen)
#include "tst_replenishment_screen.moc"
