/*
 * Declares the workstation-maintenance screen: its public widget members, a read-only accessor for
 * the name loaded by the last double-click, a key filter for the hours box, and private handlers
 * that fill the list, toggle the second day off, load a row, build an entry and save it.
 */
#pragma once
#include "widgets/screenbase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ListView;
struct WorkstationEntry;

// "Maintain Workstations": the workstations of each facility and their
// working pattern.
class frm_stations : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_stations(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QComboBox *cmb_shop;
    QLabel *Label2;
    QLineEdit *txt_wstn;
    QLabel *Label3;
    QLineEdit *txt_hrs;
    QLabel *Label4;
    QComboBox *cmb_days;
    QLabel *Label5;
    QComboBox *cmb_woff;
    QLabel *Label8;
    QComboBox *cmb_woff2;
    QToolButton *cmd_save;
    QLabel *Label6;
    QLabel *Label7;
    ListView *lst_stns;

    // The workstation loaded by a double-click; empty when none.
    QString editedName() const { return m_editedName; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void cmb_days_Click();
    void editRow(const QStringList &texts);
    WorkstationEntry entry() const;
    void save();

    // Set by `editRow` and cleared by each successful save; `save` passes it as the name to save
    // under whenever it is not empty.
    QString m_editedName;
};
