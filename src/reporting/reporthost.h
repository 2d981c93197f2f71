#pragma once
#include "reporting/reportrequest.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;
class RptView;

// The show and exit steps every reporting screen shares: showing a report
// hides the screen's own frames and lays the viewer with an "Exit" button
// over the whole screen; Exit hides both and shows the frames again.
//
//   m_report = new ReportHost(this, {Frame5, Picture5}, "Cmdrepexit");
//   connect(m_report, &ReportHost::exited, this, [this] { ... });
//   ReportRequest r("\\rpt_reord.rpt", ReportRequest::Store::Main);
//   r.addParameter(companyName);
//   m_report->show(r);
class ReportHost : public QObject
{
    Q_OBJECT
public:
    // `screen` owns the viewer and the button; `frames` are hidden while a
    // report is shown; `exitName` is the button's object name.
    ReportHost(QWidget *screen, const QList<QWidget *> &frames, const QString &exitName = QStringLiteral("Cmdrepexit"));

    // Renders and shows the report, replacing one already shown. On a missing
    // layout or data file the message is shown, the screen keeps its frames
    // and false is returned.
    bool show(const ReportRequest &request);
    // What the Exit button does: hides viewer and button, shows the frames and
    // discards the report. Emits exited().
    void exit();
    bool isShowing() const;

    RptView *view() const { return m_view; }
    QPushButton *exitButton() const { return m_exit; }

signals:
    void exited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_screen;
    // Where the keyboard was when the report came up (its print button).
    QPointer<QWidget> m_returnFocus;
    QList<QPointer<QWidget>> m_frames;
    QWidget *m_cover = nullptr;
    RptView *m_view = nullptr;
    QPushButton *m_exit = nullptr;
};
