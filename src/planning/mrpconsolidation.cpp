#include "planning/mrpconsolidation.h"

#include "db/textkey.h"

#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/sqlitefile.h"
#include "planning/bomexplosion.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace {

const QString kMadeInhouse = QStringLiteral("Made Inhouse");

const QString kOpenProgram = QStringLiteral(
    "SELECT fmrp_product, fmrp_prod_dt FROM fmrp_prod_pgm WHERE fmrp_closed = 'NO' ORDER BY id");
const QString kProjectLines = QStringLiteral(
    "SELECT ferm_po_no, ferm_product, ferm_item_qty FROM co_items ORDER BY id");
// Every receipt row once, front to back: a scan is far cheaper than
// grouping the rows in the store, whose index order is not the rows' order.
const QString kReceipts = QStringLiteral(
    "SELECT ferm_mat_code, ferm_pono, ferm_balance_qty, ferm_qty_recd FROM matl_receipts");
const QString kOrderLines = QStringLiteral(
    "SELECT ferm_po_no, ferm_mat_code, ferm_item_qty FROM po_items ORDER BY id");
const QString kDescriptions = QStringLiteral(
    "SELECT ferm_mat_code, ferm_matl_desc FROM master_matl ORDER BY id");

// Rounds to 2 decimals, halves to even. Most values are far from a half
// cent and take the quick way; the rest are decided on their decimal text.
double round2(double v)
{
    const double r = v * 100.0;
    const double f = r - std::floor(r);
    if (std::fabs(f - 0.5) > 1e-6 && std::isfinite(r))
        return std::nearbyint(r) / 100.0;
    return Values::round2(v);
}

class Names
{
public:
    int id(const QString &folded)
    {
        const auto it = m_ids.constFind(folded);
        if (it != m_ids.constEnd())
            return *it;
        const int n = int(m_ids.size());
        m_ids.insert(folded, n);
        return n;
    }
    int find(const QString &folded) const { return m_ids.value(folded, -1); }
    int size() const { return int(m_ids.size()); }

private:
    QHash<QString, int> m_ids;
};

struct Key
{
    int project, product, a, s, t, component;
    bool operator==(const Key &o) const
    {
        return project == o.project && product == o.product && a == o.a && s == o.s && t == o.t
            && component == o.component;
    }
};
size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.project, k.product, k.a, k.s, k.t, k.component);
}

// The texts written into the scratch tables, each converted to UTF-8 once:
// the same project, product and path names repeat on a hundred thousand rows.
// A text is known by its number; -1 stands for Null.
class Texts
{
public:
    int of(const QVariant &v) { return v.isNull() ? -1 : of(v.toString()); }
    int of(const QString &text)
    {
        const auto it = m_ids.constFind(text);
        if (it != m_ids.constEnd())
            return *it;
        const int n = int(m_text.size());
        m_ids.insert(text, n);
        m_text.push_back(text);
        m_utf8.push_back(text.toUtf8());
        return n;
    }
    QString text(int id) const { return id < 0 ? QString() : m_text.at(id); }
    void bind(BulkInsert &w, int id) const
    {
        if (id < 0)
            w.null();
        else
            w.utf8(m_utf8.at(id));
    }

private:
    QHash<QString, int> m_ids;
    QVector<QString> m_text;
    QVector<QByteArray> m_utf8;
};

struct Requirement
{
    int project, product;
    int a, s, t;             // the path's sub-assemblies
    int code, desc, nature;  // Texts numbers
    double unit = 0;
    double total = 0;
    int material = -1; // -1: an item without a material code
};

struct Stock
{
    int code;
    QVariant desc;
    double stores = 0;
    QVariant onOrder;
};

struct Bottleneck
{
    int code, desc, nature;
    double total = 0;
    int stock = -1; // the rep_mrp_qty row it copies
};

// Stock: the balances of all the material's receipt rows; a material without
// receipts gets no figures. On order: each order line less what was received
// against that order for the material, open and closed orders alike (an
// order with two lines of one material has its receipts taken off for each
// line). Per material of the bills, by its number there.
class StockFigures
{
public:
    StockFigures(const QSqlDatabase &db, const BomExplosion &bills)
        : stores(bills.materialCount(), 0.0), onOrder(bills.materialCount(), 0.0),
          received(bills.materialCount(), false), ordered(bills.materialCount(), false),
          descs(bills.materialCount()), m_bills(bills), m_reading(db)
    {
        m_reading.start([this] { read(); });
    }
    void wait() { m_reading.wait(); }

    QVector<double> stores, onOrder;
    QVector<bool> received, ordered;
    QVector<QVariant> descs;

private:
    // Codes as the store spells them, each looked up once. The key is the
    // stored UTF-8, so the hundreds of thousands of rows that repeat a code
    // are looked up without a copy of it.
    int materialOf(const QByteArray &code)
    {
        auto it = m_spelled.constFind(code);
        if (it == m_spelled.constEnd())
            it = m_spelled.insert(QByteArray(code.constData(), code.size()),
                                  m_bills.findMaterial(TextKey::key(QString::fromUtf8(code))));
        return *it;
    }

    void read()
    {
        struct OrderLine
        {
            int material;
            int pair;
            double qty;
        };
        QVector<OrderLine> orderLines;
        QVector<double> receivedOnOrder;     // per order and material
        QHash<qint64, int> pairs;            // (order, material) -> receivedOnOrder
        QHash<QByteArray, int> orderSpelled; // order number as spelled (UTF-8) -> order
        Names orders;
        {
            BulkReader q(m_reading, kOrderLines, {}, QStringLiteral("Reading the purchase orders"));
            while (q.next()) {
                const int m = materialOf(q.utf8(1));
                if (m < 0 || q.isNull(0))
                    continue;
                const QString po = q.text(0);
                const int o = orders.id(TextKey::key(po));
                orderSpelled.insert(po.toUtf8(), o);
                const qint64 key = (qint64(o) << 32) | quint32(m);
                auto it = pairs.constFind(key);
                if (it == pairs.constEnd()) {
                    it = pairs.insert(key, int(receivedOnOrder.size()));
                    receivedOnOrder.push_back(0.0);
                }
                orderLines.push_back({m, *it, q.number(2)});
            }
        }
        {
            BulkReader q(m_reading, kReceipts, {}, QStringLiteral("Reading the stock"));
            while (q.next()) {
                const int m = materialOf(q.utf8(0));
                if (m < 0)
                    continue;
                stores[m] += q.number(2);
                received[m] = true;
                if (q.isNull(1) || pairs.isEmpty())
                    continue;
                const QByteArray po = q.utf8(1);
                auto o = orderSpelled.constFind(po);
                if (o == orderSpelled.constEnd())
                    o = orderSpelled.insert(QByteArray(po.constData(), po.size()),
                                            orders.find(TextKey::key(QString::fromUtf8(po))));
                if (*o < 0)
                    continue;
                const auto it = pairs.constFind((qint64(*o) << 32) | quint32(m));
                if (it != pairs.constEnd())
                    receivedOnOrder[*it] += q.number(3);
            }
        }
        for (const OrderLine &l : orderLines) {
            onOrder[l.material] += l.qty - receivedOnOrder.at(l.pair);
            ordered[l.material] = true;
        }
        QVector<bool> described(descs.size(), false);
        BulkReader q(m_reading, kDescriptions, {}, QStringLiteral("Reading the materials"));
        while (q.next()) {
            const int m = materialOf(q.utf8(0));
            if (m >= 0 && !described[m]) {
                described[m] = true;
                descs[m] = q.value(1);
            }
        }
    }

    const BomExplosion &m_bills;
    QHash<QByteArray, int> m_spelled;
    BackgroundReading m_reading;
};

// The projects to plan, each once however many open entries it has (letter
// case aside), in the order first listed.
struct Planned
{
    QStringList projects;
    QHash<QString, int> index; // folded project -> position
};

Planned distinctProjects(const QStringList &list)
{
    Planned planned;
    for (const QString &p : list) {
        const QString k = TextKey::key(p);
        if (planned.index.contains(k))
            continue;
        planned.index.insert(k, int(planned.projects.size()));
        planned.projects << p;
    }
    return planned;
}

// Empties the three scratch tables, in the caller's transaction.
void clearScratch(const QSqlDatabase &scratch, const QString &doing)
{
    for (const char *t : {"rep_mrp", "rep_mrp_qty", "rep_mrp_bn"})
        Db::exec(scratch, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {}, doing);
}

struct ProjectLine
{
    QString product;
    double qty;
};

// The products ordered for the planned projects, every customer's, per
// project in store order.
QVector<QVector<ProjectLine>> plannedLines(const QSqlDatabase &db, const Planned &planned)
{
    QVector<QVector<ProjectLine>> lines(planned.projects.size());
    BulkReader q(db, kProjectLines, {}, QStringLiteral("Reading the projects' products"));
    while (q.next()) {
        const int p = planned.index.value(TextKey::key(q.text(0)), -1);
        if (p >= 0)
            lines[p].push_back({q.text(1), q.number(2)});
    }
    return lines;
}

// The requirement rows of the planned lines, walked through the bills as
// material estimation walks them: one per project, product, path and
// component, in the order first reached, totals rounded.
QVector<Requirement> explode(const BomExplosion &bills, const Planned &planned,
                             const QVector<QVector<ProjectLine>> &lines, Texts &texts, Progress &progress)
{
    struct ItemTexts
    {
        int code = -2, desc = -1, nature = -1; // code -2: not yet looked at
    };
    QVector<ItemTexts> itemTexts(bills.itemCount());
    auto textsOf = [&](const BomExplosion::Item &item) -> const ItemTexts & {
        ItemTexts &t = itemTexts[item.serial];
        if (t.code == -2)
            t = {texts.of(item.code), texts.of(item.desc), texts.of(item.nature)};
        return t;
    };
    const int made = texts.of(kMadeInhouse);
    QVector<Requirement> reqs;
    QHash<Key, int> index;
    int count = 0;
    auto step = [&] {
        ++count;
        if (Progress::due(count))
            progress.report(MrpConsolidation::bomText(), count);
    };
    for (int p = 0; p < planned.projects.size(); ++p) {
        const int project = texts.of(planned.projects.at(p));
        for (const ProjectLine &line : lines[p]) {
            const int x = bills.product(line.product);
            if (x < 0)
                continue;
            const int product = texts.of(line.product);
            auto visit = [&](const BomExplosion::Visit &v) {
                const Key k{p, x, v.s1, v.s2, v.s3, v.item->component};
                const double total = round2(v.total);
                const auto it = index.constFind(k);
                if (it != index.constEnd()) {
                    reqs[*it].total += total;
                    return;
                }
                using R = BomExplosion::Reach;
                const BomExplosion::Item &item = *v.item;
                const ItemTexts &own = textsOf(item);
                int a = -1, s = -1, t = -1, code = own.code, desc = own.desc, nature = own.nature;
                switch (v.reach) {
                case R::ProductItem:
                    desc = item.hasCode ? -1 : own.desc;
                    break;
                case R::AssemblyWithoutBill:
                    a = textsOf(*v.b).desc;
                    code = -1;
                    break;
                case R::FirstLevelItem:
                    a = textsOf(*v.b).desc;
                    break;
                case R::SecondWithoutBill:
                    a = textsOf(*v.b).desc;
                    code = -1;
                    nature = made;
                    break;
                case R::SecondLevelItem:
                    a = textsOf(*v.b).desc;
                    s = textsOf(*v.a1).desc;
                    break;
                case R::ThirdWithoutBill:
                    a = textsOf(*v.b).desc;
                    s = textsOf(*v.a1).desc;
                    code = -1;
                    nature = made;
                    break;
                case R::ThirdLevelItem:
                    a = textsOf(*v.b).desc;
                    s = textsOf(*v.a1).desc;
                    t = textsOf(*v.a2).desc;
                    break;
                }
                index.insert(k, int(reqs.size()));
                reqs.push_back({project, product, a, s, t, code, desc, nature, item.unit, total,
                                code < 0 ? -1 : item.material});
            };
            bills.explode(line.product, line.qty, visit, step);
        }
    }
    for (Requirement &r : reqs)
        r.total = round2(r.total);
    progress.report(MrpConsolidation::bomText(), count);
    return reqs;
}

// Per material of the bills, the code it was first written with on a
// requirement row; -1 for a material no row names.
QVector<int> firstSpellings(const QVector<Requirement> &reqs, int materialCount)
{
    QVector<int> spelling(materialCount, -1);
    for (const Requirement &r : reqs)
        if (r.material >= 0 && spelling[r.material] < 0)
            spelling[r.material] = r.code;
    return spelling;
}

// Writes the requirement rows (rep_mrp), in the caller's transaction.
void writeRequirements(const QSqlDatabase &scratch, const QVector<Requirement> &reqs, const Texts &texts,
                       const QString &doing)
{
    // A hundred thousand requirement rows are inserted faster into a bare
    // table whose indexes are then built in one sorted pass than into
    // indexes grown row by row. The indexes are taken down and put back
    // exactly as the store defines them, inside the transaction: a failed
    // run leaves them as they were.
    IndexesSetAside indexes(scratch, QStringLiteral("rep_mrp"), doing);
    {
        BulkInsert ins(scratch, QStringLiteral("rep_mrp"),
                       {QStringLiteral("fvq_ep_proj_id"), QStringLiteral("fmrp_product"), QStringLiteral("fmrp_assly"),
                        QStringLiteral("fmrp_sub_assly"), QStringLiteral("fmrp_sub_sub_assly"),
                        QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_item_desc"), QStringLiteral("fmrp_nature"),
                        QStringLiteral("fmrp_unit_qty"), QStringLiteral("fmrp_tot_qty")},
                       QStringLiteral("Writing the requirements"));
        for (const Requirement &r : reqs) {
            for (int t : {r.project, r.product, r.a, r.s, r.t, r.code, r.desc, r.nature})
                texts.bind(ins, t);
            ins.number(r.unit).number(r.total);
            ins.row();
        }
        ins.finish();
    }
    indexes.rebuild();
}

// The stock rows: the materials the requirements name that were ever
// received, in code order (letter case aside), each under the code it was
// first written with.
struct StockRows
{
    QVector<Stock> rows;
    QVector<int> ofMaterial;     // material -> row, -1 without one
    QHash<QString, int> byDesc;  // folded description -> its first row
};

StockRows stockRows(const StockFigures &figures, const QVector<int> &spelling, const Texts &texts)
{
    const int materialCount = int(spelling.size());
    QVector<int> stocked;
    QVector<QString> sortKeys(materialCount);
    for (int m = 0; m < materialCount; ++m)
        if (spelling[m] >= 0 && figures.received[m]) {
            stocked.push_back(m);
            sortKeys[m] = TextKey::key(texts.text(spelling[m]));
        }
    std::sort(stocked.begin(), stocked.end(), [&](int x, int y) { return TextKey::less(sortKeys[x], sortKeys[y]); });
    StockRows out;
    out.ofMaterial.fill(-1, materialCount);
    for (int m : stocked) {
        const QVariant &desc = figures.descs[m];
        out.ofMaterial[m] = int(out.rows.size());
        out.rows.push_back({spelling[m], desc, figures.stores[m],
                            figures.ordered[m] ? QVariant(figures.onOrder[m]) : QVariant()});
        if (!desc.isNull()) {
            const QString k = TextKey::key(desc.toString());
            if (!out.byDesc.contains(k))
                out.byDesc.insert(k, out.ofMaterial[m]);
        }
    }
    return out;
}

// The bottlenecks: the requirements of all projects totalled per material,
// items without a code per description, in the order first met; each with
// the stock row of its material (or of its description) when there is one.
QVector<Bottleneck> totalBottlenecks(const QVector<Requirement> &reqs, const StockRows &stock, const Texts &texts,
                                     int materialCount, Progress &progress)
{
    QVector<Bottleneck> bottlenecks;
    QVector<int> byMaterial(materialCount, -1);
    QHash<QString, int> byDesc;
    int n = 0;
    for (const Requirement &r : reqs) {
        int *group = nullptr;
        if (r.material >= 0) {
            group = &byMaterial[r.material];
        } else {
            const QString k = TextKey::key(texts.text(r.desc));
            auto it = byDesc.find(k);
            if (it == byDesc.end())
                it = byDesc.insert(k, -1);
            group = &*it;
        }
        if (*group < 0) {
            const int found = r.material >= 0 ? stock.ofMaterial[r.material]
                                              : stock.byDesc.value(TextKey::key(texts.text(r.desc)), -1);
            *group = int(bottlenecks.size());
            bottlenecks.push_back({r.material >= 0 ? r.code : -1, r.desc, r.nature, 0.0, found});
        }
        bottlenecks[*group].total += r.total;
        if (Progress::due(++n))
            progress.report(MrpConsolidation::bottleneckText(), n);
    }
    return bottlenecks;
}

// Writes the stock rows (rep_mrp_qty), in the caller's transaction.
void writeStock(const QSqlDatabase &scratch, const StockRows &stock, const Texts &texts)
{
    BulkInsert ins(scratch, QStringLiteral("rep_mrp_qty"),
                   {QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_stores_qty"),
                    QStringLiteral("fmrp_po_qty")},
                   QStringLiteral("Writing the stock and order figures"));
    for (const Stock &s : stock.rows) {
        texts.bind(ins, s.code);
        ins.value(s.desc).number(s.stores).value(s.onOrder);
        ins.row();
    }
    ins.finish();
}

// Writes the bottleneck rows (rep_mrp_bn), totals rounded, with the figures
// of their stock rows; in the caller's transaction.
void writeBottlenecks(const QSqlDatabase &scratch, const QVector<Bottleneck> &bottlenecks, const StockRows &stock,
                      const Texts &texts)
{
    BulkInsert ins(scratch, QStringLiteral("rep_mrp_bn"),
                   {QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_nature"),
                    QStringLiteral("fmrp_tot_qty"), QStringLiteral("fmrp_stores_qty"), QStringLiteral("fmrp_po_qty")},
                   QStringLiteral("Writing the bottlenecks"));
    for (const Bottleneck &b : bottlenecks) {
        const Stock *s = b.stock >= 0 ? &stock.rows.at(b.stock) : nullptr;
        for (int t : {b.code, b.desc, b.nature})
            texts.bind(ins, t);
        ins.number(round2(b.total));
        ins.value(s ? QVariant(s->stores) : QVariant()).value(s ? s->onOrder : QVariant());
        ins.row();
    }
    ins.finish();
}

} // namespace

QVector<MrpConsolidation::ProgramEntry> MrpConsolidation::openProgram(const QSqlDatabase &db)
{
    QVector<ProgramEntry> out;
    QSqlQuery q = Db::exec(db, kOpenProgram, {}, QStringLiteral("Reading the production program"));
    while (q.next())
        out.push_back({q.value(0).toString(), q.value(1)});
    return out;
}

MrpConsolidation::Result MrpConsolidation::run()
{
    QStringList projects;
    for (const ProgramEntry &e : openProgram(m_db))
        projects << e.project;
    return run(projects);
}

MrpConsolidation::Result MrpConsolidation::run(const QStringList &projectList)
{
    const QString doing = QStringLiteral("Consolidating material requirements");
    Result result;
    m_progress->report(cleaningText(), 1);
    m_progress->report(bomText(), 1);

    const Planned planned = distinctProjects(projectList);
    result.projects = int(planned.projects.size());
    if (planned.projects.isEmpty()) {
        Transaction tx(m_scratch, doing);
        clearScratch(m_scratch, doing);
        tx.commit();
        m_progress->finish();
        result.nothingToPlan = true;
        return result;
    }

    const BomExplosion bills(m_db);
    // Stock and order figures of every material the bills name, read on a
    // second connection while the requirements are worked out and written.
    StockFigures figures(m_db, bills);

    Texts texts;
    const QVector<Requirement> reqs = explode(bills, planned, plannedLines(m_db, planned), texts, *m_progress);
    const QVector<int> spelling = firstSpellings(reqs, bills.materialCount());

    // Written together: the previous run's rows stay until this commit.
    // The requirements go first, while the stock figures are still being read.
    // The indexes of a hundred thousand rows outgrow the store's usual page
    // cache; with room for them the rows are not written out and read back
    // while they are being inserted.
    SqliteFile::LargerCache cache(m_scratch, 65536);
    Transaction tx(m_scratch, doing);
    clearScratch(m_scratch, doing);
    writeRequirements(m_scratch, reqs, texts, doing);
    figures.wait();
    const StockRows stock = stockRows(figures, spelling, texts);

    m_progress->report(bottleneckText(), 1);
    const QVector<Bottleneck> bottlenecks = totalBottlenecks(reqs, stock, texts, bills.materialCount(), *m_progress);
    m_progress->report(bottleneckText(), int(reqs.size()));
    writeStock(m_scratch, stock, texts);
    writeBottlenecks(m_scratch, bottlenecks, stock, texts);
    tx.commit();

    m_progress->report(bottleneckText(), int(bottlenecks.size()));
    m_progress->finish();
    result.requirements = int(reqs.size());
    result.stockRows = int(stock.rows.size());
    result.bottlenecks = int(bottlenecks.size());
    return result;
}
