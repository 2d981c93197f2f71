#pragma once
#include <QApplication>
#include <QString>

#include "base/progress.h"

class QLabel;
class QLineEdit;
class QProgressBar;

// How a screen shows a long job's Progress, repainted as it moves (the job
// runs on the screen's thread). Either a caption with the job's status and a
// box with its running count, both hidden again when the job ends (the texts
// stay for a look after); or a status line the screen keeps (it writes the
// outcome there afterwards), "status done" or "status: done of total", with a
// bar that shows only while the job runs.
class ProgressDisplay : public Progress
{
public:
    // `caption` may be null: the count box alone.
    ProgressDisplay(QLabel *caption, QLineEdit *count);
    // `bar` may be null: the status line alone.
    static ProgressDisplay onStatusLine(QLabel *line, QProgressBar *bar = nullptr);

    // The count box goes on from `first`, for a screen that counts the steps
    // of all its runs together.
    void countFrom(int first) { m_first = first; }

    void report(const QString &status, int done, int total = 0) override;
    void finish() override;

private:
    ProgressDisplay() = default;

    QLabel *m_caption = nullptr;
    QLineEdit *m_count = nullptr;
    QLabel *m_line = nullptr;
    QProgressBar *m_bar = nullptr;
    int m_first = 0;
};

// The hourglass for as long as a computation lasts, whichever way it ends.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
