/*
 * Limits typing in an editable combo box. install filters key presses on its line edit, and a
 * typing key that arrives while the text is over the limit cuts the text to the limit and is
 * dropped.
 */
#include "widgets/typinglimit.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class LimitFilter : public QObject
{
public:
    // Parented to the box, so the filter is deleted with it.
    LimitFilter(QLineEdit *box, int limit) : QObject(box), m_box(box), m_limit(limit) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only keys that type something (backspace included) count as a key
        // press here; arrows, Tab and shortcuts pass.
        if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // Example, limit 5 with "abcdefg" pasted: the next typing key cuts the text to "abcde" and
        // is swallowed. At 5 or fewer characters, keys go through.
        if (m_box->text().size() <= m_limit)
            return false;
        m_box->setText(m_box->text().left(m_limit));
        return true;
    }

private:
    QLineEdit *m_box;
    int m_limit;
};

} // namespace

void TypingLimit::install(QComboBox *combo, int limit)
{
    if (QLineEdit *edit = combo->lineEdit())
        edit->installEventFilter(new LimitFilter(edit, limit));
}
