#pragma once
#include "widgets/screenbase.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class ListView;
class EffortEstimation;
struct EffortSummary;

// "Project Effort  Estimation": three-point person-hour estimates of a
// project's operations, by sub-assembly, stage and person category, with the
// project's summaries by stage and by category.
class Frm_Task_Based_Estimation : public ScreenBase
{
    Q_OBJECT
public:
    explicit Frm_Task_Based_Estimation(QWidget *parent = nullptr);
    ~Frm_Task_Based_Estimation() override;

    // The chosen project, its type, and whether the operation box takes
    // typing (only after "Add New" was chosen there).
    QString Project_Id;
    QString project_type;
    bool canpress = false;

    QTabWidget *TaskTab;
    QComboBox *cmb_cust;
    QComboBox *txt_prjname;
    QGroupBox *Frame1; // "Estimate Entry"
    QComboBox *cmb_module;
    QComboBox *cmb_phase;
    QLabel *lbl_no_type;
    QComboBox *cmb_task_name;
    QComboBox *cmb_pers_type;
    QLineEdit *txt_optimistic;
    QLineEdit *txt_mostlikely;
    QLineEdit *txt_pessimistic;
    QPushButton *cmd_task_save;
    QPushButton *cmd_delete;
    QGroupBox *Frame2; // "Summary"
    ListView *lvw_tsk_summary;
    ListView *LV_ph;
    QPushButton *cmd_svprj;
    QPushButton *cmd_cancel;
    QGroupBox *Frame3; // "Task List"
    ListView *Lvw_taskbased;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formLoad();
    void cmb_cust_Click();
    void txt_prjname_Click();
    void cmb_phase_Click();
    void cmb_task_name_GotFocus();
    void cmb_task_name_LostFocus();
    void cmd_task_save_Click();
    void cmd_delete_Click();
    void TaskTab_Click(int tab);
    void Lvw_taskbased_DblClick(const QStringList &texts);
    void fillModules();
    void showSummary(const EffortSummary &s);
    void setHours(const QString &text);
    void allowTyping(bool on);

    std::unique_ptr<EffortEstimation> m_logic;
    bool m_switching = false;
};
