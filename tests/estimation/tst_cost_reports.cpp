// The three reports of the Project Cost Estimation screen rendered to CSV
// from a small estimated project and compared with references checked by
// hand: the worked example's figures, hours per category with the estimate
// lines by sub-assembly, and the material lines with amounts rounded as the
// material list rounds them (0.5 x 0.25 gives 0.12). Another project's rows
// stay out. The comparison of estimate and issues sets an estimated-only, an
// issued-only and a both material side by side. QUELLORA_UPDATE_GOLDEN=1
// rewrites the references.
#include "reporting/reportrequest.h"
#include "support/golden.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

class TestCostReports : public QObject
{
    Q_OBJECT

    static void fill(TestFolder &f)
    {
        f.exec("INSERT INTO est_summary (fvq_ep_project_id, fvq_ep_engr, fvq_ep_qa, fvq_ep_labor, fvq_ep_asst, "
               "fvq_ep_engr_rate, fvq_ep_qa_rate, fvq_ep_labor_rate, fvq_ep_asst_rate, fvq_ep_oh_pers, fvq_ep_matl, "
               "fvq_ep_oh_matl, fvq_oh_mgt, fvq_ep_profit, fvq_ep_tot_price) "
               "VALUES ('O''Neil-1', 10, 5, 20, 0, 100, 80, 50, 0, 10, 1000, 5, 10, 20, 4870.8), "
               "('Other', 99, 99, 99, 99, 1, 1, 1, 1, 0, 0, 0, 0, 0, 396)");
        const char *tasks[][8] = {
            {"Frame", "Design", "Frame drawing", "Engineering Staff", "2", "4", "12", "5"},
            {"Frame", "Design", "Checking", "QA Staff", "1", "2", "3", "2"},
            {"Base", "Testing", "Load trial", "Shopfloor Staff", "8", "10", "18", "11"},
        };
        for (const auto &t : tasks)
            f.exec("INSERT INTO tvqep_task_values (fvq_ep_project_id, fvq_ep_task_module, fvq_ep_phase_name, "
                   "fvq_ep_task_name, fvq_ep_pers_cat, fvq_ep_optimistic, fvq_ep_mostlikely, fvq_ep_pessimistic, "
                   "fvq_ep_average) VALUES ('O''Neil-1', ?, ?, ?, ?, ?, ?, ?, ?)",
                   {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]});
        f.exec("INSERT INTO tvqep_task_values (fvq_ep_project_id, fvq_ep_task_module, fvq_ep_phase_name, fvq_ep_task_name, "
               "fvq_ep_pers_cat, fvq_ep_optimistic, fvq_ep_mostlikely, fvq_ep_pessimistic, fvq_ep_average) "
               "VALUES ('Other', 'X', 'Y', 'Z', 'QA Staff', 1, 1, 1, 1)");
        f.exec("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES ('O''Neil-1', 'Press', 2), ('O''Neil-1', 'Crane', 1), ('Other', 'Press', 9)");
        f.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_product, fmrp_assly, fmrp_sub_assly, "
               "fmrp_sub_sub_assly, fmrp_item_desc, fmrp_mat_code, fmrp_unit_qty, fmrp_tot_qty, fmrp_rate) VALUES "
               "('O''Neil-1', 'Press', NULL, 'Steel plate', NULL, NULL, 'M1', NULL, 6, 12.5), "
               "('O''Neil-1', 'Press', 'Frame', NULL, NULL, 'Welding', ' ', 1, 2, 0), "
               "('O''Neil-1', 'Press', 'Frame', 'Arm', 'Joint', 'Ball', 'M4', 0.5, 0.5, 0.25), "
               "('O''Neil-1', NULL, NULL, 'Wiring', NULL, NULL, 'M2', NULL, 20, 44.95), "
               "('Other', 'Press', NULL, 'Steel plate', NULL, NULL, 'M1', NULL, 100, 12.5)");
        // Issued so far: M1 from a receipt at 12.5 (less than estimated), M3
        // never estimated; another project's issue stays out.
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES ('M1', 'Steel plate', 'Kg'), "
               "('M2', 'Cable', 'm'), ('M3', 'Paint', 'l'), ('M4', 'Ball', 'No')");
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
               "ferm_balance_qty, ferm_amt_paid) VALUES ('G1', 'M1', '2026-01-05', 8, 8, 4, 100), "
               "('G2', 'M3', '2026-01-06', 5, 5, 4, 60)");
        f.exec("INSERT INTO matl_issues (ferm_mirno, ferm_project_id) VALUES ('MIR1', 'O''Neil-1'), ('MIR2', 'Other')");
        f.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_dt, ferm_issued_qty, ferm_cost) "
               "VALUES ('MIR1', 'G1', 'M1', '2026-03-01', 4, 0), ('MIR1', 'G2', 'M3', '2026-03-02', 1, 0), "
               "('MIR2', 'G1', 'M1', '2026-03-02', 50, 0)");
    }

private slots:
    void render_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("subreport");
        QTest::addColumn<QString>("golden");
        QTest::newRow("estimate summary") << "\\rpt_cost_est.rpt" << "" << "rpt_cost_est.csv";
        QTest::newRow("effort estimate") << "\\rpt_eff_est.rpt" << "effest" << "rpt_eff_est.csv";
        QTest::newRow("material estimate") << "\\rpt_matl_est.rpt" << "matlest" << "rpt_matl_est.csv";
        QTest::newRow("estimate against actual") << "\\rpt_est_actual.rpt" << "" << "rpt_est_actual.csv";
    }
    void render()
    {
        QFETCH(QString, layout);
        QFETCH(QString, subreport);
        QFETCH(QString, golden);
        TestFolder tf;
        fill(tf);
        ReportRequest req(layout, ReportRequest::Store::Main);
        req.addParameter(QStringLiteral("Quellora Demo Works"));
        req.addParameter(QStringLiteral("O'Neil-1"));
        if (!subreport.isEmpty())
            req.setSubreportParameter(subreport, 1, QStringLiteral("O'Neil-1"));
        QString why;
        const QByteArray actual = Golden::csv(tf.path(), req, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + golden);
    }
};

QTEST_MAIN(TestCostReports)
#include "tst_cost_reports.moc"
