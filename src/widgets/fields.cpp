#include "widgets/fields.h"

#include "widgets/keyfilters.h"

#include "base/messages.h"
#include "base/values.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Digits, the separators, and the letters of a month's name ("10-Dec-2026").
bool isDateChar(QChar c)
{
    return c.isDigit() || c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')
           || c == QLatin1Char(',')
           || c == QLatin1Char(' ');
}

// The longest date typed: "30 September 2026" and more in other languages.
constexpr int kLongestTypedDate = 24;

// A date box that takes a date as typed. QDateEdit edits one part at a time
// (the day, then the month ...) and reverts text it cannot read part by part;
// here the first typed character replaces the whole text, the box holds what
// is typed, and the date is read from it when the box is left or Enter is
// pressed.
class DateBox : public QDateEdit
{
public:
    explicit DateBox(QWidget *parent)
        : QDateEdit(parent)
    {
    }

protected:
    QValidator::State validate(QString &input, int &pos) const override
    {
        if (!m_typing)
            return QDateEdit::validate(input, pos);
        if (input.size() > kLongestTypedDate)
            return QValidator::Invalid;
        for (const QChar c : std::as_const(input))
            if (!isDateChar(c))
                return QValidator::Invalid;
        return QValidator::Intermediate;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!m_typing && plain && text.size() == 1 && (text.at(0).isDigit() || text.at(0).isLetter())
            && !isReadOnly()) {
            startTyping();
            lineEdit()->setText(QString());
        }
        if (!m_typing) {
            QDateEdit::keyPressEvent(event);
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!finishTyping())
                return;
            QDateEdit::keyPressEvent(event);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            event->accept(); // no stepping through parts of a date being typed
            return;
        case Qt::Key_Escape:
            event->ignore();
            return;
        default:
            break;
        }
        // Plain editing (characters, Backspace, arrows, paste) by the line
        // edit alone, past the part-by-part handling of QDateEdit.
        lineEdit()->event(event);
        takeCompleteDate();
    }

    // Once the typing holds a whole date with its four-digit year, the box's
    // date follows it at once (code reading the box, dateChanged); the text
    // stays as typed until the box is left.
    void takeCompleteDate()
    {
        const QString typed = lineEdit()->text();
        static const QRegularExpression seps(QStringLiteral("[/.\\- ]+"));
        const QStringList parts = typed.trimmed().split(seps);
        const qsizetype yearAt = displayFormat().indexOf(QLatin1Char('y')) == 0 ? 0 : 2;
        // A month's name may still be growing ("Sep" on the way to
        // "September"): such a date waits for the box to be left.
        const bool named = std::any_of(parts.cbegin(), parts.cend(), [](const QString &p) {
            return !p.isEmpty() && p.at(0).isLetter();
        });
        const bool complete = !named
                              && (parts.size() == 1 ? parts.at(0).size() == 8
                                                    : parts.size() == 3 && parts.at(yearAt).size() == 4);
        if (!complete)
            return;
        const QDate d = Fields::typedDate(typed, displayFormat(), date());
        if (!d.isValid() || d < minimumDate() || d > maximumDate() || d == date())
            return;
        const int cursor = lineEdit()->cursorPosition();
        setDate(d);
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(cursor);
    }

    bool event(QEvent *e) override
    {
        // A shortcut (Alt+S on a button) acts without leaving the box: the
        // date typed so far counts first.
        if (m_typing && e->type() == QEvent::ShortcutOverride) {
            auto *k = static_cast<QKeyEvent *>(e);
            const bool editing = k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Copy)
                                 || k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Undo)
                                 || k->matches(QKeySequence::Redo) || k->matches(QKeySequence::SelectAll);
            const bool modifierOnly = k->key() == Qt::Key_Alt || k->key() == Qt::Key_Control
                                      || k->key() == Qt::Key_Shift || k->key() == Qt::Key_Meta;
            if ((k->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && !editing && !modifierOnly)
                finishTyping();
        }
        return QDateEdit::event(e);
    }

    // Tab leaves the box, as in every other field, instead of walking through
    // the parts of the date.
    bool focusNextPrevChild(bool next) override
    {
        if (m_typing && !finishTyping())
            return true;
        return QWidget::focusNextPrevChild(next);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QDateEdit::focusInEvent(event);
        // The whole date selected shows that typing replaces it.
        if (!m_typing && event->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (hasFocus() && !m_typing)
                    selectAll();
            });
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        // Leaving for another window (a message box, another program) is no
        // leaving of the box: the typing waits for the user to come back.
        const bool windowChange = event->reason() == Qt::PopupFocusReason
                                  || event->reason() == Qt::ActiveWindowFocusReason;
        if (m_typing && windowChange) {
            QWidget::focusOutEvent(event);
            return;
        }
        if (m_typing && !finishTyping()) {
            // Back to the box with the typing kept, to be corrected.
            QTimer::singleShot(0, this, [this] {
                setFocus(Qt::OtherFocusReason);
            });
            QWidget::focusOutEvent(event);
            return;
        }
        QDateEdit::focusOutEvent(event);
    }

private:
    void startTyping()
    {
        m_typing = true;
        // The box's own part-by-part machinery must not see the free text.
        lineEdit()->blockSignals(true);
    }

    void endTyping()
    {
        m_typing = false;
        lineEdit()->blockSignals(false);
    }

    // Reads the typed date. False (after the message) when it is no date; the
    // typing stays in the box.
    bool finishTyping()
    {
        if (m_refusing)
            return false;
        const QString typed = lineEdit()->text().trimmed();
        if (typed.isEmpty()) {
            endTyping();
            lineEdit()->setText(textFromDateTime(dateTime()));
            return true;
        }
        const QDate d = Fields::typedDate(typed, displayFormat(), date());
        if (!d.isValid() || d < minimumDate() || d > maximumDate()) {
            const QString example = QDate(QDate::currentDate().year(), 3, 15).toString(displayFormat());
            m_refusing = true;
            Messages::inform(QStringLiteral("\"%1\" is not a date. Type the %2, for example %3.")
                                 .arg(typed, orderWords(), example));
            m_refusing = false;
            lineEdit()->selectAll();
            return false;
        }
        endTyping();
        setDate(d);
        // setDate leaves the text alone when the date did not change.
        lineEdit()->setText(textFromDateTime(dateTime()));
        return true;
    }

    // "day, month and year" in the order the box reads them.
    QString orderWords() const
    {
        const QString f = displayFormat();
        QList<std::pair<qsizetype, QString>> parts{{f.indexOf(QLatin1Char('d')), QStringLiteral("day")},
                                                  {f.indexOf(QLatin1Char('M')), QStringLiteral("month")},
                                                  {f.indexOf(QLatin1Char('y')), QStringLiteral("year")}};
        std::sort(parts.begin(), parts.end());
        return QStringLiteral("%1, %2 and %3").arg(parts[0].second, parts[1].second, parts[2].second);
    }

    bool m_typing = false;
    bool m_refusing = false; // the message about a typed date is up
};

} // namespace

namespace Fields {

QLineEdit *decimalBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = named(new QLineEdit(parent), name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignRight);
    KeyFilters::decimal(box);
    KeyFilters::selectOnFocus(box);
    return box;
}

QDateEdit *datePicker(QWidget *parent, const char *name)
{
    auto *d = named(new DateBox(parent), name);
    d->setDisplayFormat(dateFormat());
    d->setCalendarPopup(true);
    return d;
}

QString dateFormat()
{
    return Values::dateFormat();
}

QDate typedDate(const QString &text, const QString &format, const QDate &current)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Order of the parts in the format.
    QList<std::pair<qsizetype, QChar>> order{{format.indexOf(QLatin1Char('d')), QLatin1Char('d')},
                                             {format.indexOf(QLatin1Char('M')), QLatin1Char('M')},
                                             {format.indexOf(QLatin1Char('y')), QLatin1Char('y')}};
    std::sort(order.begin(), order.end());
    QStringList parts;
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    if (digitsOnly.match(t).hasMatch()) {
        // 150326 or 15032026: two digits per part, the year two or four.
        if (t.size() != 6 && t.size() != 8)
            return {};
        const int yearLen = t.size() == 8 ? 4 : 2;
        qsizetype at = 0;
        for (const auto &p : order) {
            const int len = p.second == QLatin1Char('y') ? yearLen : 2;
            parts << t.mid(at, len);
            at += len;
        }
    } else {
        static const QRegularExpression seps(QStringLiteral("[/.\\-, ]+"));
        parts = t.split(seps);
        // A month by its name ("10-Dec-2026", "Dec 10, 2026"): the name is
        // the month wherever it stands, the figures are the day and the
        // year in the box's order.
        int namedAt = -1;
        for (int i = 0; i < parts.size(); ++i) {
            if (parts.at(i).isEmpty())
                return {};
            if (digitsOnly.match(parts.at(i)).hasMatch())
                continue;
            if (namedAt >= 0 || Values::monthNamed(parts.at(i)) == 0)
                return {};
            namedAt = i;
        }
        if (namedAt >= 0) {
            const int month = Values::monthNamed(parts.takeAt(namedAt));
            const bool yearFirst = format.indexOf(QLatin1Char('y')) < format.indexOf(QLatin1Char('d'));
            QString day, year;
            if (parts.size() == 1) {
                day = parts.at(0);
                year = QString::number(current.isValid() ? current.year() : QDate::currentDate().year());
            } else if (parts.size() == 2) {
                // A four-digit figure is the year whatever the order.
                const bool firstIsYear = parts.at(0).size() == 4 || (parts.at(1).size() != 4 && yearFirst);
                year = parts.at(firstIsYear ? 0 : 1);
                day = parts.at(firstIsYear ? 1 : 0);
            } else {
                return {};
            }
            if (day.size() > 2 || (year.size() != 2 && year.size() != 4))
                return {};
            return QDate(year.size() == 2 ? 2000 + year.toInt() : year.toInt(), month, day.toInt());
        }
        if (parts.size() == 2 && order.at(2).second == QLatin1Char('y')) {
            parts << QString::number(current.isValid() ? current.year() : QDate::currentDate().year());
        } else if (parts.size() != 3) {
            return {};
        }
    }
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts.at(i);
        const int v = p.toInt();
        switch (order.at(i).second.unicode()) {
        case 'd': if (p.size() > 2) return {}; day = v; break;
        case 'M': if (p.size() > 2) return {}; month = v; break;
        default:
            if (p.size() == 2)
                year = 2000 + v;
            else if (p.size() == 4)
                year = v;
            else
                return {};
        }
    }
    return QDate(year, month, day); // invalid for 31/02 and the like
}

QComboBox *editableCombo(QWidget *parent, const char *name, int minimumChars)
{
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setMinimumContentsLength(minimumChars);
    return c;
}

QComboBox *listCombo(QWidget *parent, const char *name)
{
    return named(new QComboBox(parent), name);
}

} // namespace Fields
