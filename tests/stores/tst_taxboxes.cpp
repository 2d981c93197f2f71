/*
 * Checks that TaxBoxes shows a TaxAmounts in its boxes as figures with a decimal point, reads them
 * back as the same amounts under both a point and a comma desktop locale, and that a list row
 * built from the shown texts fills the boxes again with identical texts.
 */
#include "stores/taxboxes.h"
#include "stores/taxamounts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>
#include <QtTest/QTest>

class TestTaxBoxes : public QObject
{
    Q_OBJECT
private slots:
    // Puts the default locale back to C after each test, so a German row does not carry over.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // What a line shows in its boxes reads back as the same amounts, and the
    // boxes hold point figures whatever the desktop's decimal mark.
    void fillAndReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("point desktop") << QStringLiteral("en_US");
        // Under de_DE the boxes must still show "1234.5", not "1234,5".
        QTest::newRow("comma desktop") << QStringLiteral("de_DE");
    }
    void fillAndReadBack()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QWidget parent;
        TaxBoxes boxes(&parent);
        TaxAmounts t;
        t.excise = 1234.5;
        t.salesTax = 0.25;
        t.customs = 7;
        // A zero amount must show as "0", not as an empty box.
        t.octroi = 0;
        t.otherName = QStringLiteral("Cess on Freight");
        t.other = 12.75;
        boxes.fill(t);

        QCOMPARE(boxes.excise->text(), QStringLiteral("1234.5"));
        QCOMPARE(boxes.salesTax->text(), QStringLiteral("0.25"));
        QCOMPARE(boxes.octroi->text(), QStringLiteral("0"));
        QCOMPARE(boxes.other->text(), QStringLiteral("12.75"));
        const TaxAmounts back = boxes.amounts();
        QCOMPARE(back.excise, t.excise);
        QCOMPARE(back.salesTax, t.salesTax);
        QCOMPARE(back.customs, t.customs);
        QCOMPARE(back.octroi, t.octroi);
        QCOMPARE(back.otherName, t.otherName);
        QCOMPARE(back.other, t.other);
        // The total on a base of 100 must also agree with the original amounts.
        QCOMPARE(back.addedTo(100), t.addedTo(100));

        // A list row shown again gives the same texts it was made from.
        const QStringList row{QStringLiteral("1"),      QStringLiteral("M-01"), boxes.excise->text(),
                              boxes.salesTax->text(),   boxes.customs->text(),  boxes.octroi->text(),
                              boxes.otherName->currentText(), boxes.other->text()};
        boxes.clear();
        // The tax texts begin at index 2 of the row, after the first two fields, which is why the
        // result is compared with row.mid(2).
        boxes.fill(TaxBoxes::fromRow(row, 2));
        QCOMPARE(QStringList({boxes.excise->text(), boxes.salesTax->text(), boxes.customs->text(),
                              boxes.octroi->text(), boxes.otherName->currentText(), boxes.other->text()}),
                 row.mid(2));
    }
};

// The boxes are widgets and need a full application object, unlike the GUI-less tests.
QTEST_MAIN(TestTaxBoxes)
#include "tst_taxboxes.moc"
