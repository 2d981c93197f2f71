/*
 * Checks a data folder, created once for the whole class, against two tables of SQL queries. In
 * the first table each query states one rule of the store as a count of the rows that break it,
 * and ruleHolds expects zero from every one. In the second table each query is paired with a
 * minimum count, and firmHasSomethingToShow uses it to prove the demonstration data holds examples
 * of each feature. Both tests run their queries through the same folder's scalar, and every query
 * shown only reads, so the rows do not depend on their order.
 */
#include "db/db.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// The demonstration firm must be one that the program's own rules could have
// produced: each check counts the rows that break a rule and expects none.
class TestDemoData : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any data row, so both data-driven tests read this one folder.
    void initTestCase()
    {
        m_folder = new TestFolder(true);
    }
    void cleanupTestCase()
    {
        // The folder is owned through a raw pointer and released here after the last test.
        delete m_folder;
    }

    void ruleHolds_data()
    {
        // Each row's name reads as the rule, and its query yields a single number: the count of
        // rows breaking that rule.
        QTest::addColumn<QString>("violations");
        // Stock model: a receipt's balance is what its accepted quantity left
        // after the issue lines drawn from it; a return has already lowered its
        // line and raised the balance by the same amount.
        QTest::newRow("receipt balance = accepted - issued")
            << "SELECT count(*) FROM matl_receipts r WHERE abs(r.ferm_balance_qty - (r.ferm_qty_accepted - "
               "(SELECT coalesce(sum(l.ferm_issued_qty), 0) FROM mir_grrnos l "
               " WHERE l.ferm_grrno = r.ferm_grrno AND l.ferm_mat_code = r.ferm_mat_code))) > 0.001";
        QTest::newRow("no balance below zero or above accepted")
            << "SELECT count(*) FROM matl_receipts WHERE ferm_balance_qty < 0 OR ferm_balance_qty > ferm_qty_accepted";
        QTest::newRow("accepted within received")
            << "SELECT count(*) FROM matl_receipts WHERE ferm_qty_accepted > ferm_qty_recd";
        QTest::newRow("every return names an issue line of its material")
            << "SELECT count(*) FROM ferm_returns t WHERE NOT EXISTS (SELECT 1 FROM mir_grrnos l WHERE "
               "l.ferm_mirno = t.ferm_mirno AND l.ferm_grrno = t.ferm_grrno AND l.ferm_mat_code = t.ferm_mat_code)";
        QTest::newRow("issue lines drawn from existing receipts")
            << "SELECT count(*) FROM mir_grrnos l WHERE NOT EXISTS (SELECT 1 FROM matl_receipts r "
               "WHERE r.ferm_grrno = l.ferm_grrno AND r.ferm_mat_code = l.ferm_mat_code)";
        QTest::newRow("issue lines not before their receipt")
            << "SELECT count(*) FROM mir_grrnos l JOIN matl_receipts r ON r.ferm_grrno = l.ferm_grrno "
               "AND r.ferm_mat_code = l.ferm_mat_code WHERE r.ferm_recd_dt > l.ferm_issued_dt";
        QTest::newRow("issues go to known projects")
            << "SELECT count(*) FROM matl_issues i WHERE NOT EXISTS "
               "(SELECT 1 FROM fmrp_cust_ord p WHERE p.co_ord_id = i.ferm_project_id)";
        // Every issue line carries a zero cost, which means costing has not been run on the
        // shipped data.
        QTest::newRow("new issue lines are uncosted")
            << "SELECT count(*) FROM mir_grrnos WHERE ferm_cost <> 0";
        // The correlated count must be exactly one, so a material with no opening-balance row and
        // one with two are both counted.
        QTest::newRow("one opening-balance row per material")
            << "SELECT count(*) FROM master_matl m WHERE (SELECT count(*) FROM matl_receipts r "
               "WHERE r.ferm_grrno = 'Opening Balance' AND r.ferm_mat_code = m.ferm_mat_code) <> 1";
        QTest::newRow("opening balances carry no order or date")
            << "SELECT count(*) FROM matl_receipts WHERE ferm_grrno = 'Opening Balance' "
               "AND (ferm_pono IS NOT NULL OR ferm_recd_dt IS NOT NULL)";
        // Opening-balance rows are left out because each material has one, so that text repeats by
        // design.
        QTest::newRow("GRR numbers of receipts are unique")
            << "SELECT count(*) FROM (SELECT ferm_grrno FROM matl_receipts WHERE ferm_grrno <> 'Opening Balance' "
               "GROUP BY ferm_grrno HAVING count(*) > 1)";
        QTest::newRow("receipts against lines of their order, not before it")
            << "SELECT count(*) FROM matl_receipts r WHERE r.ferm_grrno <> 'Opening Balance' AND NOT EXISTS "
               "(SELECT 1 FROM po_items i JOIN master_pos p ON p.ferm_pono = i.ferm_po_no WHERE i.ferm_po_no = "
               "r.ferm_pono AND i.ferm_mat_code = r.ferm_mat_code AND p.ferm_podt <= r.ferm_recd_dt)";
        // For example, 4 accepted at a rate of 12.50 plus 5.00 of taxes must be paid as 55.00. The
        // 0.005 margin allows for rounding to hundredths.
        QTest::newRow("receipt amount = accepted x rate + taxes")
            << "SELECT count(*) FROM matl_receipts WHERE ferm_grrno <> 'Opening Balance' AND abs(ferm_amt_paid - "
               "(ferm_qty_accepted * ferm_item_rate + ferm_ex_Paid + ferm_sales_tax_paid + ferm_customs_paid + "
               "ferm_octroi_paid + ferm_oth_tax_paid)) > 0.005";
        QTest::newRow("line amount = qty x rate + taxes")
            << "SELECT count(*) FROM po_items WHERE abs(ferm_item_amt - (ferm_item_qty * ferm_item_rate + "
               "ferm_ex_tax + ferm_sales_tax + ferm_customs + ferm_octroi + ferm_oth_tax)) > 0.005";
        QTest::newRow("order lines belong to saved orders")
            << "SELECT count(*) FROM po_items i WHERE NOT EXISTS "
               "(SELECT 1 FROM master_pos p WHERE p.ferm_pono = i.ferm_po_no)";
        QTest::newRow("orders name vendors of the master")
            << "SELECT count(*) FROM master_pos p WHERE NOT EXISTS "
               "(SELECT 1 FROM pbook v WHERE v.fvq_pb_name = p.ferm_vendor)";
        // Compares two truth values: a flag of 1 must coincide with a closing date. coalesce turns
        // a NULL flag into 0, so a NULL flag with a date is a violation, and so is a 1 without a
        // date.
        QTest::newRow("closed orders are marked 1 with their closing date")
            << "SELECT count(*) FROM master_pos WHERE (coalesce(ferm_closed, 0) = 1) <> (ferm_closed_dt IS NOT NULL)";
        // BINARY makes the comparison case-sensitive, and trim also catches leading or trailing
        // blanks.
        QTest::newRow("vendor names stored in upper case")
            << "SELECT count(*) FROM pbook WHERE fvq_pb_name <> upper(trim(fvq_pb_name)) COLLATE BINARY";
        QTest::newRow("bought-out items are materials of the master")
            << "SELECT count(*) FROM (SELECT fmrp_matcode, fmrp_nature FROM fmrp_bom UNION ALL "
               "SELECT fmrp_matcode, fmrp_nature FROM fmrp_bom_assly) b WHERE b.fmrp_nature = 'Bought-out' AND "
               "NOT EXISTS (SELECT 1 FROM master_matl m WHERE m.ferm_mat_code = b.fmrp_matcode)";
        // Lines that are not bought-out must hold exactly one space as their code, not an empty
        // string.
        QTest::newRow("other natures carry one blank as code")
            << "SELECT count(*) FROM (SELECT fmrp_matcode, fmrp_nature FROM fmrp_bom UNION ALL "
               "SELECT fmrp_matcode, fmrp_nature FROM fmrp_bom_assly) b WHERE b.fmrp_nature <> 'Bought-out' "
               "AND b.fmrp_matcode <> ' '";
        // BINARY makes NOT IN case-sensitive, so a nature spelled in a different case is counted
        // as a violation.
        QTest::newRow("natures as the bills name them")
            << "SELECT count(*) FROM (SELECT fmrp_nature FROM fmrp_bom UNION ALL SELECT fmrp_nature FROM "
               "fmrp_bom_assly) WHERE fmrp_nature COLLATE BINARY NOT IN ('Bought-out', 'Made Inhouse', "
               "'Sub-contracted')";
        // A made-in-house item at either level must appear as the assembly of some bill in
        // fmrp_bom_assly.
        QTest::newRow("every sub-assembly has a bill")
            << "SELECT count(*) FROM (SELECT fmrp_item_desc FROM fmrp_bom WHERE fmrp_nature = 'Made Inhouse' "
               "UNION ALL SELECT fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_nature = 'Made Inhouse') s "
               "WHERE NOT EXISTS (SELECT 1 FROM fmrp_bom_assly a WHERE a.fmrp_assly = s.fmrp_item_desc)";
        QTest::newRow("bills belong to products")
            << "SELECT count(*) FROM fmrp_bom b WHERE NOT EXISTS "
               "(SELECT 1 FROM products p WHERE p.fmrp_product = b.fmrp_product)";
        QTest::newRow("class values from the drop-downs")
            << "SELECT count(*) FROM master_matl WHERE ferm_ved COLLATE BINARY NOT IN ('Not a Spare Part', "
               "'Desirable Spare Part', 'Essential Spare Part', 'Vital spare Part') OR ferm_iil COLLATE BINARY "
               "NOT IN ('Client Supplied', 'Imported', 'Indigenous', 'Local')";
        QTest::newRow("units and categories from their lists")
            << "SELECT count(*) FROM master_matl m WHERE NOT EXISTS (SELECT 1 FROM units_matl u WHERE "
               "u.feru_units = m.ferm_units) OR NOT EXISTS (SELECT 1 FROM matl_category c WHERE c.ferm_cats = "
               "m.ferm_category)";
        QTest::newRow("project lines order products")
            << "SELECT count(*) FROM co_items i WHERE NOT EXISTS "
               "(SELECT 1 FROM products p WHERE p.fmrp_product = i.ferm_product)";
        QTest::newRow("project types come from the catalogue")
            << "SELECT count(*) FROM fmrp_cust_ord o WHERE NOT EXISTS "
               "(SELECT 1 FROM tvqep_task_master t WHERE t.fvq_ep_prjtype = o.co_prj_type)";
        QTest::newRow("program entries plan known projects")
            << "SELECT count(*) FROM fmrp_prod_pgm g WHERE NOT EXISTS "
               "(SELECT 1 FROM fmrp_cust_ord o WHERE o.co_ord_id = g.fmrp_product)";
        // The two counts are added into one value, so a single row checks both tables.
        QTest::newRow("marks are YES or NO")
            << "SELECT (SELECT count(*) FROM fmrp_cust_ord WHERE co_closed COLLATE BINARY NOT IN ('YES', 'NO')) + "
               "(SELECT count(*) FROM fmrp_prod_pgm WHERE fmrp_closed COLLATE BINARY NOT IN ('YES', 'NO'))";
        // The dates are tested as text prefixes. For a NULL date, NOT LIKE yields NULL, so rows
        // with no date, such as opening balances, are not counted.
        QTest::newRow("dates lie in 2026")
            << "SELECT (SELECT count(*) FROM matl_receipts WHERE ferm_recd_dt NOT LIKE '2026-%') + "
               "(SELECT count(*) FROM master_pos WHERE ferm_podt NOT LIKE '2026-%') + "
               "(SELECT count(*) FROM mir_grrnos WHERE ferm_issued_dt NOT LIKE '2026-%') + "
               "(SELECT count(*) FROM fmrp_cust_ord WHERE co_ord_dt NOT LIKE '2026-%')";
        // Uses the weighting (optimistic + 4 × most likely + pessimistic) / 6. For example, 2, 5
        // and 14 give (2 + 20 + 14) / 6 = 6.
        QTest::newRow("expected hours are the three-point average")
            << "SELECT count(*) FROM tvqep_task_values WHERE abs(fvq_ep_average - (fvq_ep_optimistic + "
               "4 * fvq_ep_mostlikely + fvq_ep_pessimistic) / 6) > 0.005";
        // Each of the four summary columns must equal the sum of averages for its person category.
        // coalesce makes a category with no tasks expect 0, and a mismatch in any column counts
        // that summary row once.
        QTest::newRow("summary hours are the sums per person type")
            << "SELECT count(*) FROM est_summary s WHERE "
               "abs(s.fvq_ep_engr - (SELECT coalesce(sum(fvq_ep_average), 0) FROM tvqep_task_values v WHERE "
               "v.fvq_ep_project_id = s.fvq_ep_project_id AND v.fvq_ep_pers_cat = 'Engineering Staff')) > 0.005 OR "
               "abs(s.fvq_ep_qa - (SELECT coalesce(sum(fvq_ep_average), 0) FROM tvqep_task_values v WHERE "
               "v.fvq_ep_project_id = s.fvq_ep_project_id AND v.fvq_ep_pers_cat = 'QA Staff')) > 0.005 OR "
               "abs(s.fvq_ep_labor - (SELECT coalesce(sum(fvq_ep_average), 0) FROM tvqep_task_values v WHERE "
               "v.fvq_ep_project_id = s.fvq_ep_project_id AND v.fvq_ep_pers_cat = 'Shopfloor Staff')) > 0.005 OR "
               "abs(s.fvq_ep_asst - (SELECT coalesce(sum(fvq_ep_average), 0) FROM tvqep_task_values v WHERE "
               "v.fvq_ep_project_id = s.fvq_ep_project_id AND v.fvq_ep_pers_cat = 'Technical Assistant')) > 0.005";
        // The join restricts the check to tasks whose project exists; a task of an unknown project
        // is not counted here.
        QTest::newRow("estimated stages come from the project type's catalogue")
            << "SELECT count(*) FROM tvqep_task_values v JOIN fmrp_cust_ord o ON o.co_ord_id = v.fvq_ep_project_id "
               "WHERE NOT EXISTS (SELECT 1 FROM tvqep_task_master t WHERE t.fvq_ep_prjtype = o.co_prj_type AND "
               "t.fvq_ep_phase = v.fvq_ep_phase_name AND t.fvq_ep_task = v.fvq_ep_task_name)";
        QTest::newRow("operation times on known workstations and operations")
            << "SELECT count(*) FROM tarv_ops2stns m WHERE NOT EXISTS (SELECT 1 FROM tarv_wstns w WHERE "
               "w.tarv_facility = m.tarv_facility AND w.tarv_wstn = m.tarv_wstn) OR NOT EXISTS "
               "(SELECT 1 FROM tarv_ops o WHERE o.tarv_opcode = m.tarv_opcode)";
        // Any number of working days other than 5 or 6 is counted, as is a workstation of a
        // facility that does not exist.
        QTest::newRow("workstations of known facilities, working 5 or 6 days")
            << "SELECT count(*) FROM tarv_wstns w WHERE w.tarv_days NOT IN (5, 6) OR NOT EXISTS "
               "(SELECT 1 FROM tarv_facilities f WHERE f.tarv_facility = w.tarv_facility)";
        // A row is counted when its operation is unknown, or when its item is neither a product
        // nor an assembly that has a bill.
        QTest::newRow("workflow of products and made-in-house items")
            << "SELECT count(*) FROM tarv_workflow w WHERE NOT EXISTS (SELECT 1 FROM tarv_ops o WHERE "
               "o.tarv_opcode = w.tarv_opcode) OR (NOT EXISTS (SELECT 1 FROM products p WHERE p.fmrp_product = "
               "w.tarv_sub_assly) AND NOT EXISTS (SELECT 1 FROM fmrp_bom_assly a WHERE a.fmrp_assly = "
               "w.tarv_sub_assly))";
        // The first administrator is created in the program, never shipped.
        QTest::newRow("no users") << "SELECT count(*) FROM emp_table";
    }
    // count(*) always returns exactly one row, so toInt reads the number of violations, and zero
    // means the rule holds.
    void ruleHolds()
    {
        QFETCH(QString, violations);
        QCOMPARE(m_folder->scalar(violations).toInt(), 0);
    }

    // Each query is paired with a minimum; testing with >= rather than equality lets the data grow
    // without breaking the row.
    void firmHasSomethingToShow_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("company") << "SELECT count(*) FROM Tvqep_CompanyDetails WHERE fvq_ep_companyname <> ''" << 1;
        QTest::newRow("materials") << "SELECT count(*) FROM master_matl" << 40;
        QTest::newRow("vendors") << "SELECT count(*) FROM pbook" << 6;
        // Closed orders are marked with 1, and open ones keep a NULL flag, matching the rule at
        // the row on closed orders.
        QTest::newRow("closed orders") << "SELECT count(*) FROM master_pos WHERE ferm_closed = 1" << 1;
        QTest::newRow("open orders") << "SELECT count(*) FROM master_pos WHERE ferm_closed IS NULL" << 1;
        QTest::newRow("orders with taxes") << "SELECT count(*) FROM po_items WHERE ferm_ex_tax > 0" << 1;
        QTest::newRow("batches") << "SELECT count(*) FROM matl_receipts WHERE ferm_batch <> ''" << 1;
        // Groups the issue lines by issue number and material; a group with more than one line is
        // an issue that drew one material from several receipts, and the outer count counts those
        // groups.
        QTest::newRow("an issue drawing from two receipts")
            << "SELECT count(*) FROM (SELECT ferm_mirno FROM mir_grrnos GROUP BY ferm_mirno, ferm_mat_code "
               "HAVING count(*) > 1)" << 1;
        QTest::newRow("returns") << "SELECT count(*) FROM ferm_returns" << 1;
        // product -> first -> second -> third sub-assembly level, each with a bill
        QTest::newRow("bills three levels deep")
            << "SELECT count(*) FROM fmrp_bom b JOIN fmrp_bom_assly a ON a.fmrp_assly = b.fmrp_item_desc "
               "JOIN fmrp_bom_assly s ON s.fmrp_assly = a.fmrp_item_desc "
               "JOIN fmrp_bom_assly t ON t.fmrp_assly = s.fmrp_item_desc "
               "WHERE b.fmrp_nature = 'Made Inhouse' AND a.fmrp_nature = 'Made Inhouse' "
               "AND s.fmrp_nature = 'Made Inhouse'" << 1;
        // The three distinct natures allowed by the bills must all occur among the product-level
        // lines.
        QTest::newRow("all three natures") << "SELECT count(DISTINCT fmrp_nature) FROM fmrp_bom" << 3;
        QTest::newRow("catalogue project types") << "SELECT count(DISTINCT fvq_ep_prjtype) FROM tvqep_task_master" << 2;
        QTest::newRow("open program entries") << "SELECT count(*) FROM fmrp_prod_pgm WHERE fmrp_closed = 'NO'" << 1;
    }
    void firmHasSomethingToShow()
    {
        QFETCH(QString, query);
        QFETCH(int, atLeast);
        // The query text is printed on failure, because the row name alone does not show what was
        // counted.
        QVERIFY2(m_folder->scalar(query).toInt() >= atLeast, qPrintable(query));
    }

private:
    // Stays nullptr until initTestCase creates the folder.
    TestFolder *m_folder = nullptr;
};

// Runs the tests without a GUI application object, since they only query the store.
QTEST_GUILESS_MAIN(TestDemoData)
#include "tst_demodata.moc"
