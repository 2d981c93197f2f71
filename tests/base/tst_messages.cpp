#include "base/messages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtTest/QTest>

#include <algorithm>

namespace {

// The lines a box of `width` pixels would wrap the text into.
QStringList wrapped(const QString &text, qreal width)
{
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap); // as a message box's label wraps
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    // A box narrower than the sentence wraps it between words, never inside a
    // document number: "PO/" at the end of one line and "26/008" on the next
    // reads as two numbers.
    void documentNumbersStayWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("strokes") << "Purchase order PO/26/008 saved for Acme Steels" << "PO/26/008";
        QTest::newRow("dashes") << "Issue slip MIR-STORES-044 saved for Acme Steels" << "MIR-STORES-044";
    }
    void documentNumbersStayWhole()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        const QFontMetricsF fm{QFont()};
        const qreal upTo = fm.horizontalAdvance(text.left(text.indexOf(number) + 3));
        // Without the joiners the layout breaks after the first stroke at this
        // width: the test would see the number split.
        const QStringList plain = wrapped(text, upTo + 1);
        QVERIFY2(std::none_of(plain.cbegin(), plain.cend(), [&](const QString &l) { return l.contains(number); }),
                 qPrintable(plain.join(QStringLiteral(" | "))));
        const QStringList lines = wrapped(Messages::shownText(text), upTo + 1);
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.contains(number); }),
                 qPrintable(lines.join(QStringLiteral(" | "))));
        // Nothing else changes.
        QCOMPARE(Messages::shownText(text).remove(QChar(0x2060)), text);
        QCOMPARE(Messages::shownText(QStringLiteral("a / b")), QStringLiteral("a / b"));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
