// The "Today" page's figures: each panel's rows for each role from the last
// plan kept and the stores as they are, the empty panels, and the edges of
// the week ahead, the overdue day and the last 7 days.
#include "todayfirm.h"
#include "today/todaypanels.h"
#include "today/todaytext.h"

#include "base/roles.h"
#include "planning/mrpconsolidation.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

namespace {

// The day the plan is run for and the figures are reckoned from, unless a test asks for figures on
// another day.
const QDate kRun(2026, 12, 14);

// Dates in the expected rows are written as the plan writes them, so the rows compare as text.
QString day(const QDate &d)
{
    return MaterialPlan::dateText(d);
}

// One line per order to place, e.g. "LATE M8 3.00 - by 2026-12-04 SAFETY:3.00": the LATE prefix
// only for late orders, "-" when no vendor is set, then the order-by date and what the order
// serves.
QStringList toPlaceRows(const TodayFigures &f)
{
    QStringList out;
    for (const PlannedOrder &o : f.toPlace)
        out << QStringLiteral("%1%2 %3 %4 by %5 %6")
                   .arg(o.late ? QStringLiteral("LATE ") : QString(), o.matCode, MaterialPlan::qtyText(o.qty),
                        o.vendor.isEmpty() ? QStringLiteral("-") : o.vendor, day(o.orderBy),
                        MaterialPlan::servesText(o.serves));
    return out;
}

// One line per overdue order line: order, vendor, material, remaining quantity, the expected day
// and the days-late text.
QStringList overdueRows(const TodayFigures &f)
{
    QStringList out;
    for (const OverdueLine &l : f.overdue)
        out << QStringLiteral("%1 %2 %3 %4 %5 expected %6, %7")
                   .arg(l.poNo, l.vendor, l.matCode, l.description, MaterialPlan::qtyText(l.remainder),
                        day(l.expected), TodayText::daysLateText(l.daysLate));
    return out;
}

// One line per project at risk: the material it waits for, the cause named and how many days late.
QStringList atRiskRows(const TodayFigures &f)
{
    QStringList out;
    for (const ProjectAtRisk &r : f.atRisk)
        out << QStringLiteral("%1 %2 %3: %4, %5").arg(r.project, r.matCode, r.description, r.cause,
                                                      TodayText::daysLateText(r.daysLate));
    return out;
}

// The first line counts all materials below their level, then come at most the firstTen entries as
// stock of level, then received and issued as lines/documents, then the value of each category.
QStringList storesRows(const TodayFigures &f)
{
    const StoresSummary &s = f.stores;
    QStringList out{QStringLiteral("below %1").arg(s.belowReorder)};
    for (const BelowReorder &b : s.firstTen)
        out << QStringLiteral("%1 %2 of %3").arg(b.matCode, MaterialPlan::qtyText(b.stock),
                                                 MaterialPlan::qtyText(b.reorderLevel));
    out << QStringLiteral("received %1/%2").arg(s.received.lines).arg(s.received.documents);
    out << QStringLiteral("issued %1/%2").arg(s.issued.lines).arg(s.issued.documents);
    for (const CategoryValue &c : s.valueByCategory)
        out << QStringLiteral("%1=%2").arg(c.category, TodayText::moneyText(c.value));
    return out;
}

QStringList mendRows(const TodayFigures &f)
{
    QStringList out;
    for (const KeptException &e : f.toMend)
        out << QStringLiteral("%1 %2").arg(e.kind, e.project);
    return out;
}

// The titles of the panels the figures show, in the order TodayPanels::all() gives.
QStringList shown(const TodayFigures &f)
{
    QStringList out;
    for (TodayPanel p : TodayPanels::all())
        if (f.shows(p))
            out << TodayPanels::title(p);
    return out;
}

} // namespace

class tst_todaypanels : public QObject
{
    Q_OBJECT
private slots:
    void panelsOfEachRole_data();
    void panelsOfEachRole();
    void ordersToPlaceWithinTheWeek_data();
    void ordersToPlaceWithinTheWeek();
    void overdueFromTheDayAfterExpected_data();
    void overdueFromTheDayAfterExpected();
    void emptyPanelsSaySo();
    void beforeAnyPlan();
    void firstTenBelowReorder();
    void refreshPlansAgain();
};

// For each role, the panel titles expected to show, in the order of TodayPanels::all().
void tst_todaypanels::panelsOfEachRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("panels");
    const QString place = TodayPanels::title(TodayPanel::OrdersToPlace);
    const QString overdue = TodayPanels::title(TodayPanel::OrdersOverdue);
    const QString risk = TodayPanels::title(TodayPanel::ProjectsAtRisk);
    const QString stores = TodayPanels::title(TodayPanel::Stores);
    const QString mend = TodayPanels::title(TodayPanel::DataToMend);
    QTest::newRow("administrator") << "Administrator" << QStringList{place, overdue, risk, stores, mend};
    QTest::newRow("purchase") << "Purchase Staff" << QStringList{place, overdue};
    QTest::newRow("stores") << "Stores Staff" << QStringList{overdue, stores};
    QTest::newRow("production") << "Production Staff" << QStringList{risk, mend};
    // A folder made before roles: nobody is restricted.
    QTest::newRow("no role") << "" << QStringList{place, overdue, risk, stores, mend};
}

void tst_todaypanels::panelsOfEachRole()
{
    QFETCH(QString, role);
    QFETCH(QStringList, panels);
    TestFolder tf;
    TodayFirm::build(tf);
    MaterialPlan(tf.db(), tf.rdb()).run(kRun);

    // Figures are read from the plan just kept and from the stores as they are, for the given
    // role.
    const TodayFigures f = TodayPanels(tf.db(), tf.rdb()).figures(kRun, role);
    QCOMPARE(shown(f), panels);
    // Administrator and the empty role see every panel; only the check at the end uses this.
    const bool all = role.isEmpty() || role == QLatin1String("Administrator");
    // A panel the role does not see carries no rows, so its expected list is empty.
    auto expect = [&](TodayPanel p, const QStringList &rows) { return f.shows(p) ? rows : QStringList(); };

    // Late ones first (oil for the safety stock, P1's plate), then P2's plate
    // to be ordered by 12-20, within the week.
    QCOMPARE(toPlaceRows(f), expect(TodayPanel::OrdersToPlace,
                                    {"LATE M8 3.00 - by 2026-12-04 SAFETY:3.00", "LATE M1 1.00 Acme by 2026-12-10 P1:1.00",
                                     "M1 0.50 Acme by 2026-12-20 P2:0.50"}));
    // PO-8's gaskets from Bolt: ordered 12-01, the firm's 10 days.
    QCOMPARE(overdueRows(f), expect(TodayPanel::OrdersOverdue,
                                    {"PO-8 Bolt M3 Gasket 30.00 expected 2026-12-11, 3 days late"}));
    // P1 waits for plate: PO-7 comes 2 days after 12-20, the late planned
    // order 4 days after; the worse is named. The safety stock is no project.
    QCOMPARE(atRiskRows(f), expect(TodayPanel::ProjectsAtRisk, {"P1 M1 Plate: Late planned order, 4 days late"}));
    // Bolts: 5 held of 10; the receipt of 12-07 is before the last 7 days.
    // Plate 1+4+2 at 10 = 70; bolts 4 at 10 and 1 at 12 = 52.
    const QStringList stores = f.shows(TodayPanel::Stores)
                                   ? QStringList{"below 1", "M9 5.00 of 10.00", "received 2/2", "issued 1/1",
                                                 "Fasteners=52.00", "Steel=70.00"}
                                   : QStringList{"below 0", "received 0/0", "issued 0/0"};
    // With the stores panel hidden its summary is empty: no material counted, nothing received or
    // issued, no category values.
    QCOMPARE(storesRows(f), stores);
    // The kind text of the closed-project exception, as the data-to-mend rows give it.
    const QString closed = MrpConsolidation::kindText(MrpConsolidation::Exception::ClosedProject);
    QCOMPARE(mendRows(f), expect(TodayPanel::DataToMend, {closed + " P3"}));

    // The text names the same panels, each with its rows.
    const QString text = TodayText::render(f);
    // A panel's title stands on a line of its own in the text exactly when the figures show that
    // panel.
    for (TodayPanel p : TodayPanels::all())
        QCOMPARE(text.contains(QLatin1Char('\n') + TodayPanels::title(p) + QLatin1Char('\n')), f.shows(p));
    QCOMPARE(text.contains(QLatin1String("PO-8  Bolt  M3  Gasket  30.00  expected 2026-12-11  3 days late")),
             f.shows(TodayPanel::OrdersOverdue));
    QCOMPARE(text.contains(QLatin1String("LATE M8  Oil  3.00  -  order by 2026-12-04  SAFETY:3.00")),
             f.shows(TodayPanel::OrdersToPlace));
    // For a restricted role the text names "Data to mend" only when that panel shows.
    QVERIFY(all || !text.contains(QLatin1String("Data to mend")) || f.shows(TodayPanel::DataToMend));
    VERIFY_STOCK_INVARIANT(tf.db());
}

// Order-by dates 4, 10 and 20: an order is late only once its order-by day has passed, and the
// week runs from the day asked to seven days later, so on the 12th the 20th is eight days ahead
// and left out, while on the 13th it is seven days ahead and shown.
void tst_todaypanels::ordersToPlaceWithinTheWeek_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("rows");
    // Order-by dates 12-04 (oil), 12-10 and 12-20 (plate).
    QTest::newRow("12-02: oil in the week") << QDate(2026, 12, 2) << QStringList{"M8 3.00 - by 2026-12-04 SAFETY:3.00"};
    QTest::newRow("12-04: oil due today, not late")
        << QDate(2026, 12, 4)
        << QStringList{"M8 3.00 - by 2026-12-04 SAFETY:3.00", "M1 1.00 Acme by 2026-12-10 P1:1.00"};
    QTest::newRow("12-12: 12-20 beyond the week")
        << QDate(2026, 12, 12)
        << QStringList{"LATE M8 3.00 - by 2026-12-04 SAFETY:3.00", "LATE M1 1.00 Acme by 2026-12-10 P1:1.00"};
    QTest::newRow("12-13: 12-20 is the week's last day")
        << QDate(2026, 12, 13)
        << QStringList{"LATE M8 3.00 - by 2026-12-04 SAFETY:3.00", "LATE M1 1.00 Acme by 2026-12-10 P1:1.00",
                       "M1 0.50 Acme by 2026-12-20 P2:0.50"};
    QTest::newRow("12-21: all late, by order-by date")
        << QDate(2026, 12, 21)
        << QStringList{"LATE M8 3.00 - by 2026-12-04 SAFETY:3.00", "LATE M1 1.00 Acme by 2026-12-10 P1:1.00",
                       "LATE M1 0.50 Acme by 2026-12-20 P2:0.50"};
    QTest::newRow("11-20: nothing this week") << QDate(2026, 11, 20) << QStringList{};
}

// The plan is run for kRun, yet the week and lateness are reckoned from the day asked for, not
// from the plan's run date.
void tst_todaypanels::ordersToPlaceWithinTheWeek()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, rows);
    TestFolder tf;
    TodayFirm::build(tf);
    MaterialPlan(tf.db(), tf.rdb()).run(kRun);
    const TodayFigures f = TodayPanels(tf.db(), tf.rdb()).figures(date, QStringLiteral("Purchase Staff"));
    QCOMPARE(toPlaceRows(f), rows);
    // The panel's empty text is in the text exactly when it has no rows.
    QCOMPARE(TodayText::render(f).contains(TodayPanels::emptyText(TodayPanel::OrdersToPlace)), rows.isEmpty());
}

// An order line turns overdue only on the day after it was expected: on the day itself there is no
// row, on the next day it is 1 day late, and on the 25th PO-8 is 14 days late and PO-7 3.
void tst_todaypanels::overdueFromTheDayAfterExpected_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("expected day") << QDate(2026, 12, 11) << QStringList{};
    QTest::newRow("the day after") << QDate(2026, 12, 12)
                                   << QStringList{"PO-8 Bolt M3 Gasket 30.00 expected 2026-12-11, 1 day late"};
    // PO-7's remaining 2 plates were expected 12-22.
    QTest::newRow("both") << QDate(2026, 12, 25)
                          << QStringList{"PO-8 Bolt M3 Gasket 30.00 expected 2026-12-11, 14 days late",
                                         "PO-7 Acme M1 Plate 2.00 expected 2026-12-22, 3 days late"};
}

void tst_todaypanels::overdueFromTheDayAfterExpected()
{
    QFETCH(QDate, date);
    QFETCH(QStringList, rows);
    TestFolder tf;
    TodayFirm::build(tf);
    // A closed order and a line received whole are never overdue (Bolt took
    // the 10 days the firm takes).
    tf.exec("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor, ferm_closed) VALUES ('PO-1','2026-10-01','Bolt',1)");
    tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES ('PO-1','M3',5)");
    tf.exec("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor, ferm_closed) VALUES ('PO-2','2026-10-01','Bolt',0)");
    tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES ('PO-2','M9',1)");
    Fixtures::add(tf, Fixtures::Receipt{"G10", "M9", 1, 1, 1, 10, QDate(2026, 10, 11), "PO-2"});
    // Stores Staff sees the overdue panel; no plan is needed for it.
    const TodayFigures f = TodayPanels(tf.db(), tf.rdb()).figures(date, QStringLiteral("Stores Staff"));
    QCOMPARE(overdueRows(f), rows);
    QCOMPARE(TodayText::render(f).contains(TodayPanels::emptyText(TodayPanel::OrdersOverdue)), rows.isEmpty());
    VERIFY_STOCK_INVARIANT(tf.db());
}

// An empty folder with a plan kept: planKept is set, every list is empty and the text gives each
// empty text.
void tst_todaypanels::emptyPanelsSaySo()
{
    TestFolder tf;
    MaterialPlan(tf.db(), tf.rdb()).run(kRun);
    const TodayFigures f = TodayPanels(tf.db(), tf.rdb()).figures(kRun, QStringLiteral("Administrator"));
    QVERIFY(f.planKept);
    QVERIFY(f.toPlace.isEmpty() && f.overdue.isEmpty() && f.atRisk.isEmpty() && f.toMend.isEmpty());
    const QString text = TodayText::render(f);
    for (TodayPanel p : TodayPanels::all())
        QVERIFY2(text.contains(TodayPanels::emptyText(p)), qPrintable(TodayPanels::title(p)));
    QVERIFY(text.contains(QLatin1String("Nothing to order this week")));
    QVERIFY(text.contains(QLatin1String("No receipts in the last 7 days")));
    QVERIFY(text.contains(QLatin1String("No issues in the last 7 days")));
    QVERIFY(text.contains(QLatin1String("No stock to value")));
    // The no-plan text belongs only to a folder with no kept plan.
    QVERIFY(!text.contains(TodayPanels::noPlanText()));
}

void tst_todaypanels::beforeAnyPlan()
{
    // The page never plans by itself: without a kept plan the planned
    // panels say how to get one, and the stores' panels show as always.
    TestFolder tf;
    TodayFirm::build(tf);
    const TodayFigures f = TodayPanels(tf.db(), tf.rdb()).figures(kRun, QStringLiteral("Administrator"));
    QVERIFY(!f.planKept);
    QVERIFY(f.toPlace.isEmpty() && f.atRisk.isEmpty() && f.toMend.isEmpty());
    // The overdue row for PO-8 comes from the open orders, not the plan, so it shows without one.
    QCOMPARE(overdueRows(f).size(), 1);
    const QString text = TodayText::render(f);
    QVERIFY(text.contains(TodayPanels::noPlanText()));
    // The planned panels give the no-plan text instead of their empty texts.
    QVERIFY(!text.contains(TodayPanels::emptyText(TodayPanel::OrdersToPlace)));
    QVERIFY(!text.contains(TodayPanels::emptyText(TodayPanel::ProjectsAtRisk)));
    // Reading the figures kept no plan either.
    QVERIFY(!MaterialPlan::kept(tf.rdb()).present);
}

void tst_todaypanels::firstTenBelowReorder()
{
    TestFolder tf;
    // Twelve below (entered last to first), one exactly at its level, one
    // without a level set.
    for (int i = 12; i >= 1; --i)
        tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl) VALUES (?,?,?,?)",
                {QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Below"), QStringLiteral("Nos"), 5});
    // A1 holds exactly its level of 2 after the receipt below, so it is not counted as below.
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl) VALUES ('A1','At','Nos',2)");
    Fixtures::add(tf, Fixtures::Receipt{"G1", "A1", 2, 2, 2, 20, QDate(2026, 1, 5)});
    // A2 has no re-order level, so it is never counted.
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES ('A2','Unset','Nos')");
    // B01 holds 1, still below its level of 5.
    Fixtures::add(tf, Fixtures::Receipt{"G2", "B01", 1, 1, 1, 10, QDate(2026, 1, 5)});
    const TodayFigures f = TodayPanels(tf.db(), tf.rdb()).figures(kRun, QStringLiteral("Stores Staff"));
    // All twelve B materials are counted, though only ten are listed.
    QCOMPARE(f.stores.belowReorder, 12);
    QStringList codes;
    for (const BelowReorder &b : f.stores.firstTen)
        codes << b.matCode;
    // The first ten come in code order even though they were entered last to first; the
    // zero-padded codes make code order match number order.
    QCOMPARE(codes, (QStringList{"B01", "B02", "B03", "B04", "B05", "B06", "B07", "B08", "B09", "B10"}));
    QCOMPARE(f.stores.firstTen.at(0).stock, 1.0);
    // The text gives the full count before the first ten.
    QVERIFY(TodayText::render(f).contains(QLatin1String("12 material(s) below their re-order level, the first 10:")));
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_todaypanels::refreshPlansAgain()
{
    TestFolder tf;
    TodayFirm::build(tf);
    // An empty plan is kept, run and computed 30 days before kRun, so the first look finds nothing
    // to place.
    MaterialPlan::keep(tf.rdb(), MaterialPlanResult{kRun.addDays(-30), {}, {}, true}, QDateTime(kRun.addDays(-30), QTime(8, 0)));
    TodayPanels panels(tf.db(), tf.rdb());
    QVERIFY(panels.figures(kRun, QStringLiteral("Purchase Staff")).toPlace.isEmpty());
    // Refresh runs the plan again for kRun and keeps it, then returns the new figures.
    const TodayFigures f = panels.refresh(kRun, QStringLiteral("Purchase Staff"));
    QCOMPARE(f.planRunDate, kRun);
    // The new plan's computed time is later than the old stamp.
    QVERIFY(f.planComputed > QDateTime(kRun.addDays(-30), QTime(8, 0)));
    QCOMPARE(f.toPlace.size(), 3);
    // Kept for the next look.
    QCOMPARE(panels.figures(kRun, QStringLiteral("Purchase Staff")).toPlace.size(), 3);
    VERIFY_STOCK_INVARIANT(tf.db());
}

QTEST_MAIN(tst_todaypanels)
#include "tst_todaypanels.moc"
