#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "widgets/screenbase.h"

class ListView;
class MaterialReceipts;
class PurchaseOrders;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TaxBoxes;
struct ReceiptEntry;

// "Material Receipts": goods received against the lines of an order. Each
// receipt row is also a unit of stock.
class frm_mat_receipts : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_mat_receipts(QWidget *parent = nullptr);
    ~frm_mat_receipts() override;

    // Frame "PO Details"
    QGroupBox *Frame1 = nullptr;
    QComboBox *cmb_pono = nullptr;
    QDateEdit *dt_podt = nullptr;
    QLineEdit *txt_vendor = nullptr;

    // Frame "Item Details"
    QGroupBox *Frame2 = nullptr;
    QLabel *Label16 = nullptr; // "GRR No"
    QLineEdit *txt_grrno = nullptr;
    QComboBox *cmb_mat_code = nullptr;
    QLineEdit *txt_units = nullptr;
    QDateEdit *dt_receipt_dt = nullptr;
    QLineEdit *txt_mat_desc = nullptr;
    QLineEdit *txt_batch = nullptr;
    QDateEdit *dt_batchdt = nullptr;
    QLineEdit *txt_item_qty = nullptr;
    QLineEdit *txt_accepted_qty = nullptr;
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
    QComboBox *cmb_location = nullptr;
    QToolButton *cmd_save_item = nullptr;
    QToolButton *cmd_del_item = nullptr;
    ListView *LV_po_items = nullptr;

    // GRR number of the list row last double-clicked; empty at load and
    // after each save.
    QString rememberedGrr() const { return m_rememberedGrr; }

private:
    void buildControls();
    void formLoad();
    void cmb_pono_Click();
    void cmb_mat_code_Click();
    void showMaterial(const QString &code);
    void fillReceipts();
    void cmd_save_item_Click();
    void LV_po_items_DblClick(const QStringList &texts);
    void cmd_del_item_Click();
    ReceiptEntry entry() const;

    std::unique_ptr<PurchaseOrders> m_orders;
    std::unique_ptr<MaterialReceipts> m_receipts;
    std::unique_ptr<TaxBoxes> m_taxes; // the tax controls named above
    QString m_rememberedGrr;
    // The row last double-clicked, which the delete button removes.
    QString m_selectedGrr;
    QString m_selectedMat;
};
