/*
 * Keeps the bills of materials of products and sub-assemblies. It reads them, checks and saves or
 * deletes single items, renames a sub-assembly everywhere its name is kept, and checks and writes
 * many items at once. Bills picks its table and parent column from its kind, and every statement
 * is built from table() and parentColumn(). A single save runs check(), which needs no database,
 * then loopCheck() inside the save's transaction. BillBatch runs the same check() and
 * loopThrough() over a map of made-in-house items that it reads once in its constructor and
 * updates on each add(), so every add() must come before write(). The loop searches and the rename
 * check walk the sub-assembly bills breadth first by folded name, matching names as TextKey does.
 */
#include "planning/bills.h"

#include "base/progress.h"
#include "base/values.h"
#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/textkey.h"
#include "stores/materialmaster.h"

#include <QSqlRecord>

#include <QHash>
#include <QQueue>

#include <algorithm>

// Product bills live in fmrp_bom and sub-assembly bills in fmrp_bom_assly; parentColumn() must
// stay paired with this choice.
QString Bills::table() const
{
    return m_kind == Kind::Product ? QStringLiteral("fmrp_bom") : QStringLiteral("fmrp_bom_assly");
}

QString Bills::parentColumn() const
{
    return m_kind == Kind::Product ? QStringLiteral("fmrp_product") : QStringLiteral("fmrp_assly");
}

// The parent is matched by the store's own = comparison. The five columns are read in the order of
// BomItem's fields, so a change to either list must change the other.
QVector<BomItem> Bills::items(const QString &parent) const
{
    QVector<BomItem> out;
    const QString sql = QStringLiteral("SELECT fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature FROM %1 "
                                       "WHERE %2=? ORDER BY id")
                            .arg(table(), parentColumn());
    for (const QSqlRecord &r : Db::rows(m_db, sql, {parent}, QStringLiteral("Reading the bill of %1").arg(parent)))
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble(),
                    r.value(4).toString()});
    return out;
}

QStringList Bills::products() const
{
    return Db::column(m_db, QStringLiteral("SELECT fmrp_product FROM products ORDER BY id"), {},
                      QStringLiteral("Reading products"));
}

// Product bills are read before sub-assembly bills, and nothing is made distinct, so a name
// appears once per item that uses it; items with a null description are left out.
QStringList Bills::subAssemblyUses() const
{
    const QString doing = QStringLiteral("Reading sub-assemblies");
    QStringList out = Db::column(m_db, QStringLiteral("SELECT fmrp_item_desc FROM fmrp_bom WHERE fmrp_nature=? "
                                                      "AND fmrp_item_desc IS NOT NULL ORDER BY id"),
                                 {Natures::madeInhouse()}, doing);
    out += Db::column(m_db, QStringLiteral("SELECT fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_nature=? "
                                           "AND fmrp_item_desc IS NOT NULL ORDER BY id"),
                      {Natures::madeInhouse()}, doing);
    return out;
}

// Unlike subAssemblyUses, product-bill items here keep duplicates and null descriptions and come
// in item-number order. Sub-assembly items are made distinct and sorted by name. One name can
// still appear in more than one of the three groups.
QStringList Bills::routableItems(const QSqlDatabase &db)
{
    const QString doing = QStringLiteral("Reading the products and made-in-house items");
    QStringList all = Db::column(db, QStringLiteral("SELECT fmrp_product FROM products ORDER BY id"), {}, doing);
    all += Db::column(db,
                      QStringLiteral("SELECT fmrp_item_desc FROM fmrp_bom WHERE fmrp_nature=? ORDER BY fmrp_itemno"),
                      {Natures::madeInhouse()}, doing);
    all += Db::column(db,
                      QStringLiteral("SELECT DISTINCT fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_nature=? "
                                     "ORDER BY fmrp_item_desc"),
                      {Natures::madeInhouse()}, doing);
    return all;
}

QStringList Bills::materialCodes() const
{
    return MaterialMaster(m_db).codes();
}

std::optional<std::pair<QString, QString>> Bills::material(const QString &code) const
{
    const auto m = MaterialMaster(m_db).find(code);
    if (!m)
        return std::nullopt;
    return std::make_pair(m->description, m->units);
}

// The checks run in a fixed order and the first failure is returned. No database is read, so
// BillBatch::add uses it unchanged. For example, an entry with both a blank parent and a blank
// quantity is refused for the parent only.
std::optional<Refusal> Bills::check(const BomEntry &e, Kind kind)
{
    // Without a bill chosen the item would belong to no product.
    if (e.parent.trimmed().isEmpty())
        return kind == Kind::Product
            ? Refusal{QStringLiteral("Product Name is blank"), QStringLiteral("cmb_product")}
            : Refusal{QStringLiteral("Sub Assembly is blank"), QStringLiteral("cmb_sub_assly")};
    if (e.qty.trimmed().isEmpty())
        return Refusal{QStringLiteral("Item Quantity can not be blank"), QStringLiteral("txt_item_qty")};
    if (e.itemNo.trimmed().isEmpty())
        return Refusal{QStringLiteral("Item No can not be blank"), QStringLiteral("txt_item_no")};
    const bool described = !e.description.trimmed().isEmpty();
    if (kind == Kind::Product && e.nature == Natures::madeInhouse() && !described)
        return Refusal{QStringLiteral("When the item is Made Inhouse - material Description can not be blank"),
                       QStringLiteral("txt_mat_desc")};
    // A sub-assembly bill's made-in-house item with no description is refused here rather than
    // above, and so gets no field to focus.
    if (e.nature != Natures::boughtOut() && !described)
        return Refusal{QStringLiteral("Material Description can not be blank"), QString()};
    // Reached only with a non-blank quantity, so a typed "0" is refused here.
    if (Values::numericValue(e.qty) <= 0)
        return Refusal{QStringLiteral("Item Quantity should be greater than zero"), QStringLiteral("txt_item_qty")};
    return std::nullopt;
}

namespace {

// The loop check of a made-in-house item put in a sub-assembly bill:
// `holds(folded name)` gives the names of the made-in-house items of that
// sub-assembly's bill. A made-in-house item always reads the sub-assembly
// bills, so only they can lead back; a product's name met below it is another
// bill. Names are matched as the store and the explosion match them, so the
// check sees exactly the loops the run would walk.
template <class Holds>
std::optional<Refusal> loopThrough(const BomEntry &e, const Holds &holds)
{
    // Bought-out and sub-contracted items name no bill, so they cannot close a loop.
    if (e.nature != Natures::madeInhouse())
        return std::nullopt;
    // Both names are folded once, so every comparison below is between keys rather than typed
    // spellings.
    const QString parent = TextKey::key(e.parent), child = TextKey::key(e.description);
    QStringList path;
    // An item naming its own bill is a loop of one step, found without reading any bill.
    if (child == parent) {
        path = {e.parent, e.description};
    } else {
        // Breadth first from the new item: the shortest way back to the parent
        // is the loop shown.
        QHash<QString, QString> cameFrom; // folded name -> folded name before it
        QHash<QString, QString> shown;    // folded name -> name as first met
        QQueue<QString> queue;
        queue.enqueue(child);
        // The start maps to an empty string, and that is what ends the walk back along cameFrom
        // below.
        cameFrom.insert(child, QString());
        shown.insert(child, e.description);
        bool found = false;
        while (!queue.isEmpty() && !found) {
            const QString at = queue.dequeue();
            for (const QString &next : holds(at)) {
                const QString k = TextKey::key(next);
                // A name already reached is not queued again, so each bill is read at most once,
                // even where bills share sub-assemblies.
                if (cameFrom.contains(k))
                    continue;
                cameFrom.insert(k, at);
                shown.insert(k, next);
                if (k == parent) {
                    found = true;
                    break;
                }
                queue.enqueue(k);
            }
        }
        if (!found)
            return std::nullopt;
        // Suppose parent A gets new item B, B's bill holds C, and C's bill holds a. Walking back
        // from the parent yields [B, C, a], and the prepend makes it [A, B, C, a]. The last name
        // is then set to A, so the message reads A > B > C > A in one spelling.
        for (QString k = parent; !k.isEmpty(); k = cameFrom.value(k))
            path.prepend(shown.value(k));
        path.prepend(e.parent);
        path.last() = e.parent;
    }
    return Refusal{QStringLiteral("%1 can not be an item of this bill: the bill would contain itself (%2).")
                       .arg(e.description, path.join(QStringLiteral(" > "))),
                   QStringLiteral("txt_mat_desc")};
}

} // namespace

std::optional<Refusal> Bills::loopCheck(const BomEntry &e) const
{
    // Nothing reaches a product bill: an item put in one closes no loop.
    if (m_kind == Kind::Product)
        return std::nullopt;
    // Keys are folded sub-assembly names; item names stay as stored so the message shows them as
    // entered.
    QHash<QString, QVector<QString>> holds; // folded sub-assembly -> item names as stored
    // When the entry cannot reach the sub-assembly bills (it is not made-in-house, or it names its
    // own bill), the map stays empty and loopThrough decides without a query.
    if (e.nature == Natures::madeInhouse() && !TextKey::equal(e.parent, e.description)) {
        const QString doing = QStringLiteral("Checking the bills for a loop");
        for (const QSqlRecord &r :
             Db::rows(m_db, QStringLiteral("SELECT fmrp_assly, fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_nature=? ORDER BY id"),
                      {Natures::madeInhouse()}, doing))
            holds[TextKey::key(r.value(0).toString())].append(r.value(1).toString());
    }
    // holds.value gives an empty list for a sub-assembly with no bill, which ends that branch of
    // the search.
    return loopThrough(e, [&holds](const QString &name) { return holds.value(name); });
}

std::optional<Refusal> Bills::save(const BomEntry &e) const
{
    // The field checks come before the transaction opens, since they need no database.
    if (auto r = check(e, m_kind))
        return r;
    const QString doing = QStringLiteral("Saving item %1 of the bill of %2").arg(e.itemNo, e.parent);
    Transaction tx(m_db, doing);
    // The loop check reads the bills inside the transaction that writes, so it sees the bills the
    // upsert changes. A refusal returns before tx.commit().
    if (auto r = loopCheck(e))
        return r;
    const bool bought = e.nature == Natures::boughtOut();
    // The row is found by parent and item number. Only bought-out items keep a material code, and
    // the others get Natures::noCode(). The description is cut to descriptionLength characters,
    // and the quantity is stored as its numeric value.
    Db::upsert(m_db, table(), {{parentColumn(), e.parent}, {QStringLiteral("fmrp_itemno"), e.itemNo}},
               {{QStringLiteral("fmrp_matcode"), bought ? e.matCode : Natures::noCode()},
                {QStringLiteral("fmrp_item_desc"), e.description.left(descriptionLength)},
                {QStringLiteral("fmrp_qty"), Values::numericValue(e.qty)},
                {QStringLiteral("fmrp_nature"), e.nature}},
               doing);
    tx.commit();
    return std::nullopt;
}

bool Bills::remove(const QString &parent, const QString &itemNo) const
{
    const QString doing = QStringLiteral("Deleting item %1 of the bill of %2").arg(itemNo, parent);
    Transaction tx(m_db, doing);
    // One row, as the screen names one: the first of that key should the
    // store hold two.
    const QVariant id = Db::scalar(m_db, QStringLiteral("SELECT id FROM %1 WHERE %2=? AND fmrp_itemno=? ORDER BY id LIMIT 1")
                                             .arg(table(), parentColumn()),
                                   {parent, itemNo}, doing);
    // An invalid or a null result both mean there is no row of that key; the transaction is then
    // left without a commit.
    if (!id.isValid() || id.isNull())
        return false;
    // Deleting by id rather than by key removes just that one row, even when the key is held
    // twice.
    Db::exec(m_db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(table()), {id}, doing);
    tx.commit();
    return true;
}

namespace {
// A function-local static shared by every Bills object and reachable only from this file.
// Followers are only appended, and renameSubAssembly calls them in that order.
QVector<Bills::RenameFollower> &renameFollowers()
{
    static QVector<Bills::RenameFollower> all;
    return all;
}
} // namespace

void Bills::addSubAssemblyRenameFollower(RenameFollower follower)
{
    renameFollowers().append(std::move(follower));
}

std::optional<Refusal> Bills::checkSubAssemblyRename(const QString &from, const QString &to) const
{
    const QString doing = QStringLiteral("Checking the new name of %1").arg(from);
    const QString focus = QStringLiteral("txt_new_name"); // the screen's new-name box
    if (to.trimmed().isEmpty())
        return Refusal{QStringLiteral("The new name of the sub-assembly can not be blank"), focus};
    // The length is counted on the name as given, untrimmed.
    if (to.size() > typedDescriptionLength)
        return Refusal{QStringLiteral("The name of a sub-assembly can have at most %1 characters").arg(typedDescriptionLength),
                       focus};
    const auto count = [&](const QString &sql, const Db::Binds &binds) { return Db::scalar(m_db, sql, binds, doing).toInt(); };
    const QString made = Natures::madeInhouse();
    // A sub-assembly exists if it has a bill or if any bill names it as a made-in-house item; each
    // count matches by the store's comparison.
    if (count(QStringLiteral("SELECT count(*) FROM fmrp_bom_assly WHERE fmrp_assly=?"), {from}) == 0
        && count(QStringLiteral("SELECT count(*) FROM fmrp_bom WHERE fmrp_nature=? AND fmrp_item_desc=?"), {made, from}) == 0
        && count(QStringLiteral("SELECT count(*) FROM fmrp_bom_assly WHERE fmrp_nature=? AND fmrp_item_desc=?"), {made, from}) == 0)
        return Refusal{QStringLiteral("There is no sub-assembly %1 to rename").arg(from), focus};
    // A case-only change must pass before the merge check, which would otherwise find from's own
    // bill under the new spelling and refuse.
    if (TextKey::equal(from, to))
        return std::nullopt;
    if (count(QStringLiteral("SELECT count(*) FROM fmrp_bom_assly WHERE fmrp_assly=?"), {to}) > 0)
        return Refusal{QStringLiteral("%1 has a bill already: renaming %2 to it would merge the two bills.").arg(to, from),
                       focus};
    // A bill below `from` that names `to` (without a bill of its own, or the
    // check above would have refused) would name the renamed bill itself.
    QHash<QString, QStringList> holds; // folded sub-assembly -> its made-in-house items as stored
    // Only made-in-house items lead to another sub-assembly bill, so only they are read.
    for (const QSqlRecord &r :
         Db::rows(m_db, QStringLiteral("SELECT fmrp_assly, fmrp_item_desc FROM fmrp_bom_assly WHERE fmrp_nature=? ORDER BY id"),
                  {made}, doing))
        holds[TextKey::key(r.value(0).toString())].append(r.value(1).toString());
    const QString target = TextKey::key(to);
    // The search starts at from and looks for to below it; the start's empty entry ends the walk
    // back.
    QHash<QString, QString> cameFrom{{TextKey::key(from), QString()}}; // folded name -> folded name above it
    QHash<QString, QString> shown{{TextKey::key(from), from}};
    QQueue<QString> queue;
    queue.enqueue(TextKey::key(from));
    while (!queue.isEmpty()) {
        const QString at = queue.dequeue();
        for (const QString &next : holds.value(at)) {
            const QString k = TextKey::key(next);
            if (cameFrom.contains(k))
                continue;
            cameFrom.insert(k, at);
            shown.insert(k, next);
            if (k != target) {
                queue.enqueue(k);
                continue;
            }
            QStringList path;
            for (QString n = k; !n.isEmpty(); n = cameFrom.value(n))
                path.prepend(shown.value(n));
            // Renaming X to Y, where X holds P and P holds y, gives [X, P, y]. The first name
            // becomes Y, as X will be called after the rename, so the message reads Y > P > y.
            path.first() = to;
            return Refusal{QStringLiteral("%1 can not be renamed to %2: its bill would contain itself (%3).")
                               .arg(from, to, path.join(QStringLiteral(" > "))),
                           focus};
        }
    }
    return std::nullopt;
}

std::optional<Refusal> Bills::renameSubAssembly(const QString &from, const QString &to) const
{
    const QString doing = QStringLiteral("Renaming the sub-assembly %1").arg(from);
    // The transaction opens before the check, so the check and the updates see the same bills.
    Transaction tx(m_db, doing);
    if (auto r = checkSubAssemblyRename(from, to))
        return r;
    // Only an identical name returns here; a change of letter case alone passed the check and
    // still goes through the updates.
    if (from == to)
        return std::nullopt;
    const QString made = Natures::madeInhouse();
    // The updates cover the sub-assembly's own bill, then made-in-house items of product bills,
    // then those of sub-assembly bills, each matched by the store's comparison.
    Db::exec(m_db, QStringLiteral("UPDATE fmrp_bom_assly SET fmrp_assly=? WHERE fmrp_assly=?"), {to, from}, doing);
    Db::exec(m_db, QStringLiteral("UPDATE fmrp_bom SET fmrp_item_desc=? WHERE fmrp_nature=? AND fmrp_item_desc=?"),
             {to, made, from}, doing);
    Db::exec(m_db, QStringLiteral("UPDATE fmrp_bom_assly SET fmrp_item_desc=? WHERE fmrp_nature=? AND fmrp_item_desc=?"),
             {to, made, from}, doing);
    const bool product =
        Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM products WHERE fmrp_product=?"), {from}, doing).toInt() > 0;
    // Followers run inside this transaction, before the commit, in the order they were added.
    if (!product)
        for (const RenameFollower &follow : renameFollowers())
            follow(m_db, from, to);
    tx.commit();
    return std::nullopt;
}

// Both tables are read in id order, product bills first, so each parent's list in m_made starts
// sorted by (table, id), which the upper_bound in add relies on.
BillBatch::BillBatch(const QSqlDatabase &db, Bills::Kind kind) : m_bills(db, kind), m_kind(kind)
{
    const QString doing = QStringLiteral("Reading the bills");
    // Product bills first, as the loop check of a single save reads them.
    for (const Bills::Kind k : {Bills::Kind::Product, Bills::Kind::SubAssembly}) {
        const Bills of(db, k);
        // These are the Held::table values; 0 sorts product-bill items before sub-assembly ones.
        const int table = k == Bills::Kind::Product ? 0 : 1;
        const bool own = k == kind;
        // The bill's own kind whole; of the other only its made-in-house items.
        BulkReader q(db,
                     own ? QStringLiteral("SELECT id, %1, fmrp_item_desc, fmrp_nature, fmrp_itemno, fmrp_matcode, fmrp_qty "
                                          "FROM %2 ORDER BY id")
                               .arg(of.parentColumn(), of.table())
                         : QStringLiteral("SELECT id, %1, fmrp_item_desc, fmrp_nature FROM %2 WHERE fmrp_nature=? ORDER BY id")
                               .arg(of.parentColumn(), of.table()),
                     own ? Db::Binds{} : Db::Binds{Natures::madeInhouse()}, doing);
        while (q.next()) {
            const qint64 id = q.integer(0);
            const QString parent = q.text(1), description = q.text(2), nature = q.text(3);
            // This is the largest id over both tables. Ids given to unwritten items (m_nextNew + 1
            // + pending index) therefore lie above every stored row of either table and sort after
            // them.
            m_nextNew = qMax(m_nextNew, id);
            // The nature is compared folded here, while the query for the other kind filtered it
            // by the store's comparison.
            if (TextKey::equal(nature, Natures::madeInhouse()))
                m_made[TextKey::key(parent)].append({table, id, description});
            if (!own)
                continue;
            const QString key = keyOf(parent, q.text(4));
            // Rows arrive in id order, so a key stored twice keeps its lowest id.
            if (!m_stored.contains(key))
                m_stored.insert(key, {id, BomItem{q.text(4), q.text(5), description, q.number(6), nature}});
        }
    }
}

QString BillBatch::keyOf(const QString &parent, const QString &itemNo)
{
    // A newline between the folded parts keeps parent A with item BC apart from parent AB with
    // item C.
    return TextKey::key(parent) + QLatin1Char('\n') + TextKey::key(itemNo);
}

const BomItem *BillBatch::stored(const QString &parent, const QString &itemNo) const
{
    const auto it = m_stored.constFind(keyOf(parent, itemNo));
    // m_stored is filled only in the constructor, so the pointer stays valid while the batch
    // lives.
    return it == m_stored.constEnd() ? nullptr : &it->second;
}

std::optional<Refusal> BillBatch::add(const BomEntry &e)
{
    if (auto r = Bills::check(e, m_kind))
        return r;
    // Only sub-assembly bills lead on (see loopThrough); nothing reaches a
    // product bill.
    if (m_kind == Bills::Kind::SubAssembly)
        if (auto r = loopThrough(e, [this](const QString &name) {
                // The lambda sees only sub-assembly-bill items, including those added before this
                // one, since add keeps m_made current.
                QVector<QString> names;
                for (const Held &h : m_made.value(name))
                    if (h.table == 1)
                        names.append(h.name);
                return names;
            }))
            return r;
    const QString key = keyOf(e.parent, e.itemNo);
    auto at = m_pendingAt.constFind(key);
    // A key met for the first time gets a new Pending, taking the stored row's id when there is
    // one, so write() updates that row instead of inserting.
    if (at == m_pendingAt.constEnd()) {
        const auto s = m_stored.constFind(key);
        m_pending.append({s != m_stored.constEnd() ? s->first : 0, e});
        at = m_pendingAt.insert(key, int(m_pending.size()) - 1);
    } else {
        // As a second save of the key: the row keeps the spelling of its key.
        BomEntry &held = m_pending[*at].entry;
        // Only the parent and item number are kept from the earlier entry; every other field comes
        // from the new one, and the row keeps its place in m_pending.
        const QString parent = held.parent, itemNo = held.itemNo;
        held = e;
        held.parent = parent;
        held.itemNo = itemNo;
    }
    // The bill's made-in-house items as they will stand: this row's old
    // item out, the new one in its place.
    const int table = m_kind == Bills::Kind::Product ? 0 : 1;
    // With m_nextNew at 40, an unwritten item at pending index 2 gets id 43. A later add of the
    // same key gives the same id again, so its earlier item can be found and removed below.
    const qint64 id = m_pending.at(*at).id ? m_pending.at(*at).id : m_nextNew + 1 + *at;
    QVector<Held> &made = m_made[TextKey::key(e.parent)];
    // The row's earlier made-in-house item, if any, is dropped first, so a replaced item no longer
    // leads anywhere.
    made.erase(std::remove_if(made.begin(), made.end(), [&](const Held &h) { return h.table == table && h.id == id; }),
               made.end());
    if (e.nature == Natures::madeInhouse()) {
        // The name is cut exactly as write() will store it.
        const Held h{table, id, e.description.left(Bills::descriptionLength)};
        // Inserting after every smaller or equal (table, id) keeps the list in store order for the
        // loop search.
        const auto place = std::upper_bound(made.begin(), made.end(), h, [](const Held &a, const Held &b) {
            return a.table != b.table ? a.table < b.table : a.id < b.id;
        });
        made.insert(place, h);
    }
    return std::nullopt;
}

void BillBatch::write(Progress &progress, const QString &status)
{
    const QString doing = QStringLiteral("Saving the bills");
    const QStringList values = {QStringLiteral("fmrp_matcode"), QStringLiteral("fmrp_item_desc"), QStringLiteral("fmrp_qty"),
                                QStringLiteral("fmrp_nature")};
    // The columns are the parent, the item number, then the values, matching the order in which
    // each row is handed over below.
    BulkInsert insert(m_bills.m_db, m_bills.table(),
                      QStringList{m_bills.parentColumn(), QStringLiteral("fmrp_itemno")} + values, doing);
    BulkUpdate update(m_bills.m_db, m_bills.table(), values, QStringLiteral("id"), doing);
    int done = 0;
    for (const Pending &p : m_pending) {
        const BomEntry &e = p.entry;
        const QVariantList row = {e.nature == Natures::boughtOut() ? e.matCode : Natures::noCode(),
                                  e.description.left(Bills::descriptionLength), Values::numericValue(e.qty), e.nature};
        // A Pending with a stored id becomes an update by id; a new one is inserted under the
        // spelling of its first entry.
        if (p.id) {
            update.set(p.id, row);
        } else {
            insert.text(e.parent).text(e.itemNo);
            for (const QVariant &v : row)
                insert.value(v);
            insert.row();
        }
        // Reports come every reportEvery rows and once more at the last row, so a non-empty batch
        // always ends reporting its total.
        if (++done % Progress::reportEvery == 0 || done == m_pending.size())
            progress.report(status, done, int(m_pending.size()));
    }
    // Both writers are finished only after every row has been handed over.
    insert.finish();
    update.finish();
}
