/*
 * Fills the stores with a small worked example: three products, their bills down to three levels
 * of sub-assemblies, four projects with their lines, and a production program. Everything goes
 * through the same store classes the screens use, so each bill row passes Bills::save(). A refused
 * bill row or a missing material ends the fill with DbError. The steps run in this order:
 * products, sub-assembly bills, product bills, project headers, their lines, then the program.
 */
#include "planning/demoplanning.h"

#include "base/values.h"
#include "db/demorows.h"
#include "planning/bills.h"
#include "planning/productionprogram.h"
#include "planning/products.h"
#include "planning/projects.h"

#include <QHash>
#include <iterator>
#include <utility>

namespace DemoPlanning {

namespace {

using namespace DemoRows;

// These texts must match the natures the bills store: BomExplosion treats only the exact text Made
// Inhouse as made in-house.
const char *const kBought = "Bought-out";
const char *const kMade = "Made Inhouse";
const char *const kSub = "Sub-contracted";
// BomExplosion trims a code before testing it, so this single blank reads as no code, and such
// rows are told apart by their description.
const char *const kNoCode = " "; // items that are not bought out carry one blank
// One bill row of the tables below; parent names the product or sub-assembly whose bill the row
// belongs to.
struct DemoItem
{
    const char *parent, *itemNo, *nature, *mat, *desc;
    double qty;
};

// Product bills (parent = product). Bought-out items take the material's description.
const DemoItem kProductBom[] = {
    {"Belt Conveyor BC-600", "010", kMade, kNoCode, "Conveyor Frame", 1},
    {"Belt Conveyor BC-600", "020", kMade, kNoCode, "Drive Unit", 1},
    {"Belt Conveyor BC-600", "030", kBought, "TR-BELT-600", nullptr, 24},
    {"Belt Conveyor BC-600", "040", kBought, "TR-IDL-600", nullptr, 12},
    {"Belt Conveyor BC-600", "050", kSub, kNoCode, "Hot-dip galvanising of conveyor frame", 1},
    {"Belt Conveyor BC-600", "060", kBought, "CN-PNT-PRM", nullptr, 8},
    {"Belt Conveyor BC-600", "070", kBought, "CN-PNT-ENM", nullptr, 10},
    {"Hydraulic Press HP-50", "010", kMade, kNoCode, "Press Frame", 1},
    {"Hydraulic Press HP-50", "020", kMade, kNoCode, "Hydraulic Power Pack", 1},
    {"Hydraulic Press HP-50", "030", kBought, "HY-CYL-80", nullptr, 1},
    {"Hydraulic Press HP-50", "040", kBought, "EL-LS-01", nullptr, 2},
    {"Hydraulic Press HP-50", "050", kBought, "CN-PNT-ENM", nullptr, 6},
    {"Hydraulic Press HP-50", "060", kBought, "CS-NAMEPLATE", nullptr, 1},
    {"Screw Feeder SF-300", "010", kMade, kNoCode, "Feeder Trough", 1},
    {"Screw Feeder SF-300", "020", kMade, kNoCode, "Screw Flight Assembly", 1},
    {"Screw Feeder SF-300", "030", kBought, "EL-MOT-5HP", nullptr, 1},
    {"Screw Feeder SF-300", "040", kBought, "TR-VBLT-B52", nullptr, 3},
    {"Screw Feeder SF-300", "050", kBought, "BR-6308", nullptr, 2},
};

// Sub-assembly bills (parent = sub-assembly name), three levels deep under
// "Drive Unit" and "Hydraulic Power Pack".
const DemoItem kAssemblyBom[] = {
    {"Conveyor Frame", "010", kBought, "RM-MSC-100", nullptr, 180},
    {"Conveyor Frame", "020", kBought, "RM-MSA-50", nullptr, 95},
    {"Conveyor Frame", "030", kBought, "FS-HB-M12", nullptr, 64},
    {"Conveyor Frame", "040", kBought, "FS-HN-M12", nullptr, 64},
    {"Conveyor Frame", "050", kBought, "FS-WSH-M12", nullptr, 128},
    {"Conveyor Frame", "060", kBought, "CN-ELEC-315", nullptr, 6},
    {"Drive Unit", "010", kBought, "EL-MOT-5HP", nullptr, 1},
    {"Drive Unit", "020", kBought, "TR-GBX-20", nullptr, 1},
    {"Drive Unit", "030", kBought, "TR-CPL-FL", nullptr, 2},
    {"Drive Unit", "040", kMade, kNoCode, "Drive Pulley Assembly", 1},
    {"Drive Unit", "050", kBought, "EL-STR-DOL", nullptr, 1},
    {"Drive Unit", "060", kBought, "EL-CBL-4C25", nullptr, 15},
    {"Drive Pulley Assembly", "010", kMade, kNoCode, "Pulley Shaft", 1},
    {"Drive Pulley Assembly", "020", kBought, "BR-UCP-210", nullptr, 2},
    {"Drive Pulley Assembly", "030", kBought, "RM-MSP-10", nullptr, 45},
    {"Drive Pulley Assembly", "040", kSub, kNoCode, "Rubber lagging of drive pulley", 1},
    {"Pulley Shaft", "010", kBought, "RM-RB-EN8-60", nullptr, 28},
    {"Pulley Shaft", "020", kSub, kNoCode, "Induction hardening of shaft journals", 1},
    {"Press Frame", "010", kBought, "RM-MSP-10", nullptr, 380},
    {"Press Frame", "020", kBought, "RM-MSP-06", nullptr, 120},
    {"Press Frame", "030", kBought, "FS-HB-M16", nullptr, 16},
    {"Press Frame", "040", kBought, "FS-HN-M16", nullptr, 16},
    {"Press Frame", "050", kBought, "CN-ELEC-315", nullptr, 8},
    {"Press Frame", "060", kSub, kNoCode, "Stress relieving of welded frame", 1},
    {"Hydraulic Power Pack", "010", kBought, "EL-MOT-10HP", nullptr, 1},
    {"Hydraulic Power Pack", "020", kBought, "HY-PMP-GP20", nullptr, 1},
    {"Hydraulic Power Pack", "030", kMade, kNoCode, "Oil Tank Assembly", 1},
    {"Hydraulic Power Pack", "040", kBought, "HY-HOSE-12", nullptr, 6},
    {"Hydraulic Power Pack", "050", kBought, "HY-OIL-68", nullptr, 120},
    {"Hydraulic Power Pack", "060", kBought, "TR-CPL-FL", nullptr, 1},
    {"Oil Tank Assembly", "010", kBought, "RM-SS304-SH2", nullptr, 38},
    {"Oil Tank Assembly", "020", kMade, kNoCode, "Tank Filter Unit", 1},
    {"Tank Filter Unit", "010", kBought, "RM-PIPE-50", nullptr, 1.5},
    {"Tank Filter Unit", "020", kBought, "FS-SHCS-M8", nullptr, 8},
    {"Feeder Trough", "010", kBought, "RM-MSP-06", nullptr, 140},
    {"Feeder Trough", "020", kBought, "RM-MSA-50", nullptr, 40},
    {"Feeder Trough", "030", kBought, "FS-HB-M12", nullptr, 24},
    {"Feeder Trough", "040", kBought, "FS-HN-M12", nullptr, 24},
    {"Feeder Trough", "050", kBought, "CN-ELEC-315", nullptr, 4},
    {"Screw Flight Assembly", "010", kBought, "RM-PIPE-50", nullptr, 3.2},
    {"Screw Flight Assembly", "020", kBought, "RM-MSP-10", nullptr, 60},
    {"Screw Flight Assembly", "030", kBought, "RM-RB-EN8-40", nullptr, 12},
    {"Screw Flight Assembly", "040", kBought, "BR-6205", nullptr, 2},
    {"Screw Flight Assembly", "050", kSub, kNoCode, "Forming of screw flights", 1},
};

// A project header as the Projects store takes it; month and dayOfMonth go through day(), and
// closed is the text YES or NO.
struct DemoProject
{
    const char *customer, *id;
    int month, dayOfMonth;
    const char *contact, *ad1, *ad2, *city;
    int zip;
    const char *phone, *type, *closed;
};

// Three projects are open and one is closed; the closed one becomes the program's completed entry
// below.
const DemoProject kProjects[] = {
    {"Deccan Cements Ltd", "DCL-BC-01", 1, 15, "Mr. V. Joshi", "Plant 2, Cement Nagar", "Tal. Daund", "Daund", 413801,
     "02117-262400", "Material Handling", "NO"},
    {"Godavari Sugar Mills", "GSM-HP-01", 2, 2, "Mrs. S. Pawar", "Sakhar Karkhana Road", "Kopargaon", "Kopargaon",
     423601, "02423-222150", "Special Machine", "NO"},
    {"Deccan Cements Ltd", "DCL-SP-02", 3, 5, "Mr. V. Joshi", "Plant 2, Cement Nagar", "Tal. Daund", "Daund", 413801,
     "02117-262400", "Material Handling", "NO"},
    {"Konkan Agro Foods", "KAF-BC-01", 1, 5, "Mr. A. Sawant", "Food Park, MIDC Lote", "Khed", "Ratnagiri", 415722,
     "02356-272010", "Material Handling", "YES"},
};

// customer and project repeat a header of kProjects, and product repeats one of the products saved
// in fill().
struct DemoLine
{
    const char *customer, *project, *product;
    int qty, month, dayOfMonth;
};

// With the bills above, the first line's 2 units of Belt Conveyor BC-600 reach RM-RB-EN8-60 at the
// third level, through Drive Unit, Drive Pulley Assembly and Pulley Shaft, with a total of 2 × 1 ×
// 1 × 1 × 28 = 56. One project carries lines for two different products.
const DemoLine kProjectLines[] = {
    {"Deccan Cements Ltd", "DCL-BC-01", "Belt Conveyor BC-600", 2, 6, 30},
    {"Godavari Sugar Mills", "GSM-HP-01", "Hydraulic Press HP-50", 1, 7, 15},
    {"Deccan Cements Ltd", "DCL-SP-02", "Screw Feeder SF-300", 3, 8, 31},
    {"Deccan Cements Ltd", "DCL-SP-02", "Belt Conveyor BC-600", 1, 9, 15},
    {"Konkan Agro Foods", "KAF-BC-01", "Belt Conveyor BC-600", 1, 4, 30},
};

void fillBom(const QSqlDatabase &db, Bills::Kind kind, const DemoItem *items, int count)
{
    // One Bills store of the given kind serves every row of the table.
    const Bills bills(db, kind);
    for (int i = 0; i < count; ++i) {
        const DemoItem &b = items[i];
        BomEntry e;
        e.parent = QString::fromUtf8(b.parent);
        e.itemNo = QString::fromUtf8(b.itemNo);
        // The quantity is stored as text, as the screen's quantity box gives it.
        e.qty = Values::plainNumber(b.qty);
        e.nature = QString::fromUtf8(b.nature);
        e.matCode = QString::fromUtf8(b.mat);
        if (b.desc) {
            e.description = QString::fromUtf8(b.desc);
        } else {
            // Bought-out items take the material's description, as the screen shows it.
            const auto m = bills.material(e.matCode);
            // A bought-out row naming a material the store lacks stops the fill.
            if (!m)
                throw DbError(what(), QStringLiteral("No material %1").arg(e.matCode));
            e.description = m->first;
        }
        // Refusals from Bills::save() end the fill with their message, instead of being shown as
        // the screen shows them.
        if (const auto refused = bills.save(e))
            throw DbError(what(), refused->message);
    }
}

} // namespace

void fill(const QSqlDatabase &db)
{
    const Products products(db);
    // These three names match the parents of kProductBom exactly.
    for (const char *p : {"Belt Conveyor BC-600", "Hydraulic Press HP-50", "Screw Feeder SF-300"})
        products.save(QString::fromUtf8(p));
    // Sub-assembly bills first, then the products': each bill is checked
    // against the ones already there.
    fillBom(db, Bills::Kind::SubAssembly, kAssemblyBom, int(std::size(kAssemblyBom)));
    fillBom(db, Bills::Kind::Product, kProductBom, int(std::size(kProductBom)));

    const Projects projects(db);
    for (const DemoProject &p : kProjects) {
        ProjectHeader h;
        h.customer = QString::fromUtf8(p.customer);
        h.projectId = QString::fromUtf8(p.id);
        h.date = day(p.month, p.dayOfMonth);
        h.contact = QString::fromUtf8(p.contact);
        h.address1 = QString::fromUtf8(p.ad1);
        h.address2 = QString::fromUtf8(p.ad2);
        h.city = QString::fromUtf8(p.city);
        h.zip = QString::number(p.zip);
        h.phone = QString::fromUtf8(p.phone);
        h.projectType = QString::fromUtf8(p.type);
        // Only the exact text YES marks a project closed.
        h.closed = QString::fromUtf8(p.closed) == QLatin1String("YES");
        projects.saveHeader(h);
    }
    // Lines are saved after every header, and each one names a project saved above.
    for (const DemoLine &l : kProjectLines)
        projects.saveLine(QString::fromUtf8(l.customer), QString::fromUtf8(l.project), QString::fromUtf8(l.product),
                          QString::number(l.qty), day(l.month, l.dayOfMonth));

    // The open program plans the three running projects; the finished one is
    // kept, completed, for the "Production Program" report. Completion dates
    // come from the shop floor, not from the program screen.
    const ProductionProgram program(db);
    // The closed project is planned first, with true. Its completion date is then written straight
    // into the program table, in the row whose fmrp_product holds the project's id.
    program.save(QStringLiteral("KAF-BC-01"), day(1, 10), true);
    Db::exec(db, QStringLiteral("UPDATE fmrp_prod_pgm SET fmrp_end_dt=? WHERE fmrp_product=?"),
             {day(4, 28), QStringLiteral("KAF-BC-01")}, what());
    // The three open projects follow, each with false.
    program.save(QStringLiteral("DCL-BC-01"), day(2, 1), false);
    program.save(QStringLiteral("GSM-HP-01"), day(3, 1), false);
    program.save(QStringLiteral("DCL-SP-02"), day(4, 15), false);
}

} // namespace DemoPlanning
