// The fourteen planning reports drawn from a small firm after a consolidation
// run, each compared with a reference checked by hand.
//
// The firm: "Screw Feeder" = Trough + Flight Assembly + 1 motor + 8 bolts +
// painting (sub-contracted); "Mixer" = 20 plate + 2 Flight Assembly + 12 bolts
// + 4 Paddle (made in-house, no bill) + 0.125 balancing (sub-contracted). Trough = 140 plate + 24 bolts; Flight
// Assembly = 12 bar + 2 bearings + Shaft + forming (sub-contracted); Shaft =
// 3.5 bar + hardening (sub-contracted) + Keyway (made in-house, no bill).
// P-100 orders 3 feeders and 1 mixer and has two open entries; P-200 orders 2
// mixers; P-300 is completed.
//
// Worked by hand, bearings (BR-6205): feeders 3 x 2 = 6, P-100's mixer
// 1 x 2 x 2 = 4, P-200's mixers 2 x 2 x 2 = 8: 18 required; stock 10 + 4 =
// 14; on order 20 - 4 received = 16; no shortage. Plate (RM-MSP-10): 3 x 140
// + 1 x 20 + 2 x 20 = 480; stock 300; the closed order of 100 received as
// 120 counts nothing: shortage 480 - 300 = 180. Motors: 3 required, never
// received (stock 0), 2 on the open order PO-3: shortage 1. Bars (RM-RB-40):
// 12 + 3.5 = 15.5 a flight assembly, 3 + 2 + 4 assemblies: 139.5; 10 of the
// 20 in stock were issued to P-200 (which needs 62): issued 10, stock 10,
// shortage 119.5, as before the issue. Balancing (sub-contracted, 0.125 a
// mixer): P-100 0.125 prints 0.12, P-200 0.25; together exactly 0.375, rounded
// once: 0.38.
#include "planning/mrpconsolidation.h"
#include "planning/mrpreports.h"
#include "reporting/reportengine.h"
#include "reporting/reportrequest.h"
#include "support/golden.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

namespace {

void fill(TestFolder &tf)
{
    tf.exec("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname) VALUES ('O''Neil Engineering Works')");
    const QList<QStringList> materials = {
        {"BR-6205", "Ball bearing 6205 ZZ", "Nos"}, {"FS-HB-M12", "Hex bolt M12 x 40", "Nos"},
        {"RM-MSP-10", "MS plate 10 mm", "Kg"}, {"EL-MOT-5HP", "Induction motor 5 HP", "Nos"},
        {"RM-RB-40", "Round bar EN8 dia 40", "Mtr"}};
    // The master spells one code in other letters than the bills: its unit
    // is still the item's.
    for (const QStringList &m : materials)
        tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES (?,?,?)",
                {m[0] == QLatin1String("RM-RB-40") ? QStringLiteral("rm-rb-40") : m[0], m[1], m[2]});
    auto desc = [&](const QString &code) {
        for (const QStringList &m : materials)
            if (m[0] == code)
                return m[1];
        return code;
    };
    struct Row
    {
        const char *parent, *nature, *item;
        double qty;
    };
    const Row productRows[] = {
        {"Screw Feeder", "Made Inhouse", "Trough", 1},     {"Screw Feeder", "Made Inhouse", "Flight Assembly", 1},
        {"Screw Feeder", "Bought-out", "EL-MOT-5HP", 1},   {"Screw Feeder", "Bought-out", "FS-HB-M12", 8},
        {"Screw Feeder", "Sub-contracted", "Painting of feeder", 1},
        {"Mixer", "Bought-out", "RM-MSP-10", 20},          {"Mixer", "Made Inhouse", "Flight Assembly", 2},
        {"Mixer", "Bought-out", "FS-HB-M12", 12},          {"Mixer", "Made Inhouse", "Paddle", 4},
        {"Mixer", "Sub-contracted", "Balancing", 0.125},
    };
    const Row assemblyRows[] = {
        {"Trough", "Bought-out", "RM-MSP-10", 140},        {"Trough", "Bought-out", "FS-HB-M12", 24},
        {"Flight Assembly", "Bought-out", "RM-RB-40", 12}, {"Flight Assembly", "Bought-out", "BR-6205", 2},
        {"Flight Assembly", "Made Inhouse", "Shaft", 1},   {"Flight Assembly", "Sub-contracted", "Forming of flights", 1},
        {"Shaft", "Bought-out", "RM-RB-40", 3.5},          {"Shaft", "Sub-contracted", "Hardening of journals", 1},
        {"Shaft", "Made Inhouse", "Keyway", 1},
    };
    int n = 0;
    auto put = [&](const char *table, const char *parentColumn, const Row &r) {
        const bool bought = QLatin1String(r.nature) == QLatin1String("Bought-out");
        tf.exec(QStringLiteral("INSERT INTO %1 (%2, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
                               "VALUES (?,?,?,?,?,?)").arg(QLatin1String(table), QLatin1String(parentColumn)),
                {QString::fromUtf8(r.parent), QString::number(++n * 10), bought ? QString::fromUtf8(r.item) : QStringLiteral(" "),
                 bought ? desc(QString::fromUtf8(r.item)) : QString::fromUtf8(r.item), r.qty, QString::fromUtf8(r.nature)});
    };
    for (const Row &r : productRows)
        put("fmrp_bom", "fmrp_product", r);
    for (const Row &r : assemblyRows)
        put("fmrp_bom_assly", "fmrp_assly", r);

    auto line = [&](const char *cust, const char *project, const char *product, int qty, const QDate &del) {
        tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, ferm_dt_del) VALUES (?,?,?,?,?)",
                {QString::fromUtf8(cust), QString::fromUtf8(project), QString::fromUtf8(product), qty, del});
    };
    line("Deccan Cements", "P-100", "Screw Feeder", 3, QDate(2026, 6, 30));
    line("Deccan Cements", "P-100", "Mixer", 1, QDate(2026, 7, 15));
    line("Godavari Sugar", "P-200", "Mixer", 2, QDate(2026, 8, 31));
    line("Konkan Agro", "P-300", "Mixer", 5, QDate(2026, 3, 31));
    auto entry = [&](const char *project, const QDate &start, const QVariant &end, const char *closed) {
        tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_end_dt, fmrp_closed) VALUES (?,?,?,?)",
                {QString::fromUtf8(project), start, end, QString::fromUtf8(closed)});
    };
    entry("P-300", QDate(2026, 1, 10), QDate(2026, 3, 20), "YES");
    entry("P-100", QDate(2026, 2, 1), QVariant(), "NO");
    entry("P-200", QDate(2026, 3, 15), QVariant(), "NO");
    entry("P-100", QDate(2026, 4, 1), QVariant(), "NO");

    auto receipt = [&](const char *grr, const QVariant &po, const char *code, double recd, double balance) {
        tf.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_qty_recd, ferm_qty_accepted, "
                "ferm_balance_qty) VALUES (?,?,?,?,?,?)",
                {QString::fromUtf8(grr), po, QString::fromUtf8(code), recd, recd, balance});
    };
    auto order = [&](const char *po, int closed, const char *code, double qty) {
        tf.exec("INSERT INTO master_pos (ferm_pono, ferm_closed) VALUES (?,?)", {QString::fromUtf8(po), closed});
        tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES (?,?,?)",
                {QString::fromUtf8(po), QString::fromUtf8(code), qty});
    };
    receipt("Opening Balance", QVariant(), "BR-6205", 10, 10);
    order("PO-1", 0, "BR-6205", 20);
    receipt("GRR-1", QStringLiteral("PO-1"), "BR-6205", 4, 4);
    receipt("Opening Balance", QVariant(), "FS-HB-M12", 500, 500);
    order("PO-2", 1, "RM-MSP-10", 100);
    receipt("GRR-2", QStringLiteral("PO-2"), "RM-MSP-10", 120, 300);
    order("PO-3", 0, "EL-MOT-5HP", 2);
    // 10 bars were issued to P-200: they count as issued, no longer as stock.
    receipt("Opening Balance", QVariant(), "RM-RB-40", 20, 10);
    tf.exec("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES ('MIR-1', '2026-03-20', 'P-200')");
    tf.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_mir_qty, ferm_issued_qty, ferm_cost) "
            "VALUES ('MIR-1', 'Opening Balance', 'RM-RB-40', 10, 10, 0)");
}

} // namespace

class tst_mrp_golden : public QObject
{
    Q_OBJECT
private slots:
    void report_data();
    void report();
    void toBeProcuredBarsNameTheirUnit();
};

void tst_mrp_golden::report_data()
{
    QTest::addColumn<QString>("type");
    for (const MrpReports::Type &t : MrpReports::types())
        QTest::newRow(qPrintable(t.name)) << t.name;
}

void tst_mrp_golden::report()
{
    QFETCH(QString, type);
    TestFolder tf;
    fill(tf);
    const MrpConsolidation::Result r = MrpConsolidation(tf.db(), tf.rdb()).run();
    QCOMPARE(r.projects, 2);

    const MrpReports::Type *t = MrpReports::find(type);
    QVERIFY(t);
    const ReportRequest req = MrpReports::request(*t, ReportRequest::readCompanyName(tf.db()), QDate(2026, 1, 1),
                                                  QDate(2026, 3, 31));
    QString why;
    const QByteArray actual = Golden::csv(tf.path(), req, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QString file = t->layout.mid(1);
    file.replace(QLatin1String(".rpt"), QLatin1String(".csv"));
    QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + file);
}

// Kilograms, metres and pieces share the chart's axis: each bar names the
// unit its quantity counts, an item without a material code stands alone.
void tst_mrp_golden::toBeProcuredBarsNameTheirUnit()
{
    TestFolder tf;
    fill(tf);
    MrpConsolidation(tf.db(), tf.rdb()).run();
    const MrpReports::Type *t = MrpReports::find(QStringLiteral("To be Procured Report"));
    QVERIFY(t);
    ReportEngine e(tf.path());
    QVERIFY2(e.run(MrpReports::request(*t, QString(), QDate(2026, 1, 1), QDate(2026, 3, 31))), qPrintable(e.errorText()));
    const auto bars = e.sections().first().chartBars;
    QStringList labels;
    for (const auto &bar : bars)
        labels << bar.first;
    QCOMPARE(labels, (QStringList{"RM-MSP-10 (Kg)", "RM-RB-40 (Mtr)", "Forming of flights", "Hardening of journals",
                                  "Painting of feeder", "EL-MOT-5HP (Nos)", "Balancing"}));
    QCOMPARE(bars.first().second, 180.0);
}

QTEST_MAIN(tst_mrp_golden)
#include "tst_mrp_golden.moc"
