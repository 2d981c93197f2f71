/*
 * Builds the sub-assembly bill screen: a chooser, plus a new-name box and a Rename button placed
 * in the screen's top row. Clicking Rename or pressing Enter in the box calls rename(), which asks
 * the bill store to rename the chosen sub-assembly, shows any refusal, and otherwise refills the
 * chooser and selects the new name. The rename controls take the save button's enabled state.
 */
#include "planning/frm_bom_assly.h"
#include "planning/planningscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Fields::named;

frm_bom_assly::frm_bom_assly(QWidget *parent)
    : BomScreen(PlanningScreens::assemblyBill.objectName(), PlanningScreens::assemblyBill.title(),
                Bills::Kind::SubAssembly,
                "Label1", parent)
{
    Label2 = named(new QLabel(QStringLiteral("Sub Assembly"), this), "Label2");
    cmb_sub_assly = Fields::listCombo(this, "cmb_sub_assly");
    Label2->setBuddy(cmb_sub_assly);
    txt_new_name = named(new QLineEdit(this), "txt_new_name");
    txt_new_name->setMaxLength(Bills::typedDescriptionLength);
    txt_new_name->setPlaceholderText(QStringLiteral("New name"));
    cmd_rename = named(new QPushButton(QStringLiteral("Rename"), this), "cmd_rename");
    build(Label2, cmb_sub_assly, QStringLiteral("\\rpt_bom_assly.rpt"));
    // Beside the chooser: the rename acts on the sub-assembly chosen there.
    if (auto *top = qobject_cast<QHBoxLayout *>(layout() ? layout()->itemAt(0)->layout() : nullptr)) {
        // Inserted at positions 2 and 3, the box and button follow the row's first two items; if
        // the first layout item is not a horizontal row, neither is placed in a layout.
        top->insertWidget(2, txt_new_name);
        top->insertWidget(3, cmd_rename);
    }
    connect(cmd_rename, &QPushButton::clicked, this, guarded([this] { rename(); }));
    connect(txt_new_name, &QLineEdit::returnPressed, this, guarded([this] { rename(); }));
    if (!m_bills)
        return;
    guard([this] {
        fillChooser();
        loadItemFields();
    });
    // Who may not change a bill may not rename one either.
    txt_new_name->setEnabled(cmd_save_item->isEnabled());
    cmd_rename->setEnabled(cmd_save_item->isEnabled());
}

void frm_bom_assly::rename()
{
    const QString from = parentName();
    // The button's enabled state serves as the permission check for both triggers, the click and
    // Enter in the box.
    if (from.isEmpty() || !cmd_rename->isEnabled())
        return;
    const QString to = txt_new_name->text();
    // A returned refusal means nothing was renamed: it is shown, and the typed name stays in the
    // box for correction.
    if (const auto refused = m_bills->renameSubAssembly(from, to)) {
        refuse(*refused);
        return;
    }
    txt_new_name->clear();
    fillChooser();
    // The chooser was just refilled, so the new name is selected again to keep the renamed
    // sub-assembly on screen.
    Combo::select(cmb_sub_assly, to);
}

void frm_bom_assly::fillChooser()
{
    // A name is listed once per item that uses it; the list is sorted.
    Combo::fillSorted(cmb_sub_assly, m_bills->subAssemblyUses());
    if (!Combo::selectIndex(cmb_sub_assly, 0))
        listBill();
}
