// quellora-cli estimate-material: the estimate without a window, with the
// project's direct material cost following its new lines.
#include "cli/clitool.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

class TestMaterialCli : public QObject
{
    Q_OBJECT
private slots:
    void estimatesAProject()
    {
        TestFolder tf;
        tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('Acme', 'J-1', 'NO'), "
                "('Acme', 'J-2', 'NO')");
        tf.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
                "VALUES ('P', '10', 'M1', 'Material one', 3, 'Bought-out'), ('P', '20', ' ', 'S1', 2, 'Made Inhouse')");
        tf.exec("INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, "
                "fmrp_nature) VALUES ('S1', '10', 'M2', 'Material two', 1.5, 'Bought-out')");
        tf.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
                "ferm_balance_qty, ferm_amt_paid) VALUES ('G1', 'M1', '2026-01-05', 4, 4, 4, 50)");
        tf.exec("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES ('J-1', 'P', 2)");
        // A hand line the run replaces.
        tf.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_sub_assly, fmrp_mat_code, fmrp_tot_qty, fmrp_rate) "
                "VALUES ('J-1', 'Extra', 'M9', 1, 1000)");

        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path(), "--project", "J-1"}), 0);
        QCOMPARE(tf.scalar("SELECT group_concat(fmrp_mat_code || ':' || fmrp_tot_qty || ':' || fmrp_rate, ' ') "
                           "FROM (SELECT * FROM matl_estimation WHERE fvq_ep_proj_id = 'J-1' ORDER BY rowid)")
                     .toString(),
                 QString("M1:6.0:12.5 M2:6.0:0.0"));
        QCOMPARE(tf.scalar("SELECT fvq_ep_matl FROM est_summary WHERE fvq_ep_project_id = 'J-1'").toDouble(), 75.0);

        // Refusals change nothing.
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path(), "--project", "NOPE"}), 1);
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path(), "--project", "J-2"}), 1);
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path()}), 2);
        QCOMPARE(tf.scalar("SELECT COUNT(*) FROM matl_estimation").toInt(), 2);
        QCOMPARE(tf.scalar("SELECT COUNT(*) FROM est_summary").toInt(), 1);
    }
};

QTEST_MAIN(TestMaterialCli)
#include "tst_material_cli.moc"
