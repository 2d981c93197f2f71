#pragma once
#include "planning/materialplan.h"
#include "widgets/screenbase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Material Plan": the planned orders of the open program by order-by date,
// late ones in red; for a chosen material its weeks (required, arriving,
// projected stock, planned), what each demand is pegged to, and its lead time
// with where it comes from, which a planner may set by hand.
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

    const MaterialPlanResult &result() const { return m_result; }
    QDate runDate() const { return m_runDate; }
    // The run date is today unless a test fixes it before refreshing.
    void setRunDate(const QDate &date) { m_runDate = date; }
    void cmd_refresh_Click();

    static QString leadText(const LeadTime &lead);

private:
    void buildControls();
    void replan();
    void fillOrders();
    void showMaterial();
    void cmd_set_lead_Click();

    QDate m_runDate = QDate::currentDate();
    QVector<MaterialNeeds> m_needs;
    MaterialPlanResult m_result;
};
