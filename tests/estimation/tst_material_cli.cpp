// quellora-cli estimate-material: the estimate without a window, with the
// project's direct material cost following its new lines.
#include "cli/clitool.h"
#include "support/testfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

// Runs the command-line tool in-process through Cli::run, with argv-style lists, against a fresh
// TestFolder database in each slot, and checks both the exit code and the rows or file left
// behind. estimate-material rebuilds a project's estimate lines from its listed products and
// bills, and stores their priced total in est_summary. estimate-vs-actual writes the comparison as
// CSV to the path given by --csv. Exit code 1 marks a refused project and 2 a malformed command
// line; neither writes anything.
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
        // P is listed twice for J-1. M1 is 3 per P, so 6, priced at its only receipt: 50 / 4 =
        // 12.5. M2 is 1.5 per S1 and S1 is 2 per P, so 1.5 x 2 x 2 = 6 at rate 0, since no receipt
        // names M2. The hand-made M9 line is gone.
        QCOMPARE(tf.scalar("SELECT group_concat(fmrp_mat_code || ':' || fmrp_tot_qty || ':' || fmrp_rate, ' ') "
                           "FROM (SELECT * FROM matl_estimation WHERE fvq_ep_proj_id = 'J-1' ORDER BY rowid)")
                     .toString(),
                 QString("M1:6.0:12.5 M2:6.0:0.0"));
        // 6 x 12.5 + 6 x 0 = 75, so the summary follows the new lines and not the removed M9 line
        // at 1000.
        QCOMPARE(tf.scalar("SELECT fvq_ep_matl FROM est_summary WHERE fvq_ep_project_id = 'J-1'").toDouble(), 75.0);

        // Refusals change nothing.
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path(), "--project", "NOPE"}), 1);
        // J-2 is an open order but has no products in est_products, and it is refused with 1 as
        // well.
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path(), "--project", "J-2"}), 1);
        // Leaving out --project is a usage error, told apart from a refused project by exit code
        // 2.
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path()}), 2);
        // Still the two lines of the first run and one summary row, so none of the three refused
        // runs wrote anything.
        QCOMPARE(tf.scalar("SELECT COUNT(*) FROM matl_estimation").toInt(), 2);
        QCOMPARE(tf.scalar("SELECT COUNT(*) FROM est_summary").toInt(), 1);
    }

    // Lines carry the project as its order spells it, whatever was typed.
    void storesTheProjectsOwnSpelling()
    {
        TestFolder tf;
        tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('Acme', 'Job-1', 'NO')");
        tf.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
                "VALUES ('P', '10', 'M1', 'Material one', 3, 'Bought-out')");
        tf.exec("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES ('Job-1', 'P', 2)");
        // The project is typed in a different letter case from the one fmrp_cust_ord holds, yet
        // the run succeeds.
        QCOMPARE(Cli::run({"quellora-cli", "estimate-material", tf.path(), "--project", "JOB-1"}), 0);
        QCOMPARE(tf.scalar("SELECT fvq_ep_proj_id FROM matl_estimation").toString(), QString("Job-1"));
        // The summary row is keyed by the stored spelling too.
        QCOMPARE(tf.scalar("SELECT COUNT(*) FROM est_summary WHERE fvq_ep_project_id = 'Job-1'").toInt(), 1);
    }

    // estimate-vs-actual writes the comparison as CSV, and refuses what it cannot compare.
    void estimateVsActual_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("written");
        // Lower-case j-1 is accepted for the stored J-1.
        QTest::newRow("to a file") << QStringList{"--project", "j-1", "--csv", "@"} << 0 << true;
        QTest::newRow("no such project") << QStringList{"--project", "NOPE", "--csv", "@"} << 1 << false;
        QTest::newRow("no project") << QStringList{"--csv", "@"} << 2 << false;
        // An option the command does not know is a usage error even with a valid project.
        QTest::newRow("unknown option") << QStringList{"--project", "J-1", "--pdf", "@"} << 2 << false;
    }
    void estimateVsActual()
    {
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(bool, written);
        TestFolder tf;
        tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('Acme', 'J-1', 'NO')");
        tf.exec("INSERT INTO matl_estimation (fvq_ep_proj_id, fmrp_mat_code, fmrp_tot_qty, fmrp_rate) "
                "VALUES ('J-1', 'M1', 10, 5)");
        tf.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
                "ferm_balance_qty, ferm_amt_paid) VALUES ('G1', 'M2', '2026-01-05', 4, 4, 2, 50)");
        tf.exec("INSERT INTO matl_issues (ferm_mirno, ferm_project_id) VALUES ('MIR1', 'J-1')");
        tf.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_dt, ferm_issued_qty, "
                "ferm_cost) VALUES ('MIR1', 'G1', 'M2', '2026-02-01', 2, 0)");
        QTemporaryDir out;
        const QString file = out.filePath("compare.csv");
        // Each data row names the output file as @, which is swapped here for a path in the fresh
        // temporary directory.
        options.replaceInStrings("@", file);
        QCOMPARE(Cli::run(QStringList{"quellora-cli", "estimate-vs-actual", tf.path()} + options), code);
        // The file exists only after a successful run; refusals leave none behind.
        QCOMPARE(QFile::exists(file), written);
        if (!written)
            return;
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // M1 is estimated at 10 x 5 = 50 and never issued. M2 is issued 2 from G1, costed at 50 /
        // 4 accepted = 12.5, so 25, although its stamped cost is 0. The material difference is 25
        // - 50 = -25. With no est_summary row, personnel is 0, and 25 of 50 is a 50 % share. No
        // master_matl rows are inserted here, and both description cells are empty.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QString("Material Code,Description,Estimated Qty,Estimated Amount,Issued Qty,Issued Cost,"
                         "Qty Difference,Amount Difference\n"
                         "M1,,10,50,,,-10,-50\n"
                         "M2,,,,2,25,2,25\n"
                         "Total material,,,50,,25,,-25\n"
                         "Personnel cost of the estimate,,,0,,,,\n"
                         "Share of the material estimate used %,,,,,50,,\n"));
        // Reading only: the issue line's stamped cost is left alone.
        QCOMPARE(tf.scalar("SELECT ferm_cost FROM mir_grrnos").toDouble(), 0.0);
    }
};

QTEST_MAIN(TestMaterialCli)
#include "tst_material_cli.moc"
