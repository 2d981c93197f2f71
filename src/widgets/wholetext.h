#pragma once
#include <QPointer>
#include <QString>
#include <QVector>

class QLineEdit;
class QWidget;

// The length limit of an entry box governs typing only. Qt's setText cuts
// text to the box's maximum length, so a stored 0.5 loaded into a box of two
// characters would read "0." and be saved as 0. A value the program puts into
// a box is shown whole: the box's limit is widened to the text, and narrowed
// back to the typing limit as soon as the user's editing brings the text
// within it. The user can never type a text longer than the limit, nor
// lengthen one loaded longer.
namespace WholeText {

// Puts `text` into the box whole, whatever its maximum length.
void set(QLineEdit *box, const QString &text);

// The number of characters the user may type into the box: its maximum
// length, or the limit it had before a longer text was loaded.
int typingLimit(const QLineEdit *box);

// While one of these lives, every length-limited box under `window` takes
// whole text from code (a list row taken up for editing fills several boxes
// at once); each box's limit is set back when it ends.
class Loading
{
public:
    explicit Loading(QWidget *window);
    ~Loading();
    Loading(const Loading &) = delete;
    Loading &operator=(const Loading &) = delete;

private:
    struct Box
    {
        QPointer<QLineEdit> box;
        int limit;
    };
    QVector<Box> m_boxes;
};

} // namespace WholeText
