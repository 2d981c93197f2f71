/*
 * Checks the vendor book's names: saving trims them and stores them in capitals, and a later save
 * of the same name in other letters or spacing overwrites the fields and date instead of adding a
 * vendor. It also checks that blank names are refused, that listRows orders by name and shows Null
 * as a blank, and that an unknown name is not found.
 */
#include "stores/vendorbook.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

class TestVendorBook : public QObject
{
    Q_OBJECT
private slots:
    void nameStoredTrimmedUpperAndFoundWhateverItsCase()
    {
        TestFolder f;
        VendorBook vb(f.db());
        // Only the first save returns true; the later false returns still replace the stored
        // fields, as the city read back at the end shows.
        QVERIFY(vb.save("  Acme Tools ", {{"fvq_pb_City", "Pune"}}, QDate(2026, 3, 1)));
        // Typed again in other letters and with blanks: the same vendor.
        QVERIFY(!vb.save("acme tools", {{"fvq_pb_City", "Nashik"}}, QDate(2026, 3, 2)));
        QVERIFY(!vb.save(" ACME TOOLS  ", {{"fvq_pb_City", "Mumbai"}}, QDate(2026, 3, 3)));
        QCOMPARE(vb.names(), QStringList{"ACME TOOLS"});
        const auto v = vb.find("Acme tools");
        QVERIFY(v);
        QCOMPARE(v->value("fvq_pb_City").toString(), QStringLiteral("Mumbai"));
        // The update date is the one passed to the last save.
        QCOMPARE(v->value("fvq_pb_dtupd").toDate(), QDate(2026, 3, 3));
        // Boxes not handed over are stored empty, not Null.
        QVERIFY(!v->value("fvq_pb_work_no").isNull());
        QCOMPARE(v->value("fvq_pb_work_no").toString(), QString());
    }

    void blankNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "   " << true;
        QTest::newRow("one letter") << " a " << false;
    }
    void blankNameRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        // check gives a value only when it refuses the name; " a " has a letter left after
        // trimming, so it passes.
        QCOMPARE(VendorBook::check(name).has_value(), refused);
    }

    void listRowsInNameOrderNullAsBlank()
    {
        TestFolder f;
        f.exec("INSERT INTO pbook (fvq_pb_name, fvq_pb_home_no) VALUES ('ZETA', '111')");
        f.exec("INSERT INTO pbook (fvq_pb_name, fvq_pb_work_no, fvq_pb_City) VALUES ('alpha', '', 'Goa')");
        const auto rows = VendorBook(f.db()).listRows();
        QCOMPARE(rows.size(), 2);
        // alpha comes before ZETA, so the order ignores letter case; Null columns come back as a
        // single space, while the stored empty work number stays empty.
        QCOMPARE(rows[0], (QStringList{"alpha", " ", "", " ", " ", " ", "Goa"}));
        QCOMPARE(rows[1], (QStringList{"ZETA", "111", " ", " ", " ", " ", " "}));
    }

    void unknownVendorIsNotFound()
    {
        TestFolder f;
        QVERIFY(!VendorBook(f.db()).find("NOBODY"));
    }
};

QTEST_GUILESS_MAIN(TestVendorBook)
#include "tst_vendorbook.moc"
