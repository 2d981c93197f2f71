#pragma once
// Rows a test needs, written the way the stores hold them, so no test types
// out the receipt or issue columns again. Fields left out stay Null (or 0
// where the stores never hold Null).
#include "support/testfolder.h"

#include <QDate>
#include <QString>

namespace Fixtures {

struct Material
{
    QString code;
    QString desc;
    QString units = QStringLiteral("Nos");
    QString category;
};

inline void add(TestFolder &tf, const Material &m)
{
    tf.exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_category) "
                           "VALUES (?,?,?,?)"),
            {m.code, m.desc, m.units, m.category});
}

// One receipt row (a batch of stock). `balance` is what is still on the
// shelf: the accepted quantity less what issue lines took.
struct Receipt
{
    QString grr;
    QString material;
    double received = 0;
    double accepted = 0;
    double balance = 0;
    double amount = 0;
    QDate date{};      // none: an undated row, as the opening balance
    QString po{};      // none: Null
    QString location{}; // none: Null
};

inline void add(TestFolder &tf, const Receipt &r)
{
    auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    tf.exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, "
                           "ferm_qty_accepted, ferm_balance_qty, ferm_amt_paid, ferm_location) VALUES (?,?,?,?,?,?,?,?,?)"),
            {r.grr, orNull(r.po), r.material, r.date.isValid() ? QVariant(r.date) : QVariant(), r.received, r.accepted,
             r.balance, r.amount, orNull(r.location)});
}

// One issue line: `qty` drawn from the receipt row (GRR number, material).
struct IssueLine
{
    QString mir;
    QString grr;
    QString material;
    double qty = 0;
    QDate date;
    QVariant cost = 0.0;
};

inline void add(TestFolder &tf, const IssueLine &l)
{
    tf.exec(QStringLiteral("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_mir_qty, ferm_issued_qty, "
                           "ferm_issued_dt, ferm_cost) VALUES (?,?,?,?,?,?,?)"),
            {l.mir, l.grr, l.material, l.qty, l.qty, l.date.isValid() ? QVariant(l.date) : QVariant(), l.cost});
}

// Makes the store refuse, as a full disk would, every row written to `table`
// (inserted or changed) for which `condition` holds; the condition names the
// row's columns as NEW.column. The error says "disk full". For tests of what
// a failure half way leaves behind, on either engine.
inline void refuseRows(TestFolder &tf, const QString &table, const QString &condition)
{
    if (TestFolder::onServer()) {
        Db::execPlain(tf.db(), QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                              "BEGIN IF %2 THEN RAISE EXCEPTION 'disk full'; END IF; RETURN NEW; END $$")
                                   .arg(table, condition));
        Db::execPlain(tf.db(), QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                                              "EXECUTE FUNCTION refuse_%1()")
                                   .arg(table));
        return;
    }
    for (const char *event : {"INSERT", "UPDATE"})
        tf.exec(QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(table, QLatin1String(event), condition));
}

} // namespace Fixtures
