// The planning masters without a window: bill items (checks, replacement by
// item number, the loop refusal), product and sub-assembly renames carrying their rows along,
// project headers and lines, and the production program.
#include "base/progress.h"
#include "planning/bills.h"
#include "planning/bomexplosion.h"
#include "planning/productionprogram.h"
#include "planning/products.h"
#include "planning/projects.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

namespace {

// Fields are given in order: parent, item number, quantity, nature, material code, description.
// All are text as typed, so blank, negative or non-numeric quantities can be exercised.
BomEntry entry(const QString &parent, const QString &itemNo, const QString &qty, const QString &nature,
               const QString &matCode, const QString &description)
{
    return {parent, itemNo, qty, nature, matCode, description};
}

// This builds a made-in-house item of quantity 1 naming a sub-assembly. RM-1 is passed as the
// code, but the loops test expects such rows stored with a blank code.
BomEntry made(const QString &parent, const QString &itemNo, const QString &assembly)
{
    return entry(parent, itemNo, "1", Natures::madeInhouse(), "RM-1", assembly);
}

// Reads one parent's bill rows in id order as item|code|description|quantity|nature. The table and
// column are spliced because they are identifiers; the parent is bound.
QStringList billRows(TestFolder &f, const char *table, const char *parentColumn, const QString &parent)
{
    QStringList out;
    for (const QSqlRecord &r : Db::rows(f.db(), QStringLiteral("SELECT fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, "
                                                              "fmrp_nature FROM %1 WHERE %2=? ORDER BY id")
                                                    .arg(QLatin1String(table), QLatin1String(parentColumn)),
                                        {parent}))
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        r.value(4).toString());
    return out;
}

} // namespace

class TestBills : public QObject
{
    Q_OBJECT
private slots:
    // Each row saves one entry into an empty folder, and an empty message means the entry must be
    // accepted. A quantity must read as a number above zero: "0", "0.00", "-3" and "abc" all give
    // the same refusal, while "2.5" is taken.
    void checksInOrder_data()
    {
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("itemNo");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("focus");
        const QString bought = Natures::boughtOut(), madeIn = Natures::madeInhouse(), sub = Natures::subContracted();
        // The quantity is checked before the item number.
        QTest::newRow("blank quantity first") << true << "" << "  " << madeIn << "" << "Item Quantity can not be blank" << "txt_item_qty";
        // A single space counts as a blank item number, so blank here means blank after trimming.
        QTest::newRow("blank item no") << true << " " << "2" << bought << "" << "Item No can not be blank" << "txt_item_no";
        QTest::newRow("made in-house, product bill") << true << "10" << "2" << madeIn << "  "
            << "When the item is Made Inhouse - material Description can not be blank" << "txt_mat_desc";
        // The sub-assembly bill has no message of its own for this nature.
        QTest::newRow("made in-house, sub-assembly bill") << false << "10" << "2" << madeIn << ""
            << "Material Description can not be blank" << "";
        // Blanks and a newline together still count as a blank description. Rows that name no
        // focus expect an empty focus field in the refusal.
        QTest::newRow("sub-contracted, blank") << true << "10" << "2" << sub << " \n " << "Material Description can not be blank" << "";
        // Unlike the other two natures, a bought-out item saves with an empty description.
        QTest::newRow("bought-out, empty description saves") << true << "10" << "2" << bought << "" << "" << "";
        QTest::newRow("zero") << true << "10" << "0" << bought << "" << "Item Quantity should be greater than zero" << "txt_item_qty";
        QTest::newRow("zero with decimals") << false << "10" << "0.00" << sub << "Paint" << "Item Quantity should be greater than zero" << "txt_item_qty";
        QTest::newRow("negative, pasted") << true << "10" << "-3" << bought << "" << "Item Quantity should be greater than zero" << "txt_item_qty";
        QTest::newRow("no number at all, pasted") << true << "10" << "abc" << bought << "" << "Item Quantity should be greater than zero" << "txt_item_qty";
        QTest::newRow("decimal quantity") << false << "10" << "2.5" << sub << "Paint" << "" << "";
    }
    // A refusal must carry the exact message and focus and leave the kind's bill table empty; an
    // acceptance must leave exactly one row there.
    void checksInOrder()
    {
        QFETCH(bool, product);
        QFETCH(QString, itemNo);
        QFETCH(QString, qty);
        QFETCH(QString, nature);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestFolder f;
        const Bills::Kind kind = product ? Bills::Kind::Product : Bills::Kind::SubAssembly;
        const auto r = Bills(f.db(), kind).save(entry("Pump", itemNo, qty, nature, "RM-1", description));
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
        const int rows = f.scalar(product ? "SELECT count(*) FROM fmrp_bom" : "SELECT count(*) FROM fmrp_bom_assly").toInt();
        QCOMPARE(rows, message.isEmpty() ? 1 : 0);
    }

    // A blank bill name is refused even though every other field is valid, and nothing is written.
    void noBillChosenIsRefused()
    {
        TestFolder f;
        const auto r = Bills(f.db(), Bills::Kind::SubAssembly).save(entry("", "10", "1", Natures::boughtOut(), "RM-1", "x"));
        QVERIFY(r);
        QCOMPARE(r->message, QStringLiteral("Sub Assembly is blank"));
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom_assly").toInt(), 0);
    }

    // Item numbers key rows within one parent. The same number under Fan is a separate row, and
    // the parent matches in another letter case: "pump" replaces item 010 of "Pump", and the
    // stored parent keeps its old case.
    void itemNumberReplacesOrAdds()
    {
        TestFolder f;
        const Bills bills(f.db(), Bills::Kind::Product);
        QVERIFY(!bills.save(entry("Pump", "010", "2", Natures::boughtOut(), "RM-1", "Plate")));
        QVERIFY(!bills.save(entry("Pump", "020", "1", Natures::boughtOut(), "RM-2", "Bolt")));
        QVERIFY(!bills.save(entry("Fan", "010", "5", Natures::boughtOut(), "RM-3", "Blade")));
        // The same number again replaces material, description, quantity and
        // nature; a code chosen for another nature is not kept.
        QVERIFY(!bills.save(entry("pump", "010", "2.5", Natures::subContracted(), "RM-9", "Galvanising")));
        QCOMPARE(billRows(f, "fmrp_bom", "fmrp_product", "Pump"),
                 (QStringList{"010| |Galvanising|2.5|Sub-contracted", "020|RM-2|Bolt|1|Bought-out"}));
        QCOMPARE(billRows(f, "fmrp_bom", "fmrp_product", "Fan"), QStringList{"010|RM-3|Blade|5|Bought-out"});
        QCOMPARE(bills.items("Pump").size(), 2);

        // remove reports whether a row went. The second call finds nothing and returns false, and
        // Fan's item with the same number stays.
        QVERIFY(bills.remove("Pump", "020"));
        QVERIFY(!bills.remove("Pump", "020"));
        QCOMPARE(billRows(f, "fmrp_bom", "fmrp_product", "Pump").size(), 1);
        QCOMPARE(billRows(f, "fmrp_bom", "fmrp_product", "Fan").size(), 1);
    }

    // Each made-in-house description is listed once per use across product and sub-assembly bills,
    // so repeats are kept; the sub-contracted Paint is not a use.
    void subAssemblyUsedTwiceIsListedTwice()
    {
        TestFolder f;
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Pump", "10", "Motor Unit")));
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Fan", "10", "Motor Unit")));
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(entry("Fan", "20", "1", Natures::subContracted(), "", "Paint")));
        QVERIFY(!Bills(f.db(), Bills::Kind::SubAssembly).save(made("Motor Unit", "10", "Rotor")));
        QCOMPARE(Bills(f.db(), Bills::Kind::SubAssembly).subAssemblyUses(),
                 (QStringList{"Motor Unit", "Motor Unit", "Rotor"}));
    }

    // A chain Frame > Drive > Pulley > Shaft is in store; each case adds one
    // made-in-house item and says whether it closes a loop.
    void loops_data()
    {
        QTest::addColumn<bool>("product");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("loop"); // empty: accepted
        // The expected path starts at the bill, follows the new item down the stored chain, and
        // ends at the bill again, with each name written as typed or as stored.
        QTest::newRow("depth 1: its own bill") << false << "Shaft" << "Shaft" << "Shaft > Shaft";
        QTest::newRow("depth 1, other letter case") << false << "Drive" << "DRIVE" << "Drive > DRIVE";
        QTest::newRow("depth 3") << false << "Shaft" << "Drive" << "Shaft > Drive > Pulley > Shaft";
        QTest::newRow("depth 2") << false << "Shaft" << "pulley" << "Shaft > pulley > Shaft";
        QTest::newRow("back through the top of the chain")
            << false << "Pulley" << "Frame" << "Pulley > Frame > Drive > Pulley";
        // Products and sub-assemblies are two families of names: a
        // made-in-house item reads the sub-assembly bills only.
        QTest::newRow("product holding a sub-assembly of its name") << true << "Conveyor" << "Conveyor" << "";
        QTest::newRow("product holding its name, other letter case") << true << "Conveyor" << "CONVEYOR" << "";
        QTest::newRow("sub-assembly named as a product") << false << "Pulley" << "Conveyor" << "";
        QTest::newRow("product holding a sub-assembly that leads to its name") << true << "Frame" << "Shaft" << "";
        // Used twice is no loop.
        QTest::newRow("diamond") << false << "Frame" << "Pulley" << "";
        QTest::newRow("new name") << false << "Shaft" << "Collar" << "";
        QTest::newRow("product item") << true << "Elevator" << "Drive" << "";
    }
    // Builds the chain Conveyor > Frame > Drive > Pulley > Shaft, gives the parent a bought-out
    // item 90, and then tries to put a made-in-house item under that same number, so an accepted
    // item is a replacement.
    void loops()
    {
        QFETCH(bool, product);
        QFETCH(QString, parent);
        QFETCH(QString, item);
        QFETCH(QString, loop);
        TestFolder f;
        const Bills products(f.db(), Bills::Kind::Product), assemblies(f.db(), Bills::Kind::SubAssembly);
        QVERIFY(!products.save(made("Conveyor", "10", "Frame")));
        QVERIFY(!assemblies.save(made("Frame", "10", "Drive")));
        QVERIFY(!assemblies.save(made("Drive", "10", "Pulley")));
        QVERIFY(!assemblies.save(made("Pulley", "10", "Shaft")));
        // Item 90 of the bill exists; a loop must not replace it either.
        QVERIFY(!(product ? products : assemblies).save(entry(parent, "90", "3", Natures::boughtOut(), "RM-1", "Steel")));
        const char *table = product ? "fmrp_bom" : "fmrp_bom_assly";
        const char *column = product ? "fmrp_product" : "fmrp_assly";
        // The snapshot is taken after item 90 exists, so a refusal is shown to leave that item as
        // it was rather than merely to add nothing.
        const QStringList before = billRows(f, table, column, parent);

        const auto r = (product ? products : assemblies).save(made(parent, "90", item));
        // An accepted item replaces item 90. The last row then holds the new name with a blank
        // code, quantity 1 and the made-in-house nature.
        if (loop.isEmpty()) {
            QVERIFY2(!r, qPrintable(r ? r->message : QString()));
            QCOMPARE(billRows(f, table, column, parent).last(), "90| |" + item + "|1|Made Inhouse");
            return;
        }
        QVERIFY(r);
        // For parent Shaft and item Drive, the message quotes the path Shaft > Drive > Pulley >
        // Shaft, and the focus goes to the description field.
        QCOMPARE(r->message, item + " can not be an item of this bill: the bill would contain itself (" + loop + ").");
        QCOMPARE(r->focus, QStringLiteral("txt_mat_desc"));
        QCOMPARE(billRows(f, table, column, parent), before);
    }

    // Many items checked together (an import) must take and refuse what
    // saving them one by one would: each loop check sees the items given
    // before it, a replaced item's old link is gone, and nothing is written
    // before write(). The chain Conveyor > Frame > Drive > Pulley > Shaft is
    // in store; each step is "bill/item/nature/description" of a sub-assembly
    // bill, the expected the loop refused, or "-" when it is taken.
    void batchAgreesWithSavingOneByOne_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // The batch must see its own first step: once Shaft holds Collar, Collar holding Shaft
        // closes a loop that no stored row closes.
        QTest::newRow("a loop the batch closes itself")
            << QStringList{"Shaft/10/M/Collar", "Collar/10/M/Shaft"} << QStringList{"-", "Collar > Shaft > Collar"};
        QTest::newRow("a replaced item's old link is gone")
            << QStringList{"Pulley/10/B/Steel", "Shaft/10/M/Frame"} << QStringList{"-", "-"};
        // Here Pulley keeps item 10 (Shaft) because Steel goes in as item 20. Shaft > Frame then
        // loops through the stored chain, whereas replacing item 10, in the row above, cuts it.
        QTest::newRow("the old link stays while not replaced")
            << QStringList{"Pulley/20/B/Steel", "Shaft/10/M/Frame"}
            << QStringList{"-", "Shaft > Frame > Drive > Pulley > Shaft"};
        QTest::newRow("a product's name is another bill, its sub-assembly still loops")
            << QStringList{"Shaft/10/M/Conveyor", "Conveyor/10/M/Shaft"} << QStringList{"-", "Conveyor > Shaft > Conveyor"};
        QTest::newRow("a replaced item links anew")
            << QStringList{"pulley/10/M/Collar", "Collar/10/M/DRIVE"} << QStringList{"-", "Collar > DRIVE > Pulley > Collar"};
        // Shaft's item 20 is first Collar and then Steel, so by the third step Collar no longer
        // leads back to Shaft and is taken.
        QTest::newRow("an item given twice counts as last given")
            << QStringList{"Shaft/20/M/Collar", "shaft/20/B/Steel", "Collar/10/M/Shaft"} << QStringList{"-", "-", "-"};
    }
    void batchAgreesWithSavingOneByOne()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        TestFolder f;
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Conveyor", "10", "Frame")));
        const Bills assemblies(f.db(), Bills::Kind::SubAssembly);
        QVERIFY(!assemblies.save(made("Frame", "10", "Drive")));
        QVERIFY(!assemblies.save(made("Drive", "10", "Pulley")));
        QVERIFY(!assemblies.save(made("Pulley", "10", "Shaft")));
        // Turns a refusal into its loop path: the text after "contain itself (" with the closing
        // ")." removed by chopped(2). No refusal gives "-".
        auto message = [](const std::optional<Refusal> &r) {
            if (!r)
                return QStringLiteral("-");
            const QString tail = QStringLiteral("the bill would contain itself (");
            return r->message.mid(r->message.indexOf(tail) + tail.size()).chopped(2);
        };
        // Parses "bill/item/nature/description". The letter M gives a made-in-house entry; any
        // other letter gives a bought-out entry of quantity 2.
        auto step = [&steps](int i) {
            const QStringList p = steps.at(i).split(QLatin1Char('/'));
            return p.at(2) == QLatin1String("M") ? made(p.at(0), p.at(1), p.at(3))
                                                 : entry(p.at(0), p.at(1), "2", Natures::boughtOut(), "RM-1", p.at(3));
        };
        // Dumps every column of every sub-assembly row in id order, so two states of the table can
        // be compared whole.
        auto dump = [&f]() {
            QStringList out;
            for (const QSqlRecord &r : Db::rows(f.db(), QStringLiteral("SELECT fmrp_assly, fmrp_itemno, fmrp_matcode, "
                                                                       "fmrp_item_desc, fmrp_qty, fmrp_nature "
                                                                       "FROM fmrp_bom_assly ORDER BY id"))) {
                QStringList cells;
                for (int i = 0; i < r.count(); ++i)
                    cells << r.value(i).toString();
                out << cells.join(QLatin1Char('|'));
            }
            return out;
        };
        const QStringList stored = dump();
        QStringList savedOneByOne;
        {
            // The one-by-one run gives the reference outcomes and table. The transaction is never
            // committed, and the comparison after the block shows its changes were undone.
            Transaction tx(f.db());
            for (int i = 0; i < steps.size(); ++i)
                QCOMPARE(message(assemblies.save(step(i))), expected.at(i));
            savedOneByOne = dump();
        } // rolled back
        QCOMPARE(dump(), stored);

        Transaction tx(f.db());
        // Each add is checked against the store plus the items added before it, yet the dump right
        // after the adds must still equal the stored table.
        BillBatch many(f.db(), Bills::Kind::SubAssembly);
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(message(many.add(step(i))), expected.at(i));
        QCOMPARE(dump(), stored);
        // After write and commit, the table must match the one-by-one result row for row, order
        // included.
        many.write(Progress::silent(), QStringLiteral("Writing"));
        tx.commit();
        QCOMPARE(dump(), savedOneByOne);
    }

    // The loop check and the explosion must take the same names for one
    // sub-assembly: a name the check lets in must not walk the run back into
    // the bill it was put in, and one it refuses would. Conveyor holds Écrou
    // and Drive, Écrou holds Bague. Names differing in A to Z only are one
    // sub-assembly; names differing in É/é are two, as the store holds them.
    void loopCheckAgreesWithTheExplosion_data()
    {
        // Only A to Z fold: DRIVE is Drive and ÉCROU is Écrou, since only their unaccented letters
        // change case, while écrou differs from Écrou in the accented letter.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("loop");
        QTest::newRow("A to Z case, own bill") << "Drive" << "DRIVE" << true;
        QTest::newRow("É/é, own bill") << "Écrou" << "écrou" << false;
        QTest::newRow("É kept, A to Z case, own bill") << "Écrou" << "ÉCROU" << true;
        QTest::newRow("É/é, through a bill") << "Bague" << "écrou" << false;
        QTest::newRow("É kept, A to Z case, through a bill") << "Bague" << "ÉCROU" << true;
    }
    // Agreement is checked both ways. A refused item is inserted directly, bypassing the check,
    // and the explosion must then revisit a sub-assembly; an accepted item, saved normally, must
    // not.
    void loopCheckAgreesWithTheExplosion()
    {
        QFETCH(QString, parent);
        QFETCH(QString, item);
        QFETCH(bool, loop);
        TestFolder f;
        const Bills products(f.db(), Bills::Kind::Product), assemblies(f.db(), Bills::Kind::SubAssembly);
        QVERIFY(!products.save(made("Conveyor", "10", "Écrou")));
        QVERIFY(!products.save(made("Conveyor", "20", "Drive")));
        QVERIFY(!assemblies.save(made("Écrou", "10", "Bague")));
        QVERIFY(!assemblies.save(entry("Drive", "10", "2", Natures::boughtOut(), "RM-1", "Steel")));

        // A refusal turns into true and is compared with the row's expectation of a loop.
        const auto refused = assemblies.save(made(parent, "90", item));
        QCOMPARE(bool(refused), loop);

        // The row as the check would have it or not: does the run then walk a
        // bill inside itself?
        if (refused)
            f.exec(QStringLiteral("INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, fmrp_item_desc, "
                                  "fmrp_qty, fmrp_nature) VALUES (?, '90', ' ', ?, 1, ?)"),
                   {parent, item, Natures::madeInhouse()});
        // This flag is set once any visit's path repeats an index, and it stays set for the rest
        // of the walk.
        bool walkedBack = false;
        const BomExplosion run(f.db());
        // A visit's path is made of its level indices s1 to s3 (a negative value means the level
        // is unused) plus the item's own assembly when the item is made in-house. explode must
        // also return true.
        QVERIFY(run.explode(QStringLiteral("Conveyor"), 1, [&](const BomExplosion::Visit &v) {
            QList<int> path;
            for (int s : {v.s1, v.s2, v.s3})
                if (s >= 0)
                    path << s;
            if (v.item->made)
                path << v.item->assembly;
            // Looks for a later copy of each entry; for the path [0, 2, 0], index 0 is found again
            // at position 2, which means the run entered a bill it was already inside.
            for (int i = 0; i < path.size(); ++i)
                walkedBack = walkedBack || path.indexOf(path.at(i), i + 1) >= 0;
        }));
        QCOMPARE(walkedBack, loop);
    }

    // Renaming a product by its row id carries the new name into its bill, its project lines and
    // its estimate rows. checkRename returns a refusal or nothing, and it is consulted before the
    // rename is saved.
    void renameCarriesTheProductsRows()
    {
        TestFolder f;
        const Products products(f.db());
        const qint64 pump = products.save("Pump");
        products.save("Fan");
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Pump", "10", "Motor Unit")));
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Fan", "10", "Motor Unit")));
        const Projects projects(f.db());
        projects.saveLine("C1", "P-1", "Pump", "2", QDate(2026, 5, 1));
        projects.saveLine("C1", "P-1", "Fan", "1", QDate(2026, 5, 1));
        ProductionProgram(f.db()).save("P-1", QDate(2026, 4, 1), false);
        f.exec("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product) VALUES ('P-1', 'Pump')");

        // Only Pump's rows move: its one bill row, its project line with quantity 2 and its
        // estimate row all take the new name.
        QVERIFY(!products.checkRename("Pump Mk2", pump));
        products.save("Pump Mk2", pump);
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_product='Pump Mk2'").toInt(), 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_product='Pump'").toInt(), 0);
        QCOMPARE(f.scalar("SELECT ferm_item_qty FROM co_items WHERE ferm_product='Pump Mk2'").toInt(), 2);
        QCOMPARE(f.scalar("SELECT fvq_ep_product FROM est_products").toString(), QStringLiteral("Pump Mk2"));
        // The other product and the program (which names the project) are untouched.
        QCOMPARE(f.scalar("SELECT count(*) FROM co_items WHERE ferm_product='Fan'").toInt(), 1);
        // The program row stores the project id in fmrp_product, so a product rename must leave it
        // alone even though the column is named like the product column.
        QCOMPARE(f.scalar("SELECT fmrp_product FROM fmrp_prod_pgm").toString(), QStringLiteral("P-1"));

        // A change of letter case is the same product.
        QVERIFY(!products.checkRename("PUMP MK2", pump));
        // Taking another product's name would merge the two bills.
        const auto r = products.checkRename("fan", pump);
        QVERIFY(r);
        QCOMPARE(r->message, QStringLiteral("fan is a product already: renaming Pump Mk2 to it would merge their bills and orders."));
        // A name that only a bill carries is taken as well.
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Valve", "10", "Body")));
        // Valve has no product row, only a bill, and the name is still refused.
        QVERIFY(products.checkRename("Valve", pump));
        // Adding never merges anything.
        QVERIFY(!products.checkRename("Fan", 0));
    }

    void renameOfAnameCarriedTwiceLeavesTheRows()
    {
        TestFolder f;
        const Products products(f.db());
        products.save("Pump");
        // Saving without an id adds a row and returns its id, even when the name is already
        // present, so two rows now carry Pump.
        const qint64 second = products.save("Pump");
        QVERIFY(!Bills(f.db(), Bills::Kind::Product).save(made("Pump", "10", "Motor Unit")));
        products.save("Pump B", second);
        // The first Pump still carries the name: its bill stays with it.
        QCOMPARE(f.scalar("SELECT fmrp_product FROM fmrp_bom").toString(), QStringLiteral("Pump"));
    }

    // A sub-assembly is renamed through its bill's name: the made-in-house
    // rows naming it (in product bills and in other sub-assembly bills) and
    // its routing go with it; a name with a bill of its own, or one its own
    // bill reaches, is refused and nothing moves.
    void renameSubAssembly_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("productOfOldName"); // a product also called "Drive Unit"
        QTest::addColumn<QString>("message");       // empty: renamed
        QTest::addColumn<QStringList>("after");     // empty: as before
        // These are the expected rows after a rename to Drive Unit Mk2. Fan's sub-contracted row
        // 20, Écrou's bill and Frame's routing keep their text, while Fan's lower-case "drive
        // unit" row takes the new name.
        const QStringList renamed{
            "bom Pump/10/Drive Unit Mk2", "bom Fan/10/Drive Unit Mk2", "bom Fan/20/Drive Unit",
            "assly Drive Unit Mk2/10/Bracket", "assly Drive Unit Mk2/20/Steel", "assly Frame/10/Drive Unit Mk2",
            "assly Écrou/10/Tapping", "workflow Drive Unit Mk2/WLD", "workflow Frame/CUT"};
        QTest::newRow("carried to product bills, other bills and the routing")
            << "Drive Unit" << "Drive Unit Mk2" << false << "" << renamed;
        QTest::newRow("chosen in other letter case")
            << "DRIVE unit" << "Drive Unit Mk2" << false << "" << renamed;
        QTest::newRow("letter case only")
            << "Drive Unit" << "DRIVE UNIT" << false << ""
            << QStringList{"bom Pump/10/DRIVE UNIT", "bom Fan/10/DRIVE UNIT", "bom Fan/20/Drive Unit",
                           "assly DRIVE UNIT/10/Bracket", "assly DRIVE UNIT/20/Steel", "assly Frame/10/DRIVE UNIT",
                           "assly Écrou/10/Tapping", "workflow DRIVE UNIT/WLD", "workflow Frame/CUT"};
        // Only A to Z fold: "écrou" is not the bill "Écrou".
        QTest::newRow("accented capital is another name")
            << "Drive Unit" << "écrou" << false << ""
            << QStringList{"bom Pump/10/écrou", "bom Fan/10/écrou", "bom Fan/20/Drive Unit",
                           "assly écrou/10/Bracket", "assly écrou/20/Steel", "assly Frame/10/écrou",
                           "assly Écrou/10/Tapping", "workflow écrou/WLD", "workflow Frame/CUT"};
        // When a product also carries the old name, the routing step stays under that name while
        // every bill row moves.
        QTest::newRow("routing shared with a product of the old name stays")
            << "Drive Unit" << "Drive Unit Mk2" << true << ""
            << QStringList{"bom Pump/10/Drive Unit Mk2", "bom Fan/10/Drive Unit Mk2", "bom Fan/20/Drive Unit",
                           "assly Drive Unit Mk2/10/Bracket", "assly Drive Unit Mk2/20/Steel",
                           "assly Frame/10/Drive Unit Mk2", "assly Écrou/10/Tapping", "workflow Drive Unit/WLD",
                           "workflow Frame/CUT"};
        QTest::newRow("onto an existing bill") << "Drive Unit" << "Frame" << false
            << "Frame has a bill already: renaming Drive Unit to it would merge the two bills." << QStringList();
        QTest::newRow("onto an existing bill in other letter case") << "Drive Unit" << "FRAME" << false
            << "FRAME has a bill already: renaming Drive Unit to it would merge the two bills." << QStringList();
        // Frame's bill reaches Bracket through Drive Unit, and "bracket" matches it in A to Z
        // case, so Frame would contain itself.
        QTest::newRow("onto a name its own bill reaches") << "Frame" << "bracket" << false
            << "Frame can not be renamed to bracket: its bill would contain itself (bracket > Drive Unit > Bracket)."
            << QStringList();
        QTest::newRow("blank name") << "Drive Unit" << "   " << false
            << "The new name of the sub-assembly can not be blank" << QStringList();
        QTest::newRow("no such sub-assembly") << "Gearbox" << "Gearbox Mk2" << false
            << "There is no sub-assembly Gearbox to rename" << QStringList();
    }
    // Each row builds a fresh fixture. names() prints the three tables in id order, and the result
    // must equal the expected list, or the state before the rename when none is given.
    void renameSubAssembly()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, productOfOldName);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        TestFolder f;
        const Products products(f.db());
        for (const QString &p : {QStringLiteral("Pump"), QStringLiteral("Fan")})
            products.save(p);
        if (productOfOldName)
            products.save(QStringLiteral("Drive Unit"));
        const QString made = Natures::madeInhouse(), sub = Natures::subContracted();
        const QString bom = QStringLiteral("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, "
                                           "fmrp_qty, fmrp_nature) VALUES (?,?,?,?,1,?)");
        f.exec(bom, {"Pump", "10", " ", "Drive Unit", made});
        // This lower-case description still names the sub-assembly, and after a rename it carries
        // the new name in the new name's case.
        f.exec(bom, {"Fan", "10", " ", "drive unit", made});
        // Work described in words under the same text is not the sub-assembly.
        f.exec(bom, {"Fan", "20", " ", "Drive Unit", sub});
        const QString assly = QStringLiteral("INSERT INTO fmrp_bom_assly (fmrp_assly, fmrp_itemno, fmrp_matcode, "
                                             "fmrp_item_desc, fmrp_qty, fmrp_nature) VALUES (?,?,?,?,1,?)");
        f.exec(assly, {"Drive Unit", "10", " ", "Bracket", made});
        f.exec(assly, {"Drive Unit", "20", "RM-1", "Steel", Natures::boughtOut()});
        f.exec(assly, {"Frame", "10", " ", "Drive Unit", made});
        f.exec(assly, {QStringLiteral("Écrou"), "10", " ", "Tapping", sub});
        const QString step = QStringLiteral("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_qty, tarv_seqs) "
                                            "VALUES (?,?,1,1)");
        f.exec(step, {"Drive Unit", "WLD"});
        f.exec(step, {"Frame", "CUT"});
        auto names = [&f] {
            QStringList out;
            const QString doing = QStringLiteral("Reading the fixture");
            for (const QString &r : Db::column(f.db(), "SELECT fmrp_product || '/' || fmrp_itemno || '/' || fmrp_item_desc "
                                                       "FROM fmrp_bom ORDER BY id", {}, doing))
                out << "bom " + r;
            for (const QString &r : Db::column(f.db(), "SELECT fmrp_assly || '/' || fmrp_itemno || '/' || fmrp_item_desc "
                                                       "FROM fmrp_bom_assly ORDER BY id", {}, doing))
                out << "assly " + r;
            for (const QString &r : Db::column(f.db(), "SELECT tarv_sub_assly || '/' || tarv_opcode FROM tarv_workflow "
                                                       "ORDER BY id", {}, doing))
                out << "workflow " + r;
            return out;
        };
        const QStringList before = names();

        const Bills bills(f.db(), Bills::Kind::SubAssembly);
        // A refused rename must leave every table as it was and put the focus on the new-name
        // field.
        const auto refused = bills.renameSubAssembly(from, to);
        QCOMPARE(refused ? refused->message : QString(), message);
        if (refused)
            QCOMPARE(refused->focus, QStringLiteral("txt_new_name"));
        QCOMPARE(names(), after.isEmpty() ? before : after);
    }

    // Header fields are checked in a fixed order against a fixed "today". The customer's length
    // counts after trimming (51 characters between blanks is too long, 50 is not), the project's
    // length is checked before its blankness, and only customer faults name a focus.
    void projectHeaderChecks_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString long51(51, 'x');
        QTest::newRow("customer blank") << "  " << "" << "" << 1 << "Customer Name is blank" << "cmb_cust";
        QTest::newRow("customer too long") << (" " + QString(51, 'c') + " ") << "" << "" << 0 << "Customer Name is too long" << "cmb_cust";
        QTest::newRow("50 characters and blanks are not too long") << (" " + QString(50, 'c') + " ") << "P1" << "Pune" << 0 << "" << "";
        QTest::newRow("project too long, before blank") << "C1" << long51 << "" << 0 << "Customer Order Id can not be more than 50 characteres" << "";
        QTest::newRow("project blank") << "C1" << "   " << "" << 0 << "Order Id can not be blank" << "";
        QTest::newRow("city too long") << "C1" << "P1" << long51 << 0 << "Delivery City can not be more than 50 characteres" << "";
        QTest::newRow("city blank") << "C1" << "P1" << " " << 1 << "Delivery City can not be blank" << "";
        QTest::newRow("dated tomorrow") << "C1" << "P1" << "Pune" << 1 << "Customer Order date needs to be today or earlier" << "";
        QTest::newRow("dated today") << "C1" << "P1" << "Pune" << 0 << "" << "";
        QTest::newRow("dated last year") << "C1" << "P1" << "Pune" << -365 << "" << "";
    }
    void projectHeaderChecks()
    {
        QFETCH(QString, customer);
        QFETCH(QString, project);
        QFETCH(QString, city);
        QFETCH(int, daysAhead);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The date is fixed and passed to checkHeader, so the rows do not depend on the clock;
        // daysAhead 1 is refused, while 0 and -365 pass.
        const QDate today(2026, 12, 13);
        ProjectHeader h;
        h.customer = customer;
        h.projectId = project;
        h.city = city;
        h.date = today.addDays(daysAhead);
        const auto r = Projects::checkHeader(h, today);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
    }

    // Headers are keyed by customer and project and are found on reading in any letter case.
    // Saving the header again updates its single row, and closed is stored as YES.
    void headerAndLinesReplaceByKey()
    {
        TestFolder f;
        const Projects projects(f.db());
        ProjectHeader h;
        // The customer name holds a single quote, so it must survive the round trip into SQL and
        // back.
        h.customer = "O'Neil Works";
        h.projectId = "P-1";
        h.date = QDate(2026, 3, 1);
        h.city = "Pune";
        h.zip = "411001";
        h.closed = false;
        projects.saveHeader(h);
        h.closed = true;
        h.contact = "R. Rao";
        projects.saveHeader(h);
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_cust_ord").toInt(), 1);
        const auto back = projects.project("o'neil works", "p-1");
        QVERIFY(back);
        QVERIFY(back->closed);
        QCOMPARE(back->contact, QStringLiteral("R. Rao"));
        QCOMPARE(back->zip, QStringLiteral("411001"));
        QCOMPARE(f.scalar("SELECT co_closed FROM fmrp_cust_ord").toString(), QStringLiteral("YES"));

        // A line saved twice is replaced, not doubled.
        projects.saveLine(h.customer, "P-1", "Pump", "2", QDate(2026, 5, 1));
        projects.saveLine(h.customer, "P-1", "Fan", "1", QDate(2026, 5, 2));
        projects.saveLine(h.customer, "P-1", "Pump", "7", QDate(2026, 6, 30));
        // Saving Pump again replaces its line rather than adding one. The Pump line still comes
        // first, ahead of Fan, with quantity 7 and the later delivery.
        const QVector<ProjectLine> lines = projects.lines(h.customer, "P-1");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).product, QStringLiteral("Pump"));
        QCOMPARE(lines.at(0).qty, 7.0);
        QCOMPARE(lines.at(0).delivery, QDate(2026, 6, 30));
        QVERIFY(projects.removeLine(h.customer, "P-1", "Pump"));
        QCOMPARE(projects.lines(h.customer, "P-1").size(), 1);
    }

    // An empty quantity counts as not greater than zero. Messages must match the code's text
    // exactly as written.
    void lineChecks_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::newRow("product blank") << " " << "" << "" << "Product Name is blank";
        QTest::newRow("project blank") << "Pump" << "  " << "" << "Project Id is blank";
        QTest::newRow("project too long") << "Pump" << QString(51, 'p') << "" << "Project Id is too long";
        QTest::newRow("quantity empty") << "Pump" << "P1" << "" << "Quantity shgould be greater than zero";
        QTest::newRow("quantity 0") << "Pump" << "P1" << "0" << "Quantity shgould be greater than zero";
        QTest::newRow("quantity pasted negative") << "Pump" << "P1" << "-2" << "Quantity shgould be greater than zero";
        QTest::newRow("quantity 1") << "Pump" << "P1" << "1" << "";
    }
    void lineChecks()
    {
        QFETCH(QString, product);
        QFETCH(QString, project);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        const auto r = Projects::checkLine(product, project, qty);
        QCOMPARE(r ? r->message : QString(), message);
    }

    void programEntriesByProjectAndDate()
    {
        TestFolder f;
        f.exec("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id) VALUES ('C1', 'P-1'), ('C2', 'P-1'), ('C2', 'P-2')");
        const ProductionProgram program(f.db());
        // Each project is listed once even though P-1 has two customers. customerOf gives C1 for
        // P-1 and an empty string for an unknown project.
        QCOMPARE(program.projectIds(), (QStringList{"P-1", "P-2"}));
        QCOMPARE(program.customerOf("P-1"), QStringLiteral("C1"));
        QCOMPARE(program.customerOf("P-9"), QString());

        // Program entries are keyed by project and start date: the third save marks the first
        // entry completed instead of adding a third, which leaves a single row with fmrp_closed
        // NO.
        program.save("P-1", QDate(2026, 4, 1), false);
        program.save("P-1", QDate(2026, 5, 1), false);
        program.save("P-1", QDate(2026, 4, 1), true);
        const QVector<ProgramEntry> e = program.entries();
        QCOMPARE(e.size(), 2);
        QCOMPARE(e.at(0).start, QDate(2026, 4, 1));
        QVERIFY(e.at(0).completed);
        QVERIFY(!e.at(1).completed);
        // No end date is ever given here, so the entry's end stays invalid.
        QVERIFY(!e.at(0).end.isValid());
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_prod_pgm WHERE fmrp_closed='NO'").toInt(), 1);

        QVERIFY(program.remove("P-1", QDate(2026, 5, 1)));
        QCOMPARE(program.entries().size(), 1);
        QCOMPARE(program.entries().first().start, QDate(2026, 4, 1));
    }

    // The demonstration firm plans real figures: open program entries whose
    // projects order products with bills three sub-assemblies deep, all
    // three natures present.
    void demonstrationFirm()
    {
        // The true flag gives a folder that already holds the demonstration firm, which every
        // query below relies on.
        TestFolder f(true);
        const QStringList open = Db::column(f.db(), "SELECT fmrp_product FROM fmrp_prod_pgm WHERE fmrp_closed='NO'");
        QVERIFY(open.size() >= 2);
        for (const QString &project : open) {
            const QStringList products = Db::column(f.db(), "SELECT ferm_product FROM co_items WHERE ferm_po_no=?", {project});
            QVERIFY2(!products.isEmpty(), qPrintable(project));
            for (const QString &p : products)
                QVERIFY2(!Bills(f.db(), Bills::Kind::Product).items(p).isEmpty(), qPrintable(p));
        }
        const Bills assemblies(f.db(), Bills::Kind::SubAssembly);
        int deepest = 0;
        for (const QString &product : Bills(f.db(), Bills::Kind::Product).products()) {
            // Walk the made-in-house items down, counting sub-assembly levels.
            QVector<std::pair<QString, int>> todo;
            // A depth-first walk over a stack of (name, level) pairs: product items start at level
            // 1, and each made-in-house item of a sub-assembly adds one. The level <= 3 check also
            // stops the walk on a looping bill.
            for (const BomItem &i : Bills(f.db(), Bills::Kind::Product).items(product))
                if (i.nature == Natures::madeInhouse())
                    todo.append({i.description, 1});
            while (!todo.isEmpty()) {
                const auto [name, level] = todo.takeLast();
                deepest = std::max(deepest, level);
                QVERIFY(level <= 3);
                for (const BomItem &i : assemblies.items(name))
                    if (i.nature == Natures::madeInhouse())
                        todo.append({i.description, level + 1});
            }
        }
        // The deepest level must be exactly 3: some product reaches three sub-assembly levels and
        // none goes deeper.
        QCOMPARE(deepest, 3);
        // DISTINCT with ORDER BY 1 gives the natures sorted, so all three must appear in
        // sub-assembly bills.
        const QStringList natures = Db::column(f.db(), "SELECT DISTINCT fmrp_nature FROM fmrp_bom_assly ORDER BY 1");
        QCOMPARE(natures, (QStringList{"Bought-out", "Made Inhouse", "Sub-contracted"}));
    }
};

QTEST_MAIN(TestBills)
#include "tst_bills.moc"
