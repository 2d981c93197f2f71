#pragma once
#include <QVector>
#include <memory>

#include "planning/productionprogram.h"
#include "widgets/screenbase.h"

class ListView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

// "Define Production Program": which projects go into production from which
// date, and which of them are completed. The material planning run plans the
// open entries.
class frm_pdn_pgm : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_pdn_pgm(QWidget *parent = nullptr);
    ~frm_pdn_pgm() override;

    QTabWidget *SSTab1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr; // "Project Id"
    QComboBox *cmb_products = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txt_cust = nullptr;
    QLabel *Label5 = nullptr;
    QDateEdit *dt_stdt = nullptr;
    QCheckBox *chk_closed = nullptr;
    QToolButton *cmd_save_item = nullptr;
    QToolButton *cmd_del_item = nullptr;
    QLabel *Label4 = nullptr;
    ListView *LV_mrp = nullptr;

private:
    void projectChosen();
    void listProgram();
    void save();
    void editRow(int row);
    void remove();

    std::unique_ptr<ProductionProgram> m_program;
    QVector<ProgramEntry> m_entries; // what the list shows, in store order
};
