#pragma once
#include <QString>
#include <QVector>
#include <memory>

#include "widgets/screenbase.h"
#include "stores/materialissues.h"

class ListView;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Material Issues": material leaves the stores for a project under a MIR,
// drawn from the receipts that still hold stock.
class frm_issues : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_issues(QWidget *parent = nullptr);
    ~frm_issues() override;

    QLabel *Label1 = nullptr; // "MIR No"
    QLineEdit *txt_mirno = nullptr;
    QLabel *Label2 = nullptr; // "MIR Date"
    QDateEdit *dt_mirdt = nullptr;
    QLabel *Label3 = nullptr; // "Project Name"
    QComboBox *cmb_proj_name = nullptr;
    QComboBox *cmb_mat_code = nullptr;
    QLineEdit *txt_units = nullptr;
    QLineEdit *txt_mat_desc = nullptr;
    QLineEdit *txt_item_qty = nullptr;
    QPushButton *cmd_avail = nullptr;
    ListView *LV_availability = nullptr;
    QComboBox *cmb_issued_to = nullptr;
    QLineEdit *txt_issued_qty = nullptr;
    QDateEdit *dt_issued = nullptr;
    QPushButton *cmd_issue_matl = nullptr;
    QLabel *Label12 = nullptr; // "List of Material Issued "
    ListView *LV_issues = nullptr;

    // The availability list as last taken, and the material it was taken for.
    const QVector<AvailableReceipt> &listed() const { return m_listed; }
    QString listedMaterial() const { return m_listedMaterial; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void formLoad();
    void cmb_mat_code_Click();
    void showIssueLines();
    void cmd_avail_Click();
    void listAvailability();
    void showMirHeader();
    void stockMoved(const QString &matCode);
    void cmd_issue_matl_Click();
    void clearAvailability();
    IssueEntry entry() const;

    std::unique_ptr<MaterialIssues> m_issues;
    QVector<AvailableReceipt> m_listed;
    QString m_listedMaterial;
};
