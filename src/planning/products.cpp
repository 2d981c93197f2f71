/*
 * Keeps the list of product names and carries a rename to every table that copies a name. save
 * either inserts a row or renames the row with the given id. A rename also rewrites the bill
 * table's column, the project records and each registered follower, all in the save's transaction.
 * checkRename is the check to make before save: it refuses a new name that another product row or
 * a bill already uses. The followers sit in one function-local static list shared by all
 * instances.
 */
#include "planning/products.h"

#include "db/db.h"
#include "records/projectrecords.h"
#include "db/textkey.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace {

// Where other tables copy a product's name.
QVector<std::pair<QString, QString>> namingColumns()
{
    // Each pair is a table and the column holding the product name; save rewrites each one with a
    // plain UPDATE, so a pair added here is carried along by every rename.
    return {{QStringLiteral("fmrp_bom"), QStringLiteral("fmrp_product")}};
}

QVector<Products::RenameFollower> &followers()
{
    // A function-local static is built on first use, so followers added while other areas register
    // are kept whatever the order of static initialization.
    static QVector<Products::RenameFollower> all;
    return all;
}

} // namespace

Products::Products(const QSqlDatabase &db) : m_db(db) {}

void Products::addRenameFollower(RenameFollower follower)
{
    followers().append(std::move(follower));
}

std::optional<Refusal> Products::checkRename(const QString &name, qint64 id) const
{
    // An id of 0 or less means an add, and an add merges nothing.
    if (id <= 0)
        return std::nullopt;
    const QString doing = QStringLiteral("Checking the new product name");
    const QVariant old = Db::scalar(m_db, QStringLiteral("SELECT fmrp_product FROM products WHERE id=?"), {id}, doing);
    // No refusal when the row is gone (the scalar is invalid) or when TextKey counts the new name
    // equal to the old one.
    if (!old.isValid() || TextKey::equal(old.toString(), name))
        return std::nullopt;
    // Taken when another product row already has the name, or when fmrp_bom still has rows under
    // it even though no product row does.
    const bool taken = Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM products WHERE fmrp_product=? AND id<>?"),
                                  {name, id}, doing)
                           .toInt()
            > 0
        || Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM fmrp_bom WHERE fmrp_product=?"), {name}, doing).toInt() > 0;
    if (!taken)
        return std::nullopt;
    return Refusal{QStringLiteral("%1 is a product already: renaming %2 to it would merge their bills and orders.")
                       .arg(name, old.toString()),
                   QStringLiteral("txt_prjtype")};
}

QVector<Products::Row> Products::all() const
{
    QVector<Row> out;
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT id, fmrp_product FROM products ORDER BY id"),
                                        {}, QStringLiteral("Reading products")))
        out.append({r.value(0).toLongLong(), r.value(1).toString()});
    return out;
}

qint64 Products::save(const QString &name, qint64 id) const
{
    const QString doing = QStringLiteral("Saving the product");
    Transaction tx(m_db, doing);
    // Renaming targets the chosen row, not the first row of that name: with
    // letter case ignored, "pump" would otherwise rename "Pump".
    const bool exists = id > 0
        && Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM products WHERE id=?"), {id}, doing).toInt() > 0;
    if (exists) {
        const QString old = Db::scalar(m_db, QStringLiteral("SELECT fmrp_product FROM products WHERE id=?"), {id}, doing)
                                .toString();
        // When another row still carries the old name, the copies are that product's as well, so
        // only this row is renamed.
        const bool shared = Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM products WHERE fmrp_product=? AND id<>?"),
                                       {old, id}, doing)
                                .toInt()
            > 0;
        Db::updateRow(m_db, QStringLiteral("products"), id, {{QStringLiteral("fmrp_product"), name}}, doing);
        // This is a plain string comparison, so a change of letter case alone still carries the
        // copies along when the old name is not shared.
        if (!shared && old != name) {
            for (const auto &[table, column] : namingColumns())
                Db::exec(m_db, QStringLiteral("UPDATE %1 SET %2=? WHERE %2=?").arg(table, column), {name, old}, doing);
            ProjectRecords(m_db).renameProduct(old, name);
            for (const RenameFollower &follow : followers())
                follow(m_db, old, name);
        }
    } else {
        // Reached for id 0 and for an id whose row is gone; the new row's id comes from
        // lastInsertId.
        const QSqlQuery q = Db::exec(m_db, QStringLiteral("INSERT INTO products (fmrp_product) VALUES (?)"), {name}, doing);
        id = q.lastInsertId().toLongLong();
    }
    tx.commit();
    return id;
}
