// "Material Plan" as a planner uses it: the planned orders with the late ones
// in red, a material's weeks and pegging, and a lead time typed by hand that
// moves the order-by dates.
#include "datedfirm.h"
#include "base/dates.h"
#include "base/session.h"
#include "planning/frm_plan.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace ScreenDriver;

namespace {

QStringList row(QTableWidget *t, int r)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

// A date as the screen shows it.
QString d(const char *iso)
{
    return Values::dateText(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate));
}

bool red(QTableWidget *t, int r)
{
    return t->item(r, 0)->foreground().color() == QColor(Qt::red);
}

} // namespace

class tst_materialplan_screen : public QObject
{
    Q_OBJECT
private slots:
    void init() { Session::setRole(QStringLiteral("Production Staff")); }
    void plannedOrdersCalendarAndLeadTime();
};

void tst_materialplan_screen::plannedOrdersCalendarAndLeadTime()
{
    TestFolder tf;
    DatedFirm::build(tf);
    ScriptedMessages msgs;
    frm_plan w;
    show(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Material Plan"));
    w.setRunDate(QDate(2026, 12, 14));
    w.cmd_refresh_Click();
    auto *orders = control<QTableWidget>(&w, "grd_orders");
    QCOMPARE(orders->rowCount(), 3);
    QCOMPARE(row(orders, 1), (QStringList{"M1", "Plate", "Acme", "1.00", d("2026-12-20"), d("2026-12-10"), "10",
                                          "Vendor's orders of this material", "P1:1.00"}));
    QVERIFY(red(orders, 0));
    QVERIFY(red(orders, 1));
    QVERIFY(!red(orders, 2));

    // Choosing the plate's order shows its weeks, pegging and lead time.
    orders->setCurrentCell(1, 0);
    auto *material = control<QComboBox>(&w, "cmb_material");
    QCOMPARE(material->currentText(), QStringLiteral("M1"));
    auto *calendar = control<QTableWidget>(&w, "grd_calendar");
    QCOMPARE(calendar->rowCount(), 3);
    QCOMPARE(row(calendar, 0), (QStringList{d("2026-12-14"), "10.00", "0.00", "-2.00", "1.00"}));
    QCOMPARE(row(calendar, 1), (QStringList{d("2026-12-21"), "0.00", "2.00", "0.00", "0.00"}));
    QCOMPARE(row(calendar, 2), (QStringList{d("2026-12-28"), "0.50", "0.00", "0.00", "0.50"}));
    auto *pegging = control<QTableWidget>(&w, "grd_pegging");
    QCOMPARE(row(pegging, 1), (QStringList{"P1", "C1", "Pump", d("2026-12-20"), "2.00", "PO-7", d("2026-12-22")}));
    auto *lead = control<QLabel>(&w, "lbl_lead");
    QCOMPARE(lead->text(), QStringLiteral("Lead time: 10 days (Vendor's orders of this material)"));

    // Three days typed by hand: PO-7 arrives in time and the orders move.
    auto *days = control<QLineEdit>(&w, "txt_lead_days");
    days->setFocus();
    QTest::keyClicks(days, "3");
    QTest::keyClick(days, Qt::Key_Return);
    QCOMPARE(lead->text(), QStringLiteral("Lead time: 3 days (Set by hand)"));
    QCOMPARE(days->text(), QStringLiteral("3"));
    QCOMPARE(row(orders, 1), (QStringList{"M1", "Plate", "Acme", "1.00", d("2026-12-20"), d("2026-12-17"), "3",
                                          "Set by hand", "P1:1.00"}));
    QVERIFY(!red(orders, 1));
    QCOMPARE(row(calendar, 0), (QStringList{d("2026-12-14"), "10.00", "2.00", "0.00", "1.00"}));

    // A word is refused and changes nothing; emptied, the lead time is learned again.
    days->selectAll();
    QTest::keyClicks(days, "ten");
    QTest::keyClick(days, Qt::Key_Return);
    QCOMPARE(msgs.texts(), QStringList{"A lead time is a number of days from 0 to 3650"});
    QCOMPARE(lead->text(), QStringLiteral("Lead time: 3 days (Set by hand)"));
    days->clear();
    QTest::keyClick(days, Qt::Key_Return);
    QCOMPARE(lead->text(), QStringLiteral("Lead time: 10 days (Vendor's orders of this material)"));
    QCOMPARE(row(orders, 1).at(5), d("2026-12-10"));
    VERIFY_STOCK_INVARIANT(tf.db());
}

QTEST_MAIN(tst_materialplan_screen)
#include "tst_materialplan_screen.moc"
