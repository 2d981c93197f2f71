/*
 * Holds the one program-wide StoreEvents object, built on first use.
 */
#include "base/storeevents.h"

StoreEvents *StoreEvents::instance()
{
    static StoreEvents events;
    return &events;
}
