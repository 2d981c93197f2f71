/*
 * Fills a test folder with the rows the report tests read. `fill` clears and writes the company
 * details, then adds the categories, then eight materials, then the receipts, all through
 * `TestFolder::exec` with bound values. `material` and `receipt` bind their arguments in the order
 * of their column lists. Going by the two comments in `fill`, a receipt's price is its amount paid
 * over its accepted quantity, or over the received quantity when nothing was accepted; the other
 * receipts follow the same arithmetic.
 */
#pragma once
// A small firm's stores for the report tests: eight materials in three
// categories and one without, receipts that exercise the receipt price (an
// opening balance, a receipt with nothing accepted, taxes in the amount paid)
// and a material never received.
#include "support/testfolder.h"

#include <QDate>

namespace ReportFixture {

inline void company(TestFolder &tf, const QString &name)
{
    // Clearing the table first means the fixture leaves only this one company row, whatever the
    // folder held before.
    tf.exec(QStringLiteral("DELETE FROM Tvqep_CompanyDetails"));
    tf.exec(QStringLiteral("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) VALUES (?, ?)"),
            {name, QStringLiteral("Plot 7, MIDC\nPune")});
}

inline void material(TestFolder &tf, const QString &code, const QString &desc, const QString &units, double reord,
                     double ordQty, double safe, const QString &cat, const QString &ved, const QString &iil)
{
    // The three quantities go in as doubles, in the same order as the parameters: reorder level,
    // order quantity, safety stock.
    tf.exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_ord_qty, "
                           "ferm_safe_stk, ferm_category, ferm_ved, ferm_iil) VALUES (?,?,?,?,?,?,?,?,?)"),
            {code, desc, units, reord, ordQty, safe, cat, ved, iil});
}

inline void receipt(TestFolder &tf, const QString &grr, const QString &po, const QString &code, const QDate &date,
                    double recd, double accepted, double balance, double rate, double amount)
{
    // An invalid QDate is bound as a null QVariant, so opening-balance receipts are stored with no
    // receipt date.
    tf.exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, "
                           "ferm_qty_accepted, ferm_balance_qty, ferm_item_rate, ferm_amt_paid) VALUES (?,?,?,?,?,?,?,?,?)"),
            {grr, po, code, date.isValid() ? QVariant(date) : QVariant(), recd, accepted, balance, rate, amount});
}

inline void fill(TestFolder &tf)
{
    // The name holds an apostrophe and one description below holds double quotes; both go in as
    // bound values, so the reports receive them exactly as written.
    company(tf, QStringLiteral("O'Neil Engineering Works"));
    const QString E = QStringLiteral("Electrical"), M = QStringLiteral("Mechanical"), C = QStringLiteral("Consumables");
    const QString vital = QStringLiteral("Vital spare Part"), essential = QStringLiteral("Essential Spare Part"),
                  desirable = QStringLiteral("Desirable Spare Part"), none = QStringLiteral("Not a Spare Part");
    // Only three categories exist; X-GAUGE is given an empty category and so belongs to none of
    // them.
    for (const QString &c : {E, M, C})
        tf.exec(QStringLiteral("INSERT INTO matl_category (ferm_cats) VALUES (?)"), {c});
    material(tf, QStringLiteral("E-CABLE-01"), QStringLiteral("Copper cable 2.5 sq mm"), QStringLiteral("Mtr"), 500, 1000, 200, E, essential, QStringLiteral("Indigenous"));
    material(tf, QStringLiteral("E-MOTOR-05"), QStringLiteral("Induction motor 5 HP"), QStringLiteral("Nos"), 2, 2, 1, E, vital, QStringLiteral("Imported"));
    material(tf, QStringLiteral("E-SWITCH-10"), QStringLiteral("Rotary switch 10 A, panel mount"), QStringLiteral("Nos"), 10, 20, 5, E, desirable, QStringLiteral("Local"));
    material(tf, QStringLiteral("M-BEARING-6205"), QStringLiteral("Ball bearing 6205 ZZ"), QStringLiteral("Nos"), 20, 50, 10, M, vital, QStringLiteral("Imported"));
    // Reorder level, order quantity and safety stock are all zero here.
    material(tf, QStringLiteral("M-SHAFT-40"), QStringLiteral("Shaft EN8 dia 40 mm"), QStringLiteral("Nos"), 0, 0, 0, M, none, QStringLiteral("Client Supplied"));
    // No receipt below names M-GEARBOX-01, so it is the material that was never received.
    material(tf, QStringLiteral("M-GEARBOX-01"), QStringLiteral("Gearbox 20:1 reduction"), QStringLiteral("Nos"), 1, 1, 0, M, vital, QStringLiteral("Imported"));
    material(tf, QStringLiteral("C-GREASE"), QStringLiteral("Grease \"Servogem\" 1 kg"), QStringLiteral("Kg"), 5, 10, 2, C, none, QStringLiteral("Local"));
    material(tf, QStringLiteral("X-GAUGE"), QStringLiteral("Pressure gauge 0-10 bar"), QStringLiteral("Nos"), 1, 2, 1, QString(), essential, QStringLiteral("Indigenous"));

    const QString ob = QStringLiteral("Opening Balance");
    // The rate is 0, yet 4500 paid over 300 accepted gives a price of 15 from the amount.
    receipt(tf, ob, QString(), QStringLiteral("E-CABLE-01"), QDate(), 300, 300, 300, 0, 4500);
    receipt(tf, QStringLiteral("GRR-001"), QStringLiteral("PO-1"), QStringLiteral("E-CABLE-01"), QDate(2026, 10, 5), 500, 500, 100, 16, 8000);
    receipt(tf, QStringLiteral("GRR-002"), QStringLiteral("PO-1"), QStringLiteral("E-MOTOR-05"), QDate(2026, 10, 7), 2, 2, 1, 18000, 36000);
    // 50 were received and 40 accepted; 10000 / 40 = 250 equals the rate, so the price follows the
    // accepted quantity rather than the received one.
    receipt(tf, QStringLiteral("GRR-003"), QStringLiteral("PO-2"), QStringLiteral("E-SWITCH-10"), QDate(2026, 9, 1), 50, 40, 30, 250, 10000);
    // Nothing accepted: priced over the received quantity (12000 / 40 = 300).
    receipt(tf, QStringLiteral("GRR-004"), QStringLiteral("PO-2"), QStringLiteral("M-BEARING-6205"), QDate(2026, 11, 2), 40, 0, 0, 300, 12000);
    receipt(tf, QStringLiteral("GRR-005"), QStringLiteral("PO-3"), QStringLiteral("M-BEARING-6205"), QDate(2026, 11, 20), 30, 30, 25, 310, 9300);
    // A second opening balance with rate 0: 4800 / 4 = 1200 comes only from the amount.
    receipt(tf, ob, QString(), QStringLiteral("M-SHAFT-40"), QDate(), 4, 4, 4, 0, 4800);
    receipt(tf, QStringLiteral("GRR-006"), QStringLiteral("PO-3"), QStringLiteral("C-GREASE"), QDate(2026, 11, 20), 10, 10, 3, 450, 4500);
    // 150 of tax in the amount paid makes the price 2650.
    receipt(tf, QStringLiteral("GRR-007"), QStringLiteral("PO-4"), QStringLiteral("X-GAUGE"), QDate(2026, 8, 15), 1, 1, 1, 2500, 2650);
}

} // namespace ReportFixture
