#pragma once
// A small firm whose open program needs more of some bought-out materials
// than it holds and expects, shared by the replenishment tests.
//
// Project P1 orders 4 pumps. A pump's bill: 2.5 plate M1, 10 bolts M2,
// 1 gasket M3, 0.5 paint M4, 1 shaft M5, 2 washers M6, and sub-contracted
// machining.
//   M1: stock 3 + 1, open order PO-A 4 with 1 received: short 10-4-3 = 3;
//       newest line Acme Steels at 50 (an older, fully received one from Bolt House at 45).
//   M2: no stock, only a closed order (Bolt House, 2): short 40.
//   M3: never ordered, never received: short 4, no vendor.
//   M4: stock 5 covers 2.  M5: 4 on order covers 4.
//   M6: 12 received against an order of 10 (nothing more expected), 5 on PO-A: short 8-0-5 = 3;
//       newest line Acme Steels at 1.5.
//   M7: newest order from a vendor no longer in the vendor master: short 4, no vendor.
#include "support/fixtures.h"
#include "support/testfolder.h"

#include <QDate>

namespace ReplenishmentFirm {

inline void order(TestFolder &tf, const QString &po, const QDate &date, const QString &vendor, bool closed = false)
{
    tf.exec("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor, ferm_closed) VALUES (?,?,?,?)",
            {po, date, vendor, closed ? 1 : 0});
}

inline void line(TestFolder &tf, const QString &po, const QString &code, double qty, double rate)
{
    tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, ferm_item_amt) "
            "VALUES (?,?,?,?,?)",
            {po, code, qty, rate, qty * rate});
}

inline void material(TestFolder &tf, const QString &code, const QString &desc, const QString &units, double reorder)
{
    tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl) VALUES (?,?,?,?)",
            {code, desc, units, reorder});
}

inline void bill(TestFolder &tf, int item, const QString &code, const QString &desc, double qty,
                 const char *nature = "Bought-out")
{
    tf.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
            "VALUES ('Pump',?,?,?,?,?)",
            {QString::number(item), code, desc, qty, QString::fromLatin1(nature)});
}

inline void build(TestFolder &tf)
{
    tf.exec("INSERT INTO pbook (fvq_pb_name) VALUES ('Bolt House')");
    tf.exec("INSERT INTO pbook (fvq_pb_name) VALUES ('Acme Steels')");
    material(tf, "M1", "Mild steel plate", "Kg", 5);
    material(tf, "M2", "Hex bolt M10", "Nos", 100);
    material(tf, "M3", "Gasket", "Nos", 0);
    material(tf, "M4", "Paint", "Ltr", 1);
    material(tf, "M5", "Shaft", "Nos", 0);
    material(tf, "M6", "Washer", "Nos", 0);
    material(tf, "M7", "Bearing", "Nos", 2);
    bill(tf, 10, "M1", "Mild steel plate", 2.5);
    bill(tf, 20, "M2", "Hex bolt M10", 10);
    bill(tf, 30, "M3", "Gasket", 1);
    bill(tf, 40, "M4", "Paint", 0.5);
    bill(tf, 50, "M5", "Shaft", 1);
    bill(tf, 60, "M6", "Washer", 2);
    bill(tf, 70, "M7", "Bearing", 1);
    bill(tf, 80, " ", "Machining", 1, "Sub-contracted");
    tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('C1','P1','NO')");
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty) VALUES ('C1','P1','Pump',4)");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P1','2026-03-01','NO')");

    order(tf, "OLD-1", QDate(2025, 6, 1), "Bolt House");
    line(tf, "OLD-1", "M1", 2, 45);
    order(tf, "PO-A", QDate(2026, 1, 10), "Acme Steels");
    line(tf, "PO-A", "M1", 4, 50);
    line(tf, "PO-A", "M5", 4, 300);
    line(tf, "PO-A", "M6", 5, 1.25);
    order(tf, "PO-C", QDate(2025, 11, 5), "Bolt House", true);
    line(tf, "PO-C", "M2", 50, 2);
    order(tf, "PO-D", QDate(2026, 2, 1), "Acme Steels");
    line(tf, "PO-D", "M6", 10, 1.5);
    order(tf, "PO-X", QDate(2026, 2, 2), "Gone Traders");
    line(tf, "PO-X", "M7", 0, 9);

    Fixtures::add(tf, Fixtures::Receipt{"G1", "M1", 3, 3, 3, 150, QDate(2025, 12, 1)});
    Fixtures::add(tf, Fixtures::Receipt{"G2", "M1", 1, 1, 1, 50, QDate(2026, 1, 20), "PO-A"});
    Fixtures::add(tf, Fixtures::Receipt{"G3", "M1", 2, 2, 0, 90, QDate(2025, 6, 10), "OLD-1"});
    Fixtures::add(tf, Fixtures::Receipt{"G4", "M4", 5, 5, 5, 100, QDate(2025, 12, 1)});
    Fixtures::add(tf, Fixtures::Receipt{"G5", "M6", 12, 12, 0, 18, QDate(2026, 2, 10), "PO-D"});
    Fixtures::add(tf, Fixtures::IssueLine{"MIR1", "G3", "M1", 2, QDate(2025, 7, 1)});
    Fixtures::add(tf, Fixtures::IssueLine{"MIR2", "G5", "M6", 12, QDate(2026, 2, 11)});
}

} // namespace ReplenishmentFirm
