// Each report rendered to CSV from the fixture firm and compared with its
// checked-in reference under data/. The references were checked by hand
// against the fixture (stock, receipt prices, classes, totals); a change in
// the engine or a layout that alters any printed figure fails here.
// QUELLORA_UPDATE_GOLDEN=1 rewrites the references instead of comparing.
#include "reporting/reportengine.h"
#include "support/reportfixture.h"
#include "support/golden.h"

#include <QDate>
#include <QtTest/QTest>

class tst_golden : public QObject
{
    Q_OBJECT
private slots:
    void render_data();
    void render();
};

void tst_golden::render_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("golden");
    QTest::addColumn<QStringList>("extra"); // statements run on the fixture first

    // Parameter 1 is left out where it is the company: the engine reads it.
    QTest::newRow("below reorder level") << "\\rpt_reord.rpt" << QVariantList{} << "rpt_reord.csv" << QStringList{};
    // The category is matched without letter case, as the stores compare text.
    QTest::newRow("category-wise") << "\\rpt_catwise.rpt" << QVariantList{QString("O'Neil Engineering Works"), QString("electrical")}
                                   << "rpt_catwise.csv" << QStringList{};
    QTest::newRow("category summary") << "rpt_matcat_summary" << QVariantList{} << "rpt_matcat_summary.csv" << QStringList{};
    QTest::newRow("material category") << "rpt_matcat.rpt" << QVariantList{} << "rpt_matcat.csv" << QStringList{};
    QTest::newRow("HML") << "\\HML_rpt.rpt" << QVariantList{} << "HML_rpt.csv" << QStringList{};
    QTest::newRow("VED") << "\\rpt_ved.rpt" << QVariantList{} << "rpt_ved.csv" << QStringList{};
    QTest::newRow("source-wise") << "\\rpt_source.rpt" << QVariantList{} << "rpt_source.csv" << QStringList{};
    // Both ends of the period count; the company comes last here.
    QTest::newRow("consumption") << "\\rpt_consumption.rpt"
                                 << QVariantList{QDate(2026, 10, 10), QDate(2026, 11, 5)} << "rpt_consumption.csv" << QStringList{};
    const QString firm = QStringLiteral("O'Neil Engineering Works");
    QTest::newRow("goods receipt register") << "\\rpt_grr.rpt" << QVariantList{firm, QDate(2026, 9, 1), QDate(2026, 11, 2)}
                                            << "rpt_grr.csv" << QStringList{};
    // The vendor is matched without letter case and with its quote.
    QTest::newRow("vendor receipts") << "\\rpt_vendor.rpt"
                                     << QVariantList{firm, QDate(2026, 8, 1), QDate(2026, 12, 31), QString("o'neil traders")}
                                     << "rpt_vendor.csv" << QStringList{};
    // Ordered against received per order line: PO-1's cable is still partly
    // due, PO-2's bearings count as received though none were accepted, and a
    // receipt after the period (GRR-008) neither shows nor counts as received.
    QTest::newRow("PO receipts") << "\\rpt_po_recpts.rpt" << QVariantList{firm, QDate(2026, 8, 1), QDate(2026, 11, 30)}
                                 << "rpt_po_recpts.csv"
                                 << QStringList{"INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code, ferm_recd_dt, "
                                                "ferm_qty_recd, ferm_qty_accepted, ferm_balance_qty, ferm_amt_paid) "
                                                "VALUES ('GRR-008', 'PO-3', 'M-BEARING-6205', '2026-12-02', 5, 5, 5, 1550)"};
    // Every kind of tax on one receipt and one on another; receipts without tax
    // stay out, and each row's total and the column totals add up.
    QTest::newRow("taxes paid") << "\\rpt_tax_paid.rpt" << QVariantList{firm, QDate(2026, 8, 1), QDate(2026, 11, 30)}
                                << "rpt_tax_paid.csv"
                                << QStringList{"UPDATE matl_receipts SET ferm_ex_Paid = 930, ferm_sales_tax_paid = 372.4, "
                                               "ferm_customs_paid = 12.5, ferm_octroi_paid = 0.1, ferm_oth_tax_desc = 'Freight', "
                                               "ferm_oth_tax_paid = 85, ferm_amt_paid = 10700 WHERE ferm_grrno = 'GRR-005'"};
}

void tst_golden::render()
{
    QFETCH(QString, layout);
    QFETCH(QVariantList, params);
    QFETCH(QString, golden);
    QFETCH(QStringList, extra);

    TestFolder tf;
    ReportFixture::fill(tf);
    for (const QString &sql : extra)
        tf.exec(sql);
    ReportRequest req(layout, ReportRequest::Store::Main);
    for (const QVariant &p : params)
        req.addParameter(p);
    QString why;
    const QByteArray actual = Golden::csv(tf.path(), req, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + golden);
}

QTEST_MAIN(tst_golden)
#include "tst_golden.moc"
