/*
 * Checks the stock enquiry against rows written into a fresh test database per test: stock totals
 * summed from receipt balances, the quantity still on order for a material, a search of
 * descriptions that ignores letter case and takes wildcard, quote and backslash characters
 * literally, and a narrowing of earlier hits that keeps letter case. The static helpers write
 * master, order and receipt rows. Each test fills its own folder, then builds a StockEnquiry on
 * that folder's database and checks its answers.
 */
#include "stores/stockenquiry.h"
#include "stores/stockrecords.h"
#include "support/fixtures.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

using Hit = StockEnquiry::Hit;
// Registering the vector type lets QVector<Hit> serve as a QTest data column in narrow_data.
Q_DECLARE_METATYPE(QVector<Hit>)

namespace QTest {
template<>
char *toString(const Hit &h)
{
    // Lets QCOMPARE print a differing Hit as number, code and description; QTest deletes the
    // returned buffer, so it must be a fresh copy from qstrdup.
    return qstrdup(QString("%1 %2 %3").arg(h.number).arg(h.code, h.description).toUtf8().constData());
}
} // namespace QTest

class TestStockEnquiry : public QObject
{
    Q_OBJECT

    static void material(TestFolder &f, const QString &code, const QString &desc)
    {
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)", {code, desc});
    }
    static void receipt(TestFolder &f, const QString &grr, const QString &po, const QString &mat, double recd,
                        double balance)
    {
        // Accepted is set equal to received, while balance is given on its own, so a receipt can
        // be fully used up by passing 0.
        Fixtures::add(f, Fixtures::Receipt{.grr = grr, .material = mat, .received = recd, .accepted = recd,
                                           .balance = balance, .po = po});
    }
    static void orderLine(TestFolder &f, const QString &po, const QString &mat, double qty, bool closed = false)
    {
        // Each call writes an order header with its closed flag as 0 or 1, then one item line for
        // the material.
        f.exec("INSERT INTO master_pos (ferm_pono, ferm_closed) VALUES (?,?)", {po, closed ? 1 : 0});
        f.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES (?,?,?)", {po, mat, qty});
    }

    // Materials whose descriptions try the search: letter case, wildcard
    // characters, quotes and the escape character typed as themselves.
    static void catalogue(TestFolder &f)
    {
        material(f, "M1", "Steel pipe 2in");
        material(f, "M2", "STEEL ROD");
        material(f, "M3", "Copper pipe");
        material(f, "M4", "100% cotton waste");
        material(f, "M5", "Solder 50_50");
        material(f, "M6", "Washer 10x50");
        material(f, "M7", "Oak's wood");
        material(f, "M8", "Plate 3\\4");
        material(f, "M9", "stainless steel pipe");
    }

private slots:
    void stockAddsEveryReceiptRowOfTheMaterial()
    {
        TestFolder f;
        // The opening balance has no order; the empty order number is stored as Null by the
        // fixture.
        receipt(f, StockRecords::openingBalanceGrr(), QString(), "M1", 4, 4);
        receipt(f, "G1", "P1", "M1", 5, 0);
        receipt(f, "G2", "P1", "M1", 6, 6);
        receipt(f, "G3", "P1", "M2", 9, 9);
        receipt(f, "G4", "P1", "M3", 2, 0);
        const StockEnquiry e(f.db());
        // Balances of M1 add up as 4 + 0 + 6 = 10; M2's 9 is left out.
        QCOMPARE(e.quantityInStock("M1"), std::optional<double>(10.0));
        // Used up differs from never received.
        QCOMPARE(e.quantityInStock("M3"), std::optional<double>(0.0));
        // M4 has no receipt row, so the enquiry gives no value where StockRecords gives 0.
        QVERIFY(!e.quantityInStock("M4").has_value());
        QCOMPARE(StockRecords::quantityInStock(f.db(), "M4"), 0.0);
    }

    // Order lines of material M1 as "order:ordered:received[:closed]", the
    // received quantity booked in receipts against that order.
    void onOrder_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("onOrder");
        // Ordered less received, summed over lines: (10 - 4) + (5 - 0) = 11.
        QTest::newRow("two lines partly received") << QStringList{"P1:10:4", "P2:5:0"} << 11.0;
        // P1 gives 10 - 12 = -2, which takes P2's 5 down to 3; only the total is kept from going
        // below 0, as the next row shows.
        QTest::newRow("over-receipt lowers the other line") << QStringList{"P1:10:12", "P2:5:0"} << 3.0;
        QTest::newRow("over-receipt alone shows 0") << QStringList{"P1:10:12"} << 0.0;
        // Closed lines still count: (10 - 4) + (5 - 1) + (2 - 0) = 12.
        QTest::newRow("closed orders count") << QStringList{"P1:10:4:closed", "P2:5:1:closed", "P3:2:0"} << 12.0;
        QTest::newRow("fully received") << QStringList{"P1:10:10", "P2:5:5"} << 0.0;
        QTest::newRow("fractions") << QStringList{"P1:0.3:0.1", "P2:0.2:0"} << 0.4;
        QTest::newRow("no order lines") << QStringList{} << 0.0;
    }
    void onOrder()
    {
        QFETCH(QStringList, lines);
        QFETCH(double, onOrder);
        TestFolder f;
        int grr = 0;
        for (const QString &line : lines) {
            const QStringList p = line.split(':');
            // p.value(3) is empty when there is no fourth field, so only the word "closed" closes
            // a line.
            orderLine(f, p[0], "M1", p[1].toDouble(), p.value(3) == "closed");
            // Received in two parts, to count every receipt of the order.
            const double recd = p[2].toDouble();
            // A line received as 0 gets no receipt rows at all.
            if (recd > 0) {
                // The counter makes GRR numbers unique across lines (G1, G2, ...); each half has
                // balance 0, so it adds nothing to stock.
                receipt(f, QString("G%1").arg(++grr), p[0], "M1", recd / 2, 0);
                receipt(f, QString("G%1").arg(++grr), p[0], "M1", recd / 2, 0);
            }
        }
        // Neither another material on the same orders nor its receipts count.
        orderLine(f, "P1", "M2", 50);
        // Same order P1 but material M2: this checks that receipts are matched by material as well
        // as by order.
        receipt(f, "G99", "P1", "M2", 7, 7);
        // Nor a receipt of M1 against an order without an M1 line.
        receipt(f, "G98", "P77", "M1", 3, 3);

        QCOMPARE(StockEnquiry(f.db()).quantityOnOrder("M1"), onOrder);
    }

    void search_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("codes");
        // M2 is all capitals and M9 has the word in the middle; hits come in the order the
        // materials were added.
        QTest::newRow("any letter case") << "steel" << QStringList{"M1", "M2", "M9"};
        QTest::newRow("capitals find small letters") << "PIPE" << QStringList{"M1", "M3", "M9"};
        // As a LIKE wildcard "%" would match every row; only the description holding a real
        // percent sign is found.
        QTest::newRow("percent is a percent") << "%" << QStringList{"M4"};
        // As a wildcard the underscore would also match "0x5" inside M6's "10x50"; only M5 must
        // come back.
        QTest::newRow("underscore is an underscore") << "0_5" << QStringList{"M5"};
        QTest::newRow("quote") << "k's" << QStringList{"M7"};
        // The C++ literal is the three characters 3, backslash, 4.
        QTest::newRow("backslash") << "3\\4" << QStringList{"M8"};
        QTest::newRow("nothing") << "brass" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, codes);
        TestFolder f;
        catalogue(f);
        const auto hits = StockEnquiry(f.db()).search(word);
        QStringList found;
        for (int i = 0; i < hits.size(); ++i) {
            found << hits[i].code;
            // Hit numbers start at 1 and follow the list order.
            QCOMPARE(hits[i].number, i + 1);
        }
        QCOMPARE(found, codes);
    }

    void searchListsInTheOrderMaterialsWereAdded()
    {
        TestFolder f;
        // ZZ is added before AA, so list order follows insertion and not code order, for search
        // and for codes() alike.
        material(f, "ZZ", "Pipe bend");
        material(f, "AA", "Pipe clamp");
        const auto hits = StockEnquiry(f.db()).search("pipe");
        QCOMPARE(hits, (QVector<Hit>{{1, "ZZ", "Pipe bend"}, {2, "AA", "Pipe clamp"}}));
        QCOMPARE(StockEnquiry(f.db()).codes(), (QStringList{"ZZ", "AA"}));
    }

    void narrow_data()
    {
        // Input hits carry numbers 1 to 5, which narrow must keep unchanged rather than renumber.
        const QVector<Hit> steel{{1, "M1", "Steel pipe 2in"}, {2, "M2", "STEEL ROD"}, {3, "M9", "stainless steel pipe"},
                                 {4, "M10", "Steel PIPE"}, {5, "M11", "Steel pipe 1in"}};
        QTest::addColumn<QVector<Hit>>("hits");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QVector<Hit>>("kept");
        // Letters exactly as typed; descending by description; numbers kept.
        QTest::newRow("case counts")
            << steel << "pipe"
            << QVector<Hit>{{1, "M1", "Steel pipe 2in"}, {5, "M11", "Steel pipe 1in"}, {3, "M9", "stainless steel pipe"}};
        // Only M10 spells the word in capitals.
        QTest::newRow("capitals") << steel << "PIPE" << QVector<Hit>{{4, "M10", "Steel PIPE"}};
        QTest::newRow("none left") << steel << "brass" << QVector<Hit>{};
        // "%" is matched literally and no description holds it.
        QTest::newRow("wildcards are letters") << steel << "%" << QVector<Hit>{};
    }
    void narrow()
    {
        QFETCH(QVector<Hit>, hits);
        QFETCH(QString, word);
        QFETCH(QVector<Hit>, kept);
        // narrow is static and works on the given hits alone, with no database.
        QCOMPARE(StockEnquiry::narrow(hits, word), kept);
    }
};

QTEST_GUILESS_MAIN(TestStockEnquiry)
#include "tst_stockenquiry.moc"
