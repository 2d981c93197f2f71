#include "db/db.h"
#include "support/testfolder.h"

#include <QDate>
#include <QSqlRecord>
#include <QtTest/QTest>

// The stores a new data folder is created with: every table the program reads
// is there with its columns, values round-trip, and text compares as the
// screens expect.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    static QStringList columnsOf(const QSqlDatabase &db, const QString &table)
    {
        QStringList names;
        for (const QSqlRecord &r : Db::rows(db, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            names << r.value(QStringLiteral("name")).toString();
        return names;
    }

    static QString declaredType(const QSqlDatabase &db, const QString &table, const QString &column)
    {
        for (const QSqlRecord &r : Db::rows(db, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            if (r.value(QStringLiteral("name")).toString() == column)
                return r.value(QStringLiteral("type")).toString();
        return QString();
    }

private slots:
    // Each row is named after its table, so a failure points straight at the table. The expected
    // columns travel as one space-separated string and are split at compare time.
    void tableHasItsColumns_data()
    {
        QTest::addColumn<bool>("reportStore");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // Every main-store row is addressed by a key column of its own, first
        // in the table; the scratch tables of the report store have none.
        auto main = [](const char *t, const char *c) {
            // Prepends the key, so main("units_matl", "feru_units") expects exactly {"id",
            // "feru_units"}.
            QTest::newRow(t) << false << QString::fromLatin1(t) << QStringLiteral("id ") + QString::fromLatin1(c);
        };
        // Report-store rows are taken as given, with no key column added in front.
        auto rep = [](const char *t, const char *c) { QTest::newRow(t) << true << QString::fromLatin1(t) << QString::fromLatin1(c); };
        main("emp_table", "ferm_empid ferm_emp_name ferm_userid ferm_passwd ferm_role");
        main("fmrp_lables", "old_label new_label");
        main("Tvqep_CompanyDetails", "fvq_ep_companyname fvq_ep_address");
        main("Tvqep_CompanySettings", "fvq_ep_setting fvq_ep_value");
        main("master_matl", "ferm_mat_code ferm_matl_desc ferm_units ferm_reord_lvl ferm_ord_qty ferm_safe_stk "
                            "ferm_category ferm_ved ferm_iil");
        main("units_matl", "feru_units");
        main("matl_category", "ferm_cats");
        main("master_pos", "ferm_pono ferm_podt ferm_vendor ferm_closed ferm_closed_dt");
        main("po_items", "ferm_po_no ferm_mat_code ferm_item_qty ferm_item_rate ferm_ex_tax ferm_sales_tax "
                         "ferm_customs ferm_octroi ferm_oth_tax_desc ferm_oth_tax ferm_item_amt");
        main("matl_issues", "ferm_mirno ferm_mirdt ferm_project_id");
        main("mir_grrnos", "ferm_mirno ferm_grrno ferm_mat_code ferm_mir_qty ferm_issued_qty ferm_issued_to "
                           "ferm_issued_dt ferm_cost");
        main("ferm_returns", "ferm_mrn ferm_mirno ferm_grrno ferm_mat_code ferm_qty ferm_ret_dt ferm_ret_by");
        main("pbook", "fvq_pb_name fvq_pb_Ad1 fvq_pb_Ad2 fvq_pb_City fvq_pb_state fvq_pb_zip fvq_pb_country_code "
                      "fvq_pb_home_no fvq_pb_work_no fvq_pb_mobile fvq_pb_email fvq_pb_url fvq_pb_addl_info "
                      "fvq_pb_dtupd");
        main("matl_receipts", "ferm_grrno ferm_pono ferm_mat_code ferm_recd_dt ferm_qty_recd ferm_qty_accepted "
                              "ferm_balance_qty ferm_item_rate ferm_ex_Paid ferm_sales_tax_paid ferm_customs_paid "
                              "ferm_octroi_paid ferm_oth_tax_desc ferm_oth_tax_paid ferm_amt_paid ferm_location "
                              "ferm_batch ferm_batchdt");
        main("products", "fmrp_product");
        main("fmrp_bom", "fmrp_product fmrp_itemno fmrp_matcode fmrp_item_desc fmrp_qty fmrp_nature");
        main("fmrp_bom_assly", "fmrp_assly fmrp_itemno fmrp_matcode fmrp_item_desc fmrp_qty fmrp_nature");
        main("fmrp_cust_ord", "co_cust_id co_ord_id co_ord_dt co_cust_name co_del_ad1 co_del_ad2 co_del_city "
                              "co_del_zip co_del_ph co_prj_type co_closed");
        main("co_items", "ferm_cust_id ferm_po_no ferm_product ferm_item_qty ferm_dt_del");
        main("fmrp_prod_pgm", "fmrp_product fmrp_prod_dt fmrp_end_dt fmrp_closed");
        main("tvqep_task_master", "fvq_ep_prjtype fvq_ep_phase fvq_ep_task");
        main("tvqep_task_values", "fvq_ep_project_id fvq_ep_task_module fvq_ep_phase_name fvq_ep_task_name "
                                  "fvq_ep_pers_cat fvq_ep_optimistic fvq_ep_mostlikely fvq_ep_pessimistic "
                                  "fvq_ep_average");
        main("est_summary", "fvq_ep_project_id fvq_ep_engr fvq_ep_qa fvq_ep_labor fvq_ep_asst fvq_ep_engr_rate "
                            "fvq_ep_qa_rate fvq_ep_labor_rate fvq_ep_asst_rate fvq_ep_oh_pers fvq_ep_matl "
                            "fvq_ep_oh_matl fvq_oh_mgt fvq_ep_profit fvq_ep_tot_price");
        main("est_products", "fvq_ep_proj_id fvq_ep_product fvq_ep_qty");
        main("matl_estimation", "fvq_ep_proj_id fmrp_product fmrp_assly fmrp_sub_assly fmrp_sub_sub_assly "
                                "fmrp_item_desc fmrp_mat_code fmrp_unit_qty fmrp_tot_qty fmrp_rate");
        main("tarv_ops", "tarv_opcode tarv_operation");
        main("tarv_facilities", "tarv_facility tarv_location");
        main("tarv_wstns", "tarv_facility tarv_wstn tarv_hrs tarv_days tarv_woff tarv_woff2");
        main("tarv_ops2stns", "tarv_opcode tarv_facility tarv_wstn tarv_stdtime tarv_setup_time tarv_wait_time "
                              "tarv_pref");
        main("tarv_workflow", "tarv_sub_assly tarv_opcode tarv_seqs tarv_qty");
        rep("dummy_report", "rep_mat_code rep_mat_desc rep_mat_bal rep_mat_amt rep_grrno rep_qty_recd "
                            "rep_amt_recd rep_mirno rep_qty_issued rep_amt_issued rep_prjid");
        rep("rep_mrp", "fvq_ep_proj_id fmrp_product fmrp_assly fmrp_sub_assly fmrp_sub_sub_assly fmrp_mat_code "
                       "fmrp_item_desc fmrp_nature fmrp_unit_qty fmrp_tot_qty fmrp_path");
        rep("rep_mrp_qty", "fmrp_mat_code fmrp_mat_desc fmrp_stores_qty fmrp_po_qty fmrp_issue_qty fmrp_pono");
        rep("rep_mrp_bn", "fmrp_mat_code fmrp_mat_desc fmrp_nature fmrp_tot_qty fmrp_stores_qty fmrp_po_qty "
                          "fmrp_issue_qty fmrp_pono fmrp_shortage");
    }
    void tableHasItsColumns()
    {
        QFETCH(bool, reportStore);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // A fresh folder per row keeps one row's tables from leaking into another.
        TestFolder folder;
        // The flag picks which store must hold the table and which must not, so one check covers
        // both stores.
        QSqlDatabase own = reportStore ? folder.rdb() : folder.db();
        QSqlDatabase other = reportStore ? folder.db() : folder.rdb();
        // Names are compared exactly: ferm_ex_Paid and fvq_pb_Ad1 keep their capitals.
        QCOMPARE(columnsOf(own, table), columns.split(QLatin1Char(' ')));
        QVERIFY2(columnsOf(other, table).isEmpty(), "the table belongs to one store only");
    }

    // Types are compared as exact text, so a column declared with a different spelling of the same
    // affinity still fails.
    void columnKinds_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        // The closed mark of an order is the number 1; project and program marks are texts.
        QTest::newRow("closed order mark") << "master_pos" << "ferm_closed" << "INTEGER";
        QTest::newRow("closed project mark") << "fmrp_cust_ord" << "co_closed" << "TEXT";
        QTest::newRow("program mark") << "fmrp_prod_pgm" << "fmrp_closed" << "TEXT";
        QTest::newRow("money") << "matl_receipts" << "ferm_amt_paid" << "REAL";
        QTest::newRow("receipt date") << "matl_receipts" << "ferm_recd_dt" << "DATE";
        QTest::newRow("zip is a number") << "fmrp_cust_ord" << "co_del_zip" << "INTEGER";
        QTest::newRow("vendor notes") << "pbook" << "fvq_pb_addl_info" << "TEXT";
    }
    void columnKinds()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        TestFolder folder;
        // An absent column gives an empty string here and fails against the expected type.
        QCOMPARE(declaredType(folder.db(), table, column), type);
    }

    void lookupsHaveIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("receipts by material") << "matl_receipts" << "ferm_mat_code";
        QTest::newRow("receipts by GRR and material") << "matl_receipts" << "ferm_grrno,ferm_mat_code";
        QTest::newRow("receipts by order and material") << "matl_receipts" << "ferm_pono,ferm_mat_code";
        QTest::newRow("issue lines by MIR") << "mir_grrnos" << "ferm_mirno";
        QTest::newRow("issue lines by GRR and material") << "mir_grrnos" << "ferm_grrno,ferm_mat_code";
        QTest::newRow("materials by code") << "master_matl" << "ferm_mat_code";
        QTest::newRow("order lines by order") << "po_items" << "ferm_po_no";
    }
    void lookupsHaveIndexes()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestFolder folder;
        // The order given matters: "ferm_grrno,ferm_mat_code" is met only by an index whose first
        // two columns are in that order.
        const QStringList wanted = columns.split(QLatin1Char(','));
        bool found = false;
        // Every index on the table is checked and found stays true once any one matches. For
        // wanted {ferm_mat_code}, an index on (ferm_mat_code, ferm_grrno) matches, while one on
        // (ferm_grrno, ferm_mat_code) does not. An index shorter than wanted returns its whole
        // list from mid, which differs in size, so it never matches.
        for (const QSqlRecord &ix : Db::rows(folder.db(), QStringLiteral("PRAGMA index_list(%1)").arg(table))) {
            QStringList cols;
            const QString name = ix.value(QStringLiteral("name")).toString();
            for (const QSqlRecord &c : Db::rows(folder.db(), QStringLiteral("PRAGMA index_info(%1)").arg(name)))
                cols << c.value(QStringLiteral("name")).toString();
            // An index serves a lookup when the looked-up columns lead it.
            if (cols.mid(0, wanted.size()) == wanted)
                found = true;
        }
        QVERIFY(found);
    }

    // pk equal to 1 means id is the first column of the primary key.
    void rowKeyIsTheRowid()
    {
        TestFolder folder;
        QSqlDatabase db = folder.db();
        for (const QSqlRecord &r : Db::rows(db, QStringLiteral("PRAGMA table_info(matl_receipts)")))
            if (r.value(QStringLiteral("name")).toString() == QStringLiteral("id"))
                QCOMPARE(r.value(QStringLiteral("pk")).toInt(), 1);
        // Only ferm_grrno is given, so the id of each row is left for the store to assign.
        Db::insert(db, QStringLiteral("matl_receipts"), {{QStringLiteral("ferm_grrno"), QStringLiteral("G1")}});
        Db::insert(db, QStringLiteral("matl_receipts"), {{QStringLiteral("ferm_grrno"), QStringLiteral("G2")}});
        // Numbered by the store, and the same number SQLite's own rowid gives.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT count(*) FROM matl_receipts WHERE id = rowid AND id > 0")).toInt(), 2);
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT count(DISTINCT id) FROM matl_receipts")).toInt(), 2);
    }

    // The name is bound as a parameter, so the apostrophe reaches the store unchanged.
    void quotedTextRoundTrips()
    {
        TestFolder folder;
        QSqlDatabase db = folder.db();
        const QString name = QStringLiteral("O'Neil");
        // Upsert returns true when it adds a row and false when it finds one under the key. The
        // empty last argument means no other columns are set.
        QVERIFY(Db::upsert(db, QStringLiteral("products"), {{QStringLiteral("fmrp_product"), name}}, {}));
        // Saved again under the same key: found, not added a second time.
        QVERIFY(!Db::upsert(db, QStringLiteral("products"), {{QStringLiteral("fmrp_product"), name}}, {}));
        // Exactly one row is found, which confirms the second save did not add a duplicate.
        QCOMPARE(Db::column(db, QStringLiteral("SELECT fmrp_product FROM products WHERE fmrp_product=?"), {name}),
                 QStringList{name});
    }

    void textIgnoresLetterCase()
    {
        TestFolder folder;
        QSqlDatabase db = folder.db();
        // The codes are inserted out of order and in mixed case, so the ordering check below
        // depends on the store's comparison and not on insertion order.
        for (const char *code : {"b-2", "ABC", "a-1", "C-3"})
            Db::insert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QString::fromLatin1(code)}});
        QCOMPARE(Db::column(db, QStringLiteral("SELECT ferm_mat_code FROM master_matl WHERE ferm_mat_code=?"),
                            {QStringLiteral("abc")}),
                 QStringList{QStringLiteral("ABC")});
        // A plain byte-order sort would put the capitals first: ABC, C-3, a-1, b-2. The expected
        // list interleaves them, which shows the ordering ignores case.
        QCOMPARE(Db::column(db, QStringLiteral("SELECT ferm_mat_code FROM master_matl ORDER BY ferm_mat_code")),
                 (QStringList{QStringLiteral("a-1"), QStringLiteral("ABC"), QStringLiteral("b-2"), QStringLiteral("C-3")}));
        QCOMPARE(Db::column(db, QStringLiteral("SELECT ferm_mat_code FROM master_matl WHERE ferm_mat_code LIKE ?"),
                            {QStringLiteral("ab%")}),
                 QStringList{QStringLiteral("ABC")});
        // Upsert keys compare the same way: a save under "abc" changes the row of "ABC".
        QVERIFY(!Db::upsert(db, QStringLiteral("master_matl"), {{QStringLiteral("ferm_mat_code"), QStringLiteral("abc")}},
                            {{QStringLiteral("ferm_matl_desc"), QStringLiteral("Angle bracket")}}));
        // The row is still found under its stored code 'ABC', so the upsert under "abc" changed
        // that row's description and did not add a new row.
        QCOMPARE(Db::scalar(db, QStringLiteral("SELECT ferm_matl_desc FROM master_matl WHERE ferm_mat_code='ABC'")).toString(),
                 QStringLiteral("Angle bracket"));
    }

    void datesRoundTrip()
    {
        TestFolder folder;
        QSqlDatabase db = folder.db();
        // 2026-02-28 is the last day of February in a non-leap year, so the bound 2026-03-01 below
        // is the very next day.
        const QDate received(2026, 2, 28);
        Db::insert(db, QStringLiteral("matl_receipts"),
                   {{QStringLiteral("ferm_grrno"), QStringLiteral("G1")},
                    {QStringLiteral("ferm_mat_code"), QStringLiteral("M1")},
                    {QStringLiteral("ferm_recd_dt"), received},
                    {QStringLiteral("ferm_batchdt"), QDate(2027, 12, 31)}});
        // Both date columns are read back, so ferm_batchdt is checked as well as ferm_recd_dt.
        const QVector<QSqlRecord> rows = Db::rows(db, QStringLiteral("SELECT ferm_recd_dt, ferm_batchdt FROM matl_receipts"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toDate(), received);
        QCOMPARE(rows.first().value(1).toDate(), QDate(2027, 12, 31));
        // Dates compare as dates against bound values: the day itself is not before it.
        const QString before = QStringLiteral("SELECT count(*) FROM matl_receipts WHERE ferm_recd_dt<?");
        QCOMPARE(Db::scalar(db, before, {QDate(2026, 2, 28)}).toInt(), 0);
        QCOMPARE(Db::scalar(db, before, {QDate(2026, 3, 1)}).toInt(), 1);
        QCOMPARE(Db::scalar(db, before, {QDate(2026, 10, 1)}).toInt(), 1);
    }
};

// Runs the slots without a GUI application object. The .moc include supplies the meta-object code
// that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
