/*
 * Reads both bill tables into memory once and answers explosions from that copy. The constructor
 * runs read() on the product bills, then on the sub-assembly bills. read() turns every name into a
 * dense number with id(), so a made-in-house row's sub-assembly number indexes the sub-assembly
 * bills directly. explode() walks a fixed three levels with nested loops, while walk() recurses
 * through walkBill() to any depth, sharing one Walk state and the path table m_paths.
 */
#include "planning/bomexplosion.h"

#include "db/textkey.h"

#include "db/bulkwriter.h"

namespace {

const QString kMadeInhouse = QStringLiteral("Made Inhouse");
const QString kProductBills = QStringLiteral(
    "SELECT fmrp_product, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature FROM fmrp_bom ORDER BY id");
const QString kAssemblyBills = QStringLiteral(
    "SELECT fmrp_assly, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature FROM fmrp_bom_assly ORDER BY id");

} // namespace

// Numbers names in order of first sight: with an empty hash, "a" gets 0, "b" gets 1 and "a" again
// gets 0.
int BomExplosion::id(QHash<QString, int> &names, const QString &folded)
{
    const auto it = names.constFind(folded);
    if (it != names.constEnd())
        return *it;
    const int n = int(names.size());
    names.insert(folded, n);
    return n;
}

BomExplosion::BomExplosion(const QSqlDatabase &db)
{
    // Product bills go first, so the sub-assemblies named in them are numbered then. The second
    // read reuses those numbers for the parents of the sub-assembly bills, which is how billOf()
    // finds them.
    read(db, kProductBills, m_products, m_productBills, QStringLiteral("Reading the bills of materials"));
    read(db, kAssemblyBills, m_assemblies, m_assemblyBills, QStringLiteral("Reading the bills of sub-assemblies"));
}

void BomExplosion::read(const QSqlDatabase &db, const QString &sql, QHash<QString, int> &parents, QVector<Bill> &bills,
                        const QString &doing)
{
    BulkReader q(db, sql, {}, doing);
    while (q.next()) {
        const int parent = id(parents, TextKey::key(q.text(0)));
        // A parent's rows may be spread through store order, so the list grows to the largest
        // parent number seen; rows keep store order within each bill.
        if (parent >= bills.size())
            bills.resize(parent + 1);
        Item b;
        // m_items is not reset between the two reads, so serials run on from one table into the
        // other.
        b.serial = m_items++;
        b.code = q.value(1);
        b.desc = q.value(2);
        b.qty = q.number(3);
        b.nature = q.value(4);
        b.made = b.nature.toString() == kMadeInhouse;
        b.hasCode = !b.code.toString().trimmed().isEmpty();
        const QString desc = TextKey::key(b.desc.toString());
        if (b.hasCode)
            b.material = id(m_materials, TextKey::key(b.code.toString()));
        // A component is a sub-assembly, a material or a description: its
        // identity is the number within its kind, with the kind in the
        // lowest two bits.
        if (b.made) {
            // A made-in-house row is keyed by its folded description, even when it also carries a
            // code.
            b.assembly = id(m_assemblies, desc);
            b.component = b.assembly * 4;
        } else if (b.hasCode) {
            // Material number 3 gives 13; a description numbered 3 would give 14.
            b.component = b.material * 4 + 1;
        } else {
            b.component = id(m_descriptions, desc) * 4 + 2;
        }
        bills[parent].push_back(std::move(b));
    }
    // Each row's unit is the sum of qty over its bill's rows with the same component: two rows of
    // one material with 4 and 2 both get 6.
    for (Bill &bill : bills) {
        QHash<int, double> units;
        for (const Item &b : bill)
            units[b.component] += b.qty;
        for (Item &b : bill)
            b.unit = units.value(b.component);
    }
}

int BomExplosion::product(const QString &name) const
{
    const int x = m_products.value(TextKey::key(name), -1);
    return x >= 0 && x < m_productBills.size() ? x : -1;
}

bool BomExplosion::explode(const QString &productName, double q, const std::function<void(const Visit &)> &visit,
                           const std::function<void()> &step) const
{
    const int x = product(productName);
    if (x < 0)
        return false;
    // A made-in-house row whose number has no bill rows meets this empty bill and is handed over
    // as without a bill.
    static const Bill noBill;
    auto billOf = [this](int a) -> const Bill & {
        return a >= 0 && a < m_assemblyBills.size() ? m_assemblyBills[a] : noBill;
    };
    auto stepped = [&] {
        if (step)
            step();
    };
    // Totals multiply down the path: q = 2, a product row of 1 and a first-level row of 3 give 6
    // at the first level.
    for (const Item &b : m_productBills[x]) {
        if (!b.made) {
            visit({Reach::ProductItem, &b, nullptr, nullptr, nullptr, &b, -1, -1, -1, q * b.qty});
            stepped();
            continue;
        }
        const Bill &bill1 = billOf(b.assembly);
        if (bill1.isEmpty()) {
            visit({Reach::AssemblyWithoutBill, &b, nullptr, nullptr, nullptr, &b, b.assembly, -1, -1, q * b.qty});
            stepped();
            continue;
        }
        for (const Item &a1 : bill1) {
            const double t1 = q * b.qty * a1.qty;
            if (!a1.made) {
                visit({Reach::FirstLevelItem, &b, &a1, nullptr, nullptr, &a1, b.assembly, -1, -1, t1});
                stepped();
                continue;
            }
            const Bill &bill2 = billOf(a1.assembly);
            if (bill2.isEmpty()) {
                visit({Reach::SecondWithoutBill, &b, &a1, nullptr, nullptr, &a1, b.assembly, -1, -1, t1});
                stepped();
                continue;
            }
            for (const Item &a2 : bill2) {
                const double t2 = t1 * a2.qty;
                if (!a2.made) {
                    visit({Reach::SecondLevelItem, &b, &a1, &a2, nullptr, &a2, b.assembly, a1.assembly, -1, t2});
                    stepped();
                    continue;
                }
                const Bill &bill3 = billOf(a2.assembly);
                if (bill3.isEmpty()) {
                    visit({Reach::ThirdWithoutBill, &b, &a1, &a2, nullptr, &a2, b.assembly, a1.assembly, -1, t2});
                    stepped();
                    continue;
                }
                // The third level is as deep as the walk goes: what is made
                // in-house there is handed over, not walked into.
                for (const Item &a3 : bill3) {
                    visit({Reach::ThirdLevelItem, &b, &a1, &a2, &a3, &a3, b.assembly, a1.assembly, a2.assembly,
                           t2 * a3.qty});
                    stepped();
                }
                // step runs once per handed-over row and once per row walked into, after
                // everything below that row.
                stepped();
            }
            stepped();
        }
        stepped();
    }
    return true;
}

const BomExplosion::Bill &BomExplosion::billOf(int a) const
{
    static const Bill noBill;
    return a >= 0 && a < m_assemblyBills.size() ? m_assemblyBills[a] : noBill;
}

struct BomExplosion::Walk
{
    const std::function<void(const DeepVisit &)> &visit;
    const std::function<void()> &step;
    QVector<const Item *> path;
    // pathIds starts at 0, the product bill's identity, so last() is always the current path's
    // identity.
    QVector<int> pathIds{0};
    QVector<char> onPath;
};

void BomExplosion::walkBill(const Bill &bill, double factor, Walk &w) const
{
    for (const Item &r : bill) {
        const double total = factor * r.qty;
        const Bill &own = r.made ? billOf(r.assembly) : bill;
        if (!r.made || own.isEmpty()) {
            w.visit({&r, &w.path, w.pathIds.last(), r.made, total});
            if (w.step)
                w.step();
            continue;
        }
        // The names run from the sub-assembly's first place on the path down to this row: path A,
        // B reaching A again gives A > B > A.
        if (w.onPath[r.assembly]) {
            QStringList names;
            bool inLoop = false;
            for (const Item *p : std::as_const(w.path)) {
                inLoop = inLoop || p->assembly == r.assembly;
                if (inLoop)
                    names << p->desc.toString().trimmed();
            }
            names << r.desc.toString().trimmed();
            throw Loop(names);
        }
        // The parent path's identity sits in the high 32 bits and the sub-assembly number in the
        // low ones. Equal sequences of sub-assemblies reach equal keys, and new identities count
        // up from 1.
        const qint64 key = (qint64(w.pathIds.last()) << 32) | quint32(r.assembly);
        auto id = m_paths.constFind(key);
        if (id == m_paths.constEnd())
            id = m_paths.insert(key, int(m_paths.size()) + 1);
        // These marks are undone after the recursion, so the same sub-assembly under two different
        // parents is not taken for a loop.
        w.onPath[r.assembly] = 1;
        w.path.push_back(&r);
        w.pathIds.push_back(*id);
        walkBill(own, total, w);
        w.pathIds.pop_back();
        w.path.pop_back();
        w.onPath[r.assembly] = 0;
        if (w.step)
            w.step();
    }
}

bool BomExplosion::walk(const QString &productName, double q, const std::function<void(const DeepVisit &)> &visit,
                        const std::function<void()> &step) const
{
    const int x = product(productName);
    if (x < 0)
        return false;
    Walk w{visit, step, {}, {0}, QVector<char>(m_assemblies.size(), 0)};
    walkBill(m_productBills[x], q, w);
    return true;
}
