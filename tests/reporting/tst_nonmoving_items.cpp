// Which receipt rows the Non-Moving Items layout lists: stock still held N
// days or more after its receipt, counted back from today.
#include "reporting/reportengine.h"
#include "support/reportfixture.h"

#include <QtTest/QTest>

class tst_nonmoving_items : public QObject
{
    Q_OBJECT
private slots:
    void listsStockHeldAtLeastTheDays();
};

void tst_nonmoving_items::listsStockHeldAtLeastTheDays()
{
    TestFolder tf;
    ReportFixture::company(tf, QStringLiteral("Firm"));
    ReportFixture::material(tf, QStringLiteral("M1"), QStringLiteral("Flange"), QStringLiteral("Nos"), 0, 0, 0,
                            QString(), QString(), QString());
    const QDate today = QDate::currentDate();
    // GRR-NEW is 29 days old, one day short of the 30-day limit, so it must be absent; GRR-EDGE at
    // exactly 30 days is expected, which makes the limit inclusive.
    ReportFixture::receipt(tf, QStringLiteral("GRR-NEW"), QStringLiteral("PO"), QStringLiteral("M1"), today.addDays(-29), 7, 7, 7, 10, 70);
    ReportFixture::receipt(tf, QStringLiteral("GRR-EDGE"), QStringLiteral("PO"), QStringLiteral("M1"), today.addDays(-30), 2, 2, 2, 10, 20);
    ReportFixture::receipt(tf, QStringLiteral("GRR-OLD"), QStringLiteral("PO"), QStringLiteral("M1"), today.addDays(-31), 5, 5, 5, 10, 50);
    // GRR-USED is 100 days old but differs from the listed receipts in its third quantity being 0,
    // and it is not in the expected rows.
    ReportFixture::receipt(tf, QStringLiteral("GRR-USED"), QStringLiteral("PO"), QStringLiteral("M1"), today.addDays(-100), 9, 9, 0, 10, 90);
    // The opening balance has a null QDate, yet it is expected in the list, last and with an empty
    // days cell.
    ReportFixture::receipt(tf, QStringLiteral("Opening Balance"), QString(), QStringLiteral("M1"), QDate(), 4, 4, 4, 0, 36);

    ReportRequest req(QStringLiteral("\\rpt_nonmoving_items.rpt"));
    req.addParameter(QStringLiteral("Firm"));
    // The second parameter is the day count compared against each receipt's age.
    req.addParameter(30.0);
    ReportEngine engine(tf.path());
    QVERIFY2(engine.run(req), qPrintable(engine.errorText()));

    QStringList grrs, days;
    for (const auto &b : engine.bands())
        if (b.kind == ReportEngine::Band::Kind::Detail) {
            // Column 0 carries the GRR number and column 2 the days held; only detail bands are
            // collected, so headers and totals are ignored.
            grrs << b.cells.value(0);
            days << b.cells.value(2);
        }
    // Oldest receipt first; the undated opening balance last.
    QCOMPARE(grrs, (QStringList{"GRR-OLD", "GRR-EDGE", "Opening Balance"}));
    QCOMPARE(days, (QStringList{"31", "30", ""}));
    QVERIFY(engine.headerLines().contains(QStringLiteral("In stock 30 days or more after receipt")));
}

QTEST_MAIN(tst_nonmoving_items)
#include "tst_nonmoving_items.moc"
