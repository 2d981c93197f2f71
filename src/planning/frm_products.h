#pragma once
#include "widgets/screenbase.h"
#include "planning/products.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ListView;

// "Maintain Products": add product names and rename them. A double-click
// chooses the product the next save renames; a save without one adds a new
// product.
class frm_products : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_products(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label2;
    QLineEdit *txt_prjtype;
    QToolButton *savematl;
    QLabel *Label3;
    QLabel *Label1;
    ListView *matlist1;

private:
    void fillList();
    void editRow(int row);
    void nameEdited();
    void save();

    QVector<Products::Row> m_rows; // what the list shows, row by row
    qint64 m_editing = 0;          // the product the next save renames; 0: none
};
