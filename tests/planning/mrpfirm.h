/*
 * Writes planning test data row by row through a chained builder: each method writes one or two
 * rows into the test folder's database with bound values and returns the builder, so a firm reads
 * as one chain of calls. The builder keeps a reference to the TestFolder, which must outlive it,
 * and one item counter shared by product and sub-assembly bills, so item numbers keep rising
 * across both in call order. Bought-out bill rows take their description from the material master,
 * so material() must come before a bom() or assly() call that names the code.
 */
#pragma once
// A small firm for the planning tests, written row by row: materials, bills,
// project lines, the production program, receipts, orders and issues.
#include "support/testfolder.h"

#include <QDate>
#include <QString>

namespace {

// These are the nature texts stored in fmrp_nature; bomRow compares against kBought alone to
// decide whether the code names a material.
const char *const kBought = "Bought-out";
const char *const kMade = "Made Inhouse";
const char *const kSub = "Sub-contracted";

struct MrpFirm
{
    TestFolder &tf;
    // This counts the bill rows written. bomRow increments it before use, so the first row is item
    // 010, the second 020, and so on, whichever bill they belong to.
    int item = 0;

    MrpFirm &material(const QString &code, const QString &desc)
    {
        tf.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)", {code, desc});
        return *this;
    }
    // A bill row of a product; materials are bought out, names are sub-assemblies
    // or sub-contracted work, told by the nature.
    MrpFirm &bom(const QString &product, const char *nature, const QString &codeOrName, double qty)
    {
        return bomRow("fmrp_bom", "fmrp_product", product, nature, codeOrName, qty);
    }
    MrpFirm &assly(const QString &assembly, const char *nature, const QString &codeOrName, double qty)
    {
        return bomRow("fmrp_bom_assly", "fmrp_assly", assembly, nature, codeOrName, qty);
    }
    MrpFirm &line(const QString &customer, const QString &project, const QString &product, int qty)
    {
        tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty) VALUES (?,?,?,?)",
                {customer, project, product, qty});
        return *this;
    }
    MrpFirm &program(const QString &project, const QDate &start, const char *closed = "NO")
    {
        tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES (?,?,?)",
                {project, start, QString::fromLatin1(closed)});
        return *this;
    }
    // An empty order number is stored as NULL for a receipt without an order. The accepted
    // quantity is always written equal to the received quantity.
    MrpFirm &receipt(const QString &grr, const QString &po, const QString &code, double recd, double balance)
    {
        tf.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_qty_recd, ferm_qty_accepted, "
                "ferm_balance_qty) VALUES (?,?,?,?,?,?)",
                {grr, po.isEmpty() ? QVariant() : QVariant(po), code, recd, recd, balance});
        return *this;
    }
    MrpFirm &order(const QString &po, const QString &code, double qty, bool closed = false)
    {
        // An order's closed flag is stored as 1 or 0 here, while customer orders and program
        // entries store YES or NO text.
        tf.exec("INSERT INTO master_pos (ferm_pono, ferm_closed) VALUES (?,?)", {po, closed ? 1 : 0});
        tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES (?,?,?)", {po, code, qty});
        return *this;
    }

    // A further line of an order already written.
    MrpFirm &orderLine(const QString &po, const QString &code, double qty)
    {
        tf.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES (?,?,?)", {po, code, qty});
        return *this;
    }
    // Issues `qty` of the material to the project under the MIR, from the
    // receipt row `grr` (whose balance the caller has already lowered).
    MrpFirm &issue(const QString &mir, const QString &project, const QString &code, double qty,
                   const QString &grr = QStringLiteral("G-ISS"))
    {
        // The MIR header is written only for the first issue under that number, so several issue
        // lines can share one MIR. The header and its lines all carry the same fixed date.
        if (tf.scalar("SELECT count(*) FROM matl_issues WHERE ferm_mirno=?", {mir}).toInt() == 0)
            tf.exec("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES (?,?,?)",
                    {mir, QDate(2026, 2, 1), project});
        tf.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_mir_qty, ferm_issued_qty, "
                "ferm_issued_dt, ferm_cost) VALUES (?,?,?,?,?,?,0)",
                {mir, grr, code, qty, qty, QDate(2026, 2, 1)});
        return *this;
    }
    // The customer order (header) of a project, open or closed.
    MrpFirm &customerOrder(const QString &customer, const QString &project, bool closed)
    {
        tf.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES (?,?,?)",
                {customer, project, closed ? QStringLiteral("YES") : QStringLiteral("NO")});
        return *this;
    }

private:
    MrpFirm &bomRow(const char *table, const char *parentColumn, const QString &parent, const char *nature,
                 const QString &codeOrName, double qty)
    {
        // The test is on the exact nature text, so any spelling other than kBought takes the
        // sub-assembly or sub-contracted path.
        const bool bought = QLatin1String(nature) == QLatin1String(kBought);
        // Bought-out rows look their description up in the master by code. Other natures store the
        // name itself as the description, and a single blank as the material code.
        const QString desc = bought ? tf.scalar("SELECT ferm_matl_desc FROM master_matl WHERE ferm_mat_code=?",
                                                {codeOrName}).toString()
                                    : codeOrName;
        // The table and parent column are spliced in with arg because SQL cannot bind identifiers,
        // while the values stay bound. The item number is zero-padded to three digits: the third
        // row gives 3 * 10 = 30, stored as "030".
        tf.exec(QStringLiteral("INSERT INTO %1 (%2, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
                               "VALUES (?,?,?,?,?,?)").arg(QLatin1String(table), QLatin1String(parentColumn)),
                {parent, QStringLiteral("%1").arg(++item * 10, 3, 10, QLatin1Char('0')),
                 bought ? codeOrName : QStringLiteral(" "), desc, qty, QString::fromLatin1(nature)});
        return *this;
    }
};


} // namespace
