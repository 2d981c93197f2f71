#pragma once
#include "widgets/screenbase.h"
#include "stores/materiallookup.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class ListView;

// The one design behind the units and the categories screens: a description
// box, save and delete item buttons and the list of what the table holds.
class MaterialLookupScreen : public ScreenBase
{
    Q_OBJECT
public:
    struct Design
    {
        QString name;        // window object name
        QString caption;     // window caption
        QString label;       // caption of Label1
        QString blankMessage;
        QString listHeader;  // second column of the list
        MaterialLookup (*lookup)(const QSqlDatabase &);
    };

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *txt_unit;
    QToolButton *cmd_save_unit;
    QToolButton *cmd_del_unit;
    ListView *LV_units;

protected:
    explicit MaterialLookupScreen(const Design &design, QWidget *parent = nullptr);

private:
    MaterialLookup lookup() const { return m_design.lookup(mrp.cn); }
    void fillList();
    void editRow(const QStringList &texts);
    void save();
    void remove();

    Design m_design;
};
