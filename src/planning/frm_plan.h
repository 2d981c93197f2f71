#pragma once
#include "planning/materialplan.h"
#include "reporting/reportrequest.h"
#include "widgets/screenbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ReportHost;

// "Material Plan": the planned orders of the open program by order-by date,
// late ones in red; for a chosen material its weeks (required, arriving,
// projected stock, planned), what each demand is pegged to, and its lead time
// with where it comes from, which a planner may set by hand. Both of the
// plan's layouts print what the screen shows.
class frm_plan : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_plan(QWidget *parent = nullptr);

    QTableWidget *grd_orders = nullptr;
    QComboBox *cmb_material = nullptr;
    QTableWidget *grd_calendar = nullptr;
    QTableWidget *grd_pegging = nullptr;
    QLabel *lbl_lead = nullptr;
    QLineEdit *txt_lead_days = nullptr;
    QPushButton *cmd_set_lead = nullptr;
    QPushButton *cmd_refresh = nullptr;
    QPushButton *cmd_print_plan = nullptr;    // "Material Plan"
    QPushButton *cmd_print_notices = nullptr; // "Planning Notices"

    const MaterialPlanResult &result() const { return m_result; }
    QDate runDate() const { return m_runDate; }
    // The run date is today unless a test fixes it before refreshing.
    void setRunDate(const QDate &date) { m_runDate = date; }
    void cmd_refresh_Click();

    static QString leadText(const LeadTime &lead);

    // Prints one of the plan's layouts (PlanReports) over the screen.
    void printReport(const QString &layout);
    // What the last print handed to the viewer (empty before).
    const ReportRequest &lastRequest() const { return m_lastRequest; }
    ReportHost *reportHost() const { return m_host; }

private:
    void buildControls();
    void replan();
    void fillOrders();
    void showMaterial();
    void cmd_set_lead_Click();

    QWidget *m_body = nullptr; // hidden while a report is shown
    ReportHost *m_host = nullptr;
    ReportRequest m_lastRequest;
    QDate m_runDate = QDate::currentDate();
    QVector<MaterialNeeds> m_needs;
    MaterialPlanResult m_result;
};
