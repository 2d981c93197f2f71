/*
 * Declares the screen that keeps each item's routing. It has a box choosing the item, boxes for
 * the operation, its description, quantity and sequence, save and delete buttons, a list of the
 * item's steps, and a routing report button with its exit button. Its private handlers work on a
 * WorkflowEntry, the type that Workflow's check and save take.
 */
#pragma once
#include "widgets/screenbase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class ListView;
class ReportHost;
class RptView;
class SequenceCombo;
struct WorkflowEntry;

// "Maintain Workflow of items Made In-house": the operations each product or
// made-in-house item goes through, in sequence, and its printed routing.
class frm_wrkfl : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_wrkfl(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QComboBox *cmb_sub_assly;
    QPushButton *cmd_routing_rep;
    QGroupBox *Frame2;
    QLabel *Label2;
    QComboBox *cmb_opcode;
    QLabel *Label3;
    QLineEdit *txt_operation;
    QLabel *Label4;
    QLineEdit *txt_qty;
    QLabel *Label5;
    // Offers the sequence numbers 1 to the count given at construction, and jumps to the number
    // its typed digits make.
    SequenceCombo *cmb_sequence;
    QToolButton *cmd_save;
    QToolButton *cmd_delete;
    ListView *LV_bom;
    QPushButton *cmd_rep_exit;
    ::RptView *RptView = nullptr;

    bool isShowingReport() const;

private:
    void cmb_sub_assly_Click();
    void cmb_opcode_Click();
    void fillList();
    void editRow(const QStringList &texts);
    WorkflowEntry entry() const;
    void save();
    void remove();
    void printRouting();

    ReportHost *m_host = nullptr;
};
