#include "widgets/keyfilters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>

class TestKeyFilters : public QObject
{
    Q_OBJECT
private slots:
    void typedKeys_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole: digits") << false << "" << "0123456789" << "0123456789";
        QTest::newRow("whole: letters dropped") << false << "" << "1a2B3" << "123";
        QTest::newRow("whole: point dropped") << false << "" << "12.5" << "125";
        QTest::newRow("whole: sign and blank dropped") << false << "" << "-4 +5" << "45";
        QTest::newRow("decimal: one point") << true << "" << "12.5" << "12.5";
        QTest::newRow("decimal: second point dropped") << true << "" << "1.2.3" << "1.23";
        QTest::newRow("decimal: point in start text") << true << "3.1" << ".4" << "3.14";
        QTest::newRow("decimal: leading point") << true << "" << ".5" << ".5";
        QTest::newRow("decimal: letters and comma dropped") << true << "" << "1,5e2" << "152";
    }
    void typedKeys()
    {
        QFETCH(bool, decimal);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QLineEdit box;
        decimal ? KeyFilters::decimal(&box) : KeyFilters::wholeNumber(&box);
        box.setText(start);
        box.end(false);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), expected);
    }

    void backspaceAndEditingKeysPass_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::newRow("whole") << false;
        QTest::newRow("decimal") << true;
    }
    void backspaceAndEditingKeysPass()
    {
        QFETCH(bool, decimal);
        QLineEdit box;
        decimal ? KeyFilters::decimal(&box) : KeyFilters::wholeNumber(&box);
        QTest::keyClicks(&box, "123");
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QStringLiteral("12"));
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), QStringLiteral("2"));
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); // select all passes
        QCOMPARE(box.selectedText(), QStringLiteral("2"));
    }

    void pointAllowedAgainAfterBackspacingIt()
    {
        QLineEdit box;
        KeyFilters::decimal(&box);
        QTest::keyClicks(&box, "1.");
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, "5.2");
        QCOMPARE(box.text(), QStringLiteral("15.2"));
    }

    void pastedTextIsNotFiltered_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::newRow("whole") << false;
        QTest::newRow("decimal") << true;
    }
    void pastedTextIsNotFiltered()
    {
        QFETCH(bool, decimal);
        QLineEdit box;
        decimal ? KeyFilters::decimal(&box) : KeyFilters::wholeNumber(&box);
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab.3.4"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("12ab.3.4"));
        box.clear();
        box.paste();
        QCOMPARE(box.text(), QStringLiteral("12ab.3.4"));
    }

    void selectOnFocusByTabAndByMouse()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *first = new QLineEdit(QStringLiteral("first"), &window);
        auto *box = new QLineEdit(QStringLiteral("Bolt M8"), &window);
        auto *memo = new QTextEdit(&window);
        memo->setPlainText(QStringLiteral("line one\nline two"));
        layout->addWidget(first);
        layout->addWidget(box);
        layout->addWidget(memo);
        KeyFilters::selectOnFocus(box);
        KeyFilters::selectOnFocus(memo);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(box->hasFocus());
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Bolt M8"));

        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // A click in the middle would place the cursor there; the selection
        // must win.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Bolt M8"));
        QTest::keyClicks(box, QStringLiteral("Nut"));
        QCOMPARE(box->text(), QStringLiteral("Nut"));

        memo->setFocus();
        QTRY_COMPARE(memo->textCursor().selectedText(), QStringLiteral("line one\u2029line two"));
    }
};

QTEST_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
