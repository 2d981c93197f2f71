#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include "base/refusal.h"

#include <functional>
#include <optional>

// The list of product names (products.fmrp_product). A product is known by
// its name alone; bills of materials, project lines and material estimates
// keep their own copy of the text. A rename carries those copies along, so a
// renamed product keeps its bill and its orders. Names are never deleted.
class Products
{
public:
    struct Row
    {
        qint64 id = 0;   // the row's key: tells apart rows of equal names
        QString name;
    };

    static constexpr int maxLength = 50;
    // Names longer than this draw a warning while typed; they still save.
    static constexpr int advisedLength = 20;

    explicit Products(const QSqlDatabase &db);

    // Areas above planning that keep a copy of product names (the material
    // estimates) follow a rename through this, inside the rename's
    // transaction; they add themselves when they register.
    using RenameFollower = std::function<void(const QSqlDatabase &db, const QString &from, const QString &to)>;
    static void addRenameFollower(RenameFollower follower);

    // Every product in store order.
    QVector<Row> all() const;

    // Saves `name` as typed (blanks kept). id 0 adds a new row, even when a
    // product of that name exists; otherwise the row with that id is renamed,
    // or added anew when it is gone meanwhile. Returns the id of the row
    // written.
    //
    // A rename carries the rows that name the product (bill items, project
    // lines, material estimates) to the new name, in the same transaction,
    // unless another product row still carries the old name (letter case
    // aside): those rows are then that product's as much as this one's and
    // stay where they are.
    qint64 save(const QString &name, qint64 id = 0) const;

    // Why a rename may not be saved: the new name is another product's
    // already (or has a bill), and carrying this product's bill and orders
    // over would merge two products into one. Nothing for adds and for
    // changes of letter case or blanks of the same product.
    std::optional<Refusal> checkRename(const QString &name, qint64 id) const;

private:
    QSqlDatabase m_db;
};
