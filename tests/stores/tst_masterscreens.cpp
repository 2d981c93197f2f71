/*
 * Checks that the four stores master screens are registered under their object names and captions.
 * It then walks one storekeeper through units, categories, materials and vendors on a single
 * TestFolder database. Screens are built through ScreenRegistry as the main window does it, shown,
 * and driven by control names. ScriptedMessages records what they say and answers their questions.
 * The session role is switched part way through, because vendors are added and edited under
 * Purchase Staff after the materials work is done as Stores Staff.
 */
#include "widgets/combo.h"
#include "widgets/listview.h"
#include "shell/screenregistry.h"
#include "stores/storesscreens.h"
#include "base/session.h"
#include "support/screendriver.h"
#include "stores/stockrecords.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

// The four master screens as the main window opens them, and the road a new
// storekeeper takes through them.
class TestMasterScreens : public QObject
{
    Q_OBJECT

    static std::unique_ptr<QWidget> open(const char *name)
    {
        // Returns null when the name is unregistered or has no factory; otherwise the caller owns
        // the new widget.
        const ScreenEntry *info = ScreenRegistry::find(QLatin1String(name));
        if (!info || !info->create)
            return nullptr;
        std::unique_ptr<QWidget> w(info->create());
        show(w.get());
        return w;
    }

private slots:
    // Registration has to happen before any ScreenRegistry::find, or open returns null.
    void initTestCase() { registerStoresMasterScreens(); }

    void registered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("units") << "frm_mat_units" << "Maintain Material Units";
        QTest::newRow("categories") << "frm_mat_cats" << "Maintain Material Categories";
        QTest::newRow("materials") << "frm_matls" << "Maintain Material Master";
        QTest::newRow("vendors") << "Addressbook" << "Vendor Master";
    }
    void registered()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // Declared before the screen, so the screen is destroyed while its database still exists.
        TestFolder f;
        auto w = open(name.toLatin1().constData());
        QVERIFY(w);
        QCOMPARE(w->objectName(), name);
        QCOMPARE(w->windowTitle(), caption);
    }

    void newStorekeepersRoad()
    {
        TestFolder f;
        Session::setRole(QStringLiteral("Stores Staff"));
        ScriptedMessages msgs;
        {
            auto units = open("frm_mat_units");
            for (const char *u : {"Nos", "Kgs"}) {
                control<QLineEdit>(units.get(), "txt_unit")->setText(QLatin1String(u));
                click(control<QToolButton>(units.get(), "cmd_save_unit"));
            }
            auto cats = open("frm_mat_cats");
            // The categories screen uses the same control names as the units screen.
            control<QLineEdit>(cats.get(), "txt_unit")->setText(QStringLiteral("Steel"));
            click(control<QToolButton>(cats.get(), "cmd_save_unit"));
        }
        auto m = open("frm_matls");
        auto *code = control<QComboBox>(m.get(), "cmb_mat_code");
        auto *desc = control<QPlainTextEdit>(m.get(), "txt_mat_desc");
        auto *list = control<ListView>(m.get(), "LV_matls");
        QCOMPARE(control<QComboBox>(m.get(), "cmb_units")->count(), 2);
        code->setFocus();
        // The code is typed into the editable combo's line edit, and Tab then has to land on the
        // description.
        QTest::keyClicks(code->lineEdit(), "MS-PLATE-6");
        QTest::keyClick(code, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() == desc);
        QTest::keyClicks(desc, "MS plate 6 mm");
        Combo::select(control<QComboBox>(m.get(), "cmb_units"), "Kgs");
        control<QLineEdit>(m.get(), "txt_opbal")->setText("250");
        control<QLineEdit>(m.get(), "txt_opval")->setText("20000");
        click(control<QToolButton>(m.get(), "cmd_save_matl"));
        QCOMPARE(StockRecords::quantityInStock(f.db(), "MS-PLATE-6"), 250.0);
        // An opening balance of 250 at a value of 20000 gives a receipt price of 20000 / 250 = 80
        // on the opening-balance GRR.
        QCOMPARE(StockRecords::receiptPrice(f.db(), StockRecords::openingBalanceGrr(), "MS-PLATE-6"), 80.0);

        // Edit: a new description; the opening stock is not offered again.
        doubleClickRow(list, 0);
        QVERIFY(!control<QLineEdit>(m.get(), "txt_opbal")->isEnabled());
        desc->setPlainText("MS plate 6 mm, IS 2062");
        click(control<QToolButton>(m.get(), "cmd_save_matl"));
        QCOMPARE(list->text(0, 2), QStringLiteral("MS plate 6 mm, IS 2062"));
        // Editing the description must leave the opening stock of 250 untouched.
        QCOMPARE(StockRecords::quantityInStock(f.db(), "MS-PLATE-6"), 250.0);

        // Delete: not while its stock is on the shelf.
        doubleClickRow(list, 0);
        click(control<QToolButton>(m.get(), "cmd_delete"));
        // The refused delete leaves the row in the list.
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(msgs.texts(),
                 QStringList{"Material MS-PLATE-6 can not be deleted: 250 is still in stock on 1 receipt(s)."});

        // Vendors: Stores Staff may browse only; the buyer adds and edits.
        Session::setRole(QStringLiteral("Purchase Staff"));
        auto v = open("Addressbook");
        auto *name = control<QComboBox>(v.get(), "Cmb_Patie_Name");
        name->setEditText(QStringLiteral("Shree Steels"));
        control<QLineEdit>(v.get(), "City")->setText("Pune");
        click(control<QPushButton>(v.get(), "Cmd_Psave"));
        auto *vendors = control<ListView>(v.get(), "LV_Appoint");
        doubleClickRow(vendors, 0);
        // Reloading the vendor shows the name in capitals although it was typed in mixed case.
        QCOMPARE(name->currentText(), QStringLiteral("SHREE STEELS"));
        control<QLineEdit>(v.get(), "City")->setText("Chakan");
        click(control<QPushButton>(v.get(), "Cmd_Psave"));
        // Column 7 of the vendor row is City. A single pbook row shows that the second save
        // updated the vendor rather than adding another.
        QCOMPARE(vendors->rowTexts(0).value(7), QStringLiteral("Chakan"));
        QCOMPARE(f.scalar("SELECT count(*) FROM pbook").toInt(), 1);

        // Esc on the vendor screen keeps what was typed once the question is
        // answered No.
        auto *city = control<QLineEdit>(v.get(), "City");
        city->setFocus();
        city->selectAll();
        QTest::keyClicks(city, "Half typed");
        msgs.answer(false);
        // Esc asks a question first; the scripted No keeps the screen open with its text.
        QTest::keyClick(city, Qt::Key_Escape);
        QVERIFY(v->isVisible());
        QCOMPARE(control<QLineEdit>(v.get(), "City")->text(), QStringLiteral("Half typed"));
        // This class has no cleanup slot, so the invariant is checked here at the end of the walk.
        VERIFY_STOCK_INVARIANT(f.db());
    }
};

QTEST_MAIN(TestMasterScreens)
#include "tst_masterscreens.moc"
