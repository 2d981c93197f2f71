#pragma once
#include "widgets/screenbase.h"
#include "stores/stockenquiry.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStringListModel;
class ListView;

// "Stock Enquiry": how much of a material is in stock and still on order,
// and finding a material's code by a word of its description. Writes nothing.
class frm_enquiry : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_enquiry(QWidget *parent = nullptr);

    QGroupBox *Frame1; // "Material Enquiry"
    QComboBox *cmb_mat_code;
    QLineEdit *txt_qty;
    QLineEdit *txt_po_qty;
    QGroupBox *Frame2; // "Get Material  Code"
    QLineEdit *txt_search;
    QPushButton *cmd_search;
    ListView *LV_matl;

    // List columns.
    enum Column { SNo, Code, Description };

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    StockEnquiry enquiry() const { return StockEnquiry(mrp.cn); }
    void showFigures();
    void search();
    void pick(const QStringList &texts);
    void showHits(const QVector<StockEnquiry::Hit> &hits);
    QVector<StockEnquiry::Hit> listedHits() const;

    QStringListModel *m_codes;
};
