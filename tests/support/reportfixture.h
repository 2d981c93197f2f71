/*
 * Fills a test folder through TestFolder::exec with bound values, one helper per table, so each
 * fixture row is one call. fill writes in a fixed order: the firm, categories, materials and
 * receipts, and then movements, whose orders, issues and projects refer back to those materials
 * and receipt numbers. The quantities make the receipt balances and issue lines agree, so the data
 * passes StockInvariant::breaches with nothing reported.
 */
#pragma once
// A small firm's stores for the report tests: eight materials in three
// categories and one without, receipts that exercise the receipt price (an
// opening balance, a receipt with nothing accepted, taxes in the amount paid)
// and a material never received. Purchase orders on two vendors, the issues
// that brought the receipt balances down to where they stand, and projects.
#include "support/testfolder.h"

#include <QDate>

namespace ReportFixture {

// Deletes every existing row first, so the table holds exactly the one firm given; the address
// carries a line break between its two lines.
inline void company(TestFolder &tf, const QString &name)
{
    tf.exec(QStringLiteral("DELETE FROM Tvqep_CompanyDetails"));
    tf.exec(QStringLiteral("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) VALUES (?, ?)"),
            {name, QStringLiteral("Plot 7, MIDC\nPune")});
}

// Binds the nine values in the order the statement lists its columns, each parameter to the column
// of the same stem, such as reord to ferm_reord_lvl and ved to ferm_ved.
inline void material(TestFolder &tf, const QString &code, const QString &desc, const QString &units, double reord,
                     double ordQty, double safe, const QString &cat, const QString &ved, const QString &iil)
{
    tf.exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_ord_qty, "
                           "ferm_safe_stk, ferm_category, ferm_ved, ferm_iil) VALUES (?,?,?,?,?,?,?,?,?)"),
            {code, desc, units, reord, ordQty, safe, cat, ved, iil});
}

// An invalid QDate, as the opening balances pass, is bound as a null QVariant, so those rows have
// no received date.
inline void receipt(TestFolder &tf, const QString &grr, const QString &po, const QString &code, const QDate &date,
                    double recd, double accepted, double balance, double rate, double amount)
{
    tf.exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, "
                           "ferm_qty_accepted, ferm_balance_qty, ferm_item_rate, ferm_amt_paid) VALUES (?,?,?,?,?,?,?,?,?)"),
            {grr, po, code, date.isValid() ? QVariant(date) : QVariant(), recd, accepted, balance, rate, amount});
}

inline void order(TestFolder &tf, const QString &po, const QDate &date, const QString &vendor)
{
    // Every order is written open, with ferm_closed 0.
    tf.exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor, ferm_closed) VALUES (?,?,?,0)"),
            {po, date, vendor});
}

// The line amount is derived as qty × rate + salesTax, with the other taxes left 0: the gauge line
// gives 1 × 2500 + 150 = 2650, the same as its receipt's amount paid.
inline void orderLine(TestFolder &tf, const QString &po, const QString &code, double qty, double rate, double salesTax)
{
    tf.exec(QStringLiteral("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty, ferm_item_rate, ferm_ex_tax, "
                           "ferm_sales_tax, ferm_customs, ferm_octroi, ferm_oth_tax, ferm_item_amt) "
                           "VALUES (?,?,?,?,0,?,0,0,0,?)"),
            {po, code, qty, rate, salesTax, qty * rate + salesTax});
}

inline void issueLine(TestFolder &tf, const QString &mir, const QString &grr, const QString &code, double qty,
                      const QDate &date)
{
    // The same qty fills both quantity columns and the cost is 0; the line date is bound on its
    // own, though the fixture passes the date of its issue header.
    tf.exec(QStringLiteral("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_mir_qty, ferm_issued_qty, "
                           "ferm_issued_to, ferm_issued_dt, ferm_cost) VALUES (?,?,?,?,?,?,?,0)"),
            {mir, grr, code, qty, qty, QStringLiteral("R. Kulkarni"), date});
}

// Orders, vendors, issues and projects of the same firm; the issue lines add
// up to what the receipts above no longer hold.
inline void movements(TestFolder &tf)
{
    // Both vendor names go in through bound values, the one with an apostrophe included, and not
    // in alphabetical order.
    const QString acme = QStringLiteral("ACME SUPPLIES"), oneil = QStringLiteral("O'NEIL TRADERS");
    for (const QString &v : {oneil, acme})
        tf.exec(QStringLiteral("INSERT INTO pbook (fvq_pb_name, fvq_pb_City) VALUES (?, 'Pune')"), {v});
    // The orders are inserted out of date order: PO-4 is the earliest and PO-3 the latest.
    order(tf, QStringLiteral("PO-1"), QDate(2026, 10, 1), acme);
    order(tf, QStringLiteral("PO-2"), QDate(2026, 8, 20), oneil);
    order(tf, QStringLiteral("PO-3"), QDate(2026, 11, 10), acme);
    order(tf, QStringLiteral("PO-4"), QDate(2026, 8, 1), oneil);
    orderLine(tf, QStringLiteral("PO-1"), QStringLiteral("E-CABLE-01"), 600, 16, 0);
    orderLine(tf, QStringLiteral("PO-1"), QStringLiteral("E-MOTOR-05"), 2, 18000, 0);
    orderLine(tf, QStringLiteral("PO-2"), QStringLiteral("E-SWITCH-10"), 50, 250, 0);
    orderLine(tf, QStringLiteral("PO-2"), QStringLiteral("M-BEARING-6205"), 40, 300, 0);
    orderLine(tf, QStringLiteral("PO-3"), QStringLiteral("M-BEARING-6205"), 30, 310, 0);
    orderLine(tf, QStringLiteral("PO-3"), QStringLiteral("C-GREASE"), 10, 450, 0);
    // The update below needs receipt GRR-007 to exist already, which is why fill calls movements
    // only after writing the receipts; run earlier, it would match no row.
    orderLine(tf, QStringLiteral("PO-4"), QStringLiteral("X-GAUGE"), 1, 2500, 150);
    // The 150 in the gauge's amount paid is its sales tax.
    tf.exec(QStringLiteral("UPDATE matl_receipts SET ferm_sales_tax_paid = 150 WHERE ferm_grrno = 'GRR-007'"));

    // P-200 goes in before P-100, so row order and key order differ.
    tf.exec(QStringLiteral("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('C1', 'P-200', 'NO')"));
    tf.exec(QStringLiteral("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES ('C1', 'P-100', 'NO')"));
    const QString mir1 = QStringLiteral("MIR-01"), mir2 = QStringLiteral("MIR-02"), mir3 = QStringLiteral("MIR-03");
    // Issue headers tie each issue to a project: two to P-100 and one to P-200.
    tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES (?,?,?)"),
            {mir1, QDate(2026, 10, 10), QStringLiteral("P-100")});
    tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES (?,?,?)"),
            {mir2, QDate(2026, 11, 5), QStringLiteral("P-100")});
    tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES (?,?,?)"),
            {mir3, QDate(2026, 11, 25), QStringLiteral("P-200")});
    // Worked against the receipts: GRR-001 accepted 500 and keeps 100, and this 250 plus the 150
    // under MIR-02 make 400 issued, so 100 + 400 = 500.
    issueLine(tf, mir1, QStringLiteral("GRR-001"), QStringLiteral("E-CABLE-01"), 250, QDate(2026, 10, 10));
    // The motor receipt GRR-002 accepted 2 and keeps 1, matching this single issued motor.
    issueLine(tf, mir1, QStringLiteral("GRR-002"), QStringLiteral("E-MOTOR-05"), 1, QDate(2026, 10, 10));
    issueLine(tf, mir2, QStringLiteral("GRR-001"), QStringLiteral("E-CABLE-01"), 150, QDate(2026, 11, 5));
    issueLine(tf, mir2, QStringLiteral("GRR-003"), QStringLiteral("E-SWITCH-10"), 10, QDate(2026, 11, 5));
    // The remaining receipts balance the same way: switch 30 + 10 = 40, bearing 25 + 5 = 30 and
    // grease 3 + 7 = 10; GRR-004 and GRR-007 have no issue lines and keep their whole accepted
    // quantity, 0 and 1.
    issueLine(tf, mir3, QStringLiteral("GRR-005"), QStringLiteral("M-BEARING-6205"), 5, QDate(2026, 11, 25));
    issueLine(tf, mir3, QStringLiteral("GRR-006"), QStringLiteral("C-GREASE"), 7, QDate(2026, 11, 25));
}

inline void fill(TestFolder &tf)
{
    company(tf, QStringLiteral("O'Neil Engineering Works"));
    const QString E = QStringLiteral("Electrical"), M = QStringLiteral("Mechanical"), C = QStringLiteral("Consumables");
    const QString vital = QStringLiteral("Vital spare Part"), essential = QStringLiteral("Essential Spare Part"),
                  desirable = QStringLiteral("Desirable Spare Part"), none = QStringLiteral("Not a Spare Part");
    // Only three categories are written; X-GAUGE below gets an empty QString for its category.
    for (const QString &c : {E, M, C})
        tf.exec(QStringLiteral("INSERT INTO matl_category (ferm_cats) VALUES (?)"), {c});
    material(tf, QStringLiteral("E-CABLE-01"), QStringLiteral("Copper cable 2.5 sq mm"), QStringLiteral("Mtr"), 500, 1000, 200, E, essential, QStringLiteral("Indigenous"));
    material(tf, QStringLiteral("E-MOTOR-05"), QStringLiteral("Induction motor 5 HP"), QStringLiteral("Nos"), 2, 2, 1, E, vital, QStringLiteral("Imported"));
    material(tf, QStringLiteral("E-SWITCH-10"), QStringLiteral("Rotary switch 10 A, panel mount"), QStringLiteral("Nos"), 10, 20, 5, E, desirable, QStringLiteral("Local"));
    material(tf, QStringLiteral("M-BEARING-6205"), QStringLiteral("Ball bearing 6205 ZZ"), QStringLiteral("Nos"), 20, 50, 10, M, vital, QStringLiteral("Imported"));
    // M-SHAFT-40 has zero reorder level, order quantity and safety stock, and its only stock is an
    // opening balance.
    material(tf, QStringLiteral("M-SHAFT-40"), QStringLiteral("Shaft EN8 dia 40 mm"), QStringLiteral("Nos"), 0, 0, 0, M, none, QStringLiteral("Client Supplied"));
    // M-GEARBOX-01 gets no receipt at all.
    material(tf, QStringLiteral("M-GEARBOX-01"), QStringLiteral("Gearbox 20:1 reduction"), QStringLiteral("Nos"), 1, 1, 0, M, vital, QStringLiteral("Imported"));
    material(tf, QStringLiteral("C-GREASE"), QStringLiteral("Grease \"Servogem\" 1 kg"), QStringLiteral("Kg"), 5, 10, 2, C, none, QStringLiteral("Local"));
    material(tf, QStringLiteral("X-GAUGE"), QStringLiteral("Pressure gauge 0-10 bar"), QStringLiteral("Nos"), 1, 2, 1, QString(), essential, QStringLiteral("Indigenous"));

    const QString ob = QStringLiteral("Opening Balance");
    // Both opening balances share the GRR number "Opening Balance", with no order and no date.
    // Grouped per GRR number and material, they stay two separate receipt rows, 300 of cable and 4
    // shafts, each with its balance equal to what was accepted.
    receipt(tf, ob, QString(), QStringLiteral("E-CABLE-01"), QDate(), 300, 300, 300, 0, 4500);
    receipt(tf, QStringLiteral("GRR-001"), QStringLiteral("PO-1"), QStringLiteral("E-CABLE-01"), QDate(2026, 10, 5), 500, 500, 100, 16, 8000);
    receipt(tf, QStringLiteral("GRR-002"), QStringLiteral("PO-1"), QStringLiteral("E-MOTOR-05"), QDate(2026, 10, 7), 2, 2, 1, 18000, 36000);
    receipt(tf, QStringLiteral("GRR-003"), QStringLiteral("PO-2"), QStringLiteral("E-SWITCH-10"), QDate(2026, 9, 1), 50, 40, 30, 250, 10000);
    // Nothing accepted: priced over the received quantity (12000 / 40 = 300).
    receipt(tf, QStringLiteral("GRR-004"), QStringLiteral("PO-2"), QStringLiteral("M-BEARING-6205"), QDate(2026, 11, 2), 40, 0, 0, 300, 12000);
    receipt(tf, QStringLiteral("GRR-005"), QStringLiteral("PO-3"), QStringLiteral("M-BEARING-6205"), QDate(2026, 11, 20), 30, 30, 25, 310, 9300);
    receipt(tf, ob, QString(), QStringLiteral("M-SHAFT-40"), QDate(), 4, 4, 4, 0, 4800);
    receipt(tf, QStringLiteral("GRR-006"), QStringLiteral("PO-3"), QStringLiteral("C-GREASE"), QDate(2026, 11, 20), 10, 10, 3, 450, 4500);
    // 150 of tax in the amount paid makes the price 2650.
    receipt(tf, QStringLiteral("GRR-007"), QStringLiteral("PO-4"), QStringLiteral("X-GAUGE"), QDate(2026, 8, 15), 1, 1, 1, 2500, 2650);
    movements(tf);
}

} // namespace ReportFixture
