#include "schema/tables.h"

namespace Schema {

// Users, label nomenclature and company details.
QList<Table> coreTables()
{
    return userTables() + labelsCompanyTables();
}

} // namespace Schema
