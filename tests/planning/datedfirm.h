#pragma once
// A small firm for the dated material plan, shared by its logic and screen
// tests. Run date 2026-12-14.
#include "replenishmentfirm.h"
#include "support/fixtures.h"
#include "support/testfolder.h"

#include <QDate>

namespace DatedFirm {

// A firm whose pump project P1 (program from 2026-12-20) needs 10 plate
// M1 and 4 gaskets M3; project P2 (program entry without a date) orders
// 2 fans due 2026-12-30 (1 plate each) and 1 pump due 2026-12-22.
inline void build(TestFolder &tf)
{
    ReplenishmentFirm::material(tf, "M1", "Plate", "Kg", 0);
    ReplenishmentFirm::material(tf, "M3", "Gasket", "Nos", 0);
    tf.exec("UPDATE master_matl SET ferm_ord_qty=25 WHERE ferm_mat_code='M3'");
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_safe_stk) "
            "VALUES ('M8','Oil','Ltr',3)");
    ReplenishmentFirm::bill(tf, 10, "M1", "Plate", 2.5);
    ReplenishmentFirm::bill(tf, 20, "M3", "Gasket", 1);
    tf.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
            "VALUES ('Fan','10','M1','Plate',1,'Bought-out')");
    tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('C1','P1','NO')");
    tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('C2','P2','NO')");
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, ferm_dt_del) "
            "VALUES ('C1','P1','Pump',4,'2027-01-31')");
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, ferm_dt_del) "
            "VALUES ('C2','P2','Fan',2,'2026-12-30')");
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, ferm_dt_del) "
            "VALUES ('C2','P2','Pump',1,'2026-12-22')");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P1','2027-01-05','NO')");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P1','2026-12-20','NO')");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_closed) VALUES ('P2','NO')");

    // History: Acme took 10 and 20 days for plate (even count: 20).
    ReplenishmentFirm::order(tf, "H-1", QDate(2026, 1, 1), "Acme", true);
    ReplenishmentFirm::line(tf, "H-1", "M1", 5, 10);
    Fixtures::add(tf, Fixtures::Receipt{"G1", "M1", 5, 5, 0, 50, QDate(2026, 1, 11), "H-1"});
    ReplenishmentFirm::order(tf, "H-2", QDate(2026, 2, 1), "Acme", true);
    ReplenishmentFirm::line(tf, "H-2", "M1", 5, 10);
    Fixtures::add(tf, Fixtures::Receipt{"G2", "M1", 5, 5, 4, 50, QDate(2026, 2, 21), "H-2"});
    Fixtures::add(tf, Fixtures::IssueLine{"MIR1", "G1", "M1", 5, QDate(2026, 3, 1)});
    Fixtures::add(tf, Fixtures::IssueLine{"MIR2", "G2", "M1", 1, QDate(2026, 3, 1)});
    // 5 of plate issued to P2, 1 of it since returned: 4 taken off P2's
    // earliest line (its pump, 2.5), the rest (1.5) off its fans.
    tf.exec("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES ('MIR1','2026-03-01','P2')");
    tf.exec("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES ('MIR2','2026-03-01','P9')");
    tf.exec("UPDATE mir_grrnos SET ferm_issued_qty=4 WHERE ferm_mirno='MIR1'");
    tf.exec("UPDATE matl_receipts SET ferm_balance_qty=1 WHERE ferm_grrno='G1'");
    tf.exec("INSERT INTO ferm_returns (ferm_mrn, ferm_mirno, ferm_grrno, ferm_mat_code, ferm_qty, ferm_ret_dt) "
            "VALUES ('MRN1','MIR1','G1','M1',1,'2026-03-02')");
    // Open: plate from Acme ordered 2026-12-12 and partly received that day
    // (Acme's plate: 0, 10 and 20 days, median 10): 2 of 4 expected 12-22.
    ReplenishmentFirm::order(tf, "PO-7", QDate(2026, 12, 12), "Acme");
    ReplenishmentFirm::line(tf, "PO-7", "M1", 4, 10);
    Fixtures::add(tf, Fixtures::Receipt{"G3", "M1", 2, 2, 2, 20, QDate(2026, 12, 12), "PO-7"});
    // Gaskets from Bolt, without history of its own: the firm's 10 days.
    ReplenishmentFirm::order(tf, "PO-8", QDate(2026, 12, 1), "Bolt");
    ReplenishmentFirm::line(tf, "PO-8", "M3", 30, 1);
}

} // namespace DatedFirm
