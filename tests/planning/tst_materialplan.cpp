// The dated material plan: demands pegged to supplies in date order, planned
// orders raised to the order quantity and dated back by the lead time, the
// notices a buyer acts on; the demands and supplies gathered from a firm;
// and `quellora-cli plan`.
#include "cli/clitool.h"
#include "planning/materialplan.h"
#include "datedfirm.h"
#include "replenishmentfirm.h"
#include "support/fixtures.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QFile>
#include <QtTest/QTest>

namespace {

// The plan's run date. Stock is dated on it, and the rows below show that earlier demands and
// orders are treated as falling on it.
const QDate kRun(2026, 12, 14);

QDate day(const QString &mmdd)
{
    // day("12-20") gives 2026-12-20. Text that does not parse gives a null QDate.
    return QDate::fromString(QStringLiteral("2026-") + mmdd, QStringLiteral("yyyy-MM-dd"));
}

// Demands "P1@12-20:5" (a date before the run date may be in November:
// "P1@11-30:5"), the safety stock aside; supplies "stock:4" or "PO1@12-30:5".
MaterialNeeds needs(const QStringList &demands, const QStringList &supplies, double orderQty, double safety,
                    int leadDays)
{
    // Every needs() result is for material M1 from vendor Acme, with the lead source fixed at
    // VendorMaterial. Only the quantities, dates and lead days vary.
    MaterialNeeds n;
    n.matCode = QStringLiteral("M1");
    n.orderQty = orderQty;
    n.safetyStock = safety;
    n.vendor = QStringLiteral("Acme");
    n.lead = {leadDays, LeadSource::VendorMaterial};
    for (const QString &d : demands) {
        const QString who = d.section('@', 0, 0);
        // For "P1@12-20:5": who is P1, when is 12-20, and the quantity is taken from after the ':'
        // of the whole spec, giving 5.
        const QString when = d.section('@', 1).section(':', 0, 0);
        n.demands.push_back({day(when), who, QStringLiteral("C1"), QStringLiteral("Pump"), d.section(':', 1).toDouble()});
    }
    for (const QString &s : supplies) {
        // A "stock:" entry has no order number and is dated on kRun. The PO entries are parsed
        // like the demands.
        if (s.startsWith(QLatin1String("stock:")))
            n.supplies.push_back({kRun, QString(), s.section(':', 1).toDouble()});
        else
            n.supplies.push_back({day(s.section('@', 1).section(':', 0, 0)), s.section('@', 0, 0),
                                  s.section(':', 1).toDouble()});
    }
    return n;
}

QStringList ordersText(const QVector<PlannedOrder> &orders)
{
    QStringList out;
    for (const PlannedOrder &o : orders)
        out << QStringLiteral("%1 due %2 by %3%4 %5")
                   .arg(MaterialPlan::qtyText(o.qty), MaterialPlan::dateText(o.due), MaterialPlan::dateText(o.orderBy),
                        o.late ? QStringLiteral(" late") : QString(), MaterialPlan::servesText(o.serves));
    return out;
}

QStringList noticesText(const QVector<PlanNotice> &notices)
{
    QStringList out;
    for (const PlanNotice &n : notices)
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(PlanNotice::kindWord(n.kind), n.document.isEmpty() ? QStringLiteral("-") : n.document,
                        n.needed.isValid() ? MaterialPlan::dateText(n.needed) : QStringLiteral("-"),
                        MaterialPlan::dateText(n.expected), MaterialPlan::qtyText(n.qty));
    return out;
}

QString fileText(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "(missing)", so the comparison fails instead of
    // matching an empty file.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
}

} // namespace

class tst_materialplan : public QObject
{
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void pegging();
    void gathersDemandsAndSupplies();
    void keepsTheLastPlan();
    void cliWritesThePlan();
    void cliRefuses();
};

void tst_materialplan::rules_data()
{
    QTest::addColumn<QStringList>("demands");
    QTest::addColumn<QStringList>("supplies");
    QTest::addColumn<double>("orderQty");
    QTest::addColumn<double>("safety");
    QTest::addColumn<int>("lead");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("notices");

    QTest::newRow("stock covers") << QStringList{"P1@12-20:5"} << QStringList{"stock:5"} << 0.0 << 0.0 << 5
                                  << QStringList{} << QStringList{};
    QTest::newRow("short: ordered back from the due date")
        << QStringList{"P1@12-30:5"} << QStringList{"stock:2"} << 0.0 << 0.0 << 10
        << QStringList{"3.00 due 2026-12-30 by 2026-12-20 P1:3.00"} << QStringList{};
    QTest::newRow("order-by on the run date is not late")
        << QStringList{"P1@12-24:1"} << QStringList{} << 0.0 << 0.0 << 10
        << QStringList{"1.00 due 2026-12-24 by 2026-12-14 P1:1.00"} << QStringList{};
    QTest::newRow("late: order-by before the run date")
        << QStringList{"P1@12-20:5"} << QStringList{} << 0.0 << 0.0 << 10
        << QStringList{"5.00 due 2026-12-20 by 2026-12-10 late P1:5.00"}
        << QStringList{"late - 2026-12-20 2026-12-24 5.00"};
    QTest::newRow("a demand dated before the run date counts on it")
        << QStringList{"P1@11-30:4"} << QStringList{} << 0.0 << 0.0 << 0
        << QStringList{"4.00 due 2026-12-14 by 2026-12-14 P1:4.00"} << QStringList{};
    QTest::newRow("safety stock first, on the run date")
        << QStringList{"P1@12-14:2"} << QStringList{"stock:4"} << 0.0 << 3.0 << 0
        << QStringList{"1.00 due 2026-12-14 by 2026-12-14 P1:1.00"} << QStringList{};
    QTest::newRow("safety stock alone")
        << QStringList{} << QStringList{"stock:1"} << 0.0 << 3.0 << 2
        << QStringList{"2.00 due 2026-12-14 by 2026-12-12 late SAFETY:2.00"}
        << QStringList{"late - 2026-12-14 2026-12-16 2.00"};
    QTest::newRow("order quantity raises the order; its excess covers a later demand")
        << QStringList{"P1@12-20:4", "P2@12-30:5"} << QStringList{} << 10.0 << 0.0 << 3
        << QStringList{"10.00 due 2026-12-20 by 2026-12-17 P1:4.00;P2:5.00"} << QStringList{};
    QTest::newRow("excess too small: a second order for the rest")
        << QStringList{"P1@12-20:4", "P2@12-30:8"} << QStringList{} << 10.0 << 0.0 << 3
        << QStringList{"10.00 due 2026-12-20 by 2026-12-17 P1:4.00;P2:6.00",
                       "10.00 due 2026-12-30 by 2026-12-27 P2:2.00"}
        << QStringList{};
    QTest::newRow("order quantity smaller than the need")
        << QStringList{"P1@12-20:12"} << QStringList{} << 10.0 << 0.0 << 3
        << QStringList{"12.00 due 2026-12-20 by 2026-12-17 P1:12.00"} << QStringList{};
    QTest::newRow("expedite: an order arriving after the need")
        << QStringList{"P1@12-20:5"} << QStringList{"PO1@12-30:5"} << 0.0 << 0.0 << 5 << QStringList{}
        << QStringList{"expedite PO1 2026-12-20 2026-12-30 5.00"};
    QTest::newRow("an order in time needs nothing")
        << QStringList{"P1@12-20:5"} << QStringList{"PO1@12-20:5"} << 0.0 << 0.0 << 5 << QStringList{}
        << QStringList{};
    QTest::newRow("not needed: what no demand takes")
        << QStringList{"P1@12-31:2"} << QStringList{"PO1@12-20:5"} << 0.0 << 0.0 << 5 << QStringList{}
        << QStringList{"not-needed PO1 - 2026-12-20 3.00"};
    QTest::newRow("not needed: no demand at all")
        << QStringList{} << QStringList{"stock:3", "PO1@12-20:5"} << 0.0 << 0.0 << 5 << QStringList{}
        << QStringList{"not-needed PO1 - 2026-12-20 5.00"};
    QTest::newRow("an order dated before the run date arrives on it")
        << QStringList{"P1@12-14:5"} << QStringList{"PO1@12-01:5"} << 0.0 << 0.0 << 5 << QStringList{}
        << QStringList{};
    QTest::newRow("demands by date, not as listed")
        << QStringList{"P2@12-30:3", "P1@12-20:3"} << QStringList{"stock:3"} << 0.0 << 0.0 << 1
        << QStringList{"3.00 due 2026-12-30 by 2026-12-29 P2:3.00"} << QStringList{};
    QTest::newRow("one date: by project")
        << QStringList{"P2@12-20:3", "P1@12-20:3"} << QStringList{"stock:3"} << 0.0 << 0.0 << 1
        << QStringList{"3.00 due 2026-12-20 by 2026-12-19 P2:3.00"} << QStringList{};
    QTest::newRow("supplies by date, then order number")
        << QStringList{"P1@12-31:3"} << QStringList{"PO-B@12-20:3", "PO-A@12-20:3", "PO-0@12-25:3"} << 0.0 << 0.0
        << 1 << QStringList{}
        << QStringList{"not-needed PO-B - 2026-12-20 3.00", "not-needed PO-0 - 2026-12-25 3.00"};
    QTest::newRow("stock, then an early order, then a late one")
        << QStringList{"P1@12-20:6"} << QStringList{"PO2@12-28:4", "PO1@12-18:2", "stock:1"} << 0.0 << 0.0 << 1
        << QStringList{} << QStringList{"expedite PO2 2026-12-20 2026-12-28 3.00", "not-needed PO2 - 2026-12-28 1.00"};
    QTest::newRow("several demands take one late order: one expedite per need date")
        << QStringList{"P1@12-20:1", "P2@12-20:2", "P3@12-22:1"} << QStringList{"PO1@12-30:4"} << 0.0 << 0.0 << 1
        << QStringList{}
        << QStringList{"expedite PO1 2026-12-20 2026-12-30 3.00", "expedite PO1 2026-12-22 2026-12-30 1.00"};
}

void tst_materialplan::rules()
{
    QFETCH(QStringList, demands);
    QFETCH(QStringList, supplies);
    QFETCH(double, orderQty);
    QFETCH(double, safety);
    QFETCH(int, lead);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, notices);
    const MaterialOutcome o = planMaterial(needs(demands, supplies, orderQty, safety, lead), kRun);
    QCOMPARE(ordersText(o.orders), orders);
    // The expected notices are compared, in order, with MaterialPlan::plan over this one material.
    // planMaterial's own notices are checked only by count.
    QStringList sortedNotices = noticesText(MaterialPlan::plan({needs(demands, supplies, orderQty, safety, lead)}, kRun).notices);
    QCOMPARE(noticesText(o.notices).size(), notices.size());
    QCOMPARE(sortedNotices, notices);
}

// Each demand's pegging names what it took, from where and when it arrives.
void tst_materialplan::pegging()
{
    // P1 takes stock 2 and 3 of PO1, and P2 takes PO1's last 1. P2's remaining 3 come from a
    // planned order raised to 6, due 12-24 and placed by 12-23.
    const MaterialOutcome o = planMaterial(
        needs({"P1@12-20:5", "P2@12-24:4"}, {"stock:2", "PO1@12-22:4"}, 6.0, 0, 1), kRun);
    QStringList got;
    for (const PlanPegging &p : o.pegging)
        got << QStringLiteral("%1<%2@%3:%4")
                   .arg(p.demand.project, p.source.isEmpty() ? QStringLiteral("stock") : p.source,
                        MaterialPlan::dateText(p.arrives), MaterialPlan::qtyText(p.qty));
    QCOMPARE(got, (QStringList{"P1<stock@2026-12-14:2.00", "P1<PO1@2026-12-22:3.00", "P2<PO1@2026-12-22:1.00",
                               "P2<planned@2026-12-24:3.00"}));
    QCOMPARE(ordersText(o.orders), QStringList{"6.00 due 2026-12-24 by 2026-12-23 P2:3.00"});
}

void tst_materialplan::gathersDemandsAndSupplies()
{
    TestFolder tf;
    DatedFirm::build(tf);
    MaterialPlan planner(tf.db(), tf.rdb());
    // run() is called before gather(), and its result r is checked against the gathered needs
    // further down.
    const MaterialPlanResult r = planner.run(kRun);
    const QVector<MaterialNeeds> all = planner.gather(kRun);
    // The three materials come back as M1, M3 and M8, and are read by position below.
    QCOMPARE(all.size(), 3);

    // Plate: P1's 4 pumps (10) from its earliest program date 12-20; P2 has
    // no dated entry: its lines by delivery date, 4 issued off the pump
    // (2.5, gone) then the fans (2 less 1.5).
    const MaterialNeeds &plate = all.at(0);
    QCOMPARE(plate.matCode, QLatin1String("M1"));
    QStringList demands;
    for (const PlanDemand &d : plate.demands)
        demands << QStringLiteral("%1/%2/%3 %4 %5").arg(d.project, d.customer, d.product, MaterialPlan::dateText(d.date),
                                                        MaterialPlan::qtyText(d.qty));
    demands.sort();
    QCOMPARE(demands, (QStringList{"P1/C1/Pump 2026-12-20 10.00", "P2/C2/Fan 2026-12-30 0.50"}));
    // Stock 1 + 4 + 2 = 7; PO-7's 2 on 12-12 + 10 days.
    QStringList supplies;
    for (const PlanSupply &s : plate.supplies)
        supplies << QStringLiteral("%1 %2 %3").arg(s.poNo.isEmpty() ? QStringLiteral("stock") : s.poNo,
                                                   MaterialPlan::dateText(s.date), MaterialPlan::qtyText(s.qty));
    QCOMPARE(supplies, (QStringList{"stock 2026-12-14 7.00", "PO-7 2026-12-22 2.00"}));
    QCOMPARE(plate.vendor, QLatin1String("Acme"));
    // Plate's 10 days are learned from Acme's own orders of M1.
    QCOMPARE(plate.lead.days, 10);
    QCOMPARE(plate.lead.source, LeadSource::VendorMaterial);

    // Gaskets: 4 for P1 on 12-20 and 1 for P2's pump on 12-22; 30 from Bolt
    // ordered 12-01, expected 12-11: on the run date.
    const MaterialNeeds &gasket = all.at(1);
    QCOMPARE(gasket.matCode, QLatin1String("M3"));
    QCOMPARE(gasket.lead.source, LeadSource::Firm);
    QCOMPARE(gasket.supplies.size(), 1);
    // The order expected on 12-11 is dated on the run date, since 12-11 is earlier.
    QCOMPARE(gasket.supplies.at(0).date, kRun);
    // Oil: only its safety stock.
    QCOMPARE(all.at(2).matCode, QLatin1String("M8"));
    QVERIFY(all.at(2).demands.isEmpty());
    QCOMPARE(all.at(2).safetyStock, 3.0);

    // Oil's safety 3 is late by 12-04. Plate needs 10 less stock 7 and PO-7's 2, so 1 is short by
    // 12-10, which is late. P2's 0.50 is due on 12-30.
    QCOMPARE(ordersText(r.orders), (QStringList{"3.00 due 2026-12-14 by 2026-12-04 late SAFETY:3.00",
                                                "1.00 due 2026-12-20 by 2026-12-10 late P1:1.00",
                                                "0.50 due 2026-12-30 by 2026-12-20 P2:0.50"}));
    QCOMPARE(noticesText(r.notices),
             (QStringList{"expedite PO-7 2026-12-20 2026-12-22 2.00", "not-needed PO-8 - 2026-12-14 25.00",
                          "late - 2026-12-20 2026-12-24 1.00", "late - 2026-12-14 2026-12-24 3.00"}));
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_materialplan::keepsTheLastPlan()
{
    TestFolder tf;
    DatedFirm::build(tf);
    // Before any run, kept() reports no plan.
    QVERIFY(!MaterialPlan::kept(tf.rdb()).present);

    const MaterialPlanResult r = MaterialPlan(tf.db(), tf.rdb()).run(kRun);
    const KeptPlan k = MaterialPlan::kept(tf.rdb());
    QVERIFY(k.present);
    QCOMPARE(k.plan.runDate, kRun);
    QVERIFY(k.computed.isValid());
    QCOMPARE(ordersText(k.plan.orders), ordersText(r.orders));
    QCOMPARE(noticesText(k.plan.notices), noticesText(r.notices));
    // The second order is the plate's, so its vendor and lead source are stored with the kept
    // plan.
    QCOMPARE(k.plan.orders.at(1).vendor, QLatin1String("Acme"));
    QCOMPARE(k.plan.orders.at(1).lead.source, LeadSource::VendorMaterial);
    // Who each notice holds up: the expedited order and the late one serve
    // P1; the safety stock is no project; an order not needed holds up none.
    QStringList held;
    for (const PlanNotice &n : k.plan.notices)
        held << QStringLiteral("%1 %2 %3").arg(PlanNotice::kindWord(n.kind), n.description, n.projects.join('+'));
    QCOMPARE(held, (QStringList{"expedite Plate P1", "not-needed Gasket ", "late Plate P1", "late Oil "}));

    // A later run replaces the kept plan whole.
    MaterialPlan::keep(tf.rdb(), MaterialPlanResult{kRun.addDays(1), {}, {}, true}, QDateTime(kRun.addDays(1), QTime(8, 0)));
    const KeptPlan later = MaterialPlan::kept(tf.rdb());
    QCOMPARE(later.plan.runDate, kRun.addDays(1));
    QCOMPARE(later.computed, QDateTime(kRun.addDays(1), QTime(8, 0)));
    QVERIFY(later.plan.nothingToPlan);
    QVERIFY(later.plan.orders.isEmpty());
    QVERIFY(later.plan.notices.isEmpty());
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_materialplan::cliWritesThePlan()
{
    TestFolder tf;
    DatedFirm::build(tf);
    // With a lead of 3 set for M1, PO-7 arrives on 12-15, in time, so it drops out of the notices.
    // The plate orders move to 12-17 and 12-27 and are no longer late.
    LeadTimeSettings(tf.db()).set("M1", 3);
    const QString csv = tf.path() + "/plan.csv", notices = tf.path() + "/notices.csv";
    // The receipt count is taken before the run, so the check after it can show that planning
    // records no receipts.
    const int receipts = tf.scalar("SELECT count(*) FROM matl_receipts").toInt();
    QCOMPARE(Cli::run({"quellora-cli", "plan", tf.path(), "--date", "2026-12-14", "--csv", csv, "--notices", notices}),
             0);
    QCOMPARE(fileText(csv),
             QStringLiteral("material,description,vendor,quantity,due,order_by,lead_days,lead_source,late,projects\n"
                            "M8,Oil,,3.00,2026-12-14,2026-12-04,10,firm,yes,SAFETY:3.00\n"
                            "M1,Plate,Acme,1.00,2026-12-20,2026-12-17,3,set,no,P1:1.00\n"
                            "M1,Plate,Acme,0.50,2026-12-30,2026-12-27,3,set,no,P2:0.50\n"));
    QCOMPARE(fileText(notices),
             QStringLiteral("kind,material,document,needed,expected,quantity\n"
                            "not-needed,M3,PO-8,,2026-12-14,25.00\n"
                            "late,M8,,2026-12-14,2026-12-24,3.00\n"));
    QCOMPARE(tf.scalar("SELECT count(*) FROM matl_receipts").toInt(), receipts);
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_materialplan::cliRefuses()
{
    TestFolder tf;
    const QString csv = tf.path() + "/plan.csv";
    // Without --csv, an impossible date, or with --pdf alongside --csv, the exit code is 2. A
    // missing data folder gives 1, and no CSV is written.
    QCOMPARE(Cli::run({"quellora-cli", "plan", tf.path()}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "plan", tf.path(), "--csv", csv, "--date", "2026-13-01"}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "plan", tf.path(), "--csv", csv, "--pdf", csv}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "plan", tf.path() + "/nowhere", "--csv", csv}), 1);
    QVERIFY(!QFile::exists(csv));
}

QTEST_MAIN(tst_materialplan)
#include "tst_materialplan.moc"
