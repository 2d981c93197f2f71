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
        // The firm's choices of how the program behaves, one row each (the
        // date form of screens, lists and reports). A store made before it
        // has none, and the first choice saved creates it.
        {QStringLiteral("Tvqep_CompanySettings"),
         {{QStringLiteral("fvq_ep_setting"), Type::Text, 30},
          {QStringLiteral("fvq_ep_value"), Type::Text, 50}},
         {}},
    };
}

} // namespace Schema
