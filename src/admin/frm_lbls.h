/*
 * Declares the label-renaming screen. Its widgets are public members built by the constructor, and
 * the private handlers work through m_logic, which is created only after the screen's store has
 * loaded.
 */
#pragma once
#include "records/labelslogic.h"
#include "widgets/screenbase.h"

#include <memory>

class ListView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Maintain Labels": renames the captions of the label nomenclature.
class frm_lbls : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_lbls(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label2;
    QLineEdit *txt_old_lbl;
    QLabel *Label4;
    QLineEdit *txt_new_lbl;
    QToolButton *savematl;
    QLabel *Label3;
    QLabel *Label1;
    ListView *matlist1;

private:
    void fillList();
    void matlist1_DblClick(const QStringList &texts);
    void savematl_Click();

    std::unique_ptr<LabelsLogic> m_logic;
};
