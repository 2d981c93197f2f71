#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <stdexcept>
#include <QStringList>

// The walk of a product's bill down through the bills of its made-in-house
// sub-assemblies, three levels below the product, that planning and material
// estimation both make. Both bill tables are read once, in store order;
// names are compared without letter case, as the stores compare them.
//
// Every item reached is handed to the caller with the path that led to it
// and the product of the quantities along that path (not rounded). What is
// made in-house and has a bill is walked into, not handed over; at the third
// level below the product everything is handed over as it is.
//
// Items are told apart within their bill by what they name: a made-in-house
// item by its sub-assembly, a bought-out item by its material code, an item
// without a code (sub-contracted) by its description. `component` carries
// that identity, so a caller can keep one line per path and item.
class BomExplosion
{
public:
    struct Item
    {
        QVariant code;      // fmrp_matcode as stored (" " when not bought out)
        QVariant desc;      // fmrp_item_desc as stored
        QVariant nature;    // fmrp_nature as stored
        double qty = 0;     // fmrp_qty
        bool made = false;  // nature is exactly "Made Inhouse"
        bool hasCode = false;
        int component = -1; // identity of what the row names
        int assembly = -1;  // made in-house: the sub-assembly it names
        int material = -1;  // the material its code names; -1 without a code
        double unit = 0;    // the bill's rows naming the same component, summed
        int serial = -1;    // 0 .. itemCount()-1 over both bill tables: callers keep per-row data by it
    };

    // Where an item was reached. Level 0 is the product's own bill.
    enum class Reach {
        ProductItem,         // an item of the product's bill, not made in-house
        AssemblyWithoutBill, // made in-house item of the product's bill without a bill of its own
        FirstLevelItem,      // an item of a first-level sub-assembly's bill
        SecondWithoutBill,   // a made-in-house item of that bill without a bill
        SecondLevelItem,     // an item of a second-level bill
        ThirdWithoutBill,    // a made-in-house item of that bill without a bill
        ThirdLevelItem,      // any item of a third-level bill
    };

    struct Visit
    {
        Reach reach;
        // The rows along the path: b of the product's bill, then a1, a2, a3
        // of the sub-assemblies' bills; nullptr below the item reached.
        const Item *b = nullptr, *a1 = nullptr, *a2 = nullptr, *a3 = nullptr;
        const Item *item = nullptr; // the row reached (the deepest above)
        // Sub-assembly identities of the path (-1 where the path is shorter):
        // b's, a1's and a2's when they were walked into.
        int s1 = -1, s2 = -1, s3 = -1;
        double total = 0; // line quantity times every qty along the path
    };

    explicit BomExplosion(const QSqlDatabase &db);

    // Walks the product's bill for `qty` units. `step` runs after each bill
    // row handled (progress). False when the product has no bill.
    bool explode(const QString &product, double qty, const std::function<void(const Visit &)> &visit,
                 const std::function<void()> &step = {}) const;

    // An item reached by the walk to any depth (walk()).
    struct DeepVisit
    {
        const Item *item = nullptr;
        // The made-in-house rows walked into on the way, outermost first
        // (empty for an item of the product's own bill).
        const QVector<const Item *> *path = nullptr;
        // Identity of that path: equal for equal sequences of sub-assemblies
        // within this BomExplosion, 0 for the product's own bill.
        int pathId = 0;
        // A made-in-house item without a bill of its own, planned by name.
        bool withoutBill = false;
        double total = 0; // line quantity times every qty along the path, item's included
    };

    // A sub-assembly reached again below itself: the names along the loop,
    // first and last the same.
    class Loop : public std::runtime_error
    {
    public:
        explicit Loop(const QStringList &names)
            : std::runtime_error(names.join(QStringLiteral(" > ")).toStdString()), names(names) {}
        QStringList names;
    };

    // Walks the product's bill for `qty` units down to any depth: every
    // made-in-house item with a bill is walked into wherever it stands.
    // `step` runs after each bill row handled. Throws Loop when a
    // sub-assembly's bill leads back to it (data written outside the bill
    // screens). False when the product has no bill. Not for two threads at
    // once: path identities are handed out as they are met.
    bool walk(const QString &product, double qty, const std::function<void(const DeepVisit &)> &visit,
              const std::function<void()> &step = {}) const;

    // Identity of a product's name; -1 when it has no bill.
    int product(const QString &name) const;
    // Identity of a material code (folded) that some bill names; -1 when none does.
    int findMaterial(const QString &foldedCode) const { return m_materials.value(foldedCode, -1); }
    int materialCount() const { return int(m_materials.size()); }
    int itemCount() const { return m_items; }


private:
    using Bill = QVector<Item>;
    struct Walk;
    void walkBill(const Bill &bill, double factor, Walk &w) const;
    const Bill &billOf(int assembly) const;

    void read(const QSqlDatabase &db, const QString &sql, QHash<QString, int> &parents, QVector<Bill> &bills,
              const QString &doing);
    static int id(QHash<QString, int> &names, const QString &folded);

    QHash<QString, int> m_products, m_assemblies, m_materials, m_descriptions;
    QVector<Bill> m_productBills, m_assemblyBills;
    int m_items = 0;
    // Path identities: (parent path, sub-assembly) -> path.
    mutable QHash<qint64, int> m_paths;
};
