#include "cli/demodata.h"

#include "db/demorows.h"
#include "estimation/demoestimation.h"
#include "planning/demoplanning.h"
#include "records/companylogic.h"
#include "shopfloor/demoshopfloor.h"
#include "stores/demostores.h"

// A small fabrication shop that builds belt conveyors, hydraulic presses and
// screw feeders for its customers' projects. Every area writes its own part;
// every figure follows the rules the screens apply themselves. No user is
// created: the first administrator is made in the program.
namespace DemoData {

void fill(const QSqlDatabase &db)
{
    using namespace DemoRows;
    Transaction tx(db, what());
    CompanyLogic(db).save(QStringLiteral("Kaveri Engineering Works"),
                          QStringLiteral("Plot 42, MIDC Bhosari\nPune 411026\nMaharashtra, India"));
    DemoStores::fill(db);
    DemoPlanning::fill(db);
    DemoEstimation::fill(db);
    DemoShopfloor::fill(db);
    tx.commit();
}

} // namespace DemoData
