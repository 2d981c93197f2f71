#include "schema/tables.h"

// owner: records
// readers: reports whole-store

namespace Schema {

// Label nomenclature and company details: every screen reads the first, every
// report the second, through records/labelslogic.h and records/companylogic.h.
QList<Table> labelsCompanyTables()
{
    return {
        {QStringLiteral("fmrp_lables"),
         {{QStringLiteral("old_label"), Type::Text, 50},
          {QStringLiteral("new_label"), Type::Text, 50}},
         {}},
        {QStringLiteral("Tvqep_CompanyDetails"),
         {{QStringLiteral("fvq_ep_companyname"), Type::Text, 50},
          {QStringLiteral("fvq_ep_address"), Type::Memo}},
         {}},
    };
}

} // namespace Schema
