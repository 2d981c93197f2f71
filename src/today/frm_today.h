#pragma once
#include <QDate>
#include <memory>

#include "today/todaypanels.h"
#include "widgets/screenbase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;
class ValueChart;

// "Today": what needs the signed-in user's attention, one panel for each
// concern of the role (TodayPanels): orders to place this week, orders
// overdue, projects at risk, the stores, data to mend. The planned panels
// come from the last plan kept; "Refresh" plans again on a worker thread with
// connections of its own, so typing elsewhere never waits, and a stores
// movement, a restore or a new plan reads the figures again. A double-click
// takes the user to where the row is acted on.
class frm_today : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_today(QWidget *parent = nullptr);
    ~frm_today() override;

    QLabel *lbl_today = nullptr;
    QCheckBox *chk_after_sign_in = nullptr; // "Show this window after signing in"
    QPushButton *cmd_refresh = nullptr;
    QLabel *lbl_status = nullptr;
    QProgressBar *bar_refresh = nullptr;

    QGroupBox *fra_to_place = nullptr;
    QLabel *lbl_to_place = nullptr; // when computed, or the empty text
    QTableWidget *grd_to_place = nullptr;
    QGroupBox *fra_overdue = nullptr;
    QLabel *lbl_overdue = nullptr;
    QTableWidget *grd_overdue = nullptr;
    QGroupBox *fra_at_risk = nullptr;
    QLabel *lbl_at_risk = nullptr;
    QTableWidget *grd_at_risk = nullptr;
    QGroupBox *fra_stores = nullptr;
    QLabel *lbl_stores = nullptr;
    QLabel *lbl_below_reorder = nullptr;
    QTableWidget *grd_below_reorder = nullptr;
    QLabel *lbl_movements = nullptr;
    ValueChart *chart_value = nullptr;
    QGroupBox *fra_to_mend = nullptr;
    QLabel *lbl_to_mend = nullptr;
    QTableWidget *grd_to_mend = nullptr;

    // The day looked at: today unless a test fixes it, then reads again.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    const TodayFigures &figures() const { return m_figures; }
    bool isRefreshing() const { return m_worker != nullptr; }
    // Plans again on the worker thread; the panels follow when it ends.
    void cmd_refresh_Click();
    // Reads the panels again from the last plan kept and the stores.
    void reread();

    // Whether the window opens after the user signs in (on unless the user
    // cleared the box on it), kept per user id.
    static bool showsAfterSignIn(const QString &userId);
    static void setShowsAfterSignIn(const QString &userId, bool on);

signals:
    // The panels show new figures (read again or refreshed).
    void figuresShown();

private:
    struct Outcome;
    void buildControls();
    void showFigures();
    void refreshEnded(const std::shared_ptr<Outcome> &outcome);
    void openOrdersToPlace();
    void openOverdue(int row);
    void openAtRisk(int row);

    QDate m_date = QDate::currentDate();
    TodayFigures m_figures;
    QThread *m_worker = nullptr;
    QTimer *m_soon = nullptr; // gathers a burst of stores news into one read
    std::unique_ptr<class ProgressDisplay> m_shown;
};
