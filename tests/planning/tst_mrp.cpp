// The consolidation run: requirement rows per project, product, path and
// component; stock and order figures per material; bottlenecks over all
// projects; and the all-or-nothing refill of the three scratch tables.
#include "cli/clitool.h"
#include "planning/mrpconsolidation.h"
#include "reporting/reportpreparations.h"
#include "support/recordedprogress.h"
#include "support/testfolder.h"
#include "mrpfirm.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest/QTest>

namespace {

using Firm = MrpFirm;

QString cell(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("-");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 12);
    return v.toString();
}

QStringList rows(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(sql));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << cell(q.value(i));
        out << cells.join('|');
    }
    return out;
}

// project|product|assly|sub|subsub|code|desc|nature|unit|total
QStringList requirements(TestFolder &tf)
{
    return rows(tf.rdb(), "SELECT fvq_ep_proj_id, fmrp_product, fmrp_assly, fmrp_sub_assly, fmrp_sub_sub_assly, "
                          "fmrp_mat_code, fmrp_item_desc, fmrp_nature, fmrp_unit_qty, fmrp_tot_qty FROM rep_mrp ORDER BY rowid");
}
// code|desc|stores|po|issue|pono
QStringList stock(TestFolder &tf)
{
    return rows(tf.rdb(), "SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_stores_qty, fmrp_po_qty, fmrp_issue_qty, fmrp_pono "
                          "FROM rep_mrp_qty ORDER BY rowid");
}
// code|desc|nature|total|stores|po|issue|pono
QStringList bottlenecks(TestFolder &tf)
{
    return rows(tf.rdb(), "SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_nature, fmrp_tot_qty, fmrp_stores_qty, fmrp_po_qty, "
                          "fmrp_issue_qty, fmrp_pono FROM rep_mrp_bn ORDER BY rowid");
}

MrpConsolidation::Result consolidate(TestFolder &tf)
{
    return MrpConsolidation(tf.db(), tf.rdb()).run();
}

// A small plan: 3 units of a product whose bill holds 2.5 of M and one
// sub-assembly A, whose own bill holds 4 of M.
void workedExample(Firm &f)
{
    f.material("M", "Mild steel plate");
    f.bom("Pump", kBought, "M", 2.5).bom("Pump", kMade, "A", 1);
    f.assly("A", kBought, "M", 4);
    f.line("C1", "P1", "Pump", 3).program("P1", QDate(2026, 1, 5));
}

} // namespace

class tst_mrp : public QObject
{
    Q_OBJECT
private slots:
    void workedExampleGivesTwoRowsAndOneBottleneck();
    void noOpenEntriesEmptiesEveryTable();
    void aProjectIsPlannedOnce();
    void repeatedVisitsAddUp_data();
    void repeatedVisitsAddUp();
    void productItemAndFirstLevelItemStaySeparate();
    void subAssemblyWithoutBillIsPlannedByName();
    void itemsWithoutCodeAreToldApartByDescription();
    void billsAreExplodedToAnyDepth();
    void aLoopInTheBillsStopsTheRun();
    void stockAndOrderFigures();
    void totalsRoundHalvesToEven();
    void closedEntriesAndOtherProjectsAreLeftOut();
    void failedRunKeepsThePreviousRows_data();
    void failedRunKeepsThePreviousRows();
    void progressIsReported();
    void reportLayoutsRunTheConsolidationFirst();
    void commandLine();
};

void tst_mrp::workedExampleGivesTwoRowsAndOneBottleneck()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    const auto r = consolidate(tf);
    QCOMPARE(r.projects, 1);
    QCOMPARE(r.requirements, 2);
    QCOMPARE(r.bottlenecks, 1);
    QVERIFY(!r.nothingToPlan);
    QCOMPARE(requirements(tf), (QStringList{"P1|Pump|-|-|-|M|Mild steel plate|Bought-out|2.5|7.5",
                                            "P1|Pump|A|-|-|M|Mild steel plate|Bought-out|4|12"}));
    QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|19.5|0|0|0|-"}));
    // Never received: its row says 0 in stock.
    QCOMPARE(stock(tf), QStringList{"M|Mild steel plate|0|0|0|-"});
    // Nothing in the main store changes.
    QCOMPARE(tf.scalar("SELECT count(*) FROM fmrp_prod_pgm WHERE fmrp_closed='NO'").toInt(), 1);
}

void tst_mrp::noOpenEntriesEmptiesEveryTable()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    consolidate(tf);
    QVERIFY(!bottlenecks(tf).isEmpty());
    tf.exec("UPDATE fmrp_prod_pgm SET fmrp_closed='YES'");
    const auto r = consolidate(tf);
    QVERIFY(r.nothingToPlan);
    QCOMPARE(r.projects, 0);
    QVERIFY(requirements(tf).isEmpty());
    QVERIFY(stock(tf).isEmpty());
    QVERIFY(bottlenecks(tf).isEmpty());
}

void tst_mrp::aProjectIsPlannedOnce()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    // A second open entry of the same project (letter case aside) a month later.
    f.program("p1", QDate(2026, 2, 5));
    const auto r = consolidate(tf);
    QCOMPARE(r.projects, 1);
    QCOMPARE(requirements(tf), (QStringList{"P1|Pump|-|-|-|M|Mild steel plate|Bought-out|2.5|7.5",
                                            "P1|Pump|A|-|-|M|Mild steel plate|Bought-out|4|12"}));
    QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|19.5|0|0|0|-"}));
}

// Every visit of one row key adds what it needs; the unit quantity is what
// the parent's bill holds of the component, however often it is visited.
void tst_mrp::repeatedVisitsAddUp_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same material under two item numbers")
        << 0 << QStringList{"P1|Pump|-|-|-|B|Bolt M12|Bought-out|5|10"};
    QTest::newRow("sub-assembly used twice in one bill")
        << 1 << QStringList{"P1|Pump|A|-|-|B|Bolt M12|Bought-out|4|24"};
    QTest::newRow("two customers' lines of one product under one project id")
        << 2 << QStringList{"P1|Pump|-|-|-|B|Bolt M12|Bought-out|2|10"};
    QTest::newRow("same material twice in a sub-assembly's bill")
        << 3 << QStringList{"P1|Pump|A|-|-|B|Bolt M12|Bought-out|5|10"};
}

void tst_mrp::repeatedVisitsAddUp()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    TestFolder tf;
    Firm f{tf};
    f.material("B", "Bolt M12");
    switch (kind) {
    case 0: // bill rows of 2 and 3 bolts, 2 pumps
        f.bom("Pump", kBought, "B", 2).bom("Pump", kBought, "B", 3).line("C1", "P1", "Pump", 2);
        break;
    case 1: // A twice (1 and 2 of it) in the pump, 4 bolts in A, 2 pumps: 2*1*4 + 2*2*4
        f.bom("Pump", kMade, "A", 1).bom("Pump", kMade, "A", 2).assly("A", kBought, "B", 4).line("C1", "P1", "Pump", 2);
        break;
    case 2: // 2 bolts a pump; 3 pumps for one customer, 2 for another
        f.bom("Pump", kBought, "B", 2).line("C1", "P1", "Pump", 3).line("C2", "P1", "Pump", 2);
        break;
    case 3: // 2 and 3 bolts in A, 2 pumps
        f.bom("Pump", kMade, "A", 1).assly("A", kBought, "B", 2).assly("A", kBought, "B", 3).line("C1", "P1", "Pump", 2);
        break;
    }
    f.program("P1", QDate(2026, 1, 5));
    consolidate(tf);
    QCOMPARE(requirements(tf), expected);
    QCOMPARE(bottlenecks(tf).size(), 1);
}

void tst_mrp::productItemAndFirstLevelItemStaySeparate()
{
    TestFolder tf;
    Firm f{tf};
    f.material("M", "Mild steel plate");
    // The sub-assembly stands before the material in the product's bill.
    f.bom("Pump", kMade, "A", 1).bom("Pump", kBought, "M", 2);
    f.assly("A", kBought, "M", 3);
    f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
    consolidate(tf);
    QCOMPARE(requirements(tf), (QStringList{"P1|Pump|A|-|-|M|Mild steel plate|Bought-out|3|3",
                                            "P1|Pump|-|-|-|M|Mild steel plate|Bought-out|2|2"}));
    QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|5|0|0|0|-"}));
}

void tst_mrp::subAssemblyWithoutBillIsPlannedByName()
{
    TestFolder tf;
    Firm f{tf};
    f.material("M", "Mild steel plate");
    // "Guard" has no bill of its own, at the product's level and below A.
    f.bom("Pump", kMade, "Guard", 2).bom("Pump", kMade, "A", 1);
    f.assly("A", kMade, "guard", 3).assly("A", kBought, "M", 1);
    f.line("C1", "P1", "Pump", 2).line("C9", "P2", "Pump", 1);
    f.program("P1", QDate(2026, 1, 5)).program("P2", QDate(2026, 1, 6));
    consolidate(tf);
    QCOMPARE(requirements(tf), (QStringList{
                                   "P1|Pump|Guard|-|-|-|Guard|Made Inhouse|2|4",
                                   "P1|Pump|A|-|-|-|guard|Made Inhouse|3|6",
                                   "P1|Pump|A|-|-|M|Mild steel plate|Bought-out|1|2",
                                   "P2|Pump|Guard|-|-|-|Guard|Made Inhouse|2|2",
                                   "P2|Pump|A|-|-|-|guard|Made Inhouse|3|3",
                                   "P2|Pump|A|-|-|M|Mild steel plate|Bought-out|1|1",
                               }));
    // One bottleneck by name (letter case aside), without a code.
    QCOMPARE(bottlenecks(tf), (QStringList{"-|Guard|Made Inhouse|15|-|-|-|-",
                                           "M|Mild steel plate|Bought-out|3|0|0|0|-"}));
}

void tst_mrp::itemsWithoutCodeAreToldApartByDescription()
{
    TestFolder tf;
    Firm f{tf};
    // Two kinds of sub-contracted work in one bill, and the same work in a sub-assembly.
    f.bom("Pump", kSub, "Galvanising", 1).bom("Pump", kSub, "Painting", 2).bom("Pump", kMade, "A", 1);
    f.assly("A", kSub, "Painting", 1);
    f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
    consolidate(tf);
    QCOMPARE(requirements(tf), (QStringList{"P1|Pump|-|-|-| |Galvanising|Sub-contracted|1|1",
                                            "P1|Pump|-|-|-| |Painting|Sub-contracted|2|2",
                                            "P1|Pump|A|-|-| |Painting|Sub-contracted|1|1"}));
    QCOMPARE(bottlenecks(tf), (QStringList{"-|Galvanising|Sub-contracted|1|-|-|-|-",
                                           "-|Painting|Sub-contracted|3|-|-|-|-"}));
}

// Pump > A > S > T > U: every made-in-house item with a bill is walked
// into, however deep; the first three sub-assemblies have their columns and
// the whole path its own. S also holds W, which has no bill.
void tst_mrp::billsAreExplodedToAnyDepth()
{
    TestFolder tf;
    Firm f{tf};
    f.material("M", "Mild steel plate").material("R", "Round bar");
    f.bom("Pump", kMade, "A", 2);
    f.assly("A", kMade, "S", 3).assly("A", kBought, "M", 1);
    f.assly("S", kMade, "T", 0.5).assly("S", kMade, "W", 4);
    f.assly("T", kBought, "R", 1.5).assly("T", kMade, "U", 2);
    f.assly("U", kBought, "M", 100);
    f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
    consolidate(tf);
    QCOMPARE(requirements(tf), (QStringList{
                                   "P1|Pump|A|S|T|R|Round bar|Bought-out|1.5|4.5",
                                   "P1|Pump|A|S|T|M|Mild steel plate|Bought-out|100|600",
                                   "P1|Pump|A|S|-|-|W|Made Inhouse|4|24",
                                   "P1|Pump|A|-|-|M|Mild steel plate|Bought-out|1|2",
                               }));
    QCOMPARE(rows(tf.rdb(), "SELECT fmrp_path FROM rep_mrp ORDER BY rowid"),
             (QStringList{"A > S > T", "A > S > T > U", "A > S", "A"}));
    QCOMPARE(bottlenecks(tf), (QStringList{"R|Round bar|Bought-out|4.5|0|0|0|-",
                                           "M|Mild steel plate|Bought-out|602|0|0|0|-",
                                           "-|W|Made Inhouse|24|-|-|-|-"}));
}

// A bill that leads back to itself (written outside the bill screens) stops
// the run with the loop named; the last run's rows stay.
void tst_mrp::aLoopInTheBillsStopsTheRun()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    consolidate(tf);
    const QStringList before = requirements(tf);
    f.assly("A", kMade, "S", 1).assly("S", kMade, "a", 2);
    try {
        consolidate(tf);
        QFAIL("the run went round the loop");
    } catch (const DbError &e) {
        QCOMPARE(e.dbText(), MrpConsolidation::loopText({"A", "S", "a"}));
    }
    QCOMPARE(requirements(tf), before);
}

// Stock is the balance of every receipt row, 0 without any; on order is,
// per open order, what it still expects, never below 0. Every planned
// material gets its row.
void tst_mrp::stockAndOrderFigures()
{
    TestFolder tf;
    Firm f{tf};
    f.material("A1", "Angle 50").material("B1", "Bolt").material("C1", "Cable").material("D1", "Disc");
    for (const char *m : {"D1", "C1", "B1", "A1"})
        f.bom("Pump", kBought, QString::fromLatin1(m), 10);
    f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
    // A1: opening 5, an open order of 20 with 8 received (balance 6 left).
    f.receipt("Opening Balance", QString(), "A1", 5, 5).order("PO-1", "A1", 20).receipt("G1", "PO-1", "a1", 8, 6);
    // B1: a closed order of 10 received as 12: nothing more on order.
    f.order("PO-2", "B1", 10, true).receipt("G2", "PO-2", "B1", 12, 12);
    // C1: ordered, never received: no stock, all of it on order.
    f.order("PO-3", "C1", 30);
    // D1: in stock, never ordered.
    f.receipt("Opening Balance", QString(), "D1", 4, 4);
    consolidate(tf);
    QCOMPARE(stock(tf), (QStringList{"A1|Angle 50|11|12|0|-", "B1|Bolt|12|0|0|-", "C1|Cable|0|30|0|-",
                                     "D1|Disc|4|0|0|-"}));
    QCOMPARE(bottlenecks(tf), (QStringList{"D1|Disc|Bought-out|10|4|0|0|-", "C1|Cable|Bought-out|10|0|30|0|-",
                                           "B1|Bolt|Bought-out|10|12|0|0|-", "A1|Angle 50|Bought-out|10|11|12|0|-"}));
}

void tst_mrp::totalsRoundHalvesToEven()
{
    TestFolder tf;
    Firm f{tf};
    f.material("M", "Wire").material("N", "Tape");
    f.bom("Pump", kBought, "M", 0.125).bom("Pump", kBought, "N", 0.375);
    f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
    consolidate(tf);
    QCOMPARE(requirements(tf), (QStringList{"P1|Pump|-|-|-|M|Wire|Bought-out|0.125|0.12",
                                            "P1|Pump|-|-|-|N|Tape|Bought-out|0.375|0.38"}));
}

void tst_mrp::closedEntriesAndOtherProjectsAreLeftOut()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    f.line("C2", "P2", "Pump", 100).program("P2", QDate(2026, 1, 1), "YES");
    f.line("C3", "P3", "Pump", 100);
    // A product without a bill and a project without lines contribute nothing.
    f.line("C1", "P1", "Fan", 7).program("P4", QDate(2026, 1, 9));
    const auto r = consolidate(tf);
    QCOMPARE(r.projects, 2);
    QCOMPARE(requirements(tf).size(), 2);
    QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|19.5|0|0|0|-"}));
}

void tst_mrp::failedRunKeepsThePreviousRows_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("first table written") << "rep_mrp";
    QTest::newRow("last table written") << "rep_mrp_bn";
}

void tst_mrp::failedRunKeepsThePreviousRows()
{
    QFETCH(QString, table);
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    f.receipt("G1", QString(), "M", 3, 3);
    consolidate(tf);
    const QStringList req = requirements(tf), st = stock(tf), bn = bottlenecks(tf);
    const QStringList indexes = rows(tf.rdb(), "SELECT name, sql FROM sqlite_master WHERE type='index' ORDER BY name");
    // The plan changes, and a write fails (a full disk, say) part-way.
    tf.exec("UPDATE co_items SET ferm_item_qty = 9");
    QSqlQuery(tf.rdb()).exec(QStringLiteral("CREATE TRIGGER fail_run BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(table));
    QVERIFY_THROWS_EXCEPTION(DbError, consolidate(tf));
    QCOMPARE(requirements(tf), req);
    QCOMPARE(stock(tf), st);
    QCOMPARE(bottlenecks(tf), bn);
    QSqlQuery(tf.rdb()).exec("DROP TRIGGER fail_run");
    QCOMPARE(rows(tf.rdb(), "SELECT name, sql FROM sqlite_master WHERE type='index' ORDER BY name"), indexes);
    consolidate(tf);
    QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|58.5|3|0|0|-"}));
    // The scratch tables keep their indexes run after run.
    QCOMPARE(rows(tf.rdb(), "SELECT name, sql FROM sqlite_master WHERE type='index' ORDER BY name"), indexes);
}

void tst_mrp::progressIsReported()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    RecordedProgress progress;
    QStringList &seen = progress.seen;
    MrpConsolidation run(tf.db(), tf.rdb());
    run.setProgress(&progress);
    run.run();
    // Three bill rows visited; one bottleneck.
    QCOMPARE(seen.first(), QStringLiteral("Cleaning up...:1"));
    QVERIFY(seen.contains(QStringLiteral("Getting BOM Quantities...:3")));
    QVERIFY(seen.contains(QStringLiteral("Getting Bottlenecks...:1")));
    QCOMPARE(seen.last(), QStringLiteral("finished"));
}

void tst_mrp::reportLayoutsRunTheConsolidationFirst()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    for (const char *layout : {"\\rpt_mrp_bn.rpt", "rpt_need_proc", "rpt_prod_pgm.rpt", "rpt_mrp_summary-sc.rpt"}) {
        QSqlQuery(tf.rdb()).exec("DELETE FROM rep_mrp_bn");
        PreparationContext c{tf.db(), tf.rdb(), ReportRequest(QString::fromLatin1(layout)), {}};
        QVERIFY2(!ReportPreparations::runFor(c).has_value(), layout);
        QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|19.5|0|0|0|-"}));
    }
}

void tst_mrp::commandLine()
{
    TestFolder tf;
    Firm f{tf};
    workedExample(f);
    QCOMPARE(Cli::run({"quellora-cli", "mrp", tf.path()}), 0);
    QCOMPARE(bottlenecks(tf), (QStringList{"M|Mild steel plate|Bought-out|19.5|0|0|0|-"}));
    QCOMPARE(Cli::run({"quellora-cli", "mrp"}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "mrp", QDir(tf.path()).filePath("nowhere")}), 1);

    // A report store that is no database: refused, nothing else touched.
    QTemporaryDir broken;
    const QString mainStore = TestFolder::onServer() ? QStringLiteral("servername.cfg") : QStringLiteral("tarv.mdb");
    QVERIFY(QFile::copy(QDir(tf.path()).filePath(mainStore), QDir(broken.path()).filePath(mainStore)));
    QFile bad(QDir(broken.path()).filePath("tarvreps.mdb"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    QCOMPARE(Cli::run({"quellora-cli", "mrp", broken.path()}), 1);
}

QTEST_MAIN(tst_mrp)
#include "tst_mrp.moc"
