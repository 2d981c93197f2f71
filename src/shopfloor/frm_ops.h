/*
 * Declares the operation-maintenance screen: its widgets as public members, an event filter for
 * the description box, and private handlers for the list, save, remove and the description length
 * cap.
 */
#pragma once
#include "widgets/screenbase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class ListView;

// "Maintain Operations": the operations the works can perform.
class frm_ops : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_ops(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *txt_opcode;
    QLabel *Label2;
    QPlainTextEdit *txt_phase;
    QToolButton *savematl;
    QToolButton *matlcancel;
    QLabel *Label3;
    ListView *matlist1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void editRow(const QStringList &texts);
    void save();
    void remove();
    void capDescription();
};
