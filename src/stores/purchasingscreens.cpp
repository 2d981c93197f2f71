#include "core/screenregistry.h"

// Purchase orders and material receipts.
void registerPurchasingScreens()
{
}
