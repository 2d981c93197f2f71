#pragma once
#include <QVector>
#include <memory>

#include "planning/bills.h"
#include "widgets/screenbase.h"

class ListView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ReportHost;

// What the product bill and the sub-assembly bill screens share: the item
// fields with the nature rule, the list of the chosen bill, save, delete and
// the printed bill. Each screen adds the drop-down that chooses the bill.
class BomScreen : public ScreenBase
{
    Q_OBJECT
public:
    ~BomScreen() override;

    QGroupBox *Frame1 = nullptr; // the item fields
    QLabel *lblItemNo = nullptr;
    QLineEdit *txt_item_no = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txt_item_qty = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *cmb_nature = nullptr;
    QLabel *Label6 = nullptr;
    QComboBox *cmb_mat_code = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txt_units = nullptr;
    QLabel *Label5 = nullptr;
    QPlainTextEdit *txt_mat_desc = nullptr;
    QToolButton *cmd_save_item = nullptr;
    QToolButton *cmd_del_item = nullptr;
    QPushButton *cmd_bom_rep = nullptr;
    ListView *LV_bom = nullptr;

protected:
    // `itemNoLabel` is the objectName of the "BOM Item No" label.
    BomScreen(const QString &name, const QString &caption, Bills::Kind kind, const char *itemNoLabel,
              QWidget *parent);

    // Lays the bill chooser above the item fields and finishes loading.
    void build(QLabel *chooserLabel, QComboBox *chooser, const QString &layout);
    // The bill being edited: the chooser's entry.
    QString parentName() const;
    void listBill();
    // Material codes, the first code and the nature "Bought-out", then the
    // role rule.
    void loadItemFields();

    // What differs between the two bills.
    virtual void fillChooser() = 0;
    // A double-click on a "Made Inhouse" or "Sub-contracted" row of a product
    // bill puts its description back; the sub-assembly screen leaves it empty.
    virtual bool restoresDescription() const = 0;
    // The sub-assembly screen disables delete after a save.
    virtual bool saveDisablesDelete() const = 0;

    Bills::Kind m_kind;
    std::unique_ptr<Bills> m_bills;

private:
    void materialChosen();
    void applyNature();
    void capDescription();
    void editRow(int row);
    // Another bill was chosen: its items start from empty boxes.
    void billChosen();
    void clearItemFields();
    // Whether a save may write over the stored item of that number: the item
    // taken up for editing may; another asks first, naming it.
    bool mayReplace(const QString &itemNo);
    void save();
    void remove();
    void print();

    QComboBox *m_chooser = nullptr;
    QLabel *m_chooserLabel = nullptr;
    ReportHost *m_report = nullptr;
    QString m_layout;
    QVector<BomItem> m_items; // what the list shows, in store order
    int m_descriptionLimit = Bills::descriptionLength;
    bool m_mayEdit = true;
    // The item number taken up from the list (or last saved): saving it again
    // changes that item, as the user means to.
    QString m_editing;
};
