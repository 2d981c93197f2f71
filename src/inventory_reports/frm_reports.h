#pragma once
#include <QString>
#include <memory>

#include "reporting/reportrequest.h"
#include "widgets/screenbase.h"
#include "inventory_reports/inventoryreports.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class ProgressDisplay;
class QPushButton;
class ReportHost;
class RptView;

// "Reports": the stores reports. The user picks a report type, fills the
// inputs that type asks for and generates the report, which is shown over
// the screen until "Exit".
class Frm_Reports : public ScreenBase
{
    Q_OBJECT
public:
    explicit Frm_Reports(QWidget *parent = nullptr);
    ~Frm_Reports() override;

    // Picture box holding the heading and the frame "Report Screen".
    QFrame *Picture5 = nullptr;
    QLabel *Label52 = nullptr; // "Inventory Reports"
    QGroupBox *Frame5 = nullptr;

    QComboBox *TypeofReport = nullptr;
    QLabel *Label3 = nullptr; // "Project Name"
    QComboBox *Cmb_proj_no = nullptr;
    QLabel *Label4 = nullptr; // "Material Category"
    QComboBox *cmb_category = nullptr;
    QGroupBox *Frame14 = nullptr; // "Select Dates"
    QDateEdit *Fromdate = nullptr;
    QDateEdit *Todate = nullptr;
    QGroupBox *frm_nonmov = nullptr;
    QLineEdit *txt_nonmov = nullptr;
    QGroupBox *frm_mat_code = nullptr;
    QLabel *Label7 = nullptr; // "Material Code" or "Vendor Name"
    QComboBox *cmb_mat_code = nullptr;
    QLineEdit *txt_mat_desc = nullptr;
    QPushButton *Command4 = nullptr; // "Generate"
    QLabel *Label8 = nullptr;        // status of a long preparation
    QLineEdit *txt_processing = nullptr;

    // Over the screen while a report is shown.
    QPushButton *Cmdrepexit = nullptr;
    ::RptView *RptView = nullptr;

    // The request handed to the viewer by the last Generate (empty before).
    const ReportRequest &lastRequest() const { return m_lastRequest; }
    bool isShowingReport() const;

private:
    void buildControls();
    void formLoad();
    void TypeofReport_Click();
    void cmb_mat_code_Click();
    void Command4_Click();
    void Cmdrepexit_Click();
    void showInputs(ReportInputs inputs);
    static void refill(QComboBox *combo, const QStringList &items);

    std::unique_ptr<ProgressDisplay> m_progress; // Label8 and txt_processing
    std::unique_ptr<InventoryReports> m_reports;
    ReportHost *m_host = nullptr;
    QString m_company; // read once at load
    ReportRequest m_lastRequest;
};
