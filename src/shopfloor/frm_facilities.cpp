/*
 * Builds the facility screen: a name box, an editable location combo, a save button and a list of
 * the stored facilities, all in a left-aligned frame. Double-clicking a list row loads its name
 * and location and remembers that name as the one being edited. Saving checks the inputs, passes
 * the remembered name (or the typed one when none is remembered) to Facilities::save, and refills
 * both lists. It then clears the name box and the remembered name but keeps the location.
 */
#include "shopfloor/frm_facilities.h"
#include "shopfloor/shopfloorscreens.h"

#include "widgets/fields.h"
#include "widgets/itembuttons.h"
#include "widgets/listview.h"
#include "base/messages.h"
#include "shopfloor/facilities.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

frm_facilities::frm_facilities(QWidget *parent)
    : ScreenBase(ShopfloorScreens::facilities.objectName(), ShopfloorScreens::facilities.title(), parent)
{
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label1 = new QLabel(QStringLiteral("Name of the Facility"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    txt_shop = new QLineEdit(Frame1);
    txt_shop->setObjectName(QStringLiteral("txt_shop"));
    // The name box itself stops typing at the store's length, unlike the location box below.
    txt_shop->setMaxLength(Facilities::NameLength);
    Label1->setBuddy(txt_shop);
    Label2 = new QLabel(QStringLiteral("Location of the Facility"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    // No length limit on the box: a too long location is refused with a
    // message on save instead of being cut off silently.
    cmb_loc = Fields::editableCombo(Frame1, "cmb_loc", 20);
    Label2->setBuddy(cmb_loc);
    cmd_save = ItemButtons::save(Frame1);
    cmd_save->setObjectName(QStringLiteral("cmd_save"));
    Label3 = new QLabel(QStringLiteral("List of Existing "), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("Facilities"), Frame1);
    Label4->setObjectName(QStringLiteral("Label4"));
    lst_shops = new ListView(Frame1);
    lst_shops->setObjectName(QStringLiteral("lst_shops"));
    lst_shops->setHeaders({QStringLiteral("Sl. NO"), QStringLiteral("Facility name"), QStringLiteral("Location")});
    lst_shops->setRowToolTip(QStringLiteral("Double Click to Edit"));
    lst_shops->setColumnWidths({60, 240});

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(txt_shop, 0, 1);
    grid->addWidget(cmd_save, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cmb_loc, 1, 1);
    grid->setColumnStretch(1, 1);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(Label3);
    heading->addWidget(Label4);
    heading->addStretch(1);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addLayout(grid);
    frame->addSpacing(6);
    frame->addLayout(heading);
    frame->addWidget(lst_shops, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    Frame1->setMinimumWidth(520);
    Frame1->setMaximumWidth(720);
    outer->setAlignment(Frame1, Qt::AlignLeft);

    connect(cmd_save, &QToolButton::clicked, this, guarded([this] { save(); }));
    // texts holds the row's cells in header order: serial number, name, location.
    connect(lst_shops, &ListView::rowActivated, this, [this](int, const QStringList &texts) { editRow(texts); });

    // When load() reports failure the constructor stops here, so nothing is read from the store.
    if (!load())
        return;
    guard([this] {
        fillLocations();
        fillList();
    });
}

void frm_facilities::fillLocations()
{
    // Refilling a combo box empties its edit text: the typed location stays.
    const QString typed = cmb_loc->currentText();
    cmb_loc->clear();
    cmb_loc->addItems(Facilities(mrp.cn).locations());
    cmb_loc->setEditText(typed);
}

void frm_facilities::fillList()
{
    lst_shops->setRows(Facilities(mrp.cn).rows());
}

// Only the name is remembered. If the location is changed before saving, a new row is added at the
// new location and the old row stays.
void frm_facilities::editRow(const QStringList &texts)
{
    txt_shop->setText(texts.value(1));
    cmb_loc->setEditText(texts.value(2));
    m_editedName = texts.value(1);
}

void frm_facilities::save()
{
    // The name is kept as typed and only the blank check trims it, so a leading blank is saved
    // with the name.
    const QString name = txt_shop->text();
    // Stored without the blanks around it, so what is checked is what is kept.
    const QString location = cmb_loc->currentText().trimmed();
    if (name.trimmed().isEmpty()) {
        Messages::inform(QStringLiteral("Facility name can not be blank"));
        txt_shop->setFocus();
        return;
    }
    if (location.isEmpty()) {
        Messages::inform(QStringLiteral("Facility Location can not be blank"));
        cmb_loc->setFocus();
        return;
    }
    // Example: a 51-character location is refused here and a 50-character one is accepted. The
    // message spells LocationLength out as the literal 50.
    if (location.size() > Facilities::LocationLength) {
        Messages::inform(QStringLiteral("Facility Location can not have more than 50 characters"));
        cmb_loc->setFocus();
        return;
    }
    // With nothing loaded, the typed name also serves as the edited name, so an existing row of
    // that name at the location is rewritten rather than duplicated.
    Facilities(mrp.cn).save(m_editedName.isEmpty() ? name : m_editedName, name, location);
    fillLocations();
    fillList();
    // The location stays in the combo so the next facility can be entered there.
    txt_shop->clear();
    m_editedName.clear();
}
