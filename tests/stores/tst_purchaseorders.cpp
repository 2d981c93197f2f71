/*
 * Tests the purchase order store against a fresh database for each test. Data-driven rows check
 * the header and line validations, and further tests save lines and headers and read them back, by
 * the store or by raw SQL. They cover the line amount, the merging of lines by order and material
 * regardless of letter case, the closed mark, deleting, the other tax names and quoted values.
 * init builds the folder first because the store is opened on its database, and cleanup tears them
 * down in the reverse order.
 */
#include "stores/purchaseorders.h"

#include "support/testfolder.h"

#include <QtTest/QTest>
#include <memory>

// The order logic on its own: checks, line amounts, the one-line-per-material
// rule and the closed mark.
class TestPurchaseOrders : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // Opened on folder's database, so it must be reset before folder in cleanup.
    std::unique_ptr<PurchaseOrders> pos;

private slots:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        pos = std::make_unique<PurchaseOrders>(folder->db());
    }
    void cleanup()
    {
        // The store goes first so it never outlives the database it was opened on.
        pos.reset();
        folder.reset();
    }

    void checkHeader_data()
    {
        QTest::addColumn<QString>("poNo");
        QTest::addColumn<QString>("message");
        // Messages are compared character for character, so they must match what checkHeader
        // returns exactly; blank input gets a different text from overlong input.
        QTest::newRow("empty") << "" << "PO number is blnak";
        QTest::newRow("blanks only") << "   " << "PO number is blnak";
        // One over the 50 character limit fails, while exactly 50 passes with no result at all.
        QTest::newRow("51 characters") << QString(51, 'P') << "PO No is too long";
        QTest::newRow("50 characters") << QString(50, 'P') << "";
        // Length is measured after trimming: surrounding blanks do not count.
        QTest::newRow("50 characters padded") << "  " + QString(50, 'P') + "  " << "";
    }
    void checkHeader()
    {
        QFETCH(QString, poNo);
        QFETCH(QString, message);
        const auto r = PurchaseOrders::checkHeader(poNo);
        // A null result means the header passed, so it maps to an empty string to meet the empty
        // expected message; the focus is checked only when a fault is reported.
        QCOMPARE(r ? r->message : QString(), message);
        if (r)
            QCOMPARE(r->focus, QStringLiteral("cmb_pono"));
    }

    void checkLine_data()
    {
        QTest::addColumn<QString>("poNo");
        QTest::addColumn<QString>("othTax");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // checkLine has its own wording for a blank order number, distinct from checkHeader's.
        QTest::newRow("blank po") << " " << "" << 1.0 << 1.0 << "PO No is blank" << "cmb_pono";
        QTest::newRow("51 char po") << QString(51, 'P') << "" << 1.0 << 1.0 << "PO No is too long" << "cmb_pono";
        QTest::newRow("long other tax") << "PO1" << QString(51, 'T') << 1.0 << 1.0
                                        << "Other Tax Description can not be more than 50 chars in length"
                                        << "cmb_oth_tax_desc";
        // The other tax name is measured untrimmed.
        QTest::newRow("other tax padded") << "PO1" << QString(49, 'T') + "  " << 1.0 << 1.0
                                          << "Other Tax Description can not be more than 50 chars in length"
                                          << "cmb_oth_tax_desc";
        // A negative quantity gets the same message as zero, so the check refuses anything not
        // above zero.
        QTest::newRow("qty zero") << "PO1" << "" << 0.0 << 1.0 << "Item Quantity can not be zero" << "txt_item_qty";
        QTest::newRow("qty negative") << "PO1" << "" << -2.0 << 1.0 << "Item Quantity can not be zero" << "txt_item_qty";
        QTest::newRow("rate zero") << "PO1" << "" << 1.0 << 0.0 << "Item Rate can not be zero" << "txt_item_rate";
        // The first failing check wins: quantity before rate.
        QTest::newRow("both zero") << "PO1" << "" << 0.0 << 0.0 << "Item Quantity can not be zero" << "txt_item_qty";
        // A 50 character other tax name and small positive figures all pass, giving an empty
        // message and focus.
        QTest::newRow("fine") << "PO1" << QString(50, 'T') << 0.5 << 0.01 << "" << "";
    }
    void checkLine()
    {
        QFETCH(QString, poNo);
        QFETCH(QString, othTax);
        QFETCH(double, qty);
        QFETCH(double, rate);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // Called statically, without the store or database, so the checks depend only on the four
        // arguments.
        const auto r = PurchaseOrders::checkLine(poNo, othTax, qty, rate);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
    }

    void lineAmountIsQuantityTimesRatePlusTaxes()
    {
        // Quantity 10 at rate 2.5 gives 25, and the further figures 3, 1.5, 0, 0 and 2 add 6.5, so
        // the stored amount is 31.5; the tax figures are added once, not multiplied by the
        // quantity.
        PoLine l{QStringLiteral("PO1"), QStringLiteral("M1"), 10, 2.5, 3, 1.5, 0, 0, QStringLiteral("Cess"), 2};
        pos->saveLine(l);
        QCOMPARE(folder->scalar(QStringLiteral("SELECT ferm_item_amt FROM po_items")).toDouble(), 31.5);
    }

    void sameMaterialTwiceKeepsOneLine()
    {
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M1"), 10, 2, 0, 0, 0, 0, QString(), 0});
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M2"), 1, 1, 0, 0, 0, 0, QString(), 0});
        // Same order and material, typed in other letter case.
        pos->saveLine({QStringLiteral("po1"), QStringLiteral("m1"), 4, 3, 1, 0, 0, 0, QString(), 0});
        // Lines are read under "PO1" though the third save typed "po1", and only two come back, so
        // the lower-case save replaced the M1 line rather than adding one.
        const auto lines = pos->lines(QStringLiteral("PO1"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).matCode, QStringLiteral("M1"));
        QCOMPARE(lines.at(0).qty, 4.0);
        QCOMPARE(lines.at(0).rate, 3.0);
        // The amount is worked from the newer figures alone, 4 x 3 + 1 = 13, not added to the
        // first line's 20.
        QCOMPARE(folder->scalar(QStringLiteral("SELECT ferm_item_amt FROM po_items WHERE ferm_mat_code='M1'")).toDouble(), 13.0);
    }

    void closedDateIsWrittenOnce()
    {
        const QDate first(2026, 3, 1), later(2026, 4, 15);
        // Saved open, the order has no closed date: the column stays NULL.
        pos->saveHeader({QStringLiteral("PO1"), first, QStringLiteral("ACME"), false, {}});
        QVERIFY(!pos->header(QStringLiteral("PO1"))->closed);
        QVERIFY(folder->scalar(QStringLiteral("SELECT ferm_closed_dt FROM master_pos")).isNull());

        // Closing an order stamps it with the order date given in that save, here the first date.
        pos->saveHeader({QStringLiteral("PO1"), first, QStringLiteral("ACME"), true, {}});
        // A later save that is also closed may change the date and vendor, but the closed date
        // keeps its first value.
        pos->saveHeader({QStringLiteral("PO1"), later, QStringLiteral("BOLT"), true, {}});
        const auto h = pos->header(QStringLiteral("PO1"));
        QVERIFY(h->closed);
        QCOMPARE(h->closedDate, first);
        QCOMPARE(h->poDate, later);
        QCOMPARE(h->vendor, QStringLiteral("BOLT"));

        // Saving with the mark clear never reopens the order.
        pos->saveHeader({QStringLiteral("PO1"), later, QStringLiteral("BOLT"), false, {}});
        QVERIFY(pos->header(QStringLiteral("PO1"))->closed);
        // Four saves of the same order number leave a single header row, so a save updates in
        // place.
        QCOMPARE(folder->scalar(QStringLiteral("SELECT count(*) FROM master_pos")).toInt(), 1);
    }

    void newOrderSavedClosedTakesItsDate()
    {
        // The closed date field is passed empty, so a new order saved closed takes its order date
        // as the closed date.
        pos->saveHeader({QStringLiteral("PO9"), QDate(2026, 5, 2), QString(), true, {}});
        QCOMPARE(pos->header(QStringLiteral("PO9"))->closedDate, QDate(2026, 5, 2));
    }

    void lineWithoutHeaderIsNotAnOrder()
    {
        // Lines are stored whether or not a header exists for their order number.
        pos->saveLine({QStringLiteral("LOOSE"), QStringLiteral("M1"), 1, 1, 0, 0, 0, 0, QString(), 0});
        QCOMPARE(pos->lines(QStringLiteral("LOOSE")).size(), 1);
        QVERIFY(!pos->header(QStringLiteral("LOOSE")));
        // Only orders with a header count as orders: header() is empty and poNumbers leaves the
        // loose number out.
        QVERIFY(!pos->poNumbers().contains(QStringLiteral("LOOSE")));
    }

    void deleteLineRemovesOnlyThatMaterial()
    {
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M1"), 1, 1, 0, 0, 0, 0, QString(), 0});
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M2"), 1, 1, 0, 0, 0, 0, QString(), 0});
        pos->saveLine({QStringLiteral("PO2"), QStringLiteral("M1"), 1, 1, 0, 0, 0, 0, QString(), 0});
        // deleteLine reports true when it removed a row and false when nothing matched, so the
        // second call on the same pair is false.
        QVERIFY(pos->deleteLine(QStringLiteral("PO1"), QStringLiteral("M1")));
        QVERIFY(!pos->deleteLine(QStringLiteral("PO1"), QStringLiteral("M1")));
        QCOMPARE(pos->lineMaterials(QStringLiteral("PO1")), QStringList{QStringLiteral("M2")});
        // The same material on another order is untouched by the delete.
        QCOMPARE(pos->lineMaterials(QStringLiteral("PO2")), QStringList{QStringLiteral("M1")});
    }

    void otherTaxNamesAreDistinctAndSkipBlanks()
    {
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M1"), 1, 1, 0, 0, 0, 0, QStringLiteral("Cess"), 0});
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M2"), 1, 1, 0, 0, 0, 0, QStringLiteral("Cess"), 0});
        pos->saveLine({QStringLiteral("PO1"), QStringLiteral("M3"), 1, 1, 0, 0, 0, 0, QString(), 0});
        pos->saveLine({QStringLiteral("PO2"), QStringLiteral("M1"), 1, 1, 0, 0, 0, 0, QStringLiteral("Toll"), 0});
        // "Cess" appears once though two lines use it, and the line with no other tax adds no
        // entry.
        QCOMPARE(pos->otherTaxNames(), (QStringList{QStringLiteral("Cess"), QStringLiteral("Toll")}));
    }

    void quotedValuesRoundTrip()
    {
        // Apostrophes in the order number and vendor survive the round trip, and a lower-case
        // lookup still finds the order.
        pos->saveHeader({QStringLiteral("PO 'A'"), QDate(2026, 1, 1), QStringLiteral("O'NEIL"), false, {}});
        QCOMPARE(pos->header(QStringLiteral("po 'a'"))->vendor, QStringLiteral("O'NEIL"));
    }
};

// Runs without a GUI, since no widgets are involved.
QTEST_GUILESS_MAIN(TestPurchaseOrders)
#include "tst_purchaseorders.moc"
