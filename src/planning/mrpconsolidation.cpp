#include "planning/mrpconsolidation.h"

#include "db/textkey.h"

#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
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
    auto progress = [this](const QString &status, int count) {
        if (count < 0)
            m_progress->finish();
        else
            m_progress->report(status, count);
    };
    Result result;
    progress(cleaningText(), 1);
    progress(bomText(), 1);

    // A project is planned once, however many open entries it has.
    QStringList projects;
    QHash<QString, int> projectIndex;
    for (const QString &p : projectList) {
        const QString k = TextKey::key(p);
        if (projectIndex.contains(k))
            continue;
        projectIndex.insert(k, int(projects.size()));
        projects << p;
    }
    result.projects = int(projects.size());

    if (projects.isEmpty()) {
        Transaction tx(m_scratch, doing);
        for (const char *t : {"rep_mrp", "rep_mrp_qty", "rep_mrp_bn"})
            Db::exec(m_scratch, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {}, doing);
        tx.commit();
        progress(QString(), -1);
        result.nothingToPlan = true;
        return result;
    }

    // The bills, walked as material estimation walks them.
    const BomExplosion bills(m_db);

    // Stock and order figures of every material the bills name, read on a
    // second connection while the requirements are worked out and written.
    StockFigures figures(m_db, bills);

    // The lines of the planned projects, every customer's, per project in store order.
    struct Line
    {
        QString product;
        double qty;
    };
    QVector<QVector<Line>> lines(projects.size());
    {
        BulkReader q(m_db, kProjectLines, {}, QStringLiteral("Reading the projects' products"));
        while (q.next()) {
            const int p = projectIndex.value(TextKey::key(q.text(0)), -1);
            if (p >= 0)
                lines[p].push_back({q.text(1), q.number(2)});
        }
    }

    // Explosion.
    Texts texts;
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
            progress(bomText(), count);
    };
    for (int p = 0; p < projects.size(); ++p) {
        const int project = texts.of(projects.at(p));
        for (const Line &line : lines[p]) {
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
    index.clear();
    for (Requirement &r : reqs)
        r.total = round2(r.total);
    progress(bomText(), count);

    // Stock and order figures of the materials the requirements name, each
    // known by the code it was first written with.
    const int materialCount = bills.materialCount();
    QVector<int> spelling(materialCount, -1);
    QVector<bool> named(materialCount, false);
    for (const Requirement &r : reqs) {
        if (r.material >= 0 && !named[r.material]) {
            named[r.material] = true;
            spelling[r.material] = r.code;
        }
    }
    // Written together: the previous run's rows stay until this commit.
    // The requirements go first, while the stock figures are still being read.
    // The indexes of a hundred thousand rows outgrow the store's usual page
    // cache; with room for them the rows are not written out and read back
    // while they are being inserted.
    struct RoomyCache
    {
        QSqlDatabase db;
        QVariant size;
        explicit RoomyCache(const QSqlDatabase &store) : db(store)
        {
            if (db.driverName() != QLatin1String("QSQLITE"))
                return;
            size = Db::scalar(db, QStringLiteral("PRAGMA cache_size"));
            QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -65536"));
        }
        ~RoomyCache()
        {
            if (size.isValid())
                QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(size.toLongLong()));
        }
    } cache(m_scratch);
    Transaction tx(m_scratch, doing);
    for (const char *t : {"rep_mrp", "rep_mrp_qty", "rep_mrp_bn"})
        Db::exec(m_scratch, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {}, doing);
    // A hundred thousand requirement rows are inserted faster into a bare
    // table whose indexes are then built in one sorted pass than into
    // indexes grown row by row. The indexes are taken down and put back
    // exactly as the store defines them, inside the transaction: a failed
    // run leaves them as they were.
    IndexesSetAside indexes(m_scratch, QStringLiteral("rep_mrp"), doing);
    {
        BulkInsert ins(m_scratch, QStringLiteral("rep_mrp"),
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
    figures.wait();
    const QVector<double> &stores = figures.stores;
    const QVector<double> &onOrder = figures.onOrder;
    const QVector<bool> &received = figures.received;
    const QVector<bool> &ordered = figures.ordered;
    const QVector<QVariant> &descs = figures.descs;

    // In code order, letter case aside.
    QVector<int> stocked;
    QVector<QString> sortKeys(materialCount);
    for (int m = 0; m < materialCount; ++m)
        if (named[m] && received[m]) {
            stocked.push_back(m);
            sortKeys[m] = TextKey::key(texts.text(spelling[m]));
        }
    std::sort(stocked.begin(), stocked.end(), [&](int x, int y) { return TextKey::less(sortKeys[x], sortKeys[y]); });
    QVector<Stock> stock;
    QVector<int> stockOf(materialCount, -1);
    QHash<QString, int> stockByDesc;
    for (int m : stocked) {
        stockOf[m] = int(stock.size());
        stock.push_back({spelling[m], descs[m], stores[m], ordered[m] ? QVariant(onOrder[m]) : QVariant()});
        if (!descs[m].isNull()) {
            const QString k = TextKey::key(descs[m].toString());
            if (!stockByDesc.contains(k))
                stockByDesc.insert(k, stockOf[m]);
        }
    }

    // Bottlenecks: per material over all projects; items without a code by description.
    progress(bottleneckText(), 1);
    QVector<Bottleneck> bottlenecks;
    {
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
                const int found = r.material >= 0 ? stockOf[r.material]
                                                  : stockByDesc.value(TextKey::key(texts.text(r.desc)), -1);
                *group = int(bottlenecks.size());
                bottlenecks.push_back({r.material >= 0 ? r.code : -1, r.desc, r.nature, 0.0, found});
            }
            bottlenecks[*group].total += r.total;
            if (Progress::due(++n))
                progress(bottleneckText(), n);
        }
    }

    progress(bottleneckText(), int(reqs.size()));
    {
        BulkInsert ins(m_scratch, QStringLiteral("rep_mrp_qty"),
                       {QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_stores_qty"),
                        QStringLiteral("fmrp_po_qty")},
                       QStringLiteral("Writing the stock and order figures"));
        for (const Stock &s : stock) {
            texts.bind(ins, s.code);
            ins.value(s.desc).number(s.stores).value(s.onOrder);
            ins.row();
        }
        ins.finish();
    }
    {
        BulkInsert ins(m_scratch, QStringLiteral("rep_mrp_bn"),
                       {QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_nature"),
                        QStringLiteral("fmrp_tot_qty"), QStringLiteral("fmrp_stores_qty"), QStringLiteral("fmrp_po_qty")},
                       QStringLiteral("Writing the bottlenecks"));
        for (const Bottleneck &b : bottlenecks) {
            const Stock *s = b.stock >= 0 ? &stock.at(b.stock) : nullptr;
            for (int t : {b.code, b.desc, b.nature})
                texts.bind(ins, t);
            ins.number(round2(b.total));
            ins.value(s ? QVariant(s->stores) : QVariant()).value(s ? s->onOrder : QVariant());
            ins.row();
        }
        ins.finish();
    }
    tx.commit();

    progress(bottleneckText(), int(bottlenecks.size()));
    progress(QString(), -1);
    result.requirements = int(reqs.size());
    result.stockRows = int(stock.size());
    result.bottlenecks = int(bottlenecks.size());
    return result;
}
