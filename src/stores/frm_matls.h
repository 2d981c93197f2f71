#pragma once
#include "widgets/screenbase.h"
#include "stores/materialmaster.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStringListModel;
class QToolButton;
class ListView;

// "Maintain Material Master": the material catalogue and each material's
// opening stock.
class frm_matls : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_matls(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QComboBox *cmb_mat_code;
    QPlainTextEdit *txt_mat_desc;
    QComboBox *cmb_units;
    QLineEdit *txt_reord_qty;
    QLineEdit *txt_ord_qty;
    QLineEdit *txt_safe_qty;
    QComboBox *cmb_category;
    QComboBox *cmb_spare;
    QComboBox *cmb_iil;
    QLineEdit *txt_opbal;
    QLineEdit *txt_opval;
    QLineEdit *txt_loc;
    QToolButton *cmd_save_matl;
    QToolButton *cmd_delete;
    QLineEdit *txt_search; // filters LV_matls by code or description
    ListView *LV_matls;

    // List columns, running number included.
    enum Column { SNo, Code, Description, Units, ReorderLevel, OrderQty, SafetyStock, Category, Ved, Source };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MaterialMaster master() const { return MaterialMaster(mrp.cn); }
    bool mayChange() const;
    void fillCodes();
    void fillList();
    void checkOpeningStock();
    void chooseCode();
    void editRow(const QStringList &texts);
    void save();
    void remove();

    QStringListModel *m_codes;
    bool m_typing = false; // the code box is taking typed text, not a pick
};
