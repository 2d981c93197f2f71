/*
 * Sets up the material-units maintenance screen by handing MaterialLookupScreen this screen's
 * name, title, field caption, blank-entry message, list heading and the units lookup function.
 */
#include "stores/frm_mat_units.h"
#include "stores/storesscreens.h"

frm_mat_units::frm_mat_units(QWidget *parent)
    : MaterialLookupScreen({StoresScreens::units.objectName(), StoresScreens::units.title(),
                            QStringLiteral("Material Unit Description (Max 15 Characters)"),
                            QStringLiteral("Unit Description is blank"), QStringLiteral("Material Units"),
                            &MaterialLookup::units},
                           parent)
{
}
