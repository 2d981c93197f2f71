#pragma once
// A small dated firm for the "Today" page, on the dated plan's firm
// (tests/planning/datedfirm.h, looked at on 2026-12-14): its plan orders oil
// (late, the safety stock), plate for P1 (late) and plate for P2 (order by
// 12-20); PO-7's plate is expedited for P1; Bolt's gaskets on PO-8 were
// expected 12-11. Added here: bolts M9 below their re-order level, received
// on 12-07 (a day before the last 7) and 12-08, 2 issued on 12-14; a closed
// project P3 still in the open program.
#include "planning/datedfirm.h"
#include "support/fixtures.h"
#include "support/testfolder.h"

namespace TodayFirm {

inline void build(TestFolder &tf)
{
    DatedFirm::build(tf);
    tf.exec("UPDATE master_matl SET ferm_category='Steel' WHERE ferm_mat_code='M1'");
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_category) "
            "VALUES ('M9','Bolt','Nos',10,'Fasteners')");
    Fixtures::add(tf, Fixtures::Receipt{"G7", "M9", 1, 1, 1, 12, QDate(2026, 12, 7)});
    Fixtures::add(tf, Fixtures::Receipt{"G9", "M9", 6, 6, 4, 60, QDate(2026, 12, 8)});
    Fixtures::add(tf, Fixtures::IssueLine{"MIR9", "G9", "M9", 2, QDate(2026, 12, 14)});
    tf.exec("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES ('MIR9','2026-12-14','P9')");
    tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('C3','P3','YES')");
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, ferm_dt_del) "
            "VALUES ('C3','P3','Pump',1,'2026-12-31')");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P3','2026-12-28','NO')");
}

} // namespace TodayFirm
