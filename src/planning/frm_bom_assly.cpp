#include "planning/frm_bom_assly.h"
#include "planning/planningscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"

#include <QComboBox>
#include <QLabel>

using Fields::named;

frm_bom_assly::frm_bom_assly(QWidget *parent)
    : BomScreen(PlanningScreens::assemblyBill.objectName(), PlanningScreens::assemblyBill.title(),
                Bills::Kind::SubAssembly,
                "Label1", parent)
{
    Label2 = named(new QLabel(QStringLiteral("Sub Assembly"), this), "Label2");
    cmb_sub_assly = Fields::listCombo(this, "cmb_sub_assly");
    Label2->setBuddy(cmb_sub_assly);
    build(Label2, cmb_sub_assly, QStringLiteral("\\rpt_bom_assly.rpt"));
    if (!m_bills)
        return;
    guard([this] {
        fillChooser();
        loadItemFields();
    });
}

void frm_bom_assly::fillChooser()
{
    // A name is listed once per item that uses it; the list is sorted.
    Combo::fillSorted(cmb_sub_assly, m_bills->subAssemblyUses());
    if (!Combo::selectIndex(cmb_sub_assly, 0))
        listBill();
}
