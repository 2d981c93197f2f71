#include "reporting/reporthost.h"

#include "reporting/rptview.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ReportHost::ReportHost(QWidget *screen, const QList<QWidget *> &frames, const QString &exitName)
    : QObject(screen), m_screen(screen)
{
    for (QWidget *f : frames)
        m_frames << f;
    // The cover lies over the screen's own layout, not inside it, so the
    // screen's frames keep their places for when the report is closed.
    m_cover = new QWidget(screen);
    m_cover->setObjectName(QStringLiteral("rpt_cover"));
    m_cover->setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(m_cover);
    lay->setContentsMargins(0, 0, 0, 6);
    lay->setSpacing(6);
    m_view = new RptView(m_cover);
    lay->addWidget(m_view, 1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 10, 0);
    row->addStretch(1);
    m_exit = new QPushButton(QStringLiteral("Exit"), m_cover);
    m_exit->setObjectName(exitName);
    m_exit->setMinimumWidth(90);
    row->addWidget(m_exit);
    lay->addLayout(row);
    m_cover->hide();
    m_view->hide();
    m_exit->hide();
    connect(m_exit, &QPushButton::clicked, this, &ReportHost::exit);
    screen->installEventFilter(this);
}

bool ReportHost::show(const ReportRequest &request)
{
    if (!m_view->showReport(request))
        return false;
    if (QWidget *f = QApplication::focusWidget(); f && m_screen && m_screen->isAncestorOf(f))
        m_returnFocus = f;
    for (const auto &f : std::as_const(m_frames))
        if (f)
            f->hide();
    place();
    m_view->show();
    m_exit->show();
    m_cover->show();
    m_cover->raise();
    m_view->setFocus();
    return true;
}

void ReportHost::exit()
{
    m_view->hide();
    m_exit->hide();
    m_cover->hide();
    for (const auto &f : std::as_const(m_frames))
        if (f)
            f->show();
    m_view->clearReport();
    // The Exit button that had the keyboard is gone: the screen gets it back
    // where it was (the print button), so Esc and Tab work without a click.
    if (m_returnFocus && m_returnFocus->isVisible() && m_returnFocus->isEnabled())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    else if (m_screen)
        m_screen->setFocus(Qt::OtherFocusReason);
    emit exited();
}

bool ReportHost::isShowing() const
{
    return m_cover->isVisibleTo(m_screen) && m_view->hasReport();
}

void ReportHost::place()
{
    if (m_screen)
        m_cover->setGeometry(m_screen->rect());
}

bool ReportHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
