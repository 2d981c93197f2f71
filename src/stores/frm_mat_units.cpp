#include "stores/frm_mat_units.h"

frm_mat_units::frm_mat_units(QWidget *parent)
    : MaterialLookupScreen({QStringLiteral("frm_mat_units"), QStringLiteral("Maintain Material Units"),
                            QStringLiteral("Material Unit Description (Max 15 Characters)"),
                            QStringLiteral("Unit Description is blank"), QStringLiteral("Material Units"),
                            &MaterialLookup::units},
                           parent)
{
}
