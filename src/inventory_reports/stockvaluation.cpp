#include "inventory_reports/stockvaluation.h"

#include <QHash>

#include <algorithm>

#include "db/bulkwriter.h"
#include "inventory_reports/codekey.h"

#include "db/db.h"
#include "db/dialect.h"
#include "db/textkey.h"
#include "stores/stockrecords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

namespace {

// The open receipt rows in store order, read front to back (a unary plus keeps
// the engine from a detour through an index for what is most of the table),
// and the materials of the master in code order, a code entered twice taken
// once with its first description.
const QString kOpenBatches = QStringLiteral(
    "SELECT ferm_mat_code, ferm_balance_qty, ferm_amt_paid, ferm_qty_accepted, ferm_qty_recd "
    "FROM matl_receipts WHERE %1 > 0 ORDER BY id");
const QString kMaterials = QStringLiteral(
    "SELECT ferm_mat_code, ferm_matl_desc, ferm_category FROM master_matl "
    "WHERE id IN (SELECT MIN(id) FROM master_matl GROUP BY ferm_mat_code) ORDER BY ferm_mat_code");

struct Valued
{
    QString code;
    QVariant desc;
    QString category;
    double qty = 0;
    double value = 0;
};

// The materials of the master holding stock, in code order, with their
// quantity and value; `count` gets the number of open receipt rows read.
QVector<Valued> valued(const QSqlDatabase &db, Progress &progress, int &count)
{
    // Each material's rows add up in store order. The master compares codes
    // without letter case, so materials are found by their code's TextKey.
    QVector<Valued> materials;
    QHash<QString, int> indexOf;
    {
        BulkReader q(db, kMaterials, {}, QStringLiteral("Reading the materials"));
        while (q.next()) {
            indexOf.insert(TextKey::key(q.text(0)), int(materials.size()));
            materials.push_back({q.text(0), q.value(1), q.text(2), 0.0, 0.0});
        }
    }
    QVector<bool> held(materials.size(), false);
    count = 0;
    {
        BulkReader q(db, kOpenBatches.arg(Dialect(db).scanned(QStringLiteral("ferm_balance_qty"))), {},
                     QStringLiteral("Reading the stock"));
        while (q.next()) {
            const auto it = indexOf.constFind(TextKey::key(q.text(0)));
            if (it == indexOf.constEnd())
                continue; // a receipt of a material no longer in the master
            Valued &v = materials[*it];
            held[*it] = true;
            const double balance = q.number(1);
            v.qty += balance;
            v.value += balance * StockRecords::receiptPrice(q.number(2), q.number(3), q.number(4));
            ++count;
            if (Progress::due(count))
                progress.report(StockValuation::computingText(), count);
        }
    }
    QVector<Valued> rows;
    for (int i = 0; i < materials.size(); ++i)
        if (held.at(i))
            rows.push_back(materials.at(i));
    return rows;
}

} // namespace

int StockValuation::run()
{
    m_progress->report(computingText(), 1);
    int count = 0;
    const QVector<Valued> rows = valued(m_db, *m_progress, count);

    m_progress->report(cleaningText(), count);
    Transaction tx(m_scratch, QStringLiteral("Writing the stock report"));
    Db::exec(m_scratch, QStringLiteral("DELETE FROM dummy_report"), {}, QStringLiteral("Cleaning up the stock report"));
    BulkInsert ins(m_scratch, QStringLiteral("dummy_report"),
                   {QStringLiteral("rep_mat_code"), QStringLiteral("rep_mat_desc"), QStringLiteral("rep_mat_bal"),
                    QStringLiteral("rep_mat_amt")},
                   QStringLiteral("Writing the stock report"));
    for (const Valued &v : rows)
        ins.text(v.code).value(v.desc).number(v.qty).number(v.value).row();
    ins.finish();
    tx.commit();

    m_progress->report(computingText(), count);
    m_progress->finish();
    return int(rows.size());
}

QVector<MaterialHolding> StockValuation::holdings() const
{
    int count = 0;
    QVector<MaterialHolding> out;
    for (const Valued &v : valued(m_db, Progress::silent(), count))
        out.push_back({v.code, v.category.trimmed(), v.qty, v.value});
    return out;
}

QVector<CategoryValue> StockValuation::byCategory() const
{
    return byCategory(holdings());
}

QVector<CategoryValue> StockValuation::byCategory(const QVector<MaterialHolding> &holdings)
{
    QVector<CategoryValue> out;
    QHash<QString, int> at;
    for (const MaterialHolding &h : holdings) {
        const QString key = TextKey::key(h.category);
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            it = at.insert(key, int(out.size()));
            out.push_back({h.category, 0.0});
        }
        out[*it].value += h.value;
    }
    std::sort(out.begin(), out.end(),
              [](const CategoryValue &a, const CategoryValue &b) { return TextKey::less(a.category, b.category); });
    return out;
}
