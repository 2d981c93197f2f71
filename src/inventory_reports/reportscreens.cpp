#include "core/screenregistry.h"

// The inventory report screen.
void registerInventoryReportScreens()
{
}
