/*
 * Shows a long job's progress on whichever widgets were given, either a caption with a count box
 * or a status line with an optional bar. Each report writes every widget that is set and repaints
 * it at once, so the change shows without waiting for the event loop. finish() hides the caption,
 * count and bar but leaves the status line.
 */
#include "widgets/progressdisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

ProgressDisplay::ProgressDisplay(QLabel *caption, QLineEdit *count) : m_caption(caption), m_count(count) {}

ProgressDisplay ProgressDisplay::onStatusLine(QLabel *line, QProgressBar *bar)
{
    ProgressDisplay d;
    d.m_line = line;
    d.m_bar = bar;
    return d;
}

void ProgressDisplay::report(const QString &status, int done, int total)
{
    if (m_caption) {
        m_caption->setText(status);
        m_caption->show();
        m_caption->repaint();
    }
    if (m_count) {
        // The count goes on from countFrom(): with first 40 and done 3 the box shows 43.
        m_count->setText(QString::number(m_first + done));
        m_count->show();
        m_count->repaint();
    }
    if (m_line) {
        // For example "Reading", 3, 10 gives "Reading: 3 of 10"; with no total it gives "Reading
        // 3".
        m_line->setText(total > 0 ? QStringLiteral("%1: %2 of %3").arg(status).arg(done).arg(total)
                                  : QStringLiteral("%1 %2").arg(status).arg(done));
        m_line->repaint();
    }
    if (m_bar) {
        // Without a total the bar only says that the job is busy.
        m_bar->setRange(0, qMax(total, 0));
        m_bar->setValue(total > 0 ? done : 0);
        m_bar->show();
        m_bar->repaint();
    }
}

void ProgressDisplay::finish()
{
    // m_line is left out on purpose, so the status line keeps its text.
    for (QWidget *w : std::initializer_list<QWidget *>{m_caption, m_count, m_bar})
        if (w)
            w->hide();
}
