#pragma once
#include "estimation/costestimation.h"
#include "estimation/materialcostlist.h"
#include "estimation/materialestimation.h"
#include "widgets/screenbase.h"

#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class ListView;
class ReportHost;

// "Project Cost Estimation": one project's price. The Summary tab turns the
// effort estimate's person hours, the rates and four percentages and the
// direct material cost into the project's total price; the material tab
// keeps the project's material lines and their total; the BoM tab lists the
// products of the project and estimates their material from the bills.
class frm_costing : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_costing(QWidget *parent = nullptr);

    QComboBox *cmb_cust;
    QComboBox *cmb_proj_name;
    QTabWidget *SSTab1;

    // Summary
    QLineEdit *txt_eng_ph, *txt_qa_ph, *txt_asst, *txt_labor;
    QLineEdit *txt_engr_rate, *txt_qa_rate, *txt_asst_rate, *txt_labor_rate;
    QLineEdit *txt_engr_amt, *txt_qa_amt, *txt_asst_amt, *txt_labor_amt;
    QLineEdit *txt_oh_pers, *txt_oh_pers_amt, *txt_pers_cost, *txt_matl_cost, *txt_oh_matl, *txt_tot_matl_cost;
    QLineEdit *txt_oh_mgt, *txt_cost, *txt_profit, *txt_proj_cost;
    QPushButton *cmd_save_proj;
    QComboBox *cmb_rep;
    QPushButton *cmd_rep;

    // Material Cost Estimation
    QComboBox *cmb_assly;
    QLineEdit *txt_mat_cost;
    QComboBox *cmb_mat_code;
    QLineEdit *txt_units, *txt_mat_desc, *txt_item_qty;
    QToolButton *cmd_issue_matl, *cmd_delete;
    QLineEdit *txt_tot_mat_cost;
    ListView *LV_matl;

    // Matl Cost Estimation using BoMs
    QComboBox *cmb_products;
    QLineEdit *txt_qty;
    QToolButton *cmd_save_item, *cmd_del_item;
    ListView *LV_mrp;
    QPushButton *cmd_est_matl;
    QLineEdit *txt_processing;

    QString project() const { return m_project; }
    ReportHost *reportHost() const { return m_report; }

private:
    QWidget *buildSummary();
    QWidget *buildMaterialList();
    QWidget *buildBoms();

    void customerChosen();
    void projectChosen();
    void tabChosen(int tab);
    void loadSummary();
    void refreshShared();
    void showShared(const CostFigures &f, bool found);
    void categoryAmount(int row);
    void costChain();
    void saveCost();
    void printReport();

    void fillMaterialCodes();
    void materialChosen();
    void fillAssemblies();
    void refillMaterialList();
    void saveHandLine();
    void editMaterialRow(int row);
    void deleteMaterialLine();

    void fillProducts();
    void refillProducts();
    void saveProduct();
    void editProductRow(int row);
    void deleteProduct();
    void estimate();

    QString m_project;
    QVector<MaterialCostLine> m_lines;
    int m_selectedLine = -1;
    int m_counter = 0; // the estimate's running count, kept across runs
    ReportHost *m_report = nullptr;
};
