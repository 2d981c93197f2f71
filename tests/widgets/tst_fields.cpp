/*
 * Tests the Fields helpers. typedDate reads a typed date in the day, month and year order of a
 * display format, and dateFormat derives that format from the default locale. The box from
 * datePicker must take a whole typed date when the user leaves it, and must refuse an impossible
 * one with a message while keeping the typing. DateWindow sets the box between two line edits so
 * focus can leave by Tab, Enter or a click, and ScriptedMessages records the message texts the
 * tests read back. init and cleanup put the default locale back to C because several tests change
 * it.
 */
#include "widgets/fields.h"
#include "support/scriptedmessages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// A window with a date box between two plain boxes, as on the entry screens.
struct DateWindow
{
    // The window owns the three boxes through Qt parenting, so the raw pointers are never deleted
    // here.
    QWidget window;
    QLineEdit *before = nullptr;
    QDateEdit *date = nullptr;
    QLineEdit *after = nullptr;

    // The default start, 13 Dec 2026, is the same reference date the typedDate rows use, so
    // expected years agree.
    explicit DateWindow(const QDate &start = QDate(2026, 12, 13))
    {
        auto *lay = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        date = Fields::datePicker(&window, "dt_podt");
        date->setDate(start);
        after = new QLineEdit(&window);
        lay->addWidget(before);
        lay->addWidget(date);
        lay->addWidget(after);
        // Tab moves keyboard focus only in a shown, active window; if activation times out, a
        // warning is printed and the test goes on.
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("window not active");
    }

    // Tabs into the date box the way a user does.
    void tabIn()
    {
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        // QTRY_VERIFY retries while events are processed, because the focus change arrives through
        // the event loop.
        QTRY_VERIFY(date->hasFocus());
    }
};

} // namespace

class TestFields : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void typedDate_data()
    {
        // Every row is read against the reference date 13 Dec 2026, whose year fills in a missing
        // year: "1/2" gives 1 Feb 2026.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected"); // invalid: refused
        const QString dmy = QStringLiteral("dd/MM/yyyy"), mdy = QStringLiteral("MM/dd/yyyy"),
                      ymd = QStringLiteral("yyyy-MM-dd");
        QTest::newRow("slashes") << dmy << "15/3/2026" << QDate(2026, 3, 15);
        // A two-digit year is read in this century: "26" becomes 2026.
        QTest::newRow("points and a two-digit year") << dmy << "15.03.26" << QDate(2026, 3, 15);
        QTest::newRow("dashes") << dmy << "5-12-2026" << QDate(2026, 12, 5);
        // Digits alone split as day, month and year: eight give 15, 03, 2026 and six give 15, 03,
        // 26; seven are refused.
        QTest::newRow("eight digits") << dmy << "15032026" << QDate(2026, 3, 15);
        QTest::newRow("six digits") << dmy << "150326" << QDate(2026, 3, 15);
        QTest::newRow("day and month: the box's year") << dmy << "1/2" << QDate(2026, 2, 1);
        QTest::newRow("month first") << mdy << "3/15/2026" << QDate(2026, 3, 15);
        QTest::newRow("year first") << ymd << "2026-03-15" << QDate(2026, 3, 15);
        // Day limits follow the calendar: 2028 is a leap year and 2027 is not.
        QTest::newRow("31 February") << dmy << "31/02/2026" << QDate();
        QTest::newRow("29 February of a common year") << dmy << "29/2/2027" << QDate();
        QTest::newRow("29 February of a leap year") << dmy << "29/2/2028" << QDate(2028, 2, 29);
        QTest::newRow("month 13") << dmy << "1/13/2026" << QDate();
        QTest::newRow("day 0") << dmy << "0/3/2026" << QDate();
        // The same text gives 15 Mar under MM/dd/yyyy but is refused here, since month 15 does not
        // exist; the order comes from the format only.
        QTest::newRow("month first read day first") << dmy << "3/15/2026" << QDate();
        QTest::newRow("three-digit year") << dmy << "1/3/202" << QDate();
        QTest::newRow("seven digits") << dmy << "1532026" << QDate();
        QTest::newRow("a part missing") << dmy << "15//2026" << QDate();
        // A month name may stand in the month's place, short or full, in any letter case.
        QTest::newRow("month's short name") << dmy << "10-Dec-2026" << QDate(2026, 12, 10);
        QTest::newRow("month's full name, any case") << dmy << "10 DECEMBER 26" << QDate(2026, 12, 10);
        // A comma after the day is accepted in the name-first American form.
        QTest::newRow("name first, American") << mdy << "Dec 10, 2026" << QDate(2026, 12, 10);
        QTest::newRow("name, year first") << ymd << "2026-Dec-10" << QDate(2026, 12, 10);
        QTest::newRow("day and name: the box's year") << dmy << "3 Mar" << QDate(2026, 3, 3);
        // Under the C locale set by init, "Mrz" names no month.
        QTest::newRow("name of no month") << dmy << "15 Mrz 2026" << QDate();
        // Two names leave the month undecided, so the text is refused.
        QTest::newRow("two names") << dmy << "Mar Apr 2026" << QDate();
        QTest::newRow("31 of a 30-day month by name") << dmy << "31-Apr-2026" << QDate();
    }
    void typedDate()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        // The third argument is the reference date whose year fills in a date typed without a
        // year.
        QCOMPARE(Fields::typedDate(typed, format, QDate(2026, 12, 13)), expected);
    }

    // Month names in the desktop's language count as well as English ones.
    void monthNamesOfTheDesktopsLanguage()
    {
        // Under de_DE the local names count, with the point after day and abbreviation, and
        // English "Dec" still counts. The reference date is empty because each text has its own
        // year.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QString dmy = QStringLiteral("dd/MM/yyyy");
        QCOMPARE(Fields::typedDate(QStringLiteral("15. März 2026"), dmy, {}), QDate(2026, 3, 15));
        QCOMPARE(Fields::typedDate(QStringLiteral("1 Dez. 2026"), dmy, {}), QDate(2026, 12, 1));
        QCOMPARE(Fields::typedDate(QStringLiteral("1 Dec 2026"), dmy, {}), QDate(2026, 12, 1));
    }

    void dateFormatFollowsTheDesktopsOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        // Only the order changes between rows; the field widths stay dd, MM and yyyy.
        QTest::newRow("C") << "C" << "dd/MM/yyyy";
        QTest::newRow("British") << "en_GB" << "dd/MM/yyyy";
        QTest::newRow("German") << "de_DE" << "dd/MM/yyyy";
        QTest::newRow("American") << "en_US" << "MM/dd/yyyy";
        QTest::newRow("Swedish") << "sv_SE" << "yyyy-MM-dd";
    }
    void dateFormatFollowsTheDesktopsOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Fields::dateFormat(), format);
        // The box is built after setDefault, so its display format is checked as created under
        // that locale.
        DateWindow w;
        QCOMPARE(w.date->displayFormat(), format);
    }

    void typedDateIsTakenAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<QDate>("expected");
        // leaveBy names how focus leaves the box; each way must make the box take the typed date.
        QTest::newRow("Tab") << "15/3/2026" << "tab" << QDate(2026, 3, 15);
        QTest::newRow("Enter") << "15/3/2026" << "enter" << QDate(2026, 3, 15);
        QTest::newRow("a click elsewhere") << "1.4.27" << "click" << QDate(2027, 4, 1);
        QTest::newRow("digits only") << "01052026" << "tab" << QDate(2026, 5, 1);
        // The "\b" stands for a Backspace key press in the loop below: "15/4" shrinks to "15/",
        // and "3/2026" follows.
        QTest::newRow("a slip rubbed out") << "15/4\b3/2026" << "tab" << QDate(2026, 3, 15);
    }
    void typedDateIsTakenAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, leaveBy);
        QFETCH(QDate, expected);
        ScriptedMessages msgs;
        DateWindow w;
        w.tabIn();
        // No part selected first: the typing starts wherever the cursor is.
        for (const QChar c : typed) {
            // Backspace goes as a key, not as a character, so the box edits its text as under a
            // user's hand.
            if (c == QLatin1Char('\b'))
                QTest::keyClick(w.date, Qt::Key_Backspace);
            else
                QTest::keyClicks(w.date, QString(c));
        }
        // Tab and a click move focus to the after box; Enter keeps focus in the box, so no focus
        // check follows it.
        if (leaveBy == "tab") {
            QTest::keyClick(w.date, Qt::Key_Tab);
            QTRY_VERIFY(w.after->hasFocus());
        } else if (leaveBy == "enter") {
            QTest::keyClick(w.date, Qt::Key_Return);
        } else {
            QTest::mouseClick(w.after, Qt::LeftButton);
            QTRY_VERIFY(w.after->hasFocus());
        }
        QCOMPARE(w.date->date(), expected);
        // Once left, the box shows the date in its display format with leading zeros, whatever
        // form was typed.
        QCOMPARE(w.date->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(msgs.texts().isEmpty());
    }

    // What the box shows can be typed back as it is, and so can a date with
    // its month's name and the example of the refusal message.
    void typedAsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("the box's own text") << "" << QDate(2026, 12, 13);
        QTest::newRow("month's name") << "10-Dec-2026" << QDate(2026, 12, 10);
        // The example in the refusal message is 15 March of the current year, so the expected date
        // is built from the clock.
        QTest::newRow("the message's example") << "example" << QDate(QDate::currentDate().year(), 3, 15);
    }
    void typedAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        ScriptedMessages msgs;
        DateWindow w(QDate(2026, 12, 13));
        w.tabIn();
        // The empty row types back the box's own text, "13/12/2026".
        if (typed.isEmpty())
            typed = w.date->text();
        if (typed == QLatin1String("example")) {
            // "Dex" is no month name, so Return brings the refusal message whose example is then
            // typed back.
            QTest::keyClicks(w.date, QStringLiteral("10-Dex-2026"));
            QTest::keyClick(w.date, Qt::Key_Return);
            QCOMPARE(msgs.texts().size(), 1);
            const QString message = msgs.last();
            QVERIFY2(message.startsWith(QStringLiteral("\"10-Dex-2026\" is not a date.")), qPrintable(message));
            // section takes the text after "for example " and chopped(1) drops the closing full
            // stop, leaving a date such as "15/03/2026".
            typed = message.section(QStringLiteral("for example "), 1).chopped(1);
            msgs.clear();
            QTest::keyClick(w.date, Qt::Key_Backspace); // the refused typing is selected
        }
        QTest::keyClicks(w.date, typed);
        QTest::keyClick(w.date, Qt::Key_Tab);
        QTRY_VERIFY(w.after->hasFocus());
        QCOMPARE(w.date->date(), expected);
        QCOMPARE(w.date->text(), expected.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(msgs.texts().isEmpty());
    }

    void aWholeDateCountsWhileStillTyping()
    {
        ScriptedMessages msgs;
        DateWindow w(QDate(2026, 12, 13));
        w.tabIn();
        // Typing without leaving the box: the date changes as soon as the text is a whole date.
        QTest::keyClicks(w.date, QStringLiteral("15/3/20"));
        QCOMPARE(w.date->date(), QDate(2026, 12, 13)); // the year is not whole yet
        QTest::keyClicks(w.date, QStringLiteral("27"));
        // The two digits complete the year, and the date is taken at once, before any Tab.
        QCOMPARE(w.date->date(), QDate(2027, 3, 15));
        QCOMPARE(w.date->text(), QStringLiteral("15/3/2027")); // as typed until the box is left
        QTest::keyClick(w.date, Qt::Key_Tab);
        // Leaving the box rewrites the text in the display format, adding the leading zero of the
        // month.
        QCOMPARE(w.date->text(), QStringLiteral("15/03/2027"));
        QVERIFY(msgs.texts().isEmpty());
    }

    void typingIntoTheYearReplacesTheWholeDate()
    {
        ScriptedMessages msgs;
        DateWindow w;
        w.tabIn();
        // A click on the year would edit only the year in a plain date box.
        const QPoint yearAt(w.date->width() - 40, w.date->height() / 2);
        // Forty pixels in from the right edge aims at the year part of a dd/MM/yyyy box.
        QTest::mouseClick(w.date, Qt::LeftButton, {}, yearAt);
        QTest::keyClicks(w.date, QStringLiteral("2/1/2027"));
        QTest::keyClick(w.date, Qt::Key_Return);
        // The whole typed date replaced the date instead of going into the year part alone.
        QCOMPARE(w.date->date(), QDate(2027, 1, 2));
    }

    void impossibleDateIsRefusedAndKeptToCorrect()
    {
        ScriptedMessages msgs;
        DateWindow w(QDate(2026, 12, 13));
        w.tabIn();
        QTest::keyClicks(w.date, QStringLiteral("31/02/2026"));
        // Another window coming up (the message box itself, on a desktop) is
        // no leaving of the box: no message for that.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        // ActiveWindowFocusReason marks this focus loss as a change of window, which must not
        // count as leaving the box.
        QApplication::sendEvent(w.date, &away);
        QVERIFY(msgs.texts().isEmpty());
        // A real Tab is a leaving: exactly one message, whose example is written in the display
        // format.
        QTest::keyClick(w.date, Qt::Key_Tab);
        QCOMPARE(msgs.texts(),
                 QStringList{"\"31/02/2026\" is not a date. Type the day, month and year, for example 15/03/2026."});
        // The date stays as it was; the box keeps the typing, focus back in it.
        QCOMPARE(w.date->date(), QDate(2026, 12, 13));
        // Focus comes back to the box through the event loop, hence the retrying check.
        QTRY_VERIFY(w.date->hasFocus());
        QCOMPARE(w.date->text(), QStringLiteral("31/02/2026"));
        // Corrected: taken.
        QTest::keyClick(w.date, Qt::Key_Backspace); // the typing is selected: gone
        QTest::keyClicks(w.date, QStringLiteral("28/02/2026"));
        // The corrected date is taken on Return, and the message count stays at one.
        QTest::keyClick(w.date, Qt::Key_Return);
        QCOMPARE(w.date->date(), QDate(2026, 2, 28));
        QCOMPARE(msgs.texts().size(), 1);
    }

    void americanDesktopReadsMonthFirst()
    {
        // en_US makes the format MM/dd/yyyy, so "3/15/2026" is 15 March and is shown as
        // "03/15/2026".
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        ScriptedMessages msgs;
        DateWindow w;
        w.tabIn();
        QTest::keyClicks(w.date, QStringLiteral("3/15/2026"));
        QTest::keyClick(w.date, Qt::Key_Return);
        QCOMPARE(w.date->date(), QDate(2026, 3, 15));
        QCOMPARE(w.date->text(), QStringLiteral("03/15/2026"));
    }

    void tabLeavesTheBoxWithoutWalkingItsParts()
    {
        DateWindow w(QDate(2026, 12, 13));
        w.tabIn();
        // One Tab leaves the box instead of moving to its next part, and the date stays as it was.
        QTest::keyClick(w.date, Qt::Key_Tab);
        QTRY_VERIFY(w.after->hasFocus());
        QCOMPARE(w.date->date(), QDate(2026, 12, 13));
    }

    void arrowsStillStepAPart()
    {
        DateWindow w(QDate(2026, 12, 13));
        w.tabIn();
        // Up still steps a part; only a change is checked, since which part steps is not fixed by
        // this test.
        QTest::keyClick(w.date, Qt::Key_Up);
        QVERIFY(w.date->date() != QDate(2026, 12, 13));
    }

    // A storekeeper tabbing into a code drop-down types a new code: it must
    // replace the one shown, not be added to its end ("BR-22216FS-HB-M12").
    void tabbingIntoAnEditableDropDownSelectsItsText()
    {
        QWidget window;
        auto *lay = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        QComboBox *combo = Fields::editableCombo(&window, "cmb_mat_code");
        combo->addItems({QStringLiteral("BR-22216"), QStringLiteral("FS-HB-M12")});
        lay->addWidget(before);
        lay->addWidget(combo);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(combo->hasFocus());
        // Keys go to the focus widget, which can be the combo's line edit rather than the combo
        // itself.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FS-HB-M12"));
        QCOMPARE(combo->currentText(), QStringLiteral("FS-HB-M12"));
    }
};

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
