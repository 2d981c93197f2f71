#include "widgets/keyfilters.h"

#include "base/values.h"
#include "widgets/statusnote.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace {

// True for a key press that types a printable character (the kind of key the
// digit filters judge).
bool typesCharacter(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    return c.isPrint();
}

class DigitFilter : public QObject
{
public:
    DigitFilter(QLineEdit *box, bool allowPoint)
        : QObject(box)
        , m_box(box)
        , m_allowPoint(allowPoint)
    {
        // Typed keys never bring such characters; an edit that adds some is
        // a paste or a drop.
        m_lastForeign = foreign(box->text()).size();
        QObject::connect(box, &QLineEdit::textEdited, this, [this](const QString &text) {
            const QString chars = foreign(text);
            if (chars.size() > m_lastForeign)
                noteForeign(text, chars);
            m_lastForeign = chars.size();
        });
        QObject::connect(box, &QLineEdit::textChanged, this,
                         [this](const QString &text) { m_lastForeign = foreign(text).size(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace || !typesCharacter(key))
            return false;
        const QString text = key->text();
        // A decimal-comma desktop's keypad (and many users) type a comma for
        // the decimal point; the box keeps figures with a point, so the comma
        // becomes one.
        if (m_allowPoint && text == QLatin1String(",")) {
            if (!m_box->text().contains(QLatin1Char('.')))
                m_box->insert(QStringLiteral("."));
            return true;
        }
        bool ok = true;
        for (const QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                continue;
            if (m_allowPoint && c == QLatin1Char('.') && !m_box->text().contains(QLatin1Char('.'))
                && text.count(QLatin1Char('.')) == 1)
                continue;
            ok = false;
            break;
        }
        return !ok; // true drops the key
    }

private:
    // The characters of `text` the box's keys would have dropped: anything
    // but digits, and for a decimal box every point after the first.
    QString foreign(const QString &text) const
    {
        QString out;
        bool point = false;
        for (const QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                continue;
            if (m_allowPoint && c == QLatin1Char('.') && !point) {
                point = true;
                continue;
            }
            out += c;
        }
        return out;
    }

    void noteForeign(const QString &text, const QString &chars) const
    {
        QStringList shown;
        for (const QChar c : chars) {
            const QString q = c == QLatin1Char(' ') ? QStringLiteral("blank") : QStringLiteral("\"%1\"").arg(c);
            if (!shown.contains(q))
                shown << q;
        }
        StatusNote::show(QStringLiteral("Pasted into a number box: %1 cannot be typed there, so \"%2\" counts as %3.")
                             .arg(shown.join(QStringLiteral(" ")), text,
                                  Values::plainNumber(Values::numericValue(text))));
    }

    QLineEdit *m_box;
    bool m_allowPoint;
    qsizetype m_lastForeign = 0;
};

// Selects all once the focus change (and the mouse press that may have caused
// it, which places the cursor) has been handled.
template <typename Box>
class SelectAllOnFocus : public QObject
{
public:
    explicit SelectAllOnFocus(Box *box)
        : QObject(box)
        , m_box(box)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            QPointer<Box> box(m_box);
            m_box->selectAll();
            QTimer::singleShot(0, this, [box] {
                if (box && box->hasFocus())
                    box->selectAll();
            });
        }
        return false;
    }

private:
    Box *m_box;
};

} // namespace

void KeyFilters::wholeNumber(QLineEdit *box)
{
    box->installEventFilter(new DigitFilter(box, false));
}

void KeyFilters::decimal(QLineEdit *box)
{
    box->installEventFilter(new DigitFilter(box, true));
}

void KeyFilters::selectOnFocus(QLineEdit *box)
{
    box->installEventFilter(new SelectAllOnFocus<QLineEdit>(box));
}

void KeyFilters::selectOnFocus(QTextEdit *box)
{
    box->installEventFilter(new SelectAllOnFocus<QTextEdit>(box));
}

void KeyFilters::selectOnFocus(QPlainTextEdit *box)
{
    box->installEventFilter(new SelectAllOnFocus<QPlainTextEdit>(box));
}
