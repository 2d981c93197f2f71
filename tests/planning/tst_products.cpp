/*
 * Tests the product maintenance screen and the Products store behind it, using a fresh TestFolder
 * database in each test. open() builds a frm_products, shows it and fetches its name box, save
 * button and list by object name. type() replaces the box text key by key, and stored() reads
 * saved names in id order. init() makes the role Administrator before every test, so save is
 * enabled unless a test sets another role. Tests that expect messages create ScriptedMessages
 * before opening the screen.
 */
#include "widgets/listview.h"
#include "base/session.h"
#include "planning/frm_products.h"
#include "planning/products.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

class TestProducts : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // Owns the screen. box, save and list point into it and are valid only while w holds it;
        // moving a Screen keeps them valid because the widget itself does not move.
        std::unique_ptr<QWidget> w;
        QLineEdit *box;
        QToolButton *save;
        ListView *list;
    };

    static Screen open()
    {
        Screen s;
        s.w.reset(new frm_products);
        show(s.w.get());
        s.box = control<QLineEdit>(s.w.get(), "txt_prjtype");
        s.save = control<QToolButton>(s.w.get(), "savematl");
        s.list = control<ListView>(s.w.get(), "matlist1");
        return s;
    }

    // Clearing first makes each call replace the text. Typing key by key fires the box's change
    // handlers once per character, as the length warnings need.
    static void type(Screen &s, const QString &text)
    {
        s.box->clear();
        QTest::keyClicks(s.box, text);
    }

    // Ordering by id puts renamed rows at their old place and added rows at the end.
    static QStringList stored(TestFolder &f)
    {
        return Db::column(f.db(), "SELECT fmrp_product FROM products ORDER BY id");
    }

private slots:
    // Runs before every test function and before every data row.
    void init() { Session::setRole(QStringLiteral("Administrator")); }

    void logicAddsAndRenamesByRow()
    {
        TestFolder f;
        Products p(f.db());
        const qint64 a = p.save("Pump");
        // Differing only in letter case still makes a separate row, since save without an id
        // always adds.
        const qint64 b = p.save("pump");
        QVERIFY(a != b);
        // Renaming the second must not touch the first, though letter case
        // alone tells them apart.
        QCOMPARE(p.save("Pump B", b), b);
        QCOMPARE(stored(f), (QStringList{"Pump", "Pump B"}));
        // A row gone meanwhile: the name is added, not lost.
        f.exec("DELETE FROM products WHERE id=?", {a});
        // The id no longer exists, so Valve is added as a new row with a larger id and lands last.
        p.save("Valve", a);
        QCOMPARE(stored(f), (QStringList{"Pump B", "Valve"}));
        const QVector<Products::Row> rows = p.all();
        QCOMPARE(rows.size(), 2);
        // The first row left after deleting a is b, the renamed one.
        QCOMPARE(rows.at(0).id, b);
    }

    void design()
    {
        TestFolder f;
        f.exec("INSERT INTO products (fmrp_product) VALUES ('Motor'), ('Fan')");
        ScriptedMessages msgs;
        Screen s = open();
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Maintain Products"));
        QCOMPARE(control<QGroupBox>(s.w.get(), "Frame1")->title(), QStringLiteral("Maintain Products"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label2")->text(), QStringLiteral("Product Name"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label3")->text(), QStringLiteral("List of Existing "));
        QCOMPARE(control<QLabel>(s.w.get(), "Label1")->text(), QStringLiteral("Products"));
        QCOMPARE(s.save->toolTip(), QStringLiteral("Add a Product"));
        QCOMPARE(s.list->headers(), (QStringList{"Sl. NO", "Product Name"}));
        // Store order, numbered.
        QCOMPARE(texts(s.list, 0), (QStringList{"1", "2"}));
        QCOMPARE(texts(s.list, 1), (QStringList{"Motor", "Fan"}));
        // Products are never deleted: the save button is the only one.
        QCOMPARE(s.w->findChildren<QToolButton *>().size(), 1);
        // Sixty characters typed, fifty kept: the box caps the length at 50, above the 20 that
        // only draws a warning. msgs absorbs those warnings.
        type(s, QString(60, 'x'));
        QCOMPARE(s.box->text().size(), 50);
        s.w->grab().save("/tmp/products.png");
    }

    void blankRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        // A name made only of spaces is refused just like an empty one.
        QTest::newRow("spaces") << "    ";
    }
    void blankRefused()
    {
        QFETCH(QString, typed);
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        type(s, typed);
        click(s.save);
        QCOMPARE(msgs.texts(), QStringList{"Product Name is blank!!"});
        QCOMPARE(msgs.shown.first().icon, MsgIcon::Information);
        // After the message, focus returns to the box so the user can correct the name.
        QVERIFY(s.box->hasFocus());
        QCOMPARE(f.scalar("SELECT count(*) FROM products").toInt(), 0);
    }

    void savingTwiceAddsTwoRowsAsTyped()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        // Spaces are kept as typed, and a duplicate name adds a second row with no message. The
        // box empties after each save.
        type(s, " Pump ");
        click(s.save);
        QCOMPARE(s.box->text(), QString());
        type(s, " Pump ");
        click(s.save);
        QVERIFY(msgs.texts().isEmpty());
        QCOMPARE(stored(f), (QStringList{" Pump ", " Pump "}));
        QCOMPARE(texts(s.list, 0), (QStringList{"1", "2"}));
        QCOMPARE(texts(s.list, 1), (QStringList{" Pump ", " Pump "}));
    }

    void doubleClickRenamesThatProductOnly()
    {
        TestFolder f;
        f.exec("INSERT INTO products (fmrp_product) VALUES ('Fan'), ('Pump'), ('pump')");
        // Another product still carries the name (letter case aside): the
        // bill naming it stays with that product.
        f.exec("INSERT INTO fmrp_bom (fmrp_product) VALUES ('pump')");
        ScriptedMessages msgs;
        Screen s = open();
        // Row 2 is 'pump', the third inserted. Double-clicking loads its name and marks that row
        // for renaming.
        doubleClickRow(s.list, 2);
        QCOMPARE(s.box->text(), QStringLiteral("pump"));
        type(s, "Pump A");
        click(s.save);
        QCOMPARE(stored(f), (QStringList{"Fan", "Pump", "Pump A"}));
        // The bill stays on 'pump' because 'Pump' still names a product when letter case is
        // ignored.
        QCOMPARE(f.scalar("SELECT fmrp_product FROM fmrp_bom").toString(), QStringLiteral("pump"));
        QCOMPARE(s.box->text(), QString());
        // The choice is forgotten after the save: the next save adds.
        type(s, "Valve");
        click(s.save);
        QCOMPARE(stored(f), (QStringList{"Fan", "Pump", "Pump A", "Valve"}));
        QVERIFY(msgs.texts().isEmpty());
    }

    // A renamed product keeps its bill and the project lines ordering it;
    // taking another product's name is refused, nothing changes.
    void renameCarriesTheBillAlongOrIsRefused()
    {
        TestFolder f;
        f.exec("INSERT INTO products (fmrp_product) VALUES ('Pump'), ('Fan')");
        f.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno) VALUES ('Pump', '10'), ('Fan', '10')");
        f.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty) VALUES ('C1', 'P1', 'Pump', 2)");
        ScriptedMessages msgs;
        Screen s = open();
        doubleClickRow(s.list, 0);
        type(s, "Fan");
        click(s.save);
        // The refusal names both products, returns focus to the box and changes no row.
        QCOMPARE(msgs.texts(), QStringList{"Fan is a product already: renaming Pump to it would merge their bills and orders."});
        QVERIFY(s.box->hasFocus());
        QCOMPARE(stored(f), (QStringList{"Pump", "Fan"}));
        type(s, "Pump Mk2");
        click(s.save);
        // Messages accumulate, so a count still at 1 means the rename raised none.
        QCOMPARE(msgs.texts().size(), 1);
        QCOMPARE(stored(f), (QStringList{"Pump Mk2", "Fan"}));
        // A rename moves the bill lines and the customer order lines onto the new name.
        QCOMPARE(f.scalar("SELECT count(*) FROM fmrp_bom WHERE fmrp_product='Pump Mk2'").toInt(), 1);
        QCOMPARE(f.scalar("SELECT ferm_product FROM co_items").toString(), QStringLiteral("Pump Mk2"));
    }

    void doubleClickOnSortedListRenamesTheRowShown()
    {
        TestFolder f;
        f.exec("INSERT INTO products (fmrp_product) VALUES ('Motor'), ('Fan')");
        Screen s = open();
        // Sorting by name shows Fan first, although Fan was stored second. The rename follows the
        // product on the row shown, not the row's position in the store.
        s.list->sortByColumn(1);
        QCOMPARE(texts(s.list, 1), (QStringList{"Fan", "Motor"}));
        doubleClickRow(s.list, 0);
        QCOMPARE(s.box->text(), QStringLiteral("Fan"));
        type(s, "Blower");
        click(s.save);
        QCOMPARE(stored(f), (QStringList{"Motor", "Blower"}));
    }

    void longNameWarnsAtEveryChangeAndStillSaves()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        QTest::keyClicks(s.box, QString(20, 'a'));
        QVERIFY(msgs.texts().isEmpty());
        // One warning per change past 20: at 21 and again at 22 characters, while the text is
        // kept.
        QTest::keyClicks(s.box, "bc");
        QCOMPARE(msgs.texts(), (QStringList{"Maximum 20 characters only allowed", "Maximum 20 characters only allowed"}));
        QVERIFY(s.box->hasFocus());
        QCOMPARE(s.box->text(), QString(20, 'a') + "bc");
        QTest::keyClick(s.box, Qt::Key_Backspace);
        QTest::keyClick(s.box, Qt::Key_Backspace);
        QCOMPARE(msgs.texts().size(), 3); // 21 characters still warn, 20 do not
        QTest::keyClick(s.box, 'z');
        click(s.save);
        // The fourth warning comes from 'z', which brings the text back to 21. Saving adds no
        // message and stores all 21 characters.
        QCOMPARE(msgs.texts().size(), 4);
        QCOMPARE(stored(f), QStringList{QString(20, 'a') + "z"});
    }

    void roleRule_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canSave");
        // Only the three staff roles lose the save button; Administrator and any other role, such
        // as Manager, keep it.
        QTest::newRow("administrator") << "Administrator" << true;
        QTest::newRow("stores") << "Stores Staff" << false;
        QTest::newRow("production") << "Production Staff" << false;
        QTest::newRow("purchase") << "Purchase Staff" << false;
        QTest::newRow("other") << "Manager" << true;
    }
    void roleRule()
    {
        QFETCH(QString, role);
        QFETCH(bool, canSave);
        TestFolder f;
        ScriptedMessages msgs;
        // Set after init and before opening, because the button's state is decided when the screen
        // opens.
        Session::setRole(role);
        Screen s = open();
        QCOMPARE(s.save->isEnabled(), canSave);
    }

    void renamedLabelsShowOnNextOpening()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen first = open();
        f.exec("UPDATE fmrp_lables SET new_label='Item Name' WHERE old_label='Product Name'");
        f.exec("UPDATE fmrp_lables SET new_label='Items' WHERE old_label='Products'");
        // A lower-case key that must not override 'Product Name'.
        f.exec("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('product name', 'Wrong')");
        // Already open: unchanged.
        QCOMPARE(control<QLabel>(first.w.get(), "Label2")->text(), QStringLiteral("Product Name"));
        // The second screen reads the label table afresh while the first stays open.
        Screen s = open();
        QCOMPARE(control<QLabel>(s.w.get(), "Label2")->text(), QStringLiteral("Item Name"));
        QCOMPARE(control<QLabel>(s.w.get(), "Label1")->text(), QStringLiteral("Items"));
        // Only the labels follow the table; the list headers and the title stay as built.
        QCOMPARE(s.list->headers(), (QStringList{"Sl. NO", "Product Name"}));
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Maintain Products"));
    }
};

QTEST_MAIN(TestProducts)
#include "tst_products.moc"
