// The two bill reports rendered to CSV from a small firm and compared with
// references checked by hand: every level indented under its sub-assembly,
// quantities multiplied down the levels, sub-contracted items marked, item
// numbers in order (9 before 10), bills opened however deep they go, a loop
// printed once and not opened, small quantities with the decimals they need.
#include "reporting/reportrequest.h"
#include "support/golden.h"
#include "support/reportfixture.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

namespace {

void bills(TestFolder &f)
{
    ReportFixture::company(f, QStringLiteral("O'Neil Engineering Works"));
    f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
           "('RM-MSP-10', 'MS plate 10 mm', 'Kg'), ('FS-HB-M12', 'Hex bolt M12', 'Nos'), ('EL-MOT-5', 'Motor 5 HP', 'Nos')");
    f.exec("INSERT INTO products (fmrp_product) VALUES ('Conveyor'), ('Feeder')");
    auto item = [&f](const char *table, const char *parent, const char *no, const char *code, const char *desc, double qty,
                     const char *nature) {
        // The parent column is fmrp_product in a product's bill, fmrp_assly in a sub-assembly's.
        const QString parentColumn = QLatin1String(table) == QLatin1String("fmrp_bom") ? QStringLiteral("fmrp_product")
                                                                                        : QStringLiteral("fmrp_assly");
        f.exec(QStringLiteral("INSERT INTO %1 (%2, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, fmrp_nature) "
                              "VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(QLatin1String(table), parentColumn),
               {QString::fromUtf8(parent), QString::fromUtf8(no), QString::fromUtf8(code), QString::fromUtf8(desc), qty,
                QString::fromUtf8(nature)});
    };
    item("fmrp_bom", "Conveyor", "10", " ", "Drive Unit", 2, "Made Inhouse");
    item("fmrp_bom", "Conveyor", "9", "FS-HB-M12", "Hex bolt M12", 64, "Bought-out");
    item("fmrp_bom", "Conveyor", "20", " ", "Galvanising of frame", 1, "Sub-contracted");
    item("fmrp_bom", "Conveyor", "30", " ", "Guard", 1, "Made Inhouse"); // no bill of its own
    item("fmrp_bom", "Feeder", "10", "EL-MOT-5", "Motor 5 HP", 1, "Bought-out");
    // Matched by name without letter case, as planning matches it.
    item("fmrp_bom_assly", "DRIVE UNIT", "10", "EL-MOT-5", "Motor 5 HP", 1, "Bought-out");
    item("fmrp_bom_assly", "Drive Unit", "20", " ", "Pulley", 2, "Made Inhouse");
    item("fmrp_bom_assly", "Pulley", "10", "RM-MSP-10", "MS plate 10 mm", 12.5, "Bought-out");
    item("fmrp_bom_assly", "Pulley", "20", " ", "Shaft", 1, "Made Inhouse");
    item("fmrp_bom_assly", "Pulley", "30", " ", "Rubber lagging", 1, "Sub-contracted");
    item("fmrp_bom_assly", "Shaft", "10", "RM-MSP-10", "MS plate 10 mm", 0.5, "Bought-out");
    // A loop (only data written outside the screens can hold one): Drive Unit
    // is printed again below itself but not opened.
    item("fmrp_bom_assly", "Shaft", "20", " ", "Drive Unit", 1, "Made Inhouse");
    // A fourth sub-assembly level is opened like any other; 0.004 a key.
    item("fmrp_bom_assly", "Shaft", "30", " ", "Key", 1, "Made Inhouse");
    item("fmrp_bom_assly", "Key", "10", "RM-MSP-10", "MS plate 10 mm", 0.004, "Bought-out");
}

} // namespace

class TestBomReports : public QObject
{
    Q_OBJECT
private slots:
    void render_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("golden");
        QTest::newRow("product") << "\\rpt_bom.rpt" << "conveyor" << "rpt_bom.csv";
        QTest::newRow("sub-assembly") << "\\rpt_bom_assly.rpt" << "Pulley" << "rpt_bom_assly.csv";
        QTest::newRow("no bill") << "rpt_bom" << "Pump" << "rpt_bom_empty.csv";
    }
    void render()
    {
        QFETCH(QString, layout);
        QFETCH(QString, bill);
        QFETCH(QString, golden);
        TestFolder f;
        bills(f);
        ReportRequest r(layout, ReportRequest::Store::Main);
        r.addParameter(QStringLiteral("O'Neil Engineering Works"));
        r.addParameter(bill);
        QString why;
        const QByteArray actual = Golden::csv(f.path(), r, &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + golden);
    }
};

QTEST_MAIN(TestBomReports)
#include "tst_bomreports.moc"
