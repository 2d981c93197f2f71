#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "widgets/screenbase.h"

class ListView;
class QButtonGroup;
class PurchaseOrders;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TaxBoxes;

// "Purchase Orders": an order's header and its lines, one per material.
class frm_po : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_po(QWidget *parent = nullptr);
    ~frm_po() override;

    // Shows the order as picking it from the list would (another window
    // opening it); false when there is no such order.
    bool showOrder(const QString &poNo);

    // Frame "PO Details"
    QGroupBox *Frame1 = nullptr;
    QComboBox *cmb_pono = nullptr;
    QDateEdit *dt_podt = nullptr;
    QComboBox *cmb_vendor = nullptr;
    QRadioButton *Option1 = nullptr;
    QPushButton *cmd_save_po = nullptr;

    // Frame "PO Item Details"
    QGroupBox *Frame2 = nullptr;
    QComboBox *cmb_mat_code = nullptr;
    QLineEdit *txt_units = nullptr;
    QLineEdit *txt_mat_desc = nullptr;
    QLineEdit *txt_item_qty = nullptr;
    QLineEdit *txt_item_rate = nullptr;
    QLabel *Label9 = nullptr;  // "Excise Duty"
    QLineEdit *txt_ex_tax = nullptr;
    QLabel *Label10 = nullptr; // "CST/VAT Tax"
    QLineEdit *txt_sales_tax = nullptr;
    QLabel *Label11 = nullptr; // "Customs Duty"
    QLineEdit *txt_customs_tax = nullptr;
    QLabel *Label12 = nullptr; // "Octroi"
    QLineEdit *txt_octroi_tax = nullptr;
    QComboBox *cmb_oth_tax_desc = nullptr;
    QLineEdit *txt_oth_tax_amt = nullptr;
    QToolButton *cmd_save_item = nullptr;
    QToolButton *cmd_del_item = nullptr;
    ListView *LV_po_items = nullptr;

private:
    void buildControls();
    void formLoad();
    void cmb_pono_Click();
    void cmb_mat_code_Click();
    void fillLines();
    void cmd_save_po_Click();
    void cmd_save_item_Click();
    void LV_po_items_DblClick(const QStringList &texts);
    void cmd_del_item_Click();
    void clearAmounts();
    bool readOnlyRole() const;

    std::unique_ptr<PurchaseOrders> m_orders;
    std::unique_ptr<TaxBoxes> m_taxes; // the tax controls named above
    QButtonGroup *m_closedGroup = nullptr;
    QString m_selectedMat;     // material of the line last double-clicked
    QString m_missingMaterial; // that material when it is gone from the master
    bool m_viewingOrder = false; // the header shows a stored order
};
