/*
 * Sets up the product bill screen: a product chooser is added to the shared bill screen, and once
 * the bill store is open the label wording is applied, the chooser filled and the item fields
 * loaded, all inside one guard.
 */
#include "planning/frm_bom.h"
#include "planning/planningscreens.h"

#include "widgets/combo.h"
#include "widgets/fields.h"
#include "widgets/nomenclature.h"

#include <QComboBox>
#include <QLabel>

using Fields::named;

frm_bom::frm_bom(QWidget *parent)
    : BomScreen(PlanningScreens::productBill.objectName(), PlanningScreens::productBill.title(), Bills::Kind::Product, "Label2", parent)
{
    Label1 = named(new QLabel(QStringLiteral("Product Name"), this), "Label1");
    cmb_product = Fields::listCombo(this, "cmb_product");
    Label1->setBuddy(cmb_product);
    build(Label1, cmb_product, QStringLiteral("\\rpt_bom.rpt"));
    if (!m_bills)
        return;
    guard([this] {
        Nomenclature::apply(mrp.cn, {{QStringLiteral("Product Name"), Label1}});
        fillChooser();
        loadItemFields();
    });
}

void frm_bom::fillChooser()
{
    {
        // Signals stay blocked while the list is rebuilt, so clearing and refilling does not fire
        // the chooser's selection handlers halfway through.
        const QSignalBlocker block(cmb_product);
        cmb_product->clear();
        cmb_product->addItems(m_bills->products());
    }
    // When the first product can't be selected, the bill is listed here directly.
    if (!Combo::selectIndex(cmb_product, 0))
        listBill();
}
