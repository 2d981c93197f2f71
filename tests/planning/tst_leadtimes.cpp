// Lead times learned from the firm's own orders: the median days from an
// order to the first receipt against it, per vendor and material, then the
// vendor, the firm and 14 days; a lead time set by hand wins.
#include "db/db.h"
#include "db/textkey.h"
#include "planning/leadtimes.h"
#include "stores/purchaseorders.h"
#include "support/fixtures.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// Registers LeadSource with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH in leadTime().
Q_DECLARE_METATYPE(LeadSource)

namespace {

// Every sample from samples() is ordered on this day, so a receipt offset of N days is a lead time
// of N days.
const QDate kDay0(2026, 1, 1);

// "vendor/material/days" per sample, ordered on kDay0; "vendor/material/-"
// for an order line without a dated receipt.
QVector<LeadSample> samples(const QStringList &specs)
{
    // Each spec must split into three parts on '/'. Otherwise p.at() runs past the end. An empty
    // first part ("/M1/6") gives a sample with no vendor.
    QVector<LeadSample> out;
    for (const QString &s : specs) {
        const QStringList p = s.split(QLatin1Char('/'));
        // Only the exact text "-" means no receipt and gives a null QDate. "-5" is parsed as a
        // number, so the receipt falls five days before the order.
        out.push_back({p.at(0), p.at(1), kDay0, p.at(2) == "-" ? QDate() : kDay0.addDays(p.at(2).toInt())});
    }
    return out;
}

// The order is stored closed as 1 and open as 0, so a test can check that a closed order still
// counts.
void order(TestFolder &tf, const QString &po, const QDate &date, const QString &vendor, bool closed = false)
{
    tf.exec("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor, ferm_closed) VALUES (?,?,?,?)",
            {po, date, vendor, closed ? 1 : 0});
}

void line(TestFolder &tf, const QString &po, const QString &code, double qty)
{
    // The rate is fixed at 1, so the line amount always equals its quantity.
    tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, ferm_item_amt) "
            "VALUES (?,?,?,1,?)",
            {po, code, qty, qty});
}

} // namespace

class tst_leadtimes : public QObject
{
    Q_OBJECT
private slots:
    void median_data();
    void median();
    void leadTime_data();
    void leadTime();
    void learnedFromTheOrdersAndReceipts();
    void setByHand();
    void storeWithoutTheTable();
};

void tst_leadtimes::median_data()
{
    QTest::addColumn<QVector<int>>("days");
    // The median of an empty list has no value, and median() maps that to -1 through value_or.
    QTest::addColumn<int>("expected"); // -1: none
    QTest::newRow("none") << QVector<int>{} << -1;
    QTest::newRow("one") << QVector<int>{9} << 9;
    QTest::newRow("odd count, unsorted") << QVector<int>{30, 4, 12} << 12;
    // For an even count the larger of the two middle values is taken. Sorted 10 20 gives 20, not
    // the mean 15.
    QTest::newRow("even count: the larger middle") << QVector<int>{20, 10} << 20;
    // Sorted 2 4 6 8 has middles 4 and 6, and the larger one, 6, wins.
    QTest::newRow("even count of four") << QVector<int>{8, 2, 6, 4} << 6;
    // Sorted 5 5 5 7 has middles 5 and 5, so repeats count once each.
    QTest::newRow("repeated values") << QVector<int>{5, 5, 7, 5} << 5;
}

void tst_leadtimes::median()
{
    QFETCH(QVector<int>, days);
    QFETCH(int, expected);
    const std::optional<int> m = LeadTimes::median(days);
    QCOMPARE(m.value_or(-1), expected);
}

void tst_leadtimes::leadTime_data()
{
    QTest::addColumn<QStringList>("history");
    // An empty string means nothing is set by hand for any material.
    QTest::addColumn<QString>("setByHand"); // "material=days"
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("material");
    QTest::addColumn<int>("days");
    QTest::addColumn<LeadSource>("source");

    // Acme/M1 has 10, 30 and 12, which sort to 10 12 30 and give a median of 12.
    const QStringList acme{"Acme/M1/10", "Acme/M1/30", "Acme/M1/12", "Acme/M2/40", "Bolt/M1/3", "Bolt/M9/5"};
    QTest::newRow("vendor and material, odd count") << acme << "" << "Acme" << "M1" << 12 << LeadSource::VendorMaterial;
    QTest::newRow("vendor and material, even count: larger middle")
        << QStringList{"Acme/M1/10", "Acme/M1/20", "Acme/M2/1"} << "" << "Acme" << "M1" << 20
        << LeadSource::VendorMaterial;
    QTest::newRow("letter case aside") << acme << "" << "ACME" << "m1" << 12 << LeadSource::VendorMaterial;
    // Acme's samples over all materials: 10 12 30 40 -> 30.
    QTest::newRow("vendor's other materials") << acme << "" << "Acme" << "M7" << 30 << LeadSource::Vendor;
    // All six: 3 5 10 12 30 40 -> 12.
    QTest::newRow("unknown vendor: the firm") << acme << "" << "Nobody" << "M1" << 12 << LeadSource::Firm;
    // An empty vendor skips both vendor levels and goes straight to the firm's median.
    QTest::newRow("no vendor: the firm") << acme << "" << "" << "M1" << 12 << LeadSource::Firm;
    QTest::newRow("no history at all") << QStringList{} << "" << "Acme" << "M1" << 14 << LeadSource::Default;
    QTest::newRow("orders never received are no history")
        << QStringList{"Acme/M1/-", "Bolt/M2/-"} << "" << "Acme" << "M1" << 14 << LeadSource::Default;
    // Acme/M1's only line was never received, so the pair has no samples. Acme's one received
    // line, M2 at 8 days, decides instead.
    QTest::newRow("an unreceived line does not count for the pair")
        << QStringList{"Acme/M1/-", "Acme/M2/8"} << "" << "Acme" << "M1" << 8 << LeadSource::Vendor;
    // The receipt came five days before the order, and that is counted as 0 days rather than -5.
    QTest::newRow("a receipt before its order counts 0 days")
        << QStringList{"Acme/M1/-5"} << "" << "Acme" << "M1" << 0 << LeadSource::VendorMaterial;
    // Bolt has no samples, so the firm's 6 and 20 are used, and the larger middle is 20.
    QTest::newRow("a line without a vendor counts for the firm only")
        << QStringList{"/M1/6", "Acme/M2/20"} << "" << "Bolt" << "M1" << 20 << LeadSource::Firm;
    QTest::newRow("set by hand wins over history") << acme << "M1=3" << "Acme" << "M1" << 3 << LeadSource::Set;
    // A hand-set 0 days is a valid value. The key "m1" still matches the query for M1.
    QTest::newRow("set by hand without history") << QStringList{} << "m1=0" << "" << "M1" << 0 << LeadSource::Set;
    QTest::newRow("set for another material") << acme << "M2=1" << "Acme" << "M1" << 12 << LeadSource::VendorMaterial;
}

void tst_leadtimes::leadTime()
{
    QFETCH(QStringList, history);
    QFETCH(QString, setByHand);
    QFETCH(QString, vendor);
    QFETCH(QString, material);
    QFETCH(int, days);
    QFETCH(LeadSource, source);
    QHash<QString, int> set;
    // Only the material part goes through TextKey::key, the same normalisation setByHand() later
    // uses to check LeadTimeSettings::all().
    if (!setByHand.isEmpty())
        set.insert(TextKey::key(setByHand.section('=', 0, 0)), setByHand.section('=', 1).toInt());
    const LeadTimes leads(samples(history), set);
    const LeadTime t = leads.of(vendor, material);
    QCOMPARE(t.days, days);
    QCOMPARE(t.source, source);
    // learned() ignores hand settings. For every row not set by hand it must agree with of(). Rows
    // set by hand would differ, so they are skipped.
    if (source != LeadSource::Set)
        QCOMPARE(leads.learned(vendor, material).days, days);
}

// The first receipt against each order counts, whatever the order's state;
// a receipt against another order or none is no history of this one.
void tst_leadtimes::learnedFromTheOrdersAndReceipts()
{
    TestFolder tf;
    // The material master row for M1 is added before the receipts, which all name M1.
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES ('M1','Plate','Kg')");
    order(tf, "PO-1", QDate(2026, 3, 1), "Acme");
    line(tf, "PO-1", "M1", 10);
    // PO-2 is stored closed, yet its receipt below still counts.
    order(tf, "PO-2", QDate(2026, 4, 1), "Acme", true);
    line(tf, "PO-2", "M1", 5);
    order(tf, "PO-3", QDate(2026, 5, 1), "Acme");
    line(tf, "PO-3", "M1", 5);
    // PO-1: first receipt on day 9 (the later one on day 20 is a second delivery).
    Fixtures::add(tf, Fixtures::Receipt{"G2", "M1", 4, 4, 4, 4, QDate(2026, 3, 21), "PO-1"});
    Fixtures::add(tf, Fixtures::Receipt{"G1", "M1", 6, 6, 6, 6, QDate(2026, 3, 10), "PO-1"});
    // PO-2 (closed since): 13 days.
    Fixtures::add(tf, Fixtures::Receipt{"G3", "M1", 5, 5, 5, 5, QDate(2026, 4, 14), "PO-2"});
    // Opening stock and PO-3 without a receipt: no history.
    Fixtures::add(tf, Fixtures::Receipt{"Opening Balance", "M1", 2, 2, 2, 2, {}, {}});

    // One dated line per order line, in PO order. The received amount sums every receipt on the
    // line: PO-1 gets 4 + 6 = 10.
    const QVector<DatedOrderLine> lines = PurchaseOrders(tf.db()).datedLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).firstReceipt, QDate(2026, 3, 10));
    QCOMPARE(lines.at(0).received, 10.0);
    QVERIFY(lines.at(1).closed);
    QVERIFY(!lines.at(2).firstReceipt.isValid());
    QCOMPARE(lines.at(2).received, 0.0);

    const QVector<LeadSample> s = leadSamples(tf.db());
    // PO-3's line has no receipt date, so it gives no sample. Only PO-1's and PO-2's lines remain.
    QCOMPARE(s.size(), 2);
    // 9 and 13: the larger middle.
    const LeadTime t = LeadTimes(s).of("acme", "m1");
    QCOMPARE(t.days, 13);
    QCOMPARE(t.source, LeadSource::VendorMaterial);
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_leadtimes::setByHand()
{
    TestFolder tf;
    LeadTimeSettings settings(tf.db());
    QVERIFY(settings.all().isEmpty());
    QVERIFY(!settings.of("M1"));
    settings.set("M1", 21);
    // Keys ignore letter case, so this overwrites the value for M1 instead of adding a third row.
    settings.set("m1", 7); // the same material
    settings.set("M2", 0);
    QCOMPARE(settings.of("M1").value_or(-1), 7);
    QCOMPARE(settings.of("M2").value_or(-1), 0);
    // The table holds M1 and M2, so a hand setting of 0 is stored as a row.
    QCOMPARE(tf.scalar("SELECT count(*) FROM fmrp_lead_time").toInt(), 2);
    const QHash<QString, int> all = settings.all();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.value(TextKey::key("M1")), 7);
    // Passing std::nullopt deletes the setting. of() is then empty, and all() drops to M2 alone.
    settings.set("M1", std::nullopt);
    QVERIFY(!settings.of("M1"));
    QCOMPARE(settings.all().size(), 1);

    // check() returns nothing for a valid value and a message otherwise. Both 0 and maxDays are
    // accepted, and one step past either end is refused.
    QVERIFY(LeadTimeSettings::check(0) == std::nullopt);
    QVERIFY(LeadTimeSettings::check(LeadTimeSettings::maxDays) == std::nullopt);
    QVERIFY(LeadTimeSettings::check(-1).has_value());
    QVERIFY(LeadTimeSettings::check(LeadTimeSettings::maxDays + 1).has_value());
}

// A data folder made before lead times could be set has no table: nothing is
// set, and the first lead time set makes it.
void tst_leadtimes::storeWithoutTheTable()
{
    TestFolder tf;
    Db::execPlain(tf.db(), "DROP TABLE fmrp_lead_time");
    LeadTimeSettings settings(tf.db());
    QVERIFY(settings.all().isEmpty());
    QVERIFY(!settings.of("M1"));
    // Clearing when the table is missing and nothing is set still leaves all() empty.
    settings.set("M1", std::nullopt);
    QVERIFY(settings.all().isEmpty());
    // The first real setting brings back the dropped table, so of() can read it.
    settings.set("M1", 5);
    QCOMPARE(settings.of("M1").value_or(-1), 5);
    tf.exec("INSERT INTO fmrp_lead_time (fmrp_mat_code, fmrp_lead_days) VALUES ('M9', 2)");
    // The M1 row took the first id, so the M9 row inserted by hand gets a higher one. This shows
    // the recreated table numbers its rows itself.
    QVERIFY(tf.scalar("SELECT max(id) FROM fmrp_lead_time").toInt() > 1);
}

QTEST_MAIN(tst_leadtimes)
#include "tst_leadtimes.moc"
