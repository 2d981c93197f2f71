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

// The ledger's figures, gathered in phases: what it reads of the main store
// (the projects of the issues, the issue lines, the receipts, the materials),
// the costing of the lines, the opening figures, and the rows it writes.
// Hundreds of thousands of rows are matched by material code, GRR and MIR
// number: keys are folded from the stored UTF-8 into one buffer, and each
// material is known by a number.
class LedgerFigures
{
public:
    LedgerFigures(const QSqlDatabase &db, const QDate &from, const QDate &to)
        : m_db(db), m_from(from.toString(Qt::ISODate).toUtf8()), m_to(to.toString(Qt::ISODate))
    {
    }

    void readProjects();
    void readIssueLines();
    void readReceipts(bool cost);
    void readMaterials();
    void cost(BackgroundUpdate &stamps);
    void settle();
    // Returns the materials written.
    int write(BulkInsert &ins, Progress &progress);

private:
    int material(QByteArrayView code)
    {
        auto it = m_materialIds.constFind(nocaseInto(m_key, code));
        if (it == m_materialIds.constEnd())
            it = m_materialIds.insert(m_key, int(m_materialIds.size()));
        return *it;
    }

    // An issue line up to the period's end with its receipt row.
    struct Line
    {
        qint64 id;
        int pair;
        int material; // lines of the period only
        Figure qty, cost;
        QByteArray mir, project; // lines of the period only
    };
    // A receipt before the period.
    struct Opening
    {
        int material;
        int pair;
        double qty, value;
    };

    QSqlDatabase m_db;
    const QByteArray m_from;
    const QString m_to;
    QByteArray m_key;
    QHash<QByteArray, int> m_materialIds;
    QHash<QByteArray, QByteArray> m_projectOf; // read last to first, so the first header wins
    QVector<Line> m_lines;
    ReceiptPricing m_pairs{false};
    QVector<Opening> m_openings;
    QHash<int, QVector<ReceiptLine>> m_receipts;
    // Every material's code and description, kept while its rows are held.
    QVector<std::pair<QByteArray, QByteArray>> m_names;
    QHash<int, QVector<IssueLine>> m_issues;
    QHash<int, Amounts> m_opening;
};

void LedgerFigures::readProjects()
{
    BulkReader q(m_db, kProjects, {}, QStringLiteral("Reading the projects of the issues"));
    while (q.next())
        m_projectOf.insert(nocaseInto(m_key, q.utf8(0)), utf8Copy(q, 1));
}

// The issue lines up to the period's end, each with its receipt row (GRR
// number and material), which prices it and whose opening figures the lines
// before the period reduce.
void LedgerFigures::readIssueLines()
{
    // The lines of one issue follow each other: their MIR number and
    // project are shared, not copied and looked up again.
    QByteArray mir, project;
    BulkReader q(m_db, kIssueLines.arg(Dialect(m_db).scanned(QStringLiteral("ferm_issued_dt"))), {m_to},
                 QStringLiteral("Reading the issues"));
    while (q.next()) {
        Line l{q.integer(6), m_pairs.pair(q.utf8(4), q.utf8(0)), -1, figure(q, 2), figure(q, 3), {}, {}};
        if (!(q.utf8(5) < m_from)) {
            l.material = material(q.utf8(0));
            if (q.isNull(1) || mir.isNull() || q.utf8(1) != mir) {
                mir = utf8Copy(q, 1);
                project = m_projectOf.value(nocaseInto(m_key, mir));
            }
            l.mir = mir;
            l.project = project;
        }
        m_lines.push_back(std::move(l));
    }
}

// The receipts: every row offers its price to the lines drawn from it; those
// up to the period's end make the opening figures (before the period) or are
// listed (in it). Rows without a date are in neither.
void LedgerFigures::readReceipts(bool cost)
{
    const QByteArray to = m_to.toUtf8();
    BulkReader q(m_db, kReceipts, {}, QStringLiteral("Reading the receipts"));
    while (q.next()) {
        const int pair = m_pairs.find(q.utf8(1), q.utf8(0));
        if (cost && pair >= 0)
            m_pairs.offer(pair, StockRecords::receiptPrice(q.number(3), q.number(2), q.number(5)));
        if (q.isNull(4) || to < q.utf8(4))
            continue;
        if (q.utf8(4) < m_from)
            m_openings.push_back({material(q.utf8(0)), pair, q.number(2), q.number(3)});
        else
            m_receipts[material(q.utf8(0))].push_back({utf8Copy(q, 1), figure(q, 2), figure(q, 3)});
    }
}

void LedgerFigures::readMaterials()
{
    BulkReader q(m_db, kMaterials, {}, QStringLiteral("Reading the materials"));
    while (q.next())
        m_names.push_back({utf8Copy(q, 0), utf8Copy(q, 1)});
}

// Costing: a line without a cost, or at 0 or less, takes its quantity times
// its receipt's price; a line whose receipt is missing keeps its cost.
void LedgerFigures::cost(BackgroundUpdate &stamps)
{
    for (Line &l : m_lines) {
        if ((!l.cost.null && l.cost.value > 0) || !m_pairs.priced(l.pair))
            continue;
        l.cost = {l.qty.value * m_pairs.price(l.pair), false};
        stamps.set(l.id, l.cost.value);
    }
}

// Issue lines before the period add up per receipt row; those of the period
// are listed per material. The opening figures: each receipt before the
// period, less its issues before the period.
void LedgerFigures::settle()
{
    QVector<Amounts> issuedBefore(m_pairs.size());
    for (Line &l : m_lines) {
        if (l.material < 0) {
            issuedBefore[l.pair].qty += l.qty.value;
            issuedBefore[l.pair].value += l.cost.value;
        } else {
            m_issues[l.material].push_back({std::move(l.mir), l.qty, l.cost, std::move(l.project)});
        }
    }
    m_lines.clear();
    m_lines.squeeze();
    for (const Opening &o : std::as_const(m_openings)) {
        Amounts &a = m_opening[o.material];
        a.qty += o.qty;
        a.value += o.value;
        if (o.pair >= 0) {
            a.qty -= issuedBefore[o.pair].qty;
            a.value -= issuedBefore[o.pair].value;
        }
    }
}

// Per material in code order: its opening row, then its receipts and its
// issue lines of the period, each list under a heading row.
int LedgerFigures::write(BulkInsert &ins, Progress &progress)
{
    auto nulls = [&ins](int n) {
        for (int i = 0; i < n; ++i)
            ins.null();
    };
    int count = 0;
    for (const auto &[code, desc] : std::as_const(m_names)) {
        const int m = m_materialIds.value(nocaseInto(m_key, code), -1);
        const Amounts open = m >= 0 ? m_opening.value(m) : Amounts();
        put(ins, code);
        put(ins, desc);
        ins.number(open.qty).number(open.value);
        nulls(7);
        ins.row();
        const auto rec = m_receipts.constFind(m);
        if (m >= 0 && rec != m_receipts.constEnd()) {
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
        const auto iss = m_issues.constFind(m);
        if (m >= 0 && iss != m_issues.constEnd()) {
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
            progress.report(StoresLedger::computingText(), count);
    }
    return count;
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
    m_progress->report(cost ? IssueCosting::statusText() : cleaningText(), 1);
    LedgerFigures figures(m_db, from, to);
    figures.readProjects();
    figures.readIssueLines();
    figures.readReceipts(cost);
    figures.readMaterials();

    // The costs are stamped on the main store while the ledger is written to
    // the scratch store; the ledger is kept only if they are.
    BackgroundUpdate stamps(m_db, QStringLiteral("mir_grrnos"), QStringLiteral("ferm_cost"), QStringLiteral("id"),
                            QStringLiteral("Costing the material issues"));
    if (cost) {
        figures.cost(stamps);
        stamps.start();
    }
    figures.settle();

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
    const int count = figures.write(ins, *m_progress);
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
