#include "core/screenregistry.h"

// Users, labels, company details, About and backup.
void registerCoreScreens()
{
}
