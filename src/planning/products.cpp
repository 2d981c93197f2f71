#include "planning/products.h"

#include "db/db.h"

#include <QSqlQuery>
#include <QSqlRecord>

Products::Products(const QSqlDatabase &db) : m_db(db) {}

QVector<Products::Row> Products::all() const
{
    QVector<Row> out;
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT rowid, fmrp_product FROM products ORDER BY rowid"),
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
        && Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM products WHERE rowid=?"), {id}, doing).toInt() > 0;
    if (exists) {
        Db::updateRow(m_db, QStringLiteral("products"), id, {{QStringLiteral("fmrp_product"), name}}, doing);
    } else {
        const QSqlQuery q = Db::exec(m_db, QStringLiteral("INSERT INTO products (fmrp_product) VALUES (?)"), {name}, doing);
        id = q.lastInsertId().toLongLong();
    }
    tx.commit();
    return id;
}
