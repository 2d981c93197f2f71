#include "core/screenregistry.h"

// Units, categories, materials and vendors.
void registerStoresMasterScreens()
{
}
