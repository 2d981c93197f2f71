#include "importing/importingscreens.h"
#include "importing/frm_import.h"
#include "shell/screenregistry.h"

void registerImportingScreens()
{
    ScreenRegistry::provide(QStringLiteral("frm_import"), [] { return new frm_import; });
}
