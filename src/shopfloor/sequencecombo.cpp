/*
 * Implements the sequence drop-down. A model computes each number's text on demand. Key handling
 * serves both the closed box (keyPressEvent) and its open list (an event filter on the view), and
 * both pass through typeKey, which builds a number from recently typed digits.
 */
#include "shopfloor/sequencecombo.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>

namespace {

class SequenceModel : public QAbstractListModel
{
public:
    SequenceModel(int last, QObject *parent) : QAbstractListModel(parent), m_last(last) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_last;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_last)
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::number(index.row() + 1);
        return {};
    }

private:
    int m_last;
};

} // namespace

SequenceCombo::SequenceCombo(int last, QWidget *parent) : QComboBox(parent), m_last(last)
{
    setModel(new SequenceModel(last, this));
    // Sized for the widest number, not by measuring every entry.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // For a last of 9999 this is four digits plus two, room for six characters.
    setMinimumContentsLength(QString::number(last).size() + 2);
    // A list of fifteen numbers under the box, not one as tall as the screen.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setMaxVisibleItems(15);
    if (auto *list = qobject_cast<QListView *>(view()))
        list->setUniformItemSizes(true);
    view()->installEventFilter(this);
    setCurrentIndex(0);
}

bool SequenceCombo::setSequence(int number)
{
    if (number < 1 || number > m_last)
        return false;
    // Numbers are one-based and rows zero-based, so number 22 selects row 21.
    setCurrentIndex(number - 1);
    return true;
}

void SequenceCombo::keyPressEvent(QKeyEvent *event)
{
    if (!typeKey(event, nullptr))
        QComboBox::keyPressEvent(event);
}

bool SequenceCombo::eventFilter(QObject *watched, QEvent *event)
{
    // Keys typed in the open list go to its view, not to the box, so they are caught here;
    // returning true stops the view handling them.
    if (watched == view() && event->type() == QEvent::KeyPress && typeKey(static_cast<QKeyEvent *>(event), view()))
        return true;
    return QComboBox::eventFilter(watched, event);
}

bool SequenceCombo::typeKey(QKeyEvent *event, QAbstractItemView *openList)
{
    // Shortcut combinations pass through untouched.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const QString text = event->text();
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    if (!digit && !backspace)
        return false;

    // Digits arriving within the keyboard interval extend the number; a later digit starts afresh.
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_lastKey.restart();
    if (backspace)
        m_typed.chop(1);
    else {
        // With a last of 100, typing "1" then "0" gives 10, then "5" would give 105, so the number
        // restarts at 5.
        m_typed += text;
        // A number past the end starts again with this digit.
        if (m_typed.toInt() > m_last)
            m_typed = text;
    }
    const int number = m_typed.toInt();
    if (number < 1) // "0" alone, or nothing left: stay where we are
        return true;
    if (openList) {
        // In the open list the view's current row moves and is scrolled to the middle; the box's
        // current index is set directly only when it is closed.
        const QModelIndex index = model()->index(number - 1, 0);
        openList->setCurrentIndex(index);
        openList->scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else {
        setCurrentIndex(number - 1);
    }
    return true;
}
