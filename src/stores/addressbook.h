#pragma once
#include "widgets/screenbase.h"
#include "stores/vendorbook.h"

#include <QHash>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class ListView;

// "Vendor Master": the firm's suppliers, added and changed by name.
class Addressbook : public ScreenBase
{
    Q_OBJECT
public:
    explicit Addressbook(QWidget *parent = nullptr);

    QLabel *Label5; // heading
    QComboBox *Cmb_Patie_Name;
    QLineEdit *Ad1;
    QLineEdit *Ad2;
    QLineEdit *City;
    QLineEdit *state;
    QLineEdit *pincode;
    QLineEdit *emailid;
    QLineEdit *url;
    QPlainTextEdit *addlinfo;
    QGroupBox *fra_phones; // "Phone Numbers"
    QLineEdit *country;
    QLineEdit *homeph;
    QLineEdit *workph;
    QLineEdit *mobile1;
    QDateEdit *DTP_sel_date;
    QPushButton *Cmd_Psave;
    QPushButton *Command1;
    QPushButton *cmdRefrsh;
    QProgressBar *prog_save1;
    QLineEdit *txt_search; // filters LV_Appoint as the user types
    ListView *LV_Appoint;

    // The text the name box shows when no vendor is being edited.
    static QString addNewText() { return VendorBook::placeholderName(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    VendorBook book() const { return VendorBook(mrp.cn); }
    void applyNomenclature();
    void fillNames();
    void fillList();
    void nameChanged(const QString &text);
    void save();
    void clearEntry();
    void loadVendor(const QStringList &texts);
    void tick();

    QHash<QString, QLineEdit *> m_boxes; // column -> one-line box
    QHash<QString, QLabel *> m_labels;   // nomenclature key -> label
    QTimer *m_progress;
};
