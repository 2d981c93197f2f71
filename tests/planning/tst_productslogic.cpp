// The product list without its screen: adds, renames by row, the rows of
// other tables that follow a rename (and the areas above planning told of
// it), and the renames refused because they would merge two products.
#include "planning/products.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

namespace {

QStringList stored(TestFolder &f)
{
    return Db::column(f.db(), QStringLiteral("SELECT fmrp_product FROM products ORDER BY id"));
}

// Where planning copies a product's name: "table|name" per row.
QStringList naming(TestFolder &f)
{
    QStringList out;
    for (const auto &[table, column] : {std::pair{"fmrp_bom", "fmrp_product"}, {"co_items", "ferm_product"}})
        for (const QString &name : Db::column(f.db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY id")
                                                          .arg(QLatin1String(column), QLatin1String(table))))
            out << QLatin1String(table) + QLatin1Char('|') + name;
    return out;
}

void nameIn(TestFolder &f, const QString &product)
{
    f.exec(QStringLiteral("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno) VALUES (?, '10')"), {product});
    f.exec(QStringLiteral("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty) "
                          "VALUES ('C1', 'P1', ?, 2)"),
           {product});
}

// The naming rows of nameIn() for each product, table by table.
QStringList namedAs(const QStringList &products)
{
    QStringList out;
    for (const char *table : {"fmrp_bom", "co_items"})
        for (const QString &p : products)
            out << QLatin1String(table) + QLatin1Char('|') + p;
    return out;
}

// The renames the areas above planning were told of, as "from>to".
QStringList followed;

} // namespace

class TestProductsLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Products::addRenameFollower([](const QSqlDatabase &db, const QString &from, const QString &to) {
            // Inside the rename's transaction: the new name is there already.
            const bool seen = Db::scalar(db, QStringLiteral("SELECT count(*) FROM products WHERE fmrp_product=?"), {to})
                                  .toInt()
                > 0;
            followed << from + QLatin1Char('>') + to + (seen ? QString() : QStringLiteral(" (not yet saved)"));
        });
    }
    void init() { followed.clear(); }

    // Names are saved as typed; an add is an add even when the name exists,
    // and a rename whose row is gone meanwhile adds the name.
    void addsAsTypedAndRenamesByRow()
    {
        TestFolder f;
        Products p(f.db());
        const qint64 pump = p.save(QStringLiteral("Pump"));
        const qint64 again = p.save(QStringLiteral("Pump"));
        const qint64 fan = p.save(QStringLiteral(" Fan "));
        QVERIFY(pump > 0 && again > pump && fan > again);
        QCOMPARE(stored(f), (QStringList{"Pump", "Pump", " Fan "}));
        QCOMPARE(p.save(QStringLiteral("Pump B"), again), again);
        QCOMPARE(stored(f), (QStringList{"Pump", "Pump B", " Fan "}));
        f.exec(QStringLiteral("DELETE FROM products WHERE id=?"), {fan});
        const qint64 valve = p.save(QStringLiteral("Valve"), fan);
        const QVector<Products::Row> all = p.all();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.last().id, valve);
        QCOMPARE(all.last().name, QStringLiteral("Valve"));
    }

    void renameCarriesTheRowsThatNameIt_data()
    {
        QTest::addColumn<QStringList>("products"); // the first is renamed
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("renamed") << QStringList{"Pump", "Fan"} << "Pump Mk2" << QStringList{"Pump Mk2", "Fan"}
                                 << namedAs({"Pump Mk2", "Fan"}) << QStringList{"Pump>Pump Mk2"};
        QTest::newRow("letter case only") << QStringList{"Pump", "Fan"} << "PUMP" << QStringList{"PUMP", "Fan"}
                                          << namedAs({"PUMP", "Fan"}) << QStringList{"Pump>PUMP"};
        QTest::newRow("the same name") << QStringList{"Pump", "Fan"} << "Pump" << QStringList{"Pump", "Fan"}
                                       << namedAs({"Pump", "Fan"}) << QStringList{};
        // The rows are that other product's as much as this one's.
        QTest::newRow("another product of the name (letter case aside): rows stay")
            << QStringList{"Pump", "Fan", "PUMP"} << "Drum" << QStringList{"Drum", "Fan", "PUMP"}
            << namedAs({"Pump", "Fan"}) << QStringList{};
    }
    void renameCarriesTheRowsThatNameIt()
    {
        QFETCH(QStringList, products);
        QFETCH(QString, name);
        QFETCH(QStringList, after);
        QFETCH(QStringList, named);
        QFETCH(QStringList, told);
        TestFolder f;
        Products p(f.db());
        QList<qint64> ids;
        for (const QString &product : products)
            ids << p.save(product);
        nameIn(f, QStringLiteral("Pump"));
        nameIn(f, QStringLiteral("Fan"));
        QCOMPARE(p.save(name, ids.first()), ids.first());
        QCOMPARE(stored(f), after);
        QCOMPARE(naming(f), named);
        QCOMPARE(followed, told);
    }

    void renameChecks_data()
    {
        QTest::addColumn<QString>("renamed"); // "" for an add, "gone" for a row deleted meanwhile
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refused"); // message @ focus
        const QString merge = QStringLiteral("%1 is a product already: renaming Pump to it would merge their bills "
                                             "and orders. @txt_prjtype");
        QTest::newRow("an add of a name in use") << "" << "Fan" << "";
        QTest::newRow("a free name") << "Pump" << "Valve" << "";
        QTest::newRow("its own name in other letter case") << "Pump" << "PUMP" << "";
        QTest::newRow("its own name with a blank") << "Pump" << "Pump " << "";
        QTest::newRow("another product's name") << "Pump" << "Fan" << merge.arg(QStringLiteral("Fan"));
        QTest::newRow("another product's name in other letter case") << "Pump" << "fAN" << merge.arg(QStringLiteral("fAN"));
        QTest::newRow("a name with a bill but no product row") << "Pump" << "Gear" << merge.arg(QStringLiteral("Gear"));
        QTest::newRow("a row gone meanwhile") << "gone" << "Fan" << "";
    }
    void renameChecks()
    {
        QFETCH(QString, renamed);
        QFETCH(QString, name);
        QFETCH(QString, refused);
        TestFolder f;
        Products p(f.db());
        const qint64 pump = p.save(QStringLiteral("Pump"));
        p.save(QStringLiteral("Fan"));
        const qint64 gone = p.save(QStringLiteral("Old"));
        f.exec(QStringLiteral("DELETE FROM products WHERE id=?"), {gone});
        f.exec(QStringLiteral("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno) VALUES ('Gear', '10')"));
        const qint64 id = renamed.isEmpty() ? 0 : renamed == QLatin1String("gone") ? gone : pump;
        const std::optional<Refusal> r = p.checkRename(name, id);
        QCOMPARE(r ? r->message + QStringLiteral(" @") + r->focus : QString(), refused);
    }
};

QTEST_GUILESS_MAIN(TestProductsLogic)
#include "tst_productslogic.moc"
