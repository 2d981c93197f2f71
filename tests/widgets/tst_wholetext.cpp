/*
 * Checks WholeText, which lets a length-limited decimal box from Fields::decimalBox show a stored
 * value longer than its limit in full while typing still cannot lengthen it. RowWindow builds such
 * a box and a one-row ListView whose activated row copies its Quantity into the box, as entry
 * screens take a row up. The tests check the loaded text shown whole with typingLimit unchanged,
 * how keys behave after loading, and that WholeText::set followed by clear leaves maxLength at the
 * limit.
 */
#include "widgets/fields.h"
#include "widgets/listview.h"
#include "widgets/wholetext.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// A list whose rows fill a length-limited decimal box when double-clicked,
// as the entry screens take a row up for editing.
struct RowWindow
{
    QWidget window;
    ListView *list = nullptr;
    QLineEdit *box = nullptr;

    RowWindow(int limit, const QString &stored)
    {
        auto *lay = new QVBoxLayout(&window);
        box = Fields::decimalBox(&window, "txt_qty", limit);
        list = new ListView(&window);
        list->setHeaders({QStringLiteral("S No"), QStringLiteral("Quantity")});
        list->setRows({{stored}});
        lay->addWidget(box);
        lay->addWidget(list);
        QObject::connect(list, &ListView::rowActivated, box,
                         [this](int, const QStringList &texts) { box->setText(texts.value(1)); });
        window.show();
        // Made active so later key clicks reach this window; if that fails the test only warns and
        // goes on.
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
    }

    void doubleClickRow()
    {
        // Row 0, column 1 is the Quantity cell; both clicks land at its centre.
        const QModelIndex index = list->model()->index(0, 1);
        const QPoint at = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

class TestWholeText : public QObject
{
    Q_OBJECT
private slots:
    void loadedRowShownWhole_data();
    void loadedRowShownWhole();
    void typingStaysLimited_data();
    void typingStaysLimited();
    void setFromCodeKeepsTypingLimit();
};

void TestWholeText::loadedRowShownWhole_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("stored");
    // "0.5" is three characters in a box limited to two.
    QTest::newRow("half in a box of two") << 2 << QStringLiteral("0.5");
    QTest::newRow("cents in a box of eight") << 8 << QStringLiteral("123456.25");
    QTest::newRow("within the limit") << 8 << QStringLiteral("12.5");
    QTest::newRow("exactly the limit") << 2 << QStringLiteral("12");
}

void TestWholeText::loadedRowShownWhole()
{
    QFETCH(int, limit);
    QFETCH(QString, stored);
    RowWindow w(limit, stored);
    w.doubleClickRow();
    QCOMPARE(w.box->text(), stored);
    // The box still reports the limit it was made with, not the length of the longer loaded text.
    QCOMPARE(WholeText::typingLimit(w.box), limit);
}

void TestWholeText::typingStaysLimited_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("keys"); // '<' is a backspace, '^' selects all
    QTest::addColumn<QString>("expected");
    QTest::newRow("no key lengthens a loaded text") << 2 << QStringLiteral("0.5") << QStringLiteral("7")
                                                    << QStringLiteral("0.5");
    // "123456.25" has nine characters: two backspaces leave "123456." (seven), the first 9 makes
    // eight, and the second 9 is refused at the limit.
    QTest::newRow("back within the limit, then limited")
        << 8 << QStringLiteral("123456.25") << QStringLiteral("<<99") << QStringLiteral("123456.9");
    // Select all, then "1234" replaces the text; only "12" fits the limit of two.
    QTest::newRow("replaced by typing") << 2 << QStringLiteral("0.5") << QStringLiteral("^1234")
                                        << QStringLiteral("12");
    // After "1" the eight digits are typed one by one, and typing stops once the box holds eight
    // characters.
    QTest::newRow("a short text takes typing to the limit")
        << 8 << QStringLiteral("1") << QStringLiteral("23456789") << QStringLiteral("12345678");
}

void TestWholeText::typingStaysLimited()
{
    QFETCH(int, limit);
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    RowWindow w(limit, stored);
    w.doubleClickRow();
    w.box->setFocus();
    QTRY_VERIFY(w.box->hasFocus());
    // Caret moved to the end with nothing selected, so keys add to the loaded text instead of
    // replacing a selection.
    w.box->deselect();
    w.box->end(false);
    for (const QChar c : std::as_const(keys)) {
        if (c == QLatin1Char('<'))
            QTest::keyClick(w.box, Qt::Key_Backspace);
        else if (c == QLatin1Char('^'))
            w.box->selectAll();
        else
            QTest::keyClick(w.box, c.toLatin1());
    }
    QCOMPARE(w.box->text(), expected);
}

void TestWholeText::setFromCodeKeepsTypingLimit()
{
    QWidget window;
    QLineEdit *box = Fields::decimalBox(&window, "txt_rate", 8);
    // Sets a nine-character text in a box limited to eight, shown whole as a loaded row would be.
    WholeText::set(box, QStringLiteral("123456.25"));
    QCOMPARE(box->text(), QStringLiteral("123456.25"));
    // Emptied by code after a save: the typing limit is the box's again.
    box->clear();
    QCOMPARE(box->maxLength(), 8);
}

QTEST_MAIN(TestWholeText)
#include "tst_wholetext.moc"
