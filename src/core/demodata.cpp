/*
 * A fill that does nothing: the main store is left exactly as given.
 */
#include "core/demodata.h"

namespace DemoData {
void fill(const QSqlDatabase &) {}
}
