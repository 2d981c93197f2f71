/*
 * Declares the customer orders screen. The widgets are created in buildControls and kept as public
 * pointers. The private handlers are wired to them there. m_projects gives access to stored
 * projects and exists only once the screen has loaded. m_lines mirrors the rows of the line list,
 * so a list row can be turned back into a stored line.
 */
#pragma once
#include <QVector>
#include <memory>

#include "planning/projects.h"
#include "widgets/screenbase.h"

class ListView;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Customer Orders": a customer's project (header) and the products it
// orders (lines).
class frm_cust_ord : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_cust_ord(QWidget *parent = nullptr);
    ~frm_cust_ord() override;

    QGroupBox *Frame1 = nullptr;
    QComboBox *cmb_cust = nullptr;
    QComboBox *cmb_pono = nullptr;
    QDateEdit *dt_podt = nullptr;
    QComboBox *cmb_proj_type = nullptr;
    QLineEdit *txt_cust_name = nullptr;
    QLineEdit *txt_phno = nullptr;
    QLineEdit *txt_del_ad1 = nullptr;
    QLineEdit *txt_del_ad2 = nullptr;
    QComboBox *cmb_del_city = nullptr;
    QLineEdit *txt_zip = nullptr;
    QRadioButton *Option1 = nullptr;
    QPushButton *cmd_save_po = nullptr;

    QGroupBox *Frame2 = nullptr; // "Project Details"
    QComboBox *cmb_mat_code = nullptr;
    QLineEdit *txt_item_qty = nullptr;
    QDateEdit *dt_delivery = nullptr;
    QToolButton *cmd_save_item = nullptr;
    QToolButton *cmd_del_item = nullptr;
    ListView *LV_po_items = nullptr;

protected:
    // Filters keys typed in the phone box, and turns focus leaving the customer or project id
    // combo into a reload.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void formLoad();
    void listProjects();
    void loadProject();
    void listLines();
    void setClosed(bool closed);
    void saveHeader();
    void saveLine();
    void editLine(int row);
    void removeLine();

    // Created in the constructor only after load() succeeds; every handler reads and writes the
    // store through it.
    std::unique_ptr<Projects> m_projects;
    // A row whose "S No" is n stands for the entry at index n-1.
    QVector<ProjectLine> m_lines; // what the list shows, in store order
};
