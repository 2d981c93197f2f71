#include "stores/frm_mat_cats.h"

frm_mat_cats::frm_mat_cats(QWidget *parent)
    : MaterialLookupScreen({QStringLiteral("frm_mat_cats"), QStringLiteral("Maintain Material Categories"),
                            QStringLiteral("Material Category Description (Max 20 Characters)"),
                            QStringLiteral("Material Category is blank"), QStringLiteral("Material Category"),
                            &MaterialLookup::categories},
                           parent)
{
}
