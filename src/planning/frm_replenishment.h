#pragma once
#include "planning/replenishment.h"
#include "widgets/screenbase.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Replenishment": the bought-out materials the open program needs more of
// than the stores hold and expect, with a proposed vendor and rate. The
// buyer ticks lines, changes vendor, rate or quantity, and creates the
// purchase orders, one per vendor, which then open in "Purchase Orders".
class frm_replenishment : public ScreenBase
{
    Q_OBJECT
public:
    explicit frm_replenishment(QWidget *parent = nullptr);

    enum Column { ColTick, ColCode, ColDesc, ColUnits, ColRequired, ColStock, ColOnOrder, ColShortage, ColReorder,
                  ColVendor, ColRate, ColQty, ColOrderBy, ColDue, ColumnCount };

    QLabel *Label4 = nullptr; // heading
    QTableWidget *LV_replenish = nullptr;
    QGroupBox *Frame2 = nullptr; // "Line Details"
    QLineEdit *txt_mat_code = nullptr;
    QComboBox *cmb_vendor = nullptr;
    QLineEdit *txt_rate = nullptr;
    QLineEdit *txt_order_qty = nullptr;
    QPushButton *cmd_save_line = nullptr;
    QLineEdit *txt_po_pattern = nullptr;
    QLabel *lbl_next_po = nullptr;
    QLabel *lbl_status = nullptr;
    QPushButton *cmd_refresh = nullptr;
    QPushButton *cmd_create = nullptr;

    const QVector<ProposalLine> &lines() const { return m_lines; }
    // Selects the lines of these materials (codes as the store matches them),
    // the first one current and in sight, as another window hands them over;
    // the ticks stay as they are. Returns how many lines were found.
    int selectMaterials(const QStringList &codes);

    // Whether the signed-in role may open the window.
    static bool mayOpen();
    // Opens the window (or brings it to the front) in the main window that
    // holds `from`; outside one, as a window of its own. Returns it.
    static QWidget *openFrom(QWidget *from);

private:
    void buildControls();
    void cmd_refresh_Click();
    void cmd_save_line_Click();
    void cmd_create_Click();
    void cmb_vendor_Click();
    void showLine(int row);
    void fillList();
    void updateNotes();
    void focusControl(const QString &name);

    QVector<ProposalLine> m_lines;
    int m_current = -1;
    bool m_filling = false;
};
