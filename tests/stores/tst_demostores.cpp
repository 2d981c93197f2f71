#include "db/db.h"
#include "stores/demostores.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// The demonstration firm's stores are written through the stores logic, so
// they hold nothing the program would refuse; their figures stay the ones the
// reports and the user guide were written against.
class TestDemoStores : public QObject
{
    Q_OBJECT

    TestFolder *m_folder = nullptr;

private slots:
    void initTestCase()
    {
        m_folder = new TestFolder;
        Transaction tx(m_folder->db());
        DemoStores::fill(m_folder->db());
        tx.commit();
    }
    void cleanupTestCase() { delete m_folder; }

    void stockIsConserved() { VERIFY_STOCK_INVARIANT(m_folder->db()); }

    // Fingerprints of the rows, in store order: counts, and sums weighted by
    // row number so that a figure moved to another row shows too. The query
    // gives the figures; the leading `counts` of them are whole numbers.
    void figuresAreTheFirmsOwn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("counts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("receipts")
            << "SELECT count(*), sum(id*ferm_balance_qty), sum(id*ferm_qty_accepted), sum(id*ferm_qty_recd), "
               "sum(id*ferm_amt_paid), "
               "sum(id*(ferm_ex_Paid+ferm_sales_tax_paid+ferm_customs_paid+ferm_octroi_paid+ferm_oth_tax_paid)) "
               "FROM matl_receipts"
            << 1 << "62|152638.0000|198435.0000|198790.0000|53877138.1200|6967864.1200";
        QTest::newRow("order lines")
            << "SELECT count(*), sum(id*ferm_item_qty), sum(id*ferm_item_amt), "
               "sum(id*(ferm_ex_tax+ferm_sales_tax+ferm_customs+ferm_octroi+ferm_oth_tax)) FROM po_items"
            << 1 << "26|23778.0000|15445177.3000|2346617.3000";
        QTest::newRow("issue lines")
            << "SELECT count(*), sum(id*ferm_issued_qty), sum(id*ferm_mir_qty) FROM mir_grrnos"
            << 1 << "26|30555.0000|45845.0000";
        QTest::newRow("materials, vendors, MIRs, returns, closed orders")
            << "SELECT (SELECT count(*) FROM master_matl), (SELECT count(*) FROM pbook), "
               "(SELECT count(*) FROM matl_issues), (SELECT count(*) FROM ferm_returns), "
               "(SELECT count(*) FROM master_pos WHERE ferm_closed=1)"
            << 5 << "41|7|5|1|3";
    }
    void figuresAreTheFirmsOwn()
    {
        QFETCH(QString, sql);
        QFETCH(int, counts);
        QFETCH(QString, expected);
        const auto rows = Db::rows(m_folder->db(), sql);
        QCOMPARE(rows.size(), 1);
        QStringList figures;
        for (int i = 0; i < rows.first().count(); ++i)
            figures << (i < counts ? QString::number(rows.first().value(i).toLongLong())
                                   : QString::asprintf("%.4f", rows.first().value(i).toDouble()));
        QCOMPARE(figures.join(QLatin1Char('|')), expected);
    }
};

QTEST_GUILESS_MAIN(TestDemoStores)
#include "tst_demostores.moc"
