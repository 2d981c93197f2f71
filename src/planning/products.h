#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The list of product names (products.fmrp_product). A product is known by
// its name alone; bills of materials, orders and costing keep their own copy
// of the text, so nothing here touches them. Names are never deleted.
class Products
{
public:
    struct Row
    {
        qint64 id = 0;   // the row's rowid: tells apart rows of equal names
        QString name;
    };

    static constexpr int maxLength = 50;
    // Names longer than this draw a warning while typed; they still save.
    static constexpr int advisedLength = 20;

    explicit Products(const QSqlDatabase &db);

    // Every product in store order.
    QVector<Row> all() const;

    // Saves `name` as typed (blanks kept). id 0 adds a new row, even when a
    // product of that name exists; otherwise the row with that id is renamed,
    // or added anew when it is gone meanwhile. Returns the id of the row
    // written.
    qint64 save(const QString &name, qint64 id = 0) const;

private:
    QSqlDatabase m_db;
};
