/*
 * Maintains material categories by setting up MaterialLookupScreen with this screen's name, title,
 * prompts and blank-entry message, working on MaterialLookup::categories.
 */
#include "stores/frm_mat_cats.h"
#include "stores/storesscreens.h"

frm_mat_cats::frm_mat_cats(QWidget *parent)
    : MaterialLookupScreen({StoresScreens::categories.objectName(), StoresScreens::categories.title(),
                            QStringLiteral("Material Category Description (Max 20 Characters)"),
                            QStringLiteral("Material Category is blank"), QStringLiteral("Material Category"),
                            &MaterialLookup::categories},
                           parent)
{
}
