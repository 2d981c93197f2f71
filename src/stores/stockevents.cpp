/*
 * Gives every caller the same StockEvents object, made on the first call.
 */
#include "stores/stockevents.h"

StockEvents *StockEvents::instance()
{
    static StockEvents events;
    return &events;
}
