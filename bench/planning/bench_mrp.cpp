// The consolidation of material requirements on a mid-sized firm, generated
// from a fixed seed (the same firm on every run): 5,000 materials, 400
// products of 30 bill rows, 1,500 sub-assemblies of 8 rows over three levels,
// 300 open program entries of 4 product lines, 200,000 receipt rows and
// 30,000 order lines. The deep firm has the same materials, stores and
// products, but its sub-assemblies nest six levels below the product (300
// per level) and 150 program entries are open.
//
//   bench_mrp DIR            generates the firm into DIR (once), then times
//                            our run and the step-by-step one and checks that
//                            both leave the same rows
//   bench_mrp DIR --ours     only our run (for /usr/bin/time -v)
//   bench_mrp DIR --stepwise only the step-by-step run
//   bench_mrp DIR --deep     generates the deep firm into DIR (once), then
//                            times our run (the step-by-step one stops at
//                            three levels)
//
// The step-by-step run is the classic way of doing it, kept here only to
// measure against: a query per project, per bill and per written row, each
// row looked up before it is added to or inserted, on the same indexes and in
// one transaction.
#include "base/session.h"
#include "base/values.h"
#include "db/connections.h"
#include "db/db.h"
#include "planning/mrpconsolidation.h"
#include "setup/storesetup.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// `out` and `timed` also serve bench_estimation.cpp, which includes this file with main renamed.
QTextStream out(stdout);

// These must match the fmrp_nature values exactly. Item::made compares against kMade, and the SQL
// in `unit` and `write` repeats the literal 'Made Inhouse', so all of them must change together.
const QString kMade = QStringLiteral("Made Inhouse");
const QString kBought = QStringLiteral("Bought-out");
const QString kSub = QStringLiteral("Sub-contracted");

// A failed prepare throws DbError with the SQL and the driver's message. main catches it and exits
// with status 1.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw DbError(sql, q.lastError().text());
    return q;
}

// Binds values by position from 0, then executes, throwing DbError on failure. Stepwise calls it
// as ::run because its own member run() hides it.
void run(QSqlQuery &q, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec())
        throw DbError(q.lastQuery(), q.lastError().text());
}

// Codes are zero-padded to five digits, so code(42) is MAT-00042.
QString code(int m) { return QStringLiteral("MAT-%1").arg(m, 5, 10, QLatin1Char('0')); }

// How deep the sub-assemblies nest, how many there are at each level and how
// many program entries are open.
struct Shape
{
    // The defaults describe the mid-sized firm. --deep passes {6, 300, 150} instead.
    int depth = 3;
    int perLevel = 500;
    int entries = 300;
};

void generate(const QSqlDatabase &db, const Shape &shape = Shape{})
{
    // The fixed seed gives the same firm every time only because every pick draws from one
    // generator in a fixed order. Adding or moving any pick changes every value drawn after it.
    std::mt19937 rng(20261213);
    // Returns 0 to n - 1 by modulo, so n must be positive.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int materials = 5000, products = 400, perLevel = shape.perLevel, entries = shape.entries;

    Transaction tx(db);
    QSqlQuery m = prepared(db, "INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)");
    for (int i = 0; i < materials; ++i)
        run(m, {code(i), QStringLiteral("Material %1").arg(i)});

    QSqlQuery bom = prepared(db, "INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, "
                                 "fmrp_qty, fmrp_nature) VALUES (?,?,?,?,?,?)");
    QSqlQuery assly = prepared(db, "INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, "
                                   "fmrp_qty, fmrp_nature) VALUES (?,?,?,?,?,?)");
    // Gives 1 to 40, divided by 4 when the second pick is 0, so values such as 7 or 1.75 occur.
    auto qty = [&] { return double(1 + pick(40)) / (pick(4) == 0 ? 4.0 : 1.0); };
    auto assembly = [](int level, int n) { return QStringLiteral("Assembly L%1-%2").arg(level).arg(n); };
    // One bill: `rows` rows, `made` of them sub-assemblies of the next level
    // (or, at the deepest level, made in-house items planned as they are),
    // two sub-contracted, the rest materials.
    auto bill = [&](QSqlQuery &q, const QString &parent, int rows, int made, int level) {
        // Item numbers are the row index plus 1, times 10, padded to three digits: row 0 is "010"
        // and row 29 is "300".
        for (int r = 0; r < rows; ++r) {
            const QString item = QStringLiteral("%1").arg((r + 1) * 10, 3, 10, QLatin1Char('0'));
            // The first `made` rows are made in house. Down to the firm's depth they name a random
            // assembly of `level`; past it they name a Fixture, which has no bill. Sub-contract
            // rows are the last two, and only in bills passed level 1 or 2, whatever the depth.
            // Made and sub-contract rows carry the code " ", which Item::hasCode treats as empty.
            if (r < made) {
                const QString name = level <= shape.depth ? assembly(level, pick(perLevel))
                                                          : QStringLiteral("Fixture %1").arg(pick(200));
                run(q, {parent, item, QStringLiteral(" "), name, qty(), kMade});
            } else if (r >= rows - 2 && level < 3) {
                run(q, {parent, item, QStringLiteral(" "), QStringLiteral("Sub-contract work %1").arg(pick(300)), 1.0, kSub});
            } else {
                const int mat = pick(materials);
                run(q, {parent, item, code(mat), QStringLiteral("Material %1").arg(mat), qty(), kBought});
            }
        }
    };
    // Each product gets 30 rows: two made-in-house rows naming level-1 assemblies, or three in
    // about one case of three.
    for (int p = 0; p < products; ++p)
        bill(bom, QStringLiteral("Product %1").arg(p), 30, 2 + (pick(3) == 0 ? 1 : 0), 1);
    // A level-l assembly's bill is built with level l + 1, so its made rows name assemblies one
    // level down. Level 1 has 1 or 2 made rows, middle levels have 1, and the deepest has 0 or 1.
    // Those deepest rows become Fixtures. For example, with depth 3 a level-3 bill holds at most
    // one Fixture.
    for (int level = 1; level <= shape.depth; ++level)
        for (int a = 0; a < perLevel; ++a)
            bill(assly, assembly(level, a), 8, level == 1 ? 1 + pick(2) : level < shape.depth ? 1 : pick(2), level + 1);

    QSqlQuery line = prepared(db, "INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty, "
                                  "ferm_dt_del) VALUES (?,?,?,?,?)");
    QSqlQuery pgm = prepared(db, "INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES (?,?,?)");
    const QDate jan1(2026, 1, 1);
    // Builds entries + 100 projects. With the defaults that is PRJ-0000 to PRJ-0399, each with
    // four order lines for random products. The program row holds the project id in fmrp_product,
    // and only the first `entries` projects stay open ("NO").
    for (int e = 0; e < entries + 100; ++e) {
        const QString project = QStringLiteral("PRJ-%1").arg(e, 4, 10, QLatin1Char('0'));
        for (int l = 0; l < 4; ++l)
            run(line, {QStringLiteral("Customer %1").arg(e % 90), project, QStringLiteral("Product %1").arg(pick(products)),
                       1 + pick(5), jan1.addDays(120 + e % 200)});
        // A hundred finished projects stay in the program, completed.
        run(pgm, {project, jan1.addDays(e % 300), e < entries ? QStringLiteral("NO") : QStringLiteral("YES")});
    }

    // 6,000 orders of five lines each, every third order marked closed. All 30,000 lines are kept
    // so that each receipt can name an order and material that really exist.
    QSqlQuery po = prepared(db, "INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_closed) VALUES (?,?,?)");
    QSqlQuery poi = prepared(db, "INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES (?,?,?)");
    QSqlQuery rec = prepared(db, "INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_recd_dt, "
                                 "ferm_qty_recd, ferm_qty_accepted, ferm_balance_qty, ferm_amt_paid) VALUES (?,?,?,?,?,?,?,?)");
    struct OrderLine
    {
        QString po;
        int mat;
    };
    QVector<OrderLine> orderLines;
    const int orders = 6000, linesPerOrder = 5;
    for (int o = 0; o < orders; ++o) {
        const QString pono = QStringLiteral("PO-%1").arg(o, 5, 10, QLatin1Char('0'));
        run(po, {pono, jan1.addDays(o % 330), o % 3 == 0 ? 1 : 0});
        for (int l = 0; l < linesPerOrder; ++l) {
            const int mat = pick(materials);
            run(poi, {pono, code(mat), double(10 * (1 + pick(20)))});
            orderLines.push_back({pono, mat});
        }
    }
    // The first 5,000 receipts are one opening balance per material, with no order, no date and a
    // balance equal to the quantity. Receipts then go on from GRR-5000 up to 200,000 rows in all.
    // Each names a random order line, and the balance is 0 one time in three, otherwise 0 to q.
    int grr = 0;
    for (int mat = 0; mat < materials; ++mat) {
        const double q = double(5 + pick(50));
        run(rec, {QStringLiteral("Opening Balance"), QVariant(), code(mat), QVariant(), q, q, q, q * 10});
        ++grr;
    }
    while (grr < 200000) {
        const OrderLine &ol = orderLines.at(pick(int(orderLines.size())));
        const double q = double(1 + pick(60));
        run(rec, {QStringLiteral("GRR-%1").arg(grr), ol.po, code(ol.mat), jan1.addDays(grr % 340), q, q,
                  double(pick(3) == 0 ? 0 : pick(int(q) + 1)), q * 12});
        ++grr;
    }
    tx.commit();
}

// ---- the step-by-step run ----------------------------------------------------

struct Stepwise
{
    // `db` is the main store read by the walk; `rdb` is the scratch database holding the rep_mrp
    // tables.
    QSqlDatabase db, rdb;

    static double round2(double v) { return Values::round2(v); }

    void run()
    {
        // Only the scratch writes are in the transaction; reads from the main store run outside
        // it.
        Transaction tx(rdb);
        QSqlQuery x(rdb);
        // main has already snapshotted our run's rows, so clearing the three tables here is what
        // leaves the second snapshot holding only this run's rows.
        for (const char *t : {"rep_mrp", "rep_mrp_qty", "rep_mrp_bn"})
            x.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Its row-by-row lookups need an index of their own on the
        // requirements, kept up to date on every insert; ours has none.
        x.exec(QStringLiteral("CREATE INDEX ix_stepwise_lookup ON rep_mrp (fvq_ep_proj_id, fmrp_product, fmrp_mat_code)"));

        QSqlQuery pgm(db);
        // Open entries are taken in id order. A project listed twice is walked once: `seen` skips
        // repeats, ignoring case. The program's fmrp_product holds the project id, which is
        // matched against co_items.ferm_po_no.
        pgm.exec("SELECT fmrp_product FROM fmrp_prod_pgm WHERE fmrp_closed = 'NO' ORDER BY id");
        QStringList seen;
        while (pgm.next()) {
            const QString p = pgm.value(0).toString();
            if (seen.contains(p, Qt::CaseInsensitive))
                continue;
            seen << p;
            QSqlQuery lines = prepared(db, "SELECT ferm_product, ferm_item_qty FROM co_items WHERE ferm_po_no = ?");
            ::run(lines, {p});
            while (lines.next())
                product(p, lines.value(0).toString(), lines.value(1).toDouble());
        }
        stockAndOrders();
        bottlenecks();
        x.exec(QStringLiteral("DROP INDEX ix_stepwise_lookup"));
        tx.commit();
    }

    struct Item
    {
        QString code, desc, nature;
        double qty;
        bool made() const { return nature == kMade; }
        // Trims first, so the " " code on made and sub-contract rows counts as no code.
        bool hasCode() const { return !code.trimmed().isEmpty(); }
    };
    // The table and parent column are spliced into the SQL text. Rows come back in id order, the
    // order generate inserted them.
    QVector<Item> bill(const char *table, const char *parent, const QString &name)
    {
        QSqlQuery q = prepared(db, QStringLiteral("SELECT fmrp_matcode, fmrp_item_desc, fmrp_nature, fmrp_qty FROM %1 "
                                                  "WHERE %2 = ? ORDER BY id").arg(QLatin1String(table), QLatin1String(parent)));
        ::run(q, {name});
        QVector<Item> out;
        while (q.next())
            out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
        return out;
    }
    // What the parent's bill holds of the component, over all its rows.
    double unit(const char *table, const char *parent, const QString &name, const Item &it)
    {
        QString where;
        QVariantList binds{name};
        if (it.made()) {
            where = QStringLiteral("fmrp_nature = 'Made Inhouse' AND fmrp_item_desc = ?");
            binds << it.desc;
        } else if (it.hasCode()) {
            where = QStringLiteral("fmrp_nature <> 'Made Inhouse' AND fmrp_matcode = ?");
            binds << it.code;
        } else {
            where = QStringLiteral("fmrp_nature <> 'Made Inhouse' AND TRIM(fmrp_matcode) = '' AND fmrp_item_desc = ?");
            binds << it.desc;
        }
        QSqlQuery q = prepared(db, QStringLiteral("SELECT TOTAL(fmrp_qty) FROM %1 WHERE %2 = ? AND %3")
                                       .arg(QLatin1String(table), QLatin1String(parent), where));
        ::run(q, binds);
        q.next();
        return q.value(0).toDouble();
    }

    // Rounds the total to 2 places, then looks for a row with the same project, product and three
    // assembly columns. IS lets NULL match NULL, and the component key must match too. If found,
    // the total is added and rounded again; if not, a row is inserted, and its unit quantity stays
    // the one from that first write.
    void write(const QString &p, const QString &x, const QVariant &a, const QVariant &s, const QVariant &t,
               const QVariant &code, const QVariant &desc, const QString &nature, const Item &it, double unitQty,
               double total)
    {
        total = round2(total);
        QString comp;
        QVariantList binds{p, x, a, s, t};
        // A coded item that is not made is keyed by code. Anything else is keyed by blank code,
        // description and the made flag, so a made item and a bought one with the same description
        // stay on separate rows.
        if (!it.made() && it.hasCode()) {
            comp = QStringLiteral("fmrp_mat_code = ?");
            binds << code;
        } else {
            comp = QStringLiteral("TRIM(COALESCE(fmrp_mat_code, '')) = '' AND fmrp_item_desc = ? AND (fmrp_nature = 'Made Inhouse') = ?");
            binds << desc << it.made();
        }
        QSqlQuery find = prepared(rdb, "SELECT rowid FROM rep_mrp WHERE fvq_ep_proj_id = ? AND fmrp_product = ? AND "
                                       "fmrp_assly IS ? AND fmrp_sub_assly IS ? AND fmrp_sub_sub_assly IS ? AND " + comp);
        ::run(find, binds);
        if (find.next()) {
            QSqlQuery up = prepared(rdb, "UPDATE rep_mrp SET fmrp_tot_qty = ROUND(fmrp_tot_qty + ?, 2) WHERE rowid = ?");
            ::run(up, {total, find.value(0)});
            return;
        }
        QSqlQuery ins = prepared(rdb, "INSERT INTO rep_mrp (fvq_ep_proj_id, fmrp_product, fmrp_assly, fmrp_sub_assly, "
                                      "fmrp_sub_sub_assly, fmrp_mat_code, fmrp_item_desc, fmrp_nature, fmrp_unit_qty, "
                                      "fmrp_tot_qty) VALUES (?,?,?,?,?,?,?,?,?,?)");
        ::run(ins, {p, x, a, s, t, code, desc, nature, unitQty, total});
    }

    // Walks a product bill down to three assembly levels, multiplying quantities on the way. For
    // an order of 2, a row of 1.5 and a sub-row of 4, the total is 12. A made item without a bill
    // is written as itself at the level where it was found. At the fourth level every row is
    // written as it stands. At product level, a coded item's description is written as NULL.
    void product(const QString &p, const QString &x, double q)
    {
        const QVariant none;
        for (const Item &b : bill("fmrp_bom", "fmrp_product", x)) {
            if (!b.made()) {
                write(p, x, none, none, none, b.code, b.hasCode() ? none : QVariant(b.desc), b.nature, b,
                      unit("fmrp_bom", "fmrp_product", x, b), q * b.qty);
                continue;
            }
            const QVector<Item> billA = bill("fmrp_bom_assly", "fmrp_assly", b.desc);
            if (billA.isEmpty()) {
                write(p, x, b.desc, none, none, none, b.desc, b.nature, b, unit("fmrp_bom", "fmrp_product", x, b), q * b.qty);
                continue;
            }
            for (const Item &a : billA) {
                const double qa = q * b.qty * a.qty;
                const double ua = unit("fmrp_bom_assly", "fmrp_assly", b.desc, a);
                if (!a.made()) {
                    write(p, x, b.desc, none, none, a.code, a.desc, a.nature, a, ua, qa);
                    continue;
                }
                const QVector<Item> billS = bill("fmrp_bom_assly", "fmrp_assly", a.desc);
                if (billS.isEmpty()) {
                    write(p, x, b.desc, none, none, none, a.desc, kMade, a, ua, qa);
                    continue;
                }
                for (const Item &s : billS) {
                    const double qs = qa * s.qty;
                    const double us = unit("fmrp_bom_assly", "fmrp_assly", a.desc, s);
                    if (!s.made()) {
                        write(p, x, b.desc, a.desc, none, s.code, s.desc, s.nature, s, us, qs);
                        continue;
                    }
                    const QVector<Item> billT = bill("fmrp_bom_assly", "fmrp_assly", s.desc);
                    if (billT.isEmpty()) {
                        write(p, x, b.desc, a.desc, none, none, s.desc, kMade, s, us, qs);
                        continue;
                    }
                    for (const Item &t : billT)
                        write(p, x, b.desc, a.desc, s.desc, t.code, t.desc, t.nature, t,
                              unit("fmrp_bom_assly", "fmrp_assly", s.desc, t), qs * t.qty);
                }
            }
        }
    }

    // For each non-blank code in the requirements, adds the balance of every receipt of that
    // material into rep_mrp_qty. The row is created at 0 on the first receipt, so a material
    // without receipts gets no row. Then, for each such row, it adds every order line's quantity
    // less everything received against that order and material, and copies the description from
    // the material master.
    void stockAndOrders()
    {
        QSqlQuery codes(rdb);
        codes.exec("SELECT DISTINCT fmrp_mat_code FROM rep_mrp WHERE LENGTH(TRIM(fmrp_mat_code)) > 0 ORDER BY fmrp_mat_code");
        QStringList list;
        while (codes.next())
            list << codes.value(0).toString();
        for (const QString &m : list) {
            QSqlQuery rec = prepared(db, "SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_mat_code = ?");
            ::run(rec, {m});
            while (rec.next()) {
                QSqlQuery find = prepared(rdb, "SELECT rowid FROM rep_mrp_qty WHERE fmrp_mat_code = ?");
                ::run(find, {m});
                if (!find.next()) {
                    QSqlQuery ins = prepared(rdb, "INSERT INTO rep_mrp_qty (fmrp_mat_code, fmrp_stores_qty) VALUES (?, 0)");
                    ::run(ins, {m});
                }
                QSqlQuery up = prepared(rdb, "UPDATE rep_mrp_qty SET fmrp_stores_qty = fmrp_stores_qty + ? WHERE fmrp_mat_code = ?");
                ::run(up, {rec.value(0).toDouble(), m});
            }
        }
        QSqlQuery all(rdb);
        all.exec("SELECT fmrp_mat_code FROM rep_mrp_qty");
        QStringList stocked;
        while (all.next())
            stocked << all.value(0).toString();
        for (const QString &m : stocked) {
            QSqlQuery lines = prepared(db, "SELECT ferm_po_no, ferm_item_qty FROM po_items WHERE ferm_mat_code = ?");
            ::run(lines, {m});
            while (lines.next()) {
                double onOrder = lines.value(1).toDouble();
                QSqlQuery rec = prepared(db, "SELECT ferm_qty_recd FROM matl_receipts WHERE ferm_pono = ? AND ferm_mat_code = ?");
                ::run(rec, {lines.value(0), m});
                while (rec.next())
                    onOrder -= rec.value(0).toDouble();
                QSqlQuery up = prepared(rdb, "UPDATE rep_mrp_qty SET fmrp_po_qty = COALESCE(fmrp_po_qty, 0) + ? WHERE fmrp_mat_code = ?");
                ::run(up, {onOrder, m});
            }
            QSqlQuery desc = prepared(db, "SELECT ferm_matl_desc FROM master_matl WHERE ferm_mat_code = ?");
            ::run(desc, {m});
            if (desc.next()) {
                QSqlQuery up = prepared(rdb, "UPDATE rep_mrp_qty SET fmrp_mat_desc = ? WHERE fmrp_mat_code = ?");
                ::run(up, {desc.value(0), m});
            }
        }
    }

    // First folds requirement rows across projects: coded rows by code, uncoded ones by a NULL
    // code and their description (IS also matches a NULL description). Totals add up unrounded.
    // Then each folded row takes its stock and on-order quantities from rep_mrp_qty, by code, or
    // for uncoded rows from the first row with that description. Its total is rounded to 2 places
    // whether or not a match is found.
    void bottlenecks()
    {
        QSqlQuery rows(rdb);
        rows.exec("SELECT fmrp_mat_code, fmrp_item_desc, fmrp_nature, fmrp_tot_qty FROM rep_mrp ORDER BY rowid");
        struct R
        {
            QVariant code, desc, nature;
            double total;
        };
        QVector<R> all;
        while (rows.next())
            all.push_back({rows.value(0), rows.value(1), rows.value(2), rows.value(3).toDouble()});
        for (const R &r : all) {
            const bool byCode = !r.code.toString().trimmed().isEmpty();
            QSqlQuery find = prepared(rdb, byCode ? "SELECT rowid FROM rep_mrp_bn WHERE fmrp_mat_code = ?"
                                                  : "SELECT rowid FROM rep_mrp_bn WHERE fmrp_mat_code IS NULL AND fmrp_mat_desc IS ?");
            ::run(find, {byCode ? r.code : r.desc});
            if (find.next()) {
                QSqlQuery up = prepared(rdb, "UPDATE rep_mrp_bn SET fmrp_tot_qty = fmrp_tot_qty + ? WHERE rowid = ?");
                ::run(up, {r.total, find.value(0)});
            } else {
                QSqlQuery ins = prepared(rdb, "INSERT INTO rep_mrp_bn (fmrp_mat_code, fmrp_mat_desc, fmrp_nature, fmrp_tot_qty) "
                                              "VALUES (?,?,?,?)");
                ::run(ins, {byCode ? r.code : QVariant(), r.desc, r.nature, r.total});
            }
        }
        QSqlQuery bn(rdb);
        bn.exec("SELECT rowid, fmrp_mat_code, fmrp_mat_desc FROM rep_mrp_bn");
        QVector<QVariantList> list;
        while (bn.next())
            list.push_back({bn.value(0), bn.value(1), bn.value(2)});
        for (const QVariantList &b : list) {
            QSqlQuery find = prepared(rdb, b.at(1).isNull()
                                               ? "SELECT fmrp_stores_qty, fmrp_po_qty FROM rep_mrp_qty WHERE fmrp_mat_desc = ? ORDER BY rowid"
                                               : "SELECT fmrp_stores_qty, fmrp_po_qty FROM rep_mrp_qty WHERE fmrp_mat_code = ?");
            ::run(find, {b.at(1).isNull() ? b.at(2) : b.at(1)});
            if (find.next()) {
                QSqlQuery up = prepared(rdb, "UPDATE rep_mrp_bn SET fmrp_stores_qty = ?, fmrp_po_qty = ?, "
                                             "fmrp_tot_qty = ROUND(fmrp_tot_qty, 2) WHERE rowid = ?");
                ::run(up, {find.value(0), find.value(1), b.at(0)});
            } else {
                QSqlQuery up = prepared(rdb, "UPDATE rep_mrp_bn SET fmrp_tot_qty = ROUND(fmrp_tot_qty, 2) WHERE rowid = ?");
                ::run(up, {b.at(0)});
            }
        }
    }
};

// Every row of the three tables as text, sorted, numbers to 4 decimals.
QStringList snapshot(const QSqlDatabase &rdb)
{
    QStringList out;
    for (const char *sql : {"SELECT 'r', * FROM rep_mrp", "SELECT 'q', * FROM rep_mrp_qty", "SELECT 'b', * FROM rep_mrp_bn"}) {
        QSqlQuery q(rdb);
        q.exec(QString::fromLatin1(sql));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                cells << (v.isNull() ? QStringLiteral("~")
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 4)
                                                            : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the call's wall-clock time in seconds.
double timed(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "usage: bench_mrp DIR [--ours | --stepwise | --deep]\n";
        return 2;
    }
    const QString dir = args.at(1);
    // With no mode, or a mode not recognised, both runs are timed and compared.
    const QString mode = args.value(2);
    const bool deep = mode == QLatin1String("--deep");
    const Shape shape = deep ? Shape{6, 300, 150} : Shape{};
    try {
        // The firm is generated only when tarv.mdb is missing. An existing folder is reused
        // whatever shape it was made with, so --deep on a folder generated without it times the
        // mid-sized firm.
        if (!QFileInfo(QDir(dir).filePath("tarv.mdb")).isFile()) {
            const QString why = StoreSetup::createDataFolder(dir);
            if (!why.isEmpty()) {
                out << why << "\n";
                return 1;
            }
            QSqlDatabase g;
            Connections::openFile(g, QStringLiteral("generate"), QDir(dir).filePath("tarv.mdb"));
            const double s = timed([&] { generate(g, shape); });
            Connections::close(g);
            out << "Generated the firm in " << QString::number(s, 'f', 1) << " s\n";
        }
        // Set before opening, so that mainStorePath and dataDir point into `dir`.
        Session::setDataDir(dir);
        QSqlDatabase db, rdb;
        Connections::openFile(db, QStringLiteral("bench"), Session::mainStorePath());
        Connections::openScratch(rdb, QStringLiteral("bench_reps"), Session::dataDir());

        double ours = 0, stepwise = 0;
        QStringList oursRows;
        // Our run is skipped only for --stepwise. --ours and --deep stop after printing; --deep
        // stops because the step-by-step walk stops at three levels.
        if (mode != QLatin1String("--stepwise")) {
            MrpConsolidation::Result r;
            ours = timed([&] { r = MrpConsolidation(db, rdb).run(); });
            out << "Our run: " << QString::number(ours, 'f', 3) << " s for " << r.projects << " projects, "
                << r.requirements << " requirement rows, " << r.stockRows << " stock rows, " << r.bottlenecks
                << " bottlenecks\n";
            out.flush();
            if (mode == QLatin1String("--ours") || deep)
                return 0;
            // Taken before Stepwise clears the tables.
            oursRows = snapshot(rdb);
        }
        stepwise = timed([&] { Stepwise{db, rdb}.run(); });
        out << "Step-by-step run: " << QString::number(stepwise, 'f', 3) << " s\n";
        if (mode == QLatin1String("--stepwise"))
            return 0;
        const QStringList stepRows = snapshot(rdb);
        out << "Same rows: " << (stepRows == oursRows ? "yes" : "NO") << " (" << oursRows.size() << " rows)\n";
        // The lists are sorted, so one extra or missing row shifts every row after it. The first
        // difference shown is where the two lists part, within their common length.
        if (stepRows != oursRows) {
            for (int i = 0; i < std::min(oursRows.size(), stepRows.size()); ++i)
                if (oursRows.at(i) != stepRows.at(i)) {
                    out << "  first difference:\n  ours " << oursRows.at(i) << "\n  step " << stepRows.at(i) << "\n";
                    break;
                }
        }
        out << "Ratio: " << QString::number(stepwise / ours, 'f', 1) << " times faster\n";
        // The exit status depends only on the rows matching, not on the timings.
        return stepRows == oursRows ? 0 : 1;
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
}
