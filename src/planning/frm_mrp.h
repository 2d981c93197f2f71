#pragma once
#include "reporting/reportrequest.h"
#include "widgets/screenbase.h"
#include "planning/mrpconsolidation.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ListView;
class ReportHost;
class RptView;

// "Consolidation of Material Requirements": lists the open production
// program and prints the planning reports. Every report first runs the
// consolidation over the listed projects, so it shows the stores and plans
// as they are at that moment.
class frm_mrp : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_mrp(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QLabel *Label4 = nullptr; // "Production Program"
    ListView *LV_mrp = nullptr;
    QLabel *Label3 = nullptr; // "Type of Report"
    QComboBox *cmb_rep_type = nullptr;
    QGroupBox *Frame14 = nullptr; // "Select Dates"
    QDateEdit *Fromdate = nullptr;
    QDateEdit *Todate = nullptr;
    QPushButton *cmd_bom_rep = nullptr; // "Print Report"
    QLabel *Label1 = nullptr;           // the run's current step
    QLineEdit *txt_processing = nullptr;
    QPushButton *cmd_rep_exit = nullptr;
    ::RptView *RptView = nullptr;

    // What the last "Print Report" handed to the viewer (empty before).
    const ReportRequest &lastRequest() const { return m_lastRequest; }
    bool isShowingReport() const;

private:
    void buildControls();
    void formLoad();
    void cmb_rep_type_Click();
    void cmd_bom_rep_Click();

    ReportHost *m_host = nullptr;
    QStringList m_projects; // the listed program entries' projects, as loaded
    ReportRequest m_lastRequest;
};
