#pragma once
#include <QComboBox>
#include <QElapsedTimer>

class QAbstractItemView;

// The drop-down of workflow sequence numbers, 1 to `last`. The numbers come
// from a model that makes each text when it is shown, so the list of 9,999
// entries costs nothing to fill and opens at once.
//
// Typing digits jumps to the number they make: "2", "2" gives 22 (not the
// next entry beginning with 2, as a plain drop-down would); a pause longer
// than the keyboard interval starts a new number, as does a digit that would
// go past the last number; backspace takes the last digit back. Works on the
// closed box and in the open list alike.
class SequenceCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit SequenceCombo(int last, QWidget *parent = nullptr);

    // The chosen number; 0 when none is chosen.
    int sequence() const { return currentIndex() + 1; }
    // Chooses the number; false, changing nothing, outside 1..last.
    bool setSequence(int number);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Handles a typed digit or backspace; false for any other key.
    bool typeKey(QKeyEvent *event, QAbstractItemView *openList);

    int m_last;
    QString m_typed;
    QElapsedTimer m_lastKey;
};
