#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>

#include "base/refusal.h"

class Progress;

// How a bill item is obtained.
namespace Natures {
inline QString boughtOut() { return QStringLiteral("Bought-out"); }      // a material of the master
inline QString madeInhouse() { return QStringLiteral("Made Inhouse"); }  // a sub-assembly, named by its description
inline QString subContracted() { return QStringLiteral("Sub-contracted"); } // described in words
inline QStringList all() { return {boughtOut(), madeInhouse(), subContracted()}; }
// Items that are not bought out carry this material code.
inline QString noCode() { return QStringLiteral(" "); }
} // namespace Natures

// One item of a bill as stored.
struct BomItem
{
    QString itemNo;
    QString matCode;
    QString description;
    double qty = 0;
    QString nature;
};

// A bill item as entered on a bill screen: the texts as typed.
struct BomEntry
{
    QString parent;      // the product or sub-assembly whose bill it is
    QString itemNo;
    QString qty;         // read by its numeric value
    QString nature;
    QString matCode;     // the chosen material; used only for "Bought-out"
    QString description;
};

// The bills of materials: a product's bill (fmrp_bom, keyed by product and
// item number) and a sub-assembly's bill (fmrp_bom_assly, keyed by the
// sub-assembly's name and item number). A "Made Inhouse" item names a
// sub-assembly whose own bill is kept under that name; names are compared
// without letter case, as the store compares them.
class Bills
{
public:
    enum class Kind { Product, SubAssembly };

    Bills(const QSqlDatabase &db, Kind kind) : m_db(db), m_kind(kind) {}

    // The items of one bill in store order.
    QVector<BomItem> items(const QString &parent) const;

    // Products in store order (the product bill screen lists them so).
    QStringList products() const;
    // Every name a "Made Inhouse" item gives, product bills first, once per
    // item that names it: a sub-assembly used in two bills is listed twice.
    QStringList subAssemblyUses() const;
    QStringList materialCodes() const;
    // What the shop floor routes: every product (store order), then each
    // "Made Inhouse" item of the product bills (item number order, once per
    // item) and each one of the sub-assembly bills (name order, once).
    static QStringList routableItems(const QSqlDatabase &db);
    // Description and units of the material; nullopt when unknown.
    std::optional<std::pair<QString, QString>> material(const QString &code) const;

    // The save checks in the order they are made, then the quantity (a bill
    // line of 0 or less plans nothing and hides a mistake).
    static std::optional<Refusal> check(const BomEntry &e, Kind kind);
    // A "Made Inhouse" item whose sub-assembly is, or leads back to, the bill
    // it is put in: planning would go round for ever. Product bills and
    // sub-assembly bills are two families of names (a made-in-house item
    // always reads the sub-assembly bills), so a product may hold a
    // sub-assembly of its own name. The message names the loop.
    std::optional<Refusal> loopCheck(const BomEntry &e) const;

    // Checks (both kinds), then adds the item, or replaces the item of that
    // number, in one transaction. Returns the refusal when nothing was saved.
    std::optional<Refusal> save(const BomEntry &e) const;
    // Deletes the item; false when there was none.
    bool remove(const QString &parent, const QString &itemNo) const;

    // Areas above planning that keep a sub-assembly's name (the shop
    // floor's routing) follow its rename through this, inside the rename's
    // transaction, as they follow a product's (Products::addRenameFollower).
    using RenameFollower = std::function<void(const QSqlDatabase &db, const QString &from, const QString &to)>;
    static void addSubAssemblyRenameFollower(RenameFollower follower);

    // Why the sub-assembly `from` may not be renamed to `to`: a blank or too
    // long name, no sub-assembly of that name, a name that has a bill
    // already (the two bills would merge), or a bill below it naming `to`
    // (its bill would contain itself). A change of letter case only is
    // always allowed: names are compared as the store compares them.
    std::optional<Refusal> checkSubAssemblyRename(const QString &from, const QString &to) const;
    // Renames the sub-assembly `from`: its bill, the made-in-house items of
    // product bills and of other sub-assembly bills that name it, and what
    // the followers keep (unless a product still carries the old name: a
    // product and a sub-assembly of one name share their routing, which then
    // stays), in one transaction. The refusal when nothing was changed.
    std::optional<Refusal> renameSubAssembly(const QString &from, const QString &to) const;

    static QString deleteQuestion(const QString &itemNo) { return QStringLiteral("Do you wish to delete :") + itemNo; }

    static constexpr int itemNoLength = 6;
    static constexpr int qtyLength = 8;
    static constexpr int descriptionLength = 255;
    static constexpr int typedDescriptionLength = 100;

private:
    friend class BillBatch;
    QString table() const;
    QString parentColumn() const;

    QSqlDatabase m_db;
    Kind m_kind;
};

// Many items of one kind of bill, each checked as Bills::save() checks it,
// against the stored bills and the items added before it, then all written
// at once: a whole list of bills brought in (the import), which item by item
// would read every bill again for each loop check. The stored bills are read
// once when it is made; use it inside the Transaction that writes it.
class BillBatch
{
public:
    BillBatch(const QSqlDatabase &db, Bills::Kind kind);

    // The stored item of that number in that bill, the first as save() finds
    // it (names and numbers matched as the store matches them); null when none.
    const BomItem *stored(const QString &parent, const QString &itemNo) const;

    // The checks of save(), the loop check seeing the items added before;
    // then the item is held to be added, or to replace the stored item of its
    // number. The refusal when it is not held.
    std::optional<Refusal> add(const BomEntry &e);

    // Writes the items held, a group of rows per statement; reports the rows
    // handed over to `progress` as `status`.
    void write(Progress &progress, const QString &status);

private:
    // A made-in-house item of either kind of bill, in store order: product
    // bills first, each by row key.
    struct Held
    {
        int table;  // 0: a product bill, 1: a sub-assembly bill
        qint64 id;  // the row key; items not written yet follow the stored ones
        QString name;
    };
    struct Pending
    {
        qint64 id; // the stored row it replaces; 0: a new row
        BomEntry entry;
    };
    static QString keyOf(const QString &parent, const QString &itemNo);

    Bills m_bills;
    Bills::Kind m_kind;
    QHash<QString, std::pair<qint64, BomItem>> m_stored; // keyOf() -> the first stored row
    QHash<QString, QVector<Held>> m_made;                 // folded parent -> its made-in-house items
    QVector<Pending> m_pending;
    QHash<QString, int> m_pendingAt; // keyOf() -> index into m_pending
    qint64 m_nextNew = 0;
};
