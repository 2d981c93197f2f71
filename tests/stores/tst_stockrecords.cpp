#include "stores/materialissues.h"
#include "stores/materialreturns.h"
#include "stores/stockrecords.h"
#include "support/fixtures.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

class TestStockRecords : public QObject
{
    Q_OBJECT

    static void addReceipt(TestFolder &f, const QString &grr, const QString &mat, double recd, double accepted,
                           double balance, double amount, const QString &po = QString())
    {
        Fixtures::add(f, Fixtures::Receipt{.grr = grr, .material = mat, .received = recd, .accepted = accepted,
                                           .balance = balance, .amount = amount, .po = po});
    }

private slots:
    void receiptPrice_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("accepted");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("price");
        QTest::newRow("over accepted") << 80.0 << 8.0 << 10.0 << 10.0;
        // Nothing accepted: the received quantity divides, so 50 over 10.
        QTest::newRow("nothing accepted") << 50.0 << 0.0 << 10.0 << 5.0;
        QTest::newRow("neither quantity") << 50.0 << 0.0 << 0.0 << 0.0;
    }
    void receiptPrice()
    {
        QFETCH(double, amount);
        QFETCH(double, accepted);
        QFETCH(double, received);
        QFETCH(double, price);
        QCOMPARE(StockRecords::receiptPrice(amount, accepted, received), price);

        TestFolder f;
        addReceipt(f, "G1", "M1", received, accepted, accepted, amount);
        QCOMPARE(StockRecords::receiptPrice(f.db(), "G1", "M1"), price);
    }

    void priceOfOpeningBalanceNeedsTheMaterial()
    {
        // Every opening balance has the same GRR number; only the material
        // tells them apart.
        TestFolder f;
        addReceipt(f, StockRecords::openingBalanceGrr(), "A", 4, 4, 4, 40);
        addReceipt(f, StockRecords::openingBalanceGrr(), "B", 2, 2, 2, 50);
        QCOMPARE(StockRecords::receiptPrice(f.db(), StockRecords::openingBalanceGrr(), "B"), 25.0);
        QCOMPARE(StockRecords::receiptPrice(f.db(), "nope", "B"), 0.0);
    }

    void issueAndReturnMoveTheBalance()
    {
        TestFolder f;
        addReceipt(f, "G1", "M1", 10, 8, 8, 80);
        QVERIFY(StockRecords::drawFrom(f.db(), "G1", "M1", 5));
        QVERIFY(StockRecords::putBack(f.db(), "G1", "M1", 2));
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts").toDouble(), 5.0);
    }

    void drawingMoreThanTheBalanceChangesNothing()
    {
        TestFolder f;
        addReceipt(f, "G1", "M1", 10, 8, 3, 80);
        QVERIFY(!StockRecords::drawFrom(f.db(), "G1", "M1", 3.5));
        QVERIFY(!StockRecords::drawFrom(f.db(), "G1", "OTHER", 1));
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts").toDouble(), 3.0);
        QVERIFY(StockRecords::drawFrom(f.db(), "G1", "M1", 3));
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts").toDouble(), 0.0);
    }

    void stockAddsOpeningBalanceAndReceipts()
    {
        TestFolder f;
        addReceipt(f, StockRecords::openingBalanceGrr(), "M1", 4, 4, 4, 0);
        addReceipt(f, "G7", "M1", 6, 6, 6, 60);
        addReceipt(f, "G8", "M2", 9, 9, 9, 90);
        QCOMPARE(StockRecords::quantityInStock(f.db(), "M1"), 10.0);
        // Codes compare without letter case.
        QCOMPARE(StockRecords::quantityInStock(f.db(), "m1"), 10.0);
        QCOMPARE(StockRecords::quantityInStock(f.db(), "none"), 0.0);
    }

    void receivedAgainstAnOrderLine()
    {
        TestFolder f;
        addReceipt(f, "G1", "M1", 10, 8, 8, 0, "PO1");
        addReceipt(f, "G2", "M1", 5, 5, 5, 0, "PO1");
        addReceipt(f, "G3", "M1", 7, 7, 7, 0, "PO2");
        addReceipt(f, "G4", "M2", 3, 3, 3, 0, "PO1");
        // Received, not accepted, quantities count.
        QCOMPARE(StockRecords::quantityReceivedAgainst(f.db(), "PO1", "M1"), 15.0);
        QCOMPARE(StockRecords::quantityReceivedAgainst(f.db(), "PO3", "M1"), 0.0);
    }

    // Many materials priced in one pass over the receipts: each place of the
    // list gets its own material's newest receipt, whatever the letter case
    // of the code or how often it is listed, as one material at a time does.
    void newestPricesOfManyMaterials()
    {
        TestFolder f;
        Fixtures::add(f, Fixtures::Receipt{"G1", "M1", 10, 10, 10, 100, QDate(2026, 1, 1)});
        Fixtures::add(f, Fixtures::Receipt{"G2", "M1", 4, 4, 4, 60, QDate(2026, 2, 1)});
        Fixtures::add(f, Fixtures::Receipt{"G3", "m2", 5, 0, 0, 10, QDate(2026, 1, 1)});
        Fixtures::add(f, Fixtures::Receipt{"G4", "M3", 2, 2, 2, 5, QDate(2025, 12, 1)});
        const QStringList codes{"M2", "none", "m1", "M3", "M1"};
        const QVector<double> prices = StockRecords::newestReceiptPrices(f.db(), codes);
        QCOMPARE(prices, (QVector<double>{2.0, 0.0, 15.0, 2.5, 15.0}));
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(StockRecords::newestReceiptPrice(f.db(), codes.at(i)), prices.at(i));
        QVERIFY(StockRecords::newestReceiptPrices(f.db(), {}).isEmpty());
    }

    // A return never lifts a receipt above what it accepted: stock that
    // never arrived would appear on the shelf.
    void returnNeverLiftsABalanceAboveWhatWasAccepted()
    {
        TestFolder f;
        addReceipt(f, "G1", "M1", 10, 8, 8, 80);
        MaterialIssues issues(f.db());
        const QDate on(2026, 4, 1);
        IssueEntry e{"MIR1", on, "P1", "M1", "3", "3", "Ravi", on};
        QCOMPARE(issues.issue(e, issues.availability("M1")), MaterialIssues::Outcome::Issued);
        MaterialReturns returns(f.db());
        ReturnEntry r{"R1", "MIR1", "G1", "M1", "3", on, "Ravi"};
        QCOMPARE(returns.save(r), MaterialReturns::Outcome::Returned);
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts").toDouble(), 8.0);
        QVERIFY(!StockRecords::putBack(f.db(), "G1", "M1", 0.5));
        QCOMPARE(f.scalar("SELECT ferm_balance_qty FROM matl_receipts").toDouble(), 8.0);
        VERIFY_STOCK_INVARIANT(f.db());
    }

    // A confirmed receipt or issue survives a power cut: the main store
    // syncs every commit; the scratch store, refilled before each report,
    // need not.
    void mainStoreSyncsEveryCommit()
    {
        TestFolder f;
        // A main store on a server keeps the server's own durability settings.
        if (!TestFolder::onServer())
            QCOMPARE(f.scalar("PRAGMA synchronous").toInt(), 2); // FULL
        QCOMPARE(Db::scalar(f.rdb(), "PRAGMA synchronous").toInt(), 1); // NORMAL
    }
};

QTEST_GUILESS_MAIN(TestStockRecords)
#include "tst_stockrecords.moc"
