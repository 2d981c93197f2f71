/*
 * Tests the KeyFilters helpers on line edits. wholeNumber and decimal drop typed keys that a
 * number box cannot hold, and selectOnFocus selects a box's whole text when it gains focus. Pasted
 * text and text set by code pass unfiltered. A paste with characters that typing would drop leaves
 * a StatusNote naming them and the value the text counts as. StatusNote::clearLast before an
 * action lets a test tell which action left the note.
 */
#include "widgets/keyfilters.h"
#include "widgets/statusnote.h"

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
        // decimal picks the filter; start is set before typing, so a point already in it counts
        // against a typed one.
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole: digits") << false << "" << "0123456789" << "0123456789";
        QTest::newRow("whole: letters dropped") << false << "" << "1a2B3" << "123";
        QTest::newRow("whole: point dropped") << false << "" << "12.5" << "125";
        QTest::newRow("whole: sign and blank dropped") << false << "" << "-4 +5" << "45";
        QTest::newRow("decimal: one point") << true << "" << "12.5" << "12.5";
        // Only the first point is kept; each later one is dropped.
        QTest::newRow("decimal: second point dropped") << true << "" << "1.2.3" << "1.23";
        QTest::newRow("decimal: point in start text") << true << "3.1" << ".4" << "3.14";
        QTest::newRow("decimal: leading point") << true << "" << ".5" << ".5";
        QTest::newRow("decimal: letters dropped") << true << "" << "1.5e2" << "1.52";
        // A decimal-comma desktop's comma is the decimal point, never a
        // thousands mark: "12,5" dropped to "125" would be ten times too much.
        QTest::newRow("decimal: comma taken as the point") << true << "" << "12,5" << "12.5";
        // A comma after a point would be a second point, so it is dropped like one.
        QTest::newRow("decimal: comma after a point dropped") << true << "" << "1.2,5" << "1.25";
        QTest::newRow("whole: comma dropped") << false << "" << "1,5" << "15";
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
        // end(false) puts the cursor at the end without selecting, so typed keys add to start
        // instead of replacing it.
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
        // Editing keys carry no text to filter: Backspace takes "3", Home and Delete take "1", and
        // Ctrl+A selects.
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
        // Once the point is rubbed out a new one is taken: "1." becomes "1", then "5.2" gives
        // "15.2".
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
        // The same text goes in through Ctrl+V and through paste(), and both ways keep every
        // character.
        QGuiApplication::clipboard()->setText(QStringLiteral("12ab.3.4"));
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), QStringLiteral("12ab.3.4"));
        box.clear();
        box.paste();
        QCOMPARE(box.text(), QStringLiteral("12ab.3.4"));
    }

    void pasteWithCharactersKeysWouldDropLeavesANote_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("note"); // empty: no note
        // Each note names the characters that typing would drop and the value read from the start
        // of the text, up to where no number can go on. So "1O0" counts as 1, and "1.2.3" counts
        // as 1.2.
        QTest::newRow("whole: letter O for a nought")
            << false << "" << "1O0"
            << "Pasted into a number box: \"O\" cannot be typed there, so \"1O0\" counts as 1.";
        QTest::newRow("whole: minus sign")
            << false << "" << "-5" << "Pasted into a number box: \"-\" cannot be typed there, so \"-5\" counts as -5.";
        QTest::newRow("whole: point") << false << "" << "2.5"
                                      << "Pasted into a number box: \".\" cannot be typed there, so \"2.5\" counts as 2.5.";
        QTest::newRow("decimal: second point") << true << "" << "1.2.3"
                                               << "Pasted into a number box: \".\" cannot be typed there, so \"1.2.3\" counts as 1.2.";
        // The start "4." is typed first, so the pasted point is a second one, and the note reads
        // the whole text "4.5.1".
        QTest::newRow("decimal: point beside a typed one") << true << "4." << "5.1"
                                                           << "Pasted into a number box: \".\" cannot be typed there, so \"4.5.1\" counts as 4.5.";
        // A space is named by the word blank, after the quoted comma.
        QTest::newRow("decimal: thousands comma and blank")
            << true << "" << "1,250 0" << "Pasted into a number box: \",\" blank cannot be typed there, so \"1,250 0\" counts as 1.";
        QTest::newRow("whole: digits only, no note") << false << "" << "125" << "";
        QTest::newRow("decimal: one point, no note") << true << "" << "12.50" << "";
    }
    void pasteWithCharactersKeysWouldDropLeavesANote()
    {
        QFETCH(bool, decimal);
        QFETCH(QString, start);
        QFETCH(QString, pasted);
        QFETCH(QString, note);
        QLineEdit box;
        decimal ? KeyFilters::decimal(&box) : KeyFilters::wholeNumber(&box);
        // The start is typed with keys, so it passes the filter before the paste.
        QTest::keyClicks(&box, start);
        // Cleared after the start is typed, so the note compared can come only from the paste.
        StatusNote::clearLast();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), start + pasted); // kept as pasted
        QCOMPARE(StatusNote::last(), note);
        // Typing on after the paste brings nothing new: no second note.
        StatusNote::clearLast();
        QTest::keyClicks(&box, QStringLiteral("7"));
        QVERIFY(StatusNote::last().isEmpty());
    }

    void textSetByTheScreenLeavesNoNote()
    {
        QLineEdit box;
        KeyFilters::wholeNumber(&box);
        StatusNote::clearLast();
        // The text holds characters the filter would drop, yet setText is no paste and leaves no
        // note.
        box.setText(QStringLiteral("12 pcs"));
        QVERIFY(StatusNote::last().isEmpty());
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
        // Applied to both a QLineEdit and a QTextEdit; the three checks below cover Tab, a mouse
        // click and setFocus.
        KeyFilters::selectOnFocus(box);
        KeyFilters::selectOnFocus(memo);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QTRY_VERIFY(box->hasFocus());
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Bolt M8"));

        // Focus moves away first so the click below brings a fresh focus-in.
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // A click in the middle would place the cursor there; the selection
        // must win.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTRY_COMPARE(box->selectedText(), QStringLiteral("Bolt M8"));
        QTest::keyClicks(box, QStringLiteral("Nut"));
        // The typing replaced the selected text whole.
        QCOMPARE(box->text(), QStringLiteral("Nut"));

        memo->setFocus();
        // QTextCursor::selectedText returns U+2029 in place of each newline, so this is the whole
        // memo selected.
        QTRY_COMPARE(memo->textCursor().selectedText(), QStringLiteral("line one\u2029line two"));
    }
};

QTEST_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
