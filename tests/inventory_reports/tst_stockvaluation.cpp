// Stock valuation into the scratch table: one row per material in stock, the
// balances of its open receipt rows each at its own receipt price; and the
// "Stock Report" layout drawn from it.
#include "reporting/reportengine.h"
#include "inventory_reports/stockvaluation.h"
#include "support/recordedprogress.h"
#include "support/fixtures.h"
#include "support/reportfixture.h"
#include "support/golden.h"
#include "support/testfolder.h"

#include <QSqlQuery>
#include <QtTest/QTest>

namespace {

void material(TestFolder &tf, const QString &code, const QString &desc)
{
    tf.exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)"), {code, desc});
}

void batch(TestFolder &tf, const QString &grr, const QString &code, const QDate &date, double recd, double accepted,
           double balance, double amount)
{
    Fixtures::add(tf, Fixtures::Receipt{.grr = grr, .material = code, .received = recd, .accepted = accepted,
                                        .balance = balance, .amount = amount, .date = date});
}

// Materials entered out of code order, so the order of the rows is the
// valuation's own.
void fill(TestFolder &tf)
{
    material(tf, "D-OPENING", "Only an opening balance in stock");
    material(tf, "A-TWO", "Two open batches");
    material(tf, "C-USED-UP", "Every batch used up");
    material(tf, "B-RECD", "Nothing accepted");
    material(tf, "E-NEVER", "Never received");
    batch(tf, "GRR-1", "A-TWO", QDate(2026, 9, 1), 10, 10, 10, 50);  // 10 at 5.00
    batch(tf, "GRR-2", "A-TWO", QDate(2026, 9, 2), 4, 4, 4, 26);     // 4 at 6.50
    batch(tf, "GRR-3", "B-RECD", QDate(2026, 9, 3), 5, 0, 2, 20);    // priced over the 5 received
    batch(tf, "GRR-4", "C-USED-UP", QDate(2026, 9, 4), 6, 6, 0, 60);
    batch(tf, "Opening Balance", "D-OPENING", QDate(), 3, 3, 3, 21); // 3 at 7.00
    batch(tf, "GRR-5", "D-OPENING", QDate(2026, 9, 5), 2, 2, 0, 90);
    batch(tf, "GRR-6", "Z-NOT-IN-MASTER", QDate(2026, 9, 6), 2, 2, 2, 10);
}

QStringList scratchRows(TestFolder &tf)
{
    QStringList out;
    QSqlQuery q(tf.rdb());
    q.exec(QStringLiteral("SELECT rep_mat_code, rep_mat_desc, rep_mat_bal, rep_mat_amt, rep_grrno, rep_qty_recd, "
                          "rep_amt_recd, rep_mirno, rep_qty_issued, rep_amt_issued, rep_prjid FROM dummy_report ORDER BY rowid"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 11; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        out << cells.join('|');
    }
    return out;
}

const QStringList kExpected{
    "A-TWO|Two open batches|14|76|-|-|-|-|-|-|-",
    "B-RECD|Nothing accepted|2|8|-|-|-|-|-|-|-",
    "D-OPENING|Only an opening balance in stock|3|21|-|-|-|-|-|-|-",
};

} // namespace

class tst_stockvaluation : public QObject
{
    Q_OBJECT
private slots:
    void valuesEveryMaterialInStock();
    void runningTwiceGivesTheSameRows();
    void progressIsReported();
    void stockReportLayout();
};

void tst_stockvaluation::valuesEveryMaterialInStock()
{
    TestFolder tf;
    fill(tf);
    QCOMPARE(StockValuation(tf.db(), tf.rdb()).run(), 3);
    QCOMPARE(scratchRows(tf), kExpected);
}

void tst_stockvaluation::runningTwiceGivesTheSameRows()
{
    TestFolder tf;
    fill(tf);
    // Rows of an earlier ledger run are not carried over either.
    tf.rdb().exec(QStringLiteral("INSERT INTO dummy_report (rep_mat_code, rep_grrno, rep_qty_recd) VALUES ('A-TWO', 'GRR-1', 10)"));
    StockValuation valuation(tf.db(), tf.rdb());
    valuation.run();
    valuation.run();
    QCOMPARE(scratchRows(tf), kExpected);
}

void tst_stockvaluation::progressIsReported()
{
    TestFolder tf;
    fill(tf);
    RecordedProgress progress;
    QStringList &seen = progress.seen;
    StockValuation valuation(tf.db(), tf.rdb());
    valuation.setProgress(&progress);
    valuation.run();
    // Four open batches of materials in the master.
    QCOMPARE(seen, (QStringList{"Computing Stock...:1", "Computing Stock...:1", "Cleaning up...:4", "Computing Stock...:4", "finished"}));
}

// The layout read from the scratch store after a valuation of the report
// firm, compared with the reference checked by hand: cable 300 at 15.00 and
// 100 at 16.00 = 6100.00; motor 1 at 18000; switch 30 at 250.00 = 7500;
// bearing 25 at 310 = 7750; shaft 4 at 1200 = 4800; grease 3 at 450 = 1350;
// gauge 1 at 2650.
void tst_stockvaluation::stockReportLayout()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    StockValuation(tf.db(), tf.rdb()).run();

    ReportRequest req(QStringLiteral("\\Stock_Report.rpt"), ReportRequest::Store::Scratch);
    req.addParameter(QStringLiteral("O'Neil Engineering Works"));
    QString why;
    const QByteArray actual = Golden::csv(tf.path(), req, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/Stock_Report.csv"));
}

QTEST_MAIN(tst_stockvaluation)
#include "tst_stockvaluation.moc"
