#pragma once
#include "shopfloor/workstationload.h"
#include "widgets/screenbase.h"

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class ReportHost;

// The weekly load of one workstation against its capacity, drawn as bars:
// overloaded weeks in red, the capacity as a dashed line across.
class LoadChart : public QWidget
{
    Q_OBJECT
public:
    struct Week
    {
        QString label;
        double load = 0;
        double capacity = 0;
    };
    explicit LoadChart(QWidget *parent = nullptr);
    void setWeeks(const QString &title, const QVector<Week> &weeks);
    const QVector<Week> &weeks() const { return m_weeks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QVector<Week> m_weeks;
};

// "Workstation Load": per workstation, week by week, the hours the plan's
// operations need against the hours it can work; overloaded weeks in red, as
// a table and a bar chart. A double-click on a week lists its projects, items
// and operations, with another workstation that could take each operation of
// an overloaded week. Items without a workflow and operations without a
// workstation are listed below.
class frm_load : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_load(QWidget *parent = nullptr);

    QDateEdit *dtp_run = nullptr;
    QPushButton *cmd_refresh = nullptr;
    QPushButton *cmd_print = nullptr;
    QLabel *lbl_summary = nullptr;
    QTableWidget *grd_stations = nullptr;
    QTableWidget *grd_weeks = nullptr;
    LoadChart *chart_load = nullptr;
    QLabel *lbl_week = nullptr;
    QTableWidget *grd_week_detail = nullptr;
    QListWidget *lst_notices = nullptr;

    const LoadResult &result() const { return m_result; }
    void cmd_refresh_Click();
    // Lists the projects, items and operations of a row of grd_weeks.
    void showWeek(int row);

private:
    struct Station
    {
        QString facility;
        QString name;
        double capacity = 0;
        bool recorded = true; // false: named by an operation time only
    };
    void buildControls();
    void fillStations();
    void showStation();
    void cmd_print_Click();

    LoadResult m_result;
    QVector<Station> m_stations;
    QVector<QDate> m_shownWeeks; // the weeks of grd_weeks, in its order
    ReportHost *m_host = nullptr;
    QWidget *m_frame = nullptr;
};
