/*
 * Checks the value helpers that read numbers from text, round money to two decimals and write
 * numbers back as plain text, each against a table of typed inputs. The rounding and writing
 * tables run a second time under a decimal-comma locale. The macro declares the guard object in
 * the test's own scope, so the locale holds until the test returns, and it skips the test when no
 * such locale is installed. The last test writes each number and reads it back, so both directions
 * must agree under that locale.
 */
#include "base/values.h"
#include "support/commalocale.h"

#include <QtTest/QTest>

// On a German or French desktop the C library writes "12,5": figures written
// into a box or a store must still read back as the same number.
#define UNDER_COMMA_LOCALE(loc)                                                                          \
    CommaLocale loc;                                                                                     \
    if (!loc.active())                                                                                   \
        QSKIP("no decimal-comma locale installed (scripts/install-deps.sh generates de_DE.UTF-8)");

class TestValues : public QObject
{
    Q_OBJECT
private slots:
    void numericValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // Reading stops at the first character that cannot continue a number and gives 0 when no
        // number begins the text, so "12abc" is 12, "3.5.1" is 3.5 and "1 2" is 1.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("whole") << "2640" << 2640.0;
        QTest::newRow("leading blanks") << "   12.5" << 12.5;
        QTest::newRow("trailing text") << "12abc" << 12.0;
        QTest::newRow("second point stops") << "3.5.1" << 3.5;
        QTest::newRow("negative") << "-7.25" << -7.25;
        QTest::newRow("plus sign") << "+4" << 4.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("trailing point") << "8." << 8.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("blank inside") << "1 2" << 1.0;
    }
    void numericValue()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Values::numericValue(text), expected);
    }

    void round2_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // Ties go to the even last digit: 2.345 gives 2.34 but 2.355 gives 2.36, and -2.345 goes
        // to -2.34 the same way.
        QTest::newRow("half down to even") << 2.345 << 2.34;
        QTest::newRow("half up to even") << 2.355 << 2.36;
        // 2.675 is 2.67499999... in binary; the decimal half still goes to even.
        QTest::newRow("binary half") << 2.675 << 2.68;
        QTest::newRow("above half") << 2.3451 << 2.35;
        QTest::newRow("below half") << 1.004 << 1.0;
        QTest::newRow("negative half") << -2.345 << -2.34;
        QTest::newRow("two decimals kept") << 31.5 << 31.5;
        QTest::newRow("large money") << 123456789.125 << 123456789.12;
        // 0.995 rounds up into the units digit, giving 1.0.
        QTest::newRow("carry") << 0.995 << 1.0;
    }
    void round2()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(Values::round2(value), expected);
    }

    void plainNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 2640.0 << "2640";
        QTest::newRow("one decimal") << 4870.8 << "4870.8";
        QTest::newRow("zero") << 0.0 << "0";
        // Negative zero is written "0", never "-0".
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("negative") << -0.25 << "-0.25";
        QTest::newRow("big") << 12345678.0 << "12345678";
        // As a double, 0.1 + 0.2 is not exactly 0.3, yet the text must be "0.3".
        QTest::newRow("sum noise") << (0.1 + 0.2) << "0.3";
        // Below 1e-4 the shortest form has an exponent, which no box reads.
        QTest::newRow("a hundred-thousandth") << 0.00001 << "0.00001";
        QTest::newRow("a millionth") << 0.000001 << "0.000001";
        QTest::newRow("negative millionths") << -0.000025 << "-0.000025";
        // Large values are written in full, with no exponent.
        QTest::newRow("huge") << 1e20 << "100000000000000000000";
    }
    void plainNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(Values::plainNumber(value), expected);
    }

    // These are the same rows as round2, run again with the comma-locale guard in place.
    void round2UnderCommaLocale_data() { round2_data(); }
    void round2UnderCommaLocale()
    {
        UNDER_COMMA_LOCALE(loc)
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(Values::round2(value), expected);
    }

    void plainNumberUnderCommaLocale_data()
    {
        plainNumber_data();
        // These rows have a fractional part, where a comma in place of the point would show in the
        // text.
        QTest::newRow("PO line quantity") << 12.5 << "12.5";
        QTest::newRow("PO line rate") << 2.75 << "2.75";
        QTest::newRow("half") << 0.5 << "0.5";
    }
    void plainNumberUnderCommaLocale()
    {
        UNDER_COMMA_LOCALE(loc)
        QFETCH(double, value);
        QFETCH(QString, expected);
        const QString text = Values::plainNumber(value);
        QCOMPARE(text, expected);
        // What is written into a box reads back as the same figure.
        QCOMPARE(Values::numericValue(text), value == 0.0 ? 0.0 : value);
    }
};

QTEST_GUILESS_MAIN(TestValues)
#include "tst_values.moc"
