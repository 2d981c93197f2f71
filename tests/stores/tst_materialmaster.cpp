/*
 * Tests MaterialMaster, the store for material master rows and a material's optional
 * opening-balance receipt. The tests cover field checks and their order, saving that adds or
 * updates one row per code, and the single "Opening Balance" receipt. They also cover rollback
 * when that receipt cannot be written, and refusing removal while stock remains. One test runs a
 * second connection on its own thread to show that delete and opening-balance checks block on a
 * receipt another connection has not yet committed. Each test builds its own TestFolder database,
 * so no state carries between slots.
 */
#include "stores/materialmaster.h"
#include "stores/materialreceipts.h"
#include "stores/stockrecords.h"
#include "db/connections.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QThread>
#include <QtTest/QTest>
#include <thread>

class TestMaterialMaster : public QObject
{
    Q_OBJECT

    static Material bolt(const QString &code = QStringLiteral("BOLT-M8"))
    {
        // Every field is filled so that an update can be seen to replace or keep each one; the
        // fractional safety stock shows a double survives the round trip.
        Material m;
        m.code = code;
        m.description = QStringLiteral("Hex bolt M8 x 40");
        m.units = QStringLiteral("Nos");
        m.reorderLevel = 100;
        m.orderQty = 500;
        m.safetyStock = 50.5;
        m.category = QStringLiteral("Fasteners");
        m.ved = QStringLiteral("Vital spare Part");
        m.source = QStringLiteral("Local");
        return m;
    }

private slots:
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("desc");
        QTest::addColumn<QString>("message");
        // Each row fails on the first field checked, so the rows together fix the order: code
        // blank, code length, units, then description. Blank is judged after trimming, since a
        // code of three spaces counts as blank.
        QTest::newRow("code blanks only") << "   " << "" << "" << "Material Code is balnk";
        QTest::newRow("code 21") << QString(21, 'A') << "" << "" << "Material Code can not be more than 20 characters";
        // Counted untrimmed: 19 letters and two blanks are 21.
        QTest::newRow("code 21 with blanks") << " " + QString(19, 'A') + " " << "Nos" << "d"
                                             << "Material Code can not be more than 20 characters";
        // Twenty characters is the longest code allowed, so this code passes the length check and
        // units is the first to fail.
        QTest::newRow("units blank") << QString(20, 'A') << " " << "" << "Material Units is balnk";
        QTest::newRow("description blank") << "A" << "Nos" << "  " << "Material Description is balnk";
        // An empty expected message stands for no problem at all.
        QTest::newRow("all present") << "A" << "Nos" << "d" << "";
    }
    void checksInOrder()
    {
        QFETCH(QString, code);
        QFETCH(QString, units);
        QFETCH(QString, desc);
        QFETCH(QString, message);
        const auto p = MaterialMaster::check(code, units, desc);
        // A null result is turned into an empty string so the "all present" row compares equal.
        QCOMPARE(p ? p->message : QString(), message);
    }

    void saveAddsThenUpdatesOneRow()
    {
        TestFolder f;
        MaterialMaster mm(f.db());
        // save answers true when it adds a row and false when it updates one.
        QVERIFY(mm.save(bolt(), std::nullopt));
        // The lower-case code matches the stored upper-case one, so this save updates the existing
        // row rather than adding a second.
        Material changed = bolt(QStringLiteral("bolt-m8"));
        changed.description = QStringLiteral("Hex bolt M8 x 50");
        QVERIFY(!mm.save(changed, std::nullopt));
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), 1);
        const auto m = mm.find(QStringLiteral("BOLT-M8"));
        QVERIFY(m);
        // The stored code keeps its first spelling.
        QCOMPARE(m->code, QStringLiteral("BOLT-M8"));
        QCOMPARE(m->description, QStringLiteral("Hex bolt M8 x 50"));
        QCOMPARE(m->safetyStock, 50.5);
        QCOMPARE(m->ved, QStringLiteral("Vital spare Part"));
    }

    void openingBalanceRow()
    {
        TestFolder f;
        MaterialMaster mm(f.db());
        QVERIFY(!mm.hasReceipts("BOLT-M8"));
        // OpeningBalance carries the quantity 12, the amount 240 and the location.
        mm.save(bolt(), OpeningBalance{12, 240, QStringLiteral("RACK 4")});
        QVERIFY(mm.hasReceipts("BOLT-M8"));
        const auto r = Db::rows(f.db(), "SELECT ferm_grrno, ferm_balance_qty, ferm_qty_accepted, ferm_qty_recd, "
                                        "ferm_amt_paid, ferm_location, ferm_pono, ferm_recd_dt FROM matl_receipts");
        QCOMPARE(r.size(), 1);
        // The opening stock is written as a receipt under the GRR number "Opening Balance", with
        // received, accepted and balance all set to the quantity.
        QCOMPARE(r[0].value(0).toString(), QStringLiteral("Opening Balance"));
        QCOMPARE(r[0].value(1).toDouble(), 12.0);
        QCOMPARE(r[0].value(2).toDouble(), 12.0);
        QCOMPARE(r[0].value(3).toDouble(), 12.0);
        QCOMPARE(r[0].value(4).toDouble(), 240.0);
        QCOMPARE(r[0].value(5).toString(), QStringLiteral("RACK 4"));
        // There is no purchase order or receipt date for opening stock, so both stay null.
        QVERIFY(r[0].value(6).isNull());
        QVERIFY(r[0].value(7).isNull());
        // The receipt price works out as 240 paid over 12 accepted, which is 20.
        QCOMPARE(StockRecords::receiptPrice(f.db(), "Opening Balance", "BOLT-M8"), 20.0);
    }

    void noSecondOpeningBalance()
    {
        // A second window still offering the opening stock must not add a
        // second "Opening Balance" row: GRR and code would name two rows.
        TestFolder f;
        MaterialMaster mm(f.db());
        mm.save(bolt(), OpeningBalance{12, 240, QString()});
        // The second save still updates the material, but its offered stock of 5 is dropped, so
        // stock stays at the first 12.
        mm.save(bolt(), OpeningBalance{5, 10, QString()});
        QCOMPARE(f.scalar("SELECT count(*) FROM matl_receipts").toInt(), 1);
        QCOMPARE(StockRecords::quantityInStock(f.db(), "BOLT-M8"), 12.0);
    }

    void failedOpeningBalanceLeavesNoMaterial()
    {
        TestFolder f;
        MaterialMaster mm(f.db());
        // A receipts table that refuses every row makes the second write fail.
        if (TestFolder::onServer())
            Db::execPlain(f.db(), "ALTER TABLE matl_receipts ADD CONSTRAINT refuse CHECK (false) NOT VALID");
        else
            f.exec("CREATE TRIGGER refuse BEFORE INSERT ON matl_receipts BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, mm.save(bolt(), OpeningBalance{1, 1, QString()}));
        // No material row remains, so the material and its opening receipt are written in one
        // transaction that the failure rolls back.
        QCOMPARE(f.scalar("SELECT count(*) FROM master_matl").toInt(), 0);
    }

    // A material with stock stays: its receipts would be out of every stores
    // screen's reach. Once its stock is gone it may go, its rows staying.
    void removeWaitsUntilTheStockIsGone()
    {
        TestFolder f;
        MaterialMaster mm(f.db());
        mm.save(bolt(), OpeningBalance{3, 0, QString()});
        f.exec("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_qty_accepted, ferm_balance_qty) "
               "VALUES ('G1','BOLT-M8',7,7)");
        // Stock is summed over both receipts, 3 from the opening balance and 7 from G1, giving 10
        // on 2 receipts; the message quotes the code as it was passed.
        QCOMPARE(mm.removalRefusal("bolt-m8").value_or(QString()),
                 QStringLiteral("Material bolt-m8 can not be deleted: 10 is still in stock on 2 receipt(s)."));
        QCOMPARE(mm.remove("bolt-m8"), MaterialMaster::Removal::Refused);
        QVERIFY(mm.find("BOLT-M8"));

        f.exec("UPDATE matl_receipts SET ferm_qty_accepted=0, ferm_balance_qty=0");
        QVERIFY(!mm.removalRefusal("bolt-m8"));
        QCOMPARE(mm.remove("bolt-m8"), MaterialMaster::Removal::Removed);
        // Removing a code that is already gone answers NotFound, not Refused.
        QCOMPARE(mm.remove("bolt-m8"), MaterialMaster::Removal::NotFound);
        QVERIFY(!mm.find("BOLT-M8"));
        // Both receipt rows outlive the material.
        QCOMPARE(f.scalar("SELECT count(*) FROM matl_receipts").toInt(), 2);
        VERIFY_STOCK_INVARIANT(f.db());
    }

    // A receipt of the material is written from another computer and not
    // yet committed when the material is deleted, or saved with an opening
    // balance: the check of its receipts waits for the receipt and sees it,
    // so no stock is left under a deleted material and no opening balance
    // stands beside a receipt.
    void checksWaitForAReceiptBeingWritten_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete") << true;
        QTest::newRow("save with an opening balance") << false;
    }
    void checksWaitForAReceiptBeingWritten()
    {
        QFETCH(bool, deleting);
        TestFolder f;
        MaterialMaster mm(f.db());
        QVERIFY(mm.save(bolt(), std::nullopt));
        QSqlDatabase receiving;
        // openMain answers an empty string on success, or otherwise an error message.
        QCOMPARE(Connections::openMain(receiving, QStringLiteral("receiving-window"), f.path()), QString());
        bool removed = false, openingWritten = false;
        QString secondFailed;
        {
            Transaction held(receiving);
            MaterialReceipts receipts(receiving);
            ReceiptEntry e;
            e.grrNo = QStringLiteral("G1");
            // The receipt is entered with a lower-case code, so the other connection's checks must
            // match it to BOLT-M8 regardless of case.
            e.matCode = QStringLiteral("bolt-m8");
            e.receiptDate = QDate(2026, 3, 12);
            e.qtyRecd = e.qtyAccepted = QStringLiteral("6");
            e.rate = QStringLiteral("2");
            QCOMPARE(receipts.save(e, receipts.resolve(e)), MaterialReceipts::Outcome::Saved);
            // The other connection lives on its own thread because it must block on the held
            // transaction while this thread goes on to commit it.
            std::thread other([&] {
                QSqlDatabase db;
                try {
                    secondFailed = Connections::openMain(db, QStringLiteral("material-window"), f.path());
                    if (secondFailed.isEmpty()) {
                        MaterialMaster theirs(db);
                        if (deleting)
                            removed = theirs.remove(QStringLiteral("BOLT-M8")) == MaterialMaster::Removal::Removed;
                        else
                            theirs.save(bolt(), OpeningBalance{4, 8, QStringLiteral("Rack 1")}, &openingWritten);
                    }
                } catch (const DbError &e) {
                    secondFailed = e.message();
                }
                // The connection is closed on the thread that opened it, as Qt requires of
                // database connections.
                Connections::close(db);
            });
            // Long enough for the check and the write, were they let.
            QThread::msleep(300);
            held.commit();
            other.join();
        }
        Connections::close(receiving);
        // An empty message means the waiting connection neither failed to open nor hit an error
        // such as a lock timeout while it waited.
        QVERIFY2(secondFailed.isEmpty(), qPrintable(secondFailed));
        QVERIFY(!removed);
        QVERIFY(!openingWritten);
        QVERIFY(mm.find(QStringLiteral("BOLT-M8")));
        // Only G1 remains: the delete was refused and no opening-balance receipt was added beside
        // it.
        QCOMPARE(Db::column(f.db(), QStringLiteral("SELECT ferm_grrno FROM matl_receipts")), QStringList{"G1"});
        VERIFY_STOCK_INVARIANT(f.db());
    }

    void quotesAreData()
    {
        TestFolder f;
        MaterialMaster mm(f.db());
        Material m = bolt(QStringLiteral("O'RING-12"));
        // The quote, semicolon and comment marker are stored and read back unchanged, so no
        // statement text is built from them.
        m.description = QStringLiteral("O'Ring 12\" dia'); DROP TABLE master_matl; --");
        mm.save(m, std::nullopt);
        // The lookup uses a different case from the stored code.
        QCOMPARE(mm.find("o'ring-12")->description, m.description);
        QCOMPARE(mm.codes(), QStringList{"O'RING-12"});
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMaterialMaster)
#include "tst_materialmaster.moc"
