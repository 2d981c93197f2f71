#include "records/labelslogic.h"
#include "db/db.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// A new store is delivered with one nomenclature row for every key a screen
// looks for; a missing row would make the key impossible to rename on
// "Maintain Labels", and a second row would be renamed there without effect.
class TestLabelSeed : public QObject
{
    Q_OBJECT

    // Keys are matched exactly by the screens: the store's case-blind text
    // compared letter for letter.
    static QString exactly()
    {
        return TestFolder::onServer() ? QStringLiteral("old_label::text = ?") : QStringLiteral("old_label = ? COLLATE BINARY");
    }

private slots:
    void everyScreenKeyHasOneRow_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("frm_login") << "User Id|Password|Login|Cancel";
        QTest::newRow("frm_products") << "Product Name|Products";
        QTest::newRow("frm_po") << "Customs Duty|Excise Duty|Sales/VAT Tax|Octroi";
        QTest::newRow("frm_mat_receipts") << "Customs Duty|Excise Duty|Sales/VAT Tax|Octroi|GRR No";
        QTest::newRow("frm_issues") << "MIR No|Project Name";
        QTest::newRow("frm_returns") << "GRR No|MRN No|MIR No";
        QTest::newRow("Addressbook") << "Name of Vendor|Address|City / Town|State|Zip|Web Site urL|Additional info|"
                                        "Country Code|Main Phone No|FAX|Mobile phone|Updated On|Save|Exit|Clear|"
                                        "Vendor Master|Phone Numbers|Email Id";
    }
    void everyScreenKeyHasOneRow()
    {
        QFETCH(QString, keys);
        TestFolder folder;
        for (const QString &key : keys.split(QLatin1Char('|'))) {
            // Keys are matched exactly by the screens, so count them exactly too.
            const int rows = folder.scalar(QStringLiteral("SELECT count(*) FROM fmrp_lables WHERE %1").arg(exactly()), {key}).toInt();
            QVERIFY2(rows == 1, qPrintable(key));
        }
    }

    void everyDeliveredCaptionFitsItsKey()
    {
        // Otherwise a caption, once renamed, could never be put back.
        TestFolder folder;
        const auto rows = Db::rows(folder.db(), QStringLiteral("SELECT old_label, new_label FROM fmrp_lables"));
        QVERIFY(rows.size() > 30);
        for (const QSqlRecord &r : rows)
            QVERIFY2(LabelsLogic::shownLength(r.value(1).toString()) <= r.value(0).toString().size(),
                     qPrintable(r.value(1).toString()));
    }

    void captionsAreTheScreensDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("key differs from caption") << "Sales/VAT Tax" << "CST/VAT Tax";
        QTest::newRow("access key kept") << "Exit" << "E&xit";
        QTest::newRow("login button") << "Login" << "&Login";
        QTest::newRow("case of the screen") << "Web Site urL" << "Web Site URL";
    }
    void captionsAreTheScreensDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        TestFolder folder;
        QCOMPARE(folder.scalar(QStringLiteral("SELECT new_label FROM fmrp_lables WHERE %1").arg(exactly()),
                               {key}).toString(),
                 caption);
    }
};

QTEST_GUILESS_MAIN(TestLabelSeed)
#include "tst_labelseed.moc"
