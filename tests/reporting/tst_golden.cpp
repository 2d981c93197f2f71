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

    // Parameter 1 is left out where it is the company: the engine reads it.
    QTest::newRow("below reorder level") << "\\rpt_reord.rpt" << QVariantList{} << "rpt_reord.csv";
    // The category is matched without letter case, as the stores compare text.
    QTest::newRow("category-wise") << "\\rpt_catwise.rpt" << QVariantList{QString("O'Neil Engineering Works"), QString("electrical")}
                                   << "rpt_catwise.csv";
    QTest::newRow("category summary") << "rpt_matcat_summary" << QVariantList{} << "rpt_matcat_summary.csv";
    QTest::newRow("material category") << "rpt_matcat.rpt" << QVariantList{} << "rpt_matcat.csv";
    QTest::newRow("HML") << "\\HML_rpt.rpt" << QVariantList{} << "HML_rpt.csv";
    QTest::newRow("VED") << "\\rpt_ved.rpt" << QVariantList{} << "rpt_ved.csv";
    QTest::newRow("source-wise") << "\\rpt_source.rpt" << QVariantList{} << "rpt_source.csv";
    // Both ends of the period count; the company comes last here.
    QTest::newRow("consumption") << "\\rpt_consumption.rpt"
                                 << QVariantList{QDate(2026, 10, 10), QDate(2026, 11, 5)} << "rpt_consumption.csv";
    const QString firm = QStringLiteral("O'Neil Engineering Works");
    QTest::newRow("goods receipt register") << "\\rpt_grr.rpt" << QVariantList{firm, QDate(2026, 9, 1), QDate(2026, 11, 2)}
                                            << "rpt_grr.csv";
    // The vendor is matched without letter case and with its quote.
    QTest::newRow("vendor receipts") << "\\rpt_vendor.rpt"
                                     << QVariantList{firm, QDate(2026, 8, 1), QDate(2026, 12, 31), QString("o'neil traders")}
                                     << "rpt_vendor.csv";
}

void tst_golden::render()
{
    QFETCH(QString, layout);
    QFETCH(QVariantList, params);
    QFETCH(QString, golden);

    TestFolder tf;
    ReportFixture::fill(tf);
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
