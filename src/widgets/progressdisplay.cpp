#include "widgets/progressdisplay.h"

#include <QLabel>
#include <QLineEdit>

namespace ProgressDisplay {

void show(QLabel *caption, QLineEdit *count, const QString &status, int n)
{
    if (n < 0) {
        caption->hide();
        count->hide();
        return;
    }
    caption->setText(status);
    count->setText(QString::number(n));
    caption->show();
    count->show();
    // The computation runs on this thread: paint now, not after it.
    caption->repaint();
    count->repaint();
}

PreparationProgress on(QLabel *caption, QLineEdit *count)
{
    return [caption, count](const QString &status, int n) { show(caption, count, status, n); };
}

} // namespace ProgressDisplay
