/*
 * Tests the label captions and the company details against a fresh TestFolder for each test
 * function. The label tests compare a new folder's captions with LabelSeed::rows(), then reseed
 * two labels and check each outcome of save: saved, too long for its key, or no such label. The
 * company tests insert zero or two rows by SQL and check that save leaves readable details without
 * changing the row count beyond one new row.
 */
#include "admin/labelseed.h"
#include "records/companylogic.h"
#include "records/labelslogic.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// The label nomenclature and the company details, read and written through
// their one owner.
class TestLabelsCompany : public QObject
{
    Q_OBJECT
private slots:
    void aNewFolderHasTheDeliveredLabelsInOrder()
    {
        TestFolder f;
        const auto captions = LabelsLogic(f.db()).captions();
        // Without this check the comparison would also pass if both the folder and the seed were
        // empty.
        QVERIFY(!captions.isEmpty());
        QCOMPARE(captions, LabelSeed::rows());
    }

    // save finds the label by its current caption and refuses a caption longer than the key:
    // "Product Name" has 12 characters, so "Article Name" (12) fits, "Product Full Name" (17) does
    // not, and "&Article Name" (13) fits because the ampersand is not counted.
    void save_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("newCaption");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("stored"); // the caption of key "Product Name" afterwards
        QTest::newRow("shorter") << "Product Name" << "Item" << int(LabelsLogic::Save::Saved) << "Item";
        QTest::newRow("as long as the key") << "Product Name" << "Article Name" << int(LabelsLogic::Save::Saved)
                                            << "Article Name";
        QTest::newRow("longer than the key") << "Product Name" << "Product Full Name" << int(LabelsLogic::Save::TooLong)
                                             << "Product Name";
        QTest::newRow("an access key takes no room")
            << "Product Name" << "&Article Name" << int(LabelsLogic::Save::Saved) << "&Article Name";
        QTest::newRow("no such caption") << "Nothing Like It" << "X" << int(LabelsLogic::Save::NoSuchLabel)
                                         << "Product Name";
    }

    void save()
    {
        QFETCH(QString, caption);
        QFETCH(QString, newCaption);
        QFETCH(int, result);
        QFETCH(QString, stored);
        TestFolder f;
        // Emptying the table leaves only the two seeded labels, so the count and positions checked
        // below are known.
        f.exec(QStringLiteral("DELETE FROM fmrp_lables"));
        LabelsLogic labels(f.db());
        labels.seed({{QStringLiteral("Product Name"), QStringLiteral("Product Name")},
                     {QStringLiteral("Products"), QStringLiteral("Products")}});
        // The enum is compared as int because the data column holds int.
        QCOMPARE(int(labels.save(caption, newCaption)), result);
        const auto captions = labels.captions();
        // The second label keeps its caption in every row, so save changes only the label it
        // found.
        QCOMPARE(captions.size(), 2);
        QCOMPARE(captions.at(0), (QPair<QString, QString>{QStringLiteral("Product Name"), stored}));
        QCOMPARE(captions.at(1).second, QStringLiteral("Products"));
    }

    void company_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("no row: one is added") << 0 << 1;
        QTest::newRow("the first row is replaced, others stay") << 2 << 2;
    }

    void company()
    {
        QFETCH(int, rowsBefore);
        QFETCH(int, rowsAfter);
        TestFolder f;
        // Rows are written straight into the table, bypassing CompanyLogic, to set up the state
        // before save.
        for (int i = 0; i < rowsBefore; ++i)
            f.exec(QStringLiteral("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) VALUES (?, ?)"),
                   {QStringLiteral("Old %1").arg(i), QStringLiteral("Street %1").arg(i)});
        CompanyLogic company(f.db());
        QCOMPARE(company.read().exists, rowsBefore > 0);
        // The address keeps its line break through save and read.
        company.save(QStringLiteral("Kaveri Works"), QStringLiteral("Plot 42\nPune"));
        const CompanyLogic::Details d = company.read();
        QVERIFY(d.exists);
        QCOMPARE(d.name, QStringLiteral("Kaveri Works"));
        QCOMPARE(d.address, QStringLiteral("Plot 42\nPune"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM Tvqep_CompanyDetails")).toInt(), rowsAfter);
        // With two rows, the row with the highest id still holds "Old 1", so save replaced the
        // first row and left the other alone.
        if (rowsBefore > 1)
            QCOMPARE(f.scalar(QStringLiteral("SELECT fvq_ep_companyname FROM Tvqep_CompanyDetails ORDER BY id DESC "
                                             "LIMIT 1"))
                         .toString(),
                     QStringLiteral("Old 1"));
    }
};

QTEST_MAIN(TestLabelsCompany)
#include "tst_labelscompany.moc"
