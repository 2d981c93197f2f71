#include "planning/mrpconsolidation.h"

#include "db/textkey.h"

#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/sqlitefile.h"
#include "schema/schema.h"
#include "schema/tables.h"
#include "db/dialect.h"
#include "db/dberror.h"
#include "planning/bomexplosion.h"
#include "planning/netting.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kMadeInhouse = QStringLiteral("Made Inhouse");

const QString kOpenProgram = QStringLiteral(
    "SELECT fmrp_product, fmrp_prod_dt FROM fmrp_prod_pgm WHERE fmrp_closed = 'NO' ORDER BY id");
const QString kProjectLines = QStringLiteral(
    "SELECT ferm_po_no, ferm_product, ferm_item_qty, ferm_cust_id FROM co_items ORDER BY id");
const QString kClosedOrders = QStringLiteral(
    "SELECT co_cust_id, co_ord_id FROM fmrp_cust_ord WHERE upper(trim(co_closed))='YES'");
const QString kPathSeparator = QStringLiteral(" > ");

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
    int project, product, path, component;
    bool operator==(const Key &o) const
    {
        return project == o.project && product == o.product && path == o.path && component == o.component;
    }
};
size_t qHash(const Key &k, size_t seed = 0)
{
    return qHashMulti(seed, k.project, k.product, k.path, k.component);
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
    int a, s, t, path;       // the path's first three sub-assemblies and the whole path
    int code, desc, nature;  // Texts numbers
    double unit = 0;
    double total = 0;        // exact until written
    int material = -1;       // -1: an item without a material code
    int projectIndex = -1;
};

struct Bottleneck
{
    int code, desc, nature;
    double total = 0; // exact sum of the group's visits
    int material = -1;
};

// Per material of the plan: how it is written and what it is netted against.
struct MaterialFigures
{
    int code = -1;  // the code as first written on a requirement row
    int desc = -1;  // the master's description, else the first row's
    double stock = 0, onOrder = 0, issued = 0;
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

// Empties the scratch tables, in the caller's transaction.
void clearScratch(const QSqlDatabase &scratch, const QString &doing)
{
    for (const char *t : {"rep_mrp", "rep_mrp_qty", "rep_mrp_bn", "rep_mrp_exc"})
        Db::exec(scratch, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {}, doing);
}

// Report stores made before the whole path, the shortage and the exceptions
// were kept get them on their first run.
void upgradeScratch(const QSqlDatabase &scratch, const QString &doing)
{
    const Dialect dialect(scratch);
    auto addColumn = [&](const QString &table, const QString &column, const QString &type) {
        if (!dialect.columns(scratch, table).contains(column, Qt::CaseInsensitive))
            Db::execPlain(scratch, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type), doing);
    };
    addColumn(QStringLiteral("rep_mrp"), QStringLiteral("fmrp_path"), dialect.textType());
    addColumn(QStringLiteral("rep_mrp_bn"), QStringLiteral("fmrp_shortage"), dialect.decimalType());
    MrpConsolidation::addMissingTables(scratch, doing);
}

struct ProjectLine
{
    QString customer;
    QString product;
    double qty;
};

// The products ordered for the planned projects, per project in store order,
// except the lines whose customer order is closed; those projects are named
// among the exceptions.
QVector<QVector<ProjectLine>> plannedLines(const QSqlDatabase &db, const Planned &planned,
                                           QVector<MrpConsolidation::Exception> &exceptions)
{
    QSet<QString> closed; // folded customer + project
    auto orderKey = [](const QString &customer, const QString &project) {
        return TextKey::key(customer.trimmed()) + QChar(0x1f) + TextKey::key(project.trimmed());
    };
    {
        BulkReader q(db, kClosedOrders, {}, QStringLiteral("Reading the closed customer orders"));
        while (q.next())
            closed.insert(orderKey(q.text(0), q.text(1)));
    }
    QSet<QString> named;
    QVector<QVector<ProjectLine>> lines(planned.projects.size());
    BulkReader q(db, kProjectLines, {}, QStringLiteral("Reading the projects' products"));
    while (q.next()) {
        const int p = planned.index.value(TextKey::key(q.text(0)), -1);
        if (p < 0)
            continue;
        const QString customer = q.text(3);
        if (!closed.isEmpty() && closed.contains(orderKey(customer, q.text(0)))) {
            if (!named.contains(orderKey(customer, q.text(0)))) {
                named.insert(orderKey(customer, q.text(0)));
                exceptions.push_back({MrpConsolidation::Exception::ClosedProject, planned.projects.at(p),
                                      QString(), QString(), customer, QString()});
            }
            continue;
        }
        lines[p].push_back({customer, q.text(1), q.number(2)});
    }
    return lines;
}

struct PathTexts
{
    int a = -1, s = -1, t = -1, whole = -1;
};

// The requirement rows of the planned lines, walked through the bills to any
// depth: one per project, product, path and component, in the order first
// reached, totals exact (rounded when written).
QVector<Requirement> explode(const BomExplosion &bills, const Planned &planned,
                             const QVector<QVector<ProjectLine>> &lines, Texts &texts,
                             QVector<MrpConsolidation::Exception> &exceptions, Progress &progress)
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
    QHash<int, PathTexts> paths;
    auto pathTexts = [&](const BomExplosion::DeepVisit &v) -> PathTexts {
        const auto it = paths.constFind(v.pathId);
        if (it != paths.constEnd())
            return *it;
        PathTexts t;
        QStringList names;
        const QVector<const BomExplosion::Item *> &path = *v.path;
        for (int i = 0; i < path.size(); ++i) {
            const int name = textsOf(*path.at(i)).desc;
            if (i < 3)
                (i == 0 ? t.a : i == 1 ? t.s : t.t) = name;
            names << texts.text(name).trimmed();
        }
        t.whole = names.isEmpty() ? -1 : texts.of(names.join(kPathSeparator));
        paths.insert(v.pathId, t);
        return t;
    };
    const int made = texts.of(kMadeInhouse);
    QVector<Requirement> reqs;
    QHash<Key, int> index;
    QSet<Key> noted; // items already named among the exceptions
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
            if (x < 0) {
                exceptions.push_back({MrpConsolidation::Exception::ProductWithoutBill, planned.projects.at(p),
                                      line.product, QString(), line.customer, QString()});
                continue;
            }
            const int product = texts.of(line.product);
            auto visit = [&](const BomExplosion::DeepVisit &v) {
                const BomExplosion::Item &item = *v.item;
                const Key k{p, x, v.pathId, item.component};
                if ((v.withoutBill || item.qty == 0) && !noted.contains(k)) {
                    noted.insert(k);
                    exceptions.push_back({item.qty == 0 ? MrpConsolidation::Exception::ZeroQuantity
                                                        : MrpConsolidation::Exception::PlannedByName,
                                          planned.projects.at(p), line.product, item.desc.toString().trimmed(),
                                          line.customer, QString()});
                }
                const auto it = index.constFind(k);
                if (it != index.constEnd()) {
                    reqs[*it].total += v.total;
                    return;
                }
                const ItemTexts &own = textsOf(item);
                PathTexts path = pathTexts(v);
                int code = own.code, nature = own.nature;
                if (v.withoutBill) {
                    code = -1;
                    nature = made;
                    // Named in the product's own bill, it stands as its own
                    // first-level sub-assembly.
                    if (v.path->isEmpty())
                        path.a = path.whole = own.desc;
                }
                index.insert(k, int(reqs.size()));
                reqs.push_back({project, product, path.a, path.s, path.t, path.whole, code, own.desc, nature,
                                item.unit, v.total, item.hasCode && !v.withoutBill ? item.material : -1, p});
            };
            bills.walk(line.product, line.qty, visit, step);
        }
    }
    progress.report(MrpConsolidation::bomText(), count);
    return reqs;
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
                        QStringLiteral("fmrp_path"), QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_item_desc"),
                        QStringLiteral("fmrp_nature"), QStringLiteral("fmrp_unit_qty"), QStringLiteral("fmrp_tot_qty")},
                       QStringLiteral("Writing the requirements"));
        for (const Requirement &r : reqs) {
            for (int t : {r.project, r.product, r.a, r.s, r.t, r.path, r.code, r.desc, r.nature})
                texts.bind(ins, t);
            ins.number(r.unit).number(round2(r.total));
            ins.row();
        }
        ins.finish();
    }
    indexes.rebuild();
}

// Every material of the plan as written: its code as first written on a
// requirement row, the master's description (else that row's).
QVector<MaterialFigures> spellMaterials(const QVector<Requirement> &reqs, const QHash<QString, QString> &master,
                                        Texts &texts, int materialCount)
{
    QVector<MaterialFigures> figures(materialCount);
    for (const Requirement &r : reqs) {
        if (r.material < 0)
            continue;
        MaterialFigures &f = figures[r.material];
        if (f.code >= 0)
            continue;
        f.code = r.code;
        const auto it = master.constFind(StoresPosition::fold(texts.text(r.code)));
        f.desc = it == master.constEnd() || it->isNull() ? r.desc : texts.of(*it);
    }
    return figures;
}

// The netting figures of every material of the plan: stock, what open orders
// still expect, and what was issued to each project, counted up to that
// project's own requirement.
void netMaterials(QVector<MaterialFigures> &figures, const QVector<Requirement> &reqs, const Planned &planned,
                  const StoresPosition &stores, const Texts &texts)
{
    QVector<QString> folded(figures.size());
    for (int m = 0; m < figures.size(); ++m) {
        MaterialFigures &f = figures[m];
        if (f.code < 0)
            continue;
        folded[m] = StoresPosition::fold(texts.text(f.code));
        f.stock = Netting::tidy(stores.stock(folded[m]));
        f.onOrder = Netting::tidy(stores.onOrder(folded[m]));
    }
    // Only the projects something was issued to need their requirement per
    // material; most have none.
    QVector<const QHash<QString, double> *> issued(planned.projects.size(), nullptr);
    bool any = false;
    for (int p = 0; p < planned.projects.size(); ++p) {
        const QHash<QString, double> &out = stores.issuedTo(planned.projects.at(p));
        if (!out.isEmpty()) {
            issued[p] = &out;
            any = true;
        }
    }
    if (any) {
        QHash<qint64, double> gross; // project, material -> exact requirement
        for (const Requirement &r : reqs)
            if (r.material >= 0 && issued[r.projectIndex])
                gross[(qint64(r.projectIndex) << 32) | quint32(r.material)] += r.total;
        for (auto it = gross.constBegin(); it != gross.constEnd(); ++it) {
            const int project = int(it.key() >> 32), material = int(it.key() & 0xffffffff);
            const double out = issued[project]->value(folded[material]);
            if (out > 0)
                figures[material].issued += std::min(out, it.value());
        }
    }
    for (MaterialFigures &f : figures)
        f.issued = Netting::tidy(f.issued);
}

// The materials of the plan in code order (letter case aside).
QVector<int> materialsInCodeOrder(const QVector<MaterialFigures> &figures, const Texts &texts)
{
    QVector<int> out;
    QVector<QString> keys(figures.size());
    for (int m = 0; m < figures.size(); ++m)
        if (figures[m].code >= 0) {
            out.push_back(m);
            keys[m] = TextKey::key(texts.text(figures[m].code));
        }
    std::sort(out.begin(), out.end(), [&](int x, int y) { return TextKey::less(keys[x], keys[y]); });
    return out;
}

// The bottlenecks: the requirements of all projects totalled per material,
// items without a code per description and nature, in the order first met.
QVector<Bottleneck> totalBottlenecks(const QVector<Requirement> &reqs, const QVector<MaterialFigures> &figures,
                                     const Texts &texts, Progress &progress)
{
    QVector<Bottleneck> bottlenecks;
    QVector<int> byMaterial(figures.size(), -1);
    QHash<QString, int> byName;
    int n = 0;
    for (const Requirement &r : reqs) {
        int *group = nullptr;
        if (r.material >= 0) {
            group = &byMaterial[r.material];
        } else {
            const QString k = TextKey::key(texts.text(r.desc).trimmed()) + QChar(0x1f) + TextKey::key(texts.text(r.nature));
            auto it = byName.find(k);
            if (it == byName.end())
                it = byName.insert(k, -1);
            group = &*it;
        }
        if (*group < 0) {
            *group = int(bottlenecks.size());
            if (r.material >= 0)
                bottlenecks.push_back({figures[r.material].code, figures[r.material].desc, r.nature, 0.0, r.material});
            else
                bottlenecks.push_back({-1, r.desc, r.nature, 0.0, -1});
        }
        bottlenecks[*group].total += r.total;
        if (Progress::due(++n))
            progress.report(MrpConsolidation::bottleneckText(), n);
    }
    return bottlenecks;
}

// Writes the stock rows (rep_mrp_qty), one per material of the plan, in the
// caller's transaction.
void writeStock(const QSqlDatabase &scratch, const QVector<MaterialFigures> &figures, const QVector<int> &order,
                const Texts &texts)
{
    BulkInsert ins(scratch, QStringLiteral("rep_mrp_qty"),
                   {QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_stores_qty"),
                    QStringLiteral("fmrp_po_qty"), QStringLiteral("fmrp_issue_qty")},
                   QStringLiteral("Writing the stock and order figures"));
    for (int m : order) {
        const MaterialFigures &f = figures[m];
        texts.bind(ins, f.code);
        texts.bind(ins, f.desc);
        ins.number(f.stock).number(f.onOrder).number(f.issued);
        ins.row();
    }
    ins.finish();
}

// Writes the bottleneck rows (rep_mrp_bn), totals rounded once, with their
// material's figures and the shortage; in the caller's transaction.
void writeBottlenecks(const QSqlDatabase &scratch, const QVector<Bottleneck> &bottlenecks,
                      const QVector<MaterialFigures> &figures, const Texts &texts)
{
    BulkInsert ins(scratch, QStringLiteral("rep_mrp_bn"),
                   {QStringLiteral("fmrp_mat_code"), QStringLiteral("fmrp_mat_desc"), QStringLiteral("fmrp_nature"),
                    QStringLiteral("fmrp_tot_qty"), QStringLiteral("fmrp_stores_qty"), QStringLiteral("fmrp_po_qty"),
                    QStringLiteral("fmrp_issue_qty"), QStringLiteral("fmrp_shortage")},
                   QStringLiteral("Writing the bottlenecks"));
    for (const Bottleneck &b : bottlenecks) {
        for (int t : {b.code, b.desc, b.nature})
            texts.bind(ins, t);
        const double total = round2(b.total);
        ins.number(total);
        if (b.material >= 0) {
            const MaterialFigures &f = figures[b.material];
            ins.number(f.stock).number(f.onOrder).number(f.issued);
            ins.number(Netting::shortage(total, f.issued, f.stock, f.onOrder));
        } else {
            // Work described in words is neither stocked nor ordered here.
            ins.null().null().null().number(Netting::shortage(total, 0, 0, 0));
        }
        ins.row();
    }
    ins.finish();
}

// Writes the exceptions (rep_mrp_exc), in the caller's transaction.
void writeExceptions(const QSqlDatabase &scratch, const QVector<MrpConsolidation::Exception> &exceptions)
{
    BulkInsert ins(scratch, QStringLiteral("rep_mrp_exc"),
                   {QStringLiteral("fmrp_exc_no"), QStringLiteral("fmrp_exc_kind"), QStringLiteral("fvq_ep_proj_id"),
                    QStringLiteral("fmrp_product"), QStringLiteral("fmrp_item_desc"), QStringLiteral("fmrp_exc_text")},
                   QStringLiteral("Writing the exceptions"));
    int n = 0;
    for (const MrpConsolidation::Exception &e : exceptions) {
        ins.number(++n).value(MrpConsolidation::kindText(e.kind));
        ins.value(e.project.isNull() ? QVariant() : QVariant(e.project));
        ins.value(e.product.isNull() ? QVariant() : QVariant(e.product));
        ins.value(e.item.isNull() ? QVariant() : QVariant(e.item));
        ins.value(MrpConsolidation::describe(e));
        ins.row();
    }
    ins.finish();
}

} // namespace

void MrpConsolidation::addMissingTables(const QSqlDatabase &scratch, const QString &doing)
{
    const Dialect dialect(scratch);
    for (const Schema::Table &t : Schema::mrpReportTables())
        if (dialect.columns(scratch, t.name).isEmpty())
            for (const QString &sql : Schema::createStatements(t, dialect))
                Db::execPlain(scratch, sql, doing);
}

QString MrpConsolidation::kindText(Exception::Kind kind)
{
    switch (kind) {
    case Exception::ClosedProject: return QStringLiteral("Closed project in the open program");
    case Exception::ProductWithoutBill: return QStringLiteral("Product without a bill");
    case Exception::PlannedByName: return QStringLiteral("Made in-house item without a bill");
    case Exception::ZeroQuantity: return QStringLiteral("Bill row without a quantity");
    case Exception::OverReceived: return QStringLiteral("Order line received beyond its quantity");
    }
    return QString();
}

QString MrpConsolidation::describe(const Exception &e)
{
    switch (e.kind) {
    case Exception::ClosedProject:
        return QStringLiteral("Project %1: the order of %2 is closed, but the project is in the open program; "
                              "its lines are not planned").arg(e.project, e.customer);
    case Exception::ProductWithoutBill:
        return QStringLiteral("Project %1, product %2: the product has no bill of materials; nothing is planned for it")
            .arg(e.project, e.product);
    case Exception::PlannedByName:
        return QStringLiteral("Project %1, product %2, item %3: made in-house without a bill of its own; "
                              "planned by name").arg(e.project, e.product, e.item);
    case Exception::ZeroQuantity:
        return QStringLiteral("Project %1, product %2, item %3: the bill row has no quantity; it plans nothing")
            .arg(e.project, e.product, e.item);
    case Exception::OverReceived:
        return QStringLiteral("Order %1, material %2: received beyond the ordered quantity").arg(e.order, e.item);
    }
    return QString();
}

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

QString MrpConsolidation::loopText(const QStringList &names)
{
    return QStringLiteral("The bills go round in a loop: %1. Correct the bills and run again; "
                          "the last run's figures are kept.").arg(names.join(kPathSeparator));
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
        upgradeScratch(m_scratch, doing);
        clearScratch(m_scratch, doing);
        tx.commit();
        m_progress->finish();
        result.nothingToPlan = true;
        return result;
    }

    // The stores' figures are read on a second connection while the bills
    // are exploded and the requirements written on this one.
    std::optional<StoresPosition> gathered;
    BackgroundReading reading(m_db);
    reading.start([&] { gathered.emplace(reading); });

    const BomExplosion bills(m_db);
    Texts texts;
    QVector<Exception> exceptions;
    const QVector<QVector<ProjectLine>> lines = plannedLines(m_db, planned, exceptions);
    QVector<Requirement> reqs;
    try {
        reqs = explode(bills, planned, lines, texts, exceptions, *m_progress);
    } catch (const BomExplosion::Loop &loop) {
        throw DbError(doing, loopText(loop.names));
    }
    QVector<MaterialFigures> figures =
        spellMaterials(reqs, StoresPosition::descriptions(m_db), texts, bills.materialCount());
    // Coded rows carry the master's description.
    for (Requirement &r : reqs)
        if (r.material >= 0)
            r.desc = figures[r.material].desc;

    // Written together: the previous run's rows stay until this commit.
    // The indexes of a hundred thousand rows outgrow the store's usual page
    // cache; with room for them the rows are not written out and read back
    // while they are being inserted.
    SqliteFile::LargerCache cache(m_scratch, 65536);
    Transaction tx(m_scratch, doing);
    upgradeScratch(m_scratch, doing);
    clearScratch(m_scratch, doing);
    writeRequirements(m_scratch, reqs, texts, doing);

    reading.wait();
    const StoresPosition &stores = *gathered;
    for (const StoresPosition::OverReceipt &o : stores.overReceived())
        exceptions.push_back({Exception::OverReceived, QString(), QString(), o.matCode, QString(), o.poNo});
    netMaterials(figures, reqs, planned, stores, texts);

    m_progress->report(bottleneckText(), 1);
    const QVector<Bottleneck> bottlenecks = totalBottlenecks(reqs, figures, texts, *m_progress);
    m_progress->report(bottleneckText(), int(reqs.size()));
    const QVector<int> order = materialsInCodeOrder(figures, texts);
    writeStock(m_scratch, figures, order, texts);
    writeBottlenecks(m_scratch, bottlenecks, figures, texts);
    writeExceptions(m_scratch, exceptions);
    tx.commit();

    m_progress->report(bottleneckText(), int(bottlenecks.size()));
    m_progress->finish();
    result.requirements = int(reqs.size());
    result.stockRows = int(order.size());
    result.bottlenecks = int(bottlenecks.size());
    result.exceptions = exceptions;
    return result;
}
