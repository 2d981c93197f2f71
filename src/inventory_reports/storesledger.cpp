#include "inventory_reports/storesledger.h"

#include "db/bulkwriter.h"
#include "inventory_reports/codekey.h"
#include "inventory_reports/issuecosting.h"
#include "stores/stockrecords.h"

#include "db/db.h"
#include "db/dialect.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

#include <utility>

namespace {

const QString kMaterials = QStringLiteral(
    "SELECT ferm_mat_code, ferm_matl_desc FROM master_matl "
    "WHERE id IN (SELECT MIN(id) FROM master_matl GROUP BY ferm_mat_code) ORDER BY ferm_mat_code");
// The ledger reads a large part of the receipts and issue lines: each table
// once, front to back in store order (a unary plus keeps the engine from a
// detour through the date index, a lookup per row, then a sort). Receipts are
// all read: the costing prices lines at receipts of any date.
const QString kReceipts = QStringLiteral(
    "SELECT ferm_mat_code, ferm_grrno, ferm_qty_accepted, ferm_amt_paid, ferm_recd_dt, ferm_qty_recd "
    "FROM matl_receipts ORDER BY id");
const QString kIssueLines = QStringLiteral(
    "SELECT ferm_mat_code, ferm_mirno, ferm_issued_qty, ferm_cost, ferm_grrno, ferm_issued_dt, id FROM mir_grrnos "
    "WHERE %1 <= ? ORDER BY id");
// The project of an issue is that of the first header under its MIR number.
const QString kProjects = QStringLiteral("SELECT ferm_mirno, ferm_project_id FROM matl_issues ORDER BY id DESC");

struct Amounts
{
    double qty = 0;
    double value = 0;
};

// A stored figure as read: Null stays Null in the ledger.
struct Figure
{
    double value = 0;
    bool null = true;
};
Figure figure(const BulkReader &q, int column) { return {q.number(column), q.isNull(column)}; }

// Text columns are carried as the stores' UTF-8, straight back into the
// scratch table. An empty array that is null stands for Null.
QByteArray utf8Copy(const BulkReader &q, int column)
{
    if (q.isNull(column))
        return QByteArray();
    const QByteArray raw = q.utf8(column);
    return QByteArray(raw.constData(), raw.size()); // constData() is never null: empty text stays text
}

struct ReceiptLine
{
    QByteArray grr;
    Figure qty, amount;
};
struct IssueLine
{
    QByteArray mir;
    Figure qty, cost;
    QByteArray project;
};

void put(BulkInsert &ins, const QByteArray &text)
{
    if (text.isNull())
        ins.null();
    else
        ins.utf8(text);
}
void put(BulkInsert &ins, const Figure &f)
{
    if (f.null)
        ins.null();
    else
        ins.number(f.value);
}

} // namespace

int StoresLedger::run(const QDate &from, const QDate &to)
{
    return write(from, to, false, nullptr);
}

int StoresLedger::costAndRun(const QDate &from, const QDate &to, int *costed)
{
    return write(from, to, true, costed);
}

int StoresLedger::write(const QDate &from, const QDate &to, bool cost, int *costed)
{
    const QString t = to.toString(Qt::ISODate);
    const QByteArray f = from.toString(Qt::ISODate).toUtf8();
    const QByteArray tBytes = t.toUtf8();
    m_progress->report(cost ? IssueCosting::statusText() : cleaningText(), 1);

    // Hundreds of thousands of rows are matched by material code, GRR and
    // MIR number: keys are folded from the stored UTF-8 into one buffer, and
    // each material is known by a number.
    QByteArray key;
    QHash<QByteArray, int> materialIds;
    auto material = [&](QByteArrayView code) {
        auto it = materialIds.constFind(nocaseInto(key, code));
        if (it == materialIds.constEnd())
            it = materialIds.insert(key, int(materialIds.size()));
        return *it;
    };

    QHash<QByteArray, QByteArray> projectOf; // read last to first, so the first header wins
    {
        BulkReader q(m_db, kProjects, {}, QStringLiteral("Reading the projects of the issues"));
        while (q.next())
            projectOf.insert(nocaseInto(key, q.utf8(0)), utf8Copy(q, 1));
    }

    // The issue lines up to the period's end, each with its receipt row
    // (GRR number and material), which prices it and whose opening figures
    // the lines before the period reduce.
    struct Line
    {
        qint64 id;
        int pair;
        int material; // lines of the period only
        Figure qty, cost;
        QByteArray mir, project; // lines of the period only
    };
    QVector<Line> lines;
    ReceiptPricing pairs(false);
    {
        // The lines of one issue follow each other: their MIR number and
        // project are shared, not copied and looked up again.
        QByteArray mir, project;
        BulkReader q(m_db, kIssueLines.arg(Dialect(m_db).scanned(QStringLiteral("ferm_issued_dt"))), {t},
                     QStringLiteral("Reading the issues"));
        while (q.next()) {
            Line l{q.integer(6), pairs.pair(q.utf8(4), q.utf8(0)), -1, figure(q, 2), figure(q, 3), {}, {}};
            if (!(q.utf8(5) < f)) {
                l.material = material(q.utf8(0));
                if (q.isNull(1) || mir.isNull() || q.utf8(1) != mir) {
                    mir = utf8Copy(q, 1);
                    project = projectOf.value(nocaseInto(key, mir));
                }
                l.mir = mir;
                l.project = project;
            }
            lines.push_back(std::move(l));
        }
    }

    // The receipts: every row offers its price to the lines drawn from it;
    // those up to the period's end make the opening figures (before the
    // period) or are listed (in it). Rows without a date are in neither.
    struct Opening
    {
        int material;
        int pair;
        double qty, value;
    };
    QVector<Opening> openings;
    QHash<int, QVector<ReceiptLine>> receipts;
    {
        BulkReader q(m_db, kReceipts, {}, QStringLiteral("Reading the receipts"));
        while (q.next()) {
            const int pair = pairs.find(q.utf8(1), q.utf8(0));
            if (cost && pair >= 0)
                pairs.offer(pair, StockRecords::receiptPrice(q.number(3), q.number(2), q.number(5)));
            if (q.isNull(4) || tBytes < q.utf8(4))
                continue;
            if (q.utf8(4) < f)
                openings.push_back({material(q.utf8(0)), pair, q.number(2), q.number(3)});
            else
                receipts[material(q.utf8(0))].push_back({utf8Copy(q, 1), figure(q, 2), figure(q, 3)});
        }
    }

    // Every material's code and description, kept while its rows are held.
    QVector<std::pair<QByteArray, QByteArray>> names;
    {
        BulkReader q(m_db, kMaterials, {}, QStringLiteral("Reading the materials"));
        while (q.next())
            names.push_back({utf8Copy(q, 0), utf8Copy(q, 1)});
    }

    // Costing: a line without a cost, or at 0 or less, takes its quantity
    // times its receipt's price; a line whose receipt is missing keeps its
    // cost. The costs are stamped on the main store while the ledger is
    // written to the scratch store; the ledger is kept only if they are.
    BackgroundUpdate stamps(m_db, QStringLiteral("mir_grrnos"), QStringLiteral("ferm_cost"), QStringLiteral("id"),
                            QStringLiteral("Costing the material issues"));
    if (cost) {
        for (Line &l : lines) {
            if ((!l.cost.null && l.cost.value > 0) || !pairs.priced(l.pair))
                continue;
            l.cost = {l.qty.value * pairs.price(l.pair), false};
            stamps.set(l.id, l.cost.value);
        }
        stamps.start();
    }

    // Issue lines before the period add up per receipt row; those of the
    // period are listed per material.
    QVector<Amounts> issuedBefore(pairs.size());
    QHash<int, QVector<IssueLine>> issues;
    for (Line &l : lines) {
        if (l.material < 0) {
            issuedBefore[l.pair].qty += l.qty.value;
            issuedBefore[l.pair].value += l.cost.value;
        } else {
            issues[l.material].push_back({std::move(l.mir), l.qty, l.cost, std::move(l.project)});
        }
    }
    lines.clear();
    lines.squeeze();
    // Opening figures: each receipt before the period, less its issues before the period.
    QHash<int, Amounts> opening;
    for (const Opening &o : std::as_const(openings)) {
        Amounts &a = opening[o.material];
        a.qty += o.qty;
        a.value += o.value;
        if (o.pair >= 0) {
            a.qty -= issuedBefore[o.pair].qty;
            a.value -= issuedBefore[o.pair].value;
        }
    }

    m_progress->report(computingText(), 1);
    const QString what = QStringLiteral("Writing the priced stores ledger");
    Transaction tx(m_scratch, what);
    Db::exec(m_scratch, QStringLiteral("DELETE FROM dummy_report"), {}, QStringLiteral("Cleaning up the ledger"));
    IndexesSetAside indexes(m_scratch, QStringLiteral("dummy_report"), what);
    BulkInsert ins(m_scratch, QStringLiteral("dummy_report"),
                   {QStringLiteral("rep_mat_code"), QStringLiteral("rep_mat_desc"), QStringLiteral("rep_mat_bal"),
                    QStringLiteral("rep_mat_amt"), QStringLiteral("rep_grrno"), QStringLiteral("rep_qty_recd"),
                    QStringLiteral("rep_amt_recd"), QStringLiteral("rep_mirno"), QStringLiteral("rep_qty_issued"),
                    QStringLiteral("rep_amt_issued"), QStringLiteral("rep_prjid")},
                   what);
    auto nulls = [&ins](int n) {
        for (int i = 0; i < n; ++i)
            ins.null();
    };
    int count = 0;
    for (const auto &[code, desc] : std::as_const(names)) {
        const int m = materialIds.value(nocaseInto(key, code), -1);
        const Amounts open = m >= 0 ? opening.value(m) : Amounts();
        put(ins, code);
        put(ins, desc);
        ins.number(open.qty).number(open.value);
        nulls(7);
        ins.row();
        const auto rec = receipts.constFind(m);
        if (m >= 0 && rec != receipts.constEnd()) {
            put(ins, code);
            put(ins, desc);
            nulls(9);
            ins.row();
            for (const ReceiptLine &r : *rec) {
                put(ins, code);
                nulls(3);
                put(ins, r.grr);
                put(ins, r.qty);
                put(ins, r.amount);
                nulls(4);
                ins.row();
            }
        }
        const auto iss = issues.constFind(m);
        if (m >= 0 && iss != issues.constEnd()) {
            put(ins, code);
            put(ins, desc);
            nulls(9);
            ins.row();
            for (const IssueLine &l : *iss) {
                put(ins, code);
                nulls(6);
                put(ins, l.mir);
                put(ins, l.qty);
                put(ins, l.cost);
                put(ins, l.project);
                ins.row();
            }
        }
        ++count;
        if (Progress::due(count))
            m_progress->report(computingText(), count);
    }
    const int written = ins.finish();
    indexes.rebuild();
    if (cost) {
        const int n = stamps.finish();
        if (costed)
            *costed = n;
    }
    tx.commit();

    m_progress->report(computingText(), count);
    m_progress->finish();
    return written;
}
