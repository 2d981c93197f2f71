// Estimate against Actual: a project's material estimate beside the material
// issued to it, costed at the receipt rows the issues were drawn from.
#include "estimation/estimateactual.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

namespace {

// J-1 estimates M1 (never issued) and M2 (issued from two receipts); M3 is
// issued without an estimate, once from a receipt row that is gone.
void project(TestFolder &f)
{
    f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('Acme', 'J-1', 'NO'), "
           "('Acme', 'J-2', 'NO')");
    f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES ('M1', 'Steel plate', 'Kg'), "
           "('M2', 'Cable, 3 core', 'm'), ('M3', 'Paint', 'l')");
    f.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_product, fmrp_item_desc, fmrp_mat_code, fmrp_tot_qty, "
           "fmrp_rate) VALUES ('J-1', 'P', 'Steel plate', 'M1', 10, 5), ('J-1', 'P', 'Cable', 'M2', 4, 12.5), "
           "('J-1', 'P', 'Painting', ' ', 1, 0), ('J-1', 'P', 'Cable', 'M2', 2, 12.5), "
           "('J-2', 'P', 'Paint', 'M3', 100, 12)");
    f.exec("INSERT INTO est_summary (fvq_ep_project_id, fvq_ep_engr, fvq_ep_engr_rate, fvq_ep_oh_pers, fvq_ep_matl) "
           "VALUES ('J-1', 10, 100, 10, 125)");
    // 100 for 8 accepted: 12.5; nothing accepted, 40 for 4 received: 10; 60 for 5: 12.
    f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
           "ferm_balance_qty, ferm_amt_paid) VALUES ('G1', 'M2', '2026-01-05', 10, 8, 5, 100), "
           "('G3', 'M2', '2026-02-05', 4, 0, 3, 40), ('G2', 'M3', '2026-01-07', 5, 5, 3, 60), "
           "('G4', 'M1', '2026-01-07', 5, 5, 0, 50)");
    f.exec("INSERT INTO matl_issues (ferm_mirno, ferm_project_id) VALUES ('MIR1', 'J-1'), ('MIR2', 'J-2')");
    // Costs as stamped before: the comparison costs each line again at its receipt.
    f.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_dt, ferm_issued_qty, ferm_cost) "
           "VALUES ('MIR1', 'G1', 'M2', '2026-03-01', 3, 0), ('MIR1', 'G3', 'M2', '2026-03-02', 1, 99), "
           "('MIR1', 'G2', 'M3', '2026-03-02', 2, 0), ('MIR1', 'G9', 'M3', '2026-03-03', 1, 7), "
           "('MIR2', 'G4', 'M1', '2026-03-03', 5, 50)");
}

QString text(const EstimateActualLine &l)
{
    auto n = [](bool shown, double v) { return shown ? QString::number(v) : QStringLiteral("-"); };
    return QStringList{l.matCode,           l.description,
                       n(l.estimated, l.estQty), n(l.estimated, l.estAmount),
                       n(l.issued, l.issuedQty), n(l.issued, l.issuedCost),
                       QString::number(l.qtyDifference()), QString::number(l.amountDifference())}
        .join('|');
}

} // namespace

class TestEstimateActual : public QObject
{
    Q_OBJECT
private slots:
    void materials_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("estimated only") << "M1" << "M1|Steel plate|10|50|-|-|-10|-50";
        // 3 x 12.5 + 1 x 10 (priced by the received quantity).
        QTest::newRow("both") << "M2" << "M2|Cable, 3 core|6|75|4|47.5|-2|-27.5";
        // 2 x 12, and the line whose receipt row is gone keeps its cost of 7.
        QTest::newRow("issued only") << "M3" << "M3|Paint|-|-|3|31|3|31";
    }
    void materials()
    {
        QFETCH(QString, code);
        QFETCH(QString, line);
        TestFolder f;
        project(f);
        const EstimateActualFigures r = EstimateActual(f.db()).compare("J-1");
        QStringList codes;
        for (const EstimateActualLine &l : r.lines) {
            codes << l.matCode;
            if (l.matCode == code)
                QCOMPARE(text(l), line);
        }
        // One line per material, by code; the estimate's line without a code is no material.
        QCOMPARE(codes, QStringList({"M1", "M2", "M3"}));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<double>("estimated");
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("personnel");
        QTest::addColumn<QString>("share");
        // 50 + 50 + 0 + 25; 37.5 + 10 + 24 + 7; 10 h at 100 with 10 % indirect.
        QTest::newRow("estimated and issued") << "J-1" << 125.0 << 78.5 << 1100.0 << "62.8";
        // Nothing costed for J-2 but its own issue; no personnel estimate.
        QTest::newRow("another project") << "J-2" << 1200.0 << 50.0 << 0.0 << "4.17";
        QTest::newRow("nothing estimated") << "J-9" << 0.0 << 0.0 << 0.0 << "";
    }
    void totals()
    {
        QFETCH(QString, project);
        QFETCH(double, estimated);
        QFETCH(double, actual);
        QFETCH(double, personnel);
        QFETCH(QString, share);
        TestFolder f;
        project_(f);
        const EstimateActualFigures r = EstimateActual(f.db()).compare(project);
        QCOMPARE(r.estimatedMaterial, estimated);
        QCOMPARE(r.actualMaterial, actual);
        QCOMPARE(r.personnelCost, personnel);
        QCOMPARE(r.shareUsed ? QString::number(*r.shareUsed) : QString(), share);
    }

    // Reading the comparison writes nothing: stamped costs stay as they were.
    void writesNothing()
    {
        TestFolder f;
        project_(f);
        EstimateActual(f.db()).compare("J-1");
        QList<double> costs;
        for (const QSqlRecord &r : Db::rows(f.db(), "SELECT ferm_cost FROM mir_grrnos ORDER BY id"))
            costs << r.value(0).toDouble();
        QCOMPARE(costs, (QList<double>{0, 99, 0, 7, 50}));
    }

    void csv()
    {
        TestFolder f;
        project_(f);
        QCOMPARE(EstimateActual::csv(EstimateActual(f.db()).compare("J-1")),
                 QString("Material Code,Description,Estimated Qty,Estimated Amount,Issued Qty,Issued Cost,"
                         "Qty Difference,Amount Difference\n"
                         "M1,Steel plate,10,50,,,-10,-50\n"
                         "M2,\"Cable, 3 core\",6,75,4,47.5,-2,-27.5\n"
                         "M3,Paint,,,3,31,3,31\n"
                         "Total material,,,125,,78.5,,-46.5\n"
                         "Personnel cost of the estimate,,,1100,,,,\n"
                         "Share of the material estimate used %,,,,,62.8,,\n"));
    }

private:
    static void project_(TestFolder &f) { project(f); }
};

QTEST_MAIN(TestEstimateActual)
#include "tst_estimate_actual.moc"
