#pragma once
#include "widgets/screenbase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ListView;

// "Maintain Operations Facilities": the shops of the works and where each
// stands.
class frm_facilities : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_facilities(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *txt_shop;
    QLabel *Label2;
    QComboBox *cmb_loc;
    QToolButton *cmd_save;
    QLabel *Label3;
    QLabel *Label4;
    ListView *lst_shops;

    // The facility name loaded by a double-click; empty when none.
    QString editedName() const { return m_editedName; }

private:
    void fillLocations();
    void fillList();
    void editRow(const QStringList &texts);
    void save();

    QString m_editedName;
};
