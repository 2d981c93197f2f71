#include "cli/demodata.h"

#include "db/db.h"
#include "base/values.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>

#include <iterator>
#include <utility>

// A small fabrication shop that builds belt conveyors, hydraulic presses and
// screw feeders for its customers' projects. Every figure follows the rules the
// screens apply themselves: order line amounts and receipt amounts include
// their taxes, receipt balances are what the issues left on the shelf, and the
// bills name only materials of the master. No user is created: the first
// administrator is made in the program.
namespace DemoData {

namespace {

const char *const kBought = "Bought-out";
const char *const kMade = "Made Inhouse";
const char *const kSub = "Sub-contracted";
const char *const kNoCode = " "; // items that are not bought out carry one blank

const char *const kNotSpare = "Not a Spare Part";
const char *const kDesirable = "Desirable Spare Part";
const char *const kEssential = "Essential Spare Part";
const char *const kVital = "Vital spare Part";

const char *const kClient = "Client Supplied";
const char *const kImported = "Imported";
const char *const kIndigenous = "Indigenous";
const char *const kLocal = "Local";

QDate day(int month, int d)
{
    return QDate(2026, month, d);
}

// Builds the column list of one row.
struct Row
{
    Db::Fields f;
    Row &operator()(const char *c, const char *v) { return add(c, QString::fromUtf8(v)); }
    Row &operator()(const char *c, const QString &v) { return add(c, v); }
    Row &operator()(const char *c, double v) { return add(c, v); }
    Row &operator()(const char *c, int v) { return add(c, v); }
    Row &operator()(const char *c, const QDate &v) { return add(c, v); }
    Row &add(const char *c, const QVariant &v)
    {
        f.append({QString::fromLatin1(c), v});
        return *this;
    }
};

void put(const QSqlDatabase &db, const char *table, const Row &row)
{
    Db::insert(db, QString::fromLatin1(table), row.f, QStringLiteral("Filling the demonstration firm"));
}

struct Material
{
    const char *code, *desc, *unit;
    double reorder, orderQty, safety;
    const char *category, *ved, *source;
    double openingQty, openingValue;
    const char *location;
};

// Every material was saved on the material master before its first receipt,
// so each carries an opening-balance row, 0 where there was no stock.
const Material kMaterials[] = {
    {"RM-MSP-06", "MS Plate 6 mm IS 2062", "Kg", 500, 1000, 200, "Raw Material", kNotSpare, kIndigenous, 650, 40300, "Yard-A1"},
    {"RM-MSP-10", "MS Plate 10 mm IS 2062", "Kg", 400, 800, 150, "Raw Material", kNotSpare, kIndigenous, 420, 26460, "Yard-A1"},
    {"RM-MSA-50", "MS Angle 50 x 50 x 6", "Kg", 300, 600, 100, "Raw Material", kNotSpare, kIndigenous, 310, 17980, "Yard-A2"},
    {"RM-MSC-100", "MS Channel ISMC 100", "Kg", 300, 600, 100, "Raw Material", kNotSpare, kIndigenous, 0, 0, ""},
    {"RM-RB-EN8-40", "EN8 Round Bar 40 dia", "Kg", 200, 400, 80, "Raw Material", kNotSpare, kIndigenous, 180, 14040, "Rack-B1"},
    {"RM-RB-EN8-60", "EN8 Round Bar 60 dia", "Kg", 150, 300, 50, "Raw Material", kNotSpare, kIndigenous, 0, 0, ""},
    {"RM-SS304-SH2", "SS 304 Sheet 2 mm", "Kg", 100, 250, 40, "Raw Material", kNotSpare, kIndigenous, 120, 29400, "Rack-B2"},
    {"RM-PIPE-50", "MS ERW Pipe 50 NB", "Mtr", 60, 120, 24, "Raw Material", kNotSpare, kLocal, 72, 22320, "Yard-A3"},
    {"RM-CI-GBH", "CI Casting - Gearbox Housing", "Nos", 4, 8, 2, "Raw Material", kNotSpare, kLocal, 5, 21500, "Rack-B3"},
    {"FS-HB-M12", "Hex Bolt M12 x 50 Gr 8.8", "Nos", 500, 1000, 200, "Fasteners", kNotSpare, kLocal, 800, 5200, "Bin-C1"},
    {"FS-HN-M12", "Hex Nut M12 Gr 8", "Nos", 500, 1000, 200, "Fasteners", kNotSpare, kLocal, 900, 1980, "Bin-C1"},
    {"FS-HB-M16", "Hex Bolt M16 x 60 Gr 8.8", "Nos", 300, 600, 100, "Fasteners", kNotSpare, kLocal, 250, 2750, "Bin-C2"},
    {"FS-HN-M16", "Hex Nut M16 Gr 8", "Nos", 300, 600, 100, "Fasteners", kNotSpare, kLocal, 300, 1140, "Bin-C2"},
    {"FS-WSH-M12", "Plain Washer M12", "Nos", 500, 1000, 200, "Fasteners", kNotSpare, kLocal, 1000, 800, "Bin-C1"},
    {"FS-SHCS-M8", "Socket Head Cap Screw M8 x 25", "Nos", 200, 500, 100, "Fasteners", kNotSpare, kLocal, 0, 0, ""},
    {"BR-6205", "Ball Bearing 6205 2RS", "Nos", 20, 50, 10, "Bearings", kEssential, kIndigenous, 24, 4440, "Rack-D1"},
    {"BR-6308", "Ball Bearing 6308 ZZ", "Nos", 10, 30, 6, "Bearings", kEssential, kIndigenous, 12, 6240, "Rack-D1"},
    {"BR-UCP-210", "Plummer Block UCP 210", "Nos", 8, 20, 4, "Bearings", kVital, kIndigenous, 0, 0, ""},
    {"BR-22216", "Spherical Roller Bearing 22216 EK", "Nos", 4, 10, 2, "Bearings", kVital, kImported, 0, 0, ""},
    {"EL-MOT-5HP", "Induction Motor 5 HP 4 Pole", "Nos", 2, 4, 1, "Electrical", kVital, kIndigenous, 0, 0, ""},
    {"EL-MOT-10HP", "Induction Motor 10 HP 4 Pole", "Nos", 1, 2, 1, "Electrical", kVital, kIndigenous, 0, 0, ""},
    {"EL-CBL-4C25", "Power Cable 4C x 2.5 sq mm", "Mtr", 100, 300, 50, "Electrical", kNotSpare, kLocal, 180, 17100, "Rack-E1"},
    {"EL-STR-DOL", "DOL Starter 10 HP", "Nos", 2, 5, 1, "Electrical", kEssential, kIndigenous, 0, 0, ""},
    {"EL-LS-01", "Limit Switch Heavy Duty", "Nos", 6, 12, 3, "Electrical", kDesirable, kImported, 0, 0, ""},
    {"HY-CYL-80", "Hydraulic Cylinder 80 bore 300 stroke", "Nos", 2, 4, 1, "Hydraulics", kVital, kIndigenous, 0, 0, ""},
    {"HY-PMP-GP20", "Hydraulic Gear Pump 20 cc", "Nos", 2, 4, 1, "Hydraulics", kVital, kImported, 0, 0, ""},
    {"HY-HOSE-12", "Hydraulic Hose 1/2 in 2-wire", "Mtr", 30, 60, 10, "Hydraulics", kDesirable, kIndigenous, 40, 8400, "Rack-F1"},
    {"HY-OIL-68", "Hydraulic Oil ISO VG 68", "Ltr", 200, 420, 100, "Hydraulics", kNotSpare, kLocal, 210, 30450, "Oil Store"},
    {"HY-SEAL-80", "Seal Kit for 80 bore Cylinder", "Set", 4, 10, 2, "Hydraulics", kEssential, kImported, 0, 0, ""},
    {"TR-GBX-20", "Worm Reduction Gearbox 20:1", "Nos", 1, 3, 1, "Transmission", kVital, kIndigenous, 0, 0, ""},
    {"TR-CPL-FL", "Flexible Coupling Size 4", "Nos", 4, 8, 2, "Transmission", kEssential, kIndigenous, 0, 0, ""},
    {"TR-BELT-600", "Conveyor Belt 600 mm EP 3 ply", "Mtr", 50, 120, 25, "Transmission", kNotSpare, kIndigenous, 90, 103500, "Yard-A4"},
    {"TR-IDL-600", "Carrying Idler 600 mm", "Set", 10, 30, 5, "Transmission", kDesirable, kIndigenous, 0, 0, ""},
    {"TR-VBLT-B52", "V-Belt B-52", "Nos", 6, 12, 4, "Transmission", kDesirable, kLocal, 8, 2960, "Rack-D2"},
    {"CN-ELEC-315", "Welding Electrode E6013 3.15 mm", "Kg", 50, 100, 20, "Consumables", kNotSpare, kLocal, 60, 9600, "Store-G1"},
    {"CN-GRD-100", "Grinding Wheel 100 mm", "Nos", 25, 50, 10, "Consumables", kNotSpare, kLocal, 40, 1800, "Store-G1"},
    {"CN-GRS-EP2", "Lithium Grease EP2", "Kg", 10, 25, 5, "Consumables", kNotSpare, kLocal, 12, 3120, "Store-G2"},
    {"CN-PNT-PRM", "Red Oxide Primer", "Ltr", 40, 80, 20, "Paints", kNotSpare, kLocal, 35, 7700, "Paint Store"},
    {"CN-PNT-ENM", "Synthetic Enamel Paint Grey", "Ltr", 40, 80, 20, "Paints", kNotSpare, kLocal, 0, 0, ""},
    {"CN-THN-01", "Paint Thinner", "Ltr", 20, 40, 10, "Paints", kNotSpare, kLocal, 25, 2250, "Paint Store"},
    {"CS-NAMEPLATE", "Customer Name Plate (client supplied)", "Nos", 0, 0, 0, "Consumables", kNotSpare, kClient, 3, 0, "Store-G2"},
};

struct Vendor
{
    const char *name, *ad1, *ad2, *city, *state, *zip, *country, *phone, *fax, *mobile, *email, *url, *info;
    int updatedMonth, updatedDay;
};

const Vendor kVendors[] = {
    {"BHARAT STEEL TRADERS", "Shed 14, Steel Market", "Kalamboli", "Navi Mumbai", "Maharashtra", "410218", "91",
     "022-27421180", "022-27421181", "9820011223", "sales@bharatsteel.example", "www.bharatsteel.example",
     "Plates, sections and bars from stock.\nMill test certificates with every lot.", 1, 5},
    {"NATIONAL BEARING CO", "88 Lohar Chawl", "Kalbadevi", "Mumbai", "Maharashtra", "400002", "91", "022-22051377",
     "022-22051378", "9833044556", "orders@natbearing.example", "www.natbearing.example",
     "Authorised stockist of SKF and FAG.", 1, 9},
    {"PRECISION FASTENERS PVT LTD", "Plot F-12, MIDC", "Chinchwad", "Pune", "Maharashtra", "411019", "91",
     "020-27475510", "020-27475511", "9890012345", "info@precisionfast.example", "www.precisionfast.example",
     "High tensile fasteners; minimum order 500 pieces.", 1, 12},
    {"SHAKTI ELECTRICALS", "21 Trimbak Road", "Satpur", "Nashik", "Maharashtra", "422007", "91", "0253-2350990",
     "0253-2350991", "9822077889", "shakti@shaktielec.example", "www.shaktielec.example",
     "Motors, starters and cables. Delivery within two weeks.", 2, 2},
    {"HYDROTECH SYSTEMS", "B-7 GIDC Estate", "Vatva", "Ahmedabad", "Gujarat", "382445", "91", "079-25830044",
     "079-25830045", "9825098765", "sales@hydrotech.example", "www.hydrotech.example",
     "Cylinders made to order; pumps imported from Italy.", 2, 8},
    {"DECCAN TRANSMISSION WORKS", "S. No. 45, Nagar Road", "Wagholi", "Pune", "Maharashtra", "412207", "91",
     "020-27051234", "", "9881122334", "dtw@deccantrans.example", "", "Gearboxes, couplings, idlers and belts.", 2,
     16},
    {"SAI CONSUMABLES AND PAINTS", "Shop 3, Sai Complex", "Pimpri", "Pune", "Maharashtra", "411018", "91",
     "020-27420088", "", "9767001122", "saipaints@example.com", "", "Paints, electrodes, grinding wheels.", 3, 14},
};

struct PoLine
{
    const char *mat;
    double qty, rate;
    double excisePct, salesTaxPct, customsPct, octroiPct; // percent of quantity x rate
    const char *otherTax;
    double otherAmt;
};

struct Order
{
    const char *po;
    int month, dayOfMonth;
    const char *vendor;
    bool closed;
    QList<PoLine> lines;
};

const QList<Order> &orders()
{
    static const QList<Order> list = {
        {"PO/26/001", 1, 8, "BHARAT STEEL TRADERS", true,
         {{"RM-MSP-06", 1000, 64, 12.5, 2, 0, 0, "", 0},
          {"RM-MSC-100", 600, 60, 12.5, 2, 0, 0, "", 0},
          {"RM-RB-EN8-60", 300, 80, 12.5, 2, 0, 0, "", 0}}},
        {"PO/26/002", 1, 12, "NATIONAL BEARING CO", true,
         {{"BR-6205", 50, 180, 12.5, 5, 0, 0, "", 0},
          {"BR-6308", 20, 510, 12.5, 5, 0, 0, "", 0},
          {"BR-UCP-210", 20, 1450, 12.5, 5, 0, 0, "", 0},
          {"BR-22216", 6, 8900, 0, 5, 10, 0, "", 0}}},
        {"PO/26/003", 2, 5, "SHAKTI ELECTRICALS", false,
         {{"EL-MOT-5HP", 4, 18500, 12.5, 5, 0, 2, "Freight", 1200},
          {"EL-MOT-10HP", 2, 31000, 12.5, 5, 0, 2, "Freight", 900},
          {"EL-STR-DOL", 5, 4200, 12.5, 5, 0, 2, "", 0},
          {"EL-LS-01", 12, 1350, 0, 5, 10, 2, "", 0},
          {"EL-CBL-4C25", 300, 92, 12.5, 5, 0, 2, "", 0}}},
        {"PO/26/004", 2, 10, "HYDROTECH SYSTEMS", false,
         {{"HY-CYL-80", 4, 24500, 12.5, 2, 0, 0, "Freight", 2000},
          {"HY-PMP-GP20", 4, 16800, 0, 2, 10, 0, "", 0},
          {"HY-SEAL-80", 10, 1850, 0, 2, 10, 0, "", 0},
          {"HY-OIL-68", 420, 140, 12.5, 2, 0, 0, "Freight", 1500},
          {"HY-HOSE-12", 60, 205, 12.5, 2, 0, 0, "", 0}}},
        {"PO/26/005", 2, 18, "DECCAN TRANSMISSION WORKS", true,
         {{"TR-GBX-20", 3, 42000, 12.5, 5, 0, 3, "", 0},
          {"TR-CPL-FL", 8, 2600, 12.5, 5, 0, 3, "", 0},
          {"TR-IDL-600", 30, 2150, 12.5, 5, 0, 3, "", 0},
          {"TR-VBLT-B52", 12, 380, 12.5, 5, 0, 3, "", 0}}},
        {"PO/26/006", 3, 16, "SAI CONSUMABLES AND PAINTS", false,
         {{"CN-PNT-ENM", 80, 240, 0, 5, 0, 3, "", 0},
          {"CN-PNT-PRM", 80, 215, 0, 5, 0, 3, "", 0},
          {"CN-ELEC-315", 100, 158, 12.5, 5, 0, 3, "", 0},
          {"CN-GRD-100", 50, 44, 12.5, 5, 0, 3, "", 0}}},
    };
    return list;
}

struct Taxes
{
    double excise = 0, salesTax = 0, customs = 0, octroi = 0, other = 0;
    double sum() const { return excise + salesTax + customs + octroi + other; }
};

// Duties and taxes on a quantity of an order line; the further tax (freight)
// is shared in proportion to the quantity.
Taxes taxesOn(const PoLine &l, double qty)
{
    const double value = qty * l.rate;
    Taxes t;
    t.excise = Values::round2(value * l.excisePct / 100);
    t.salesTax = Values::round2(value * l.salesTaxPct / 100);
    t.customs = Values::round2(value * l.customsPct / 100);
    t.octroi = Values::round2(value * l.octroiPct / 100);
    t.other = Values::round2(l.otherAmt * qty / l.qty);
    return t;
}

struct Receipt
{
    const char *grr, *po, *mat;
    int month, dayOfMonth;
    double received, accepted;
    const char *location, *batch;
    int batchYear, batchMonth, batchDay;
};

const Receipt kReceipts[] = {
    {"GRR/26/001", "PO/26/001", "RM-MSP-06", 1, 20, 1000, 1000, "Yard-A1", "", 0, 0, 0},
    {"GRR/26/002", "PO/26/001", "RM-MSC-100", 1, 20, 600, 600, "Yard-A2", "", 0, 0, 0},
    {"GRR/26/003", "PO/26/001", "RM-RB-EN8-60", 1, 27, 300, 296, "Rack-B1", "", 0, 0, 0},
    {"GRR/26/004", "PO/26/002", "BR-6205", 2, 2, 50, 50, "Rack-D1", "", 0, 0, 0},
    {"GRR/26/005", "PO/26/002", "BR-6308", 2, 2, 20, 20, "Rack-D1", "", 0, 0, 0},
    {"GRR/26/006", "PO/26/002", "BR-UCP-210", 2, 2, 20, 20, "Rack-D1", "", 0, 0, 0},
    {"GRR/26/007", "PO/26/002", "BR-22216", 2, 2, 6, 6, "Rack-D1", "", 0, 0, 0},
    {"GRR/26/008", "PO/26/003", "EL-MOT-5HP", 2, 20, 4, 4, "Bay-E2", "", 0, 0, 0},
    {"GRR/26/009", "PO/26/003", "EL-STR-DOL", 2, 20, 5, 5, "Rack-E1", "", 0, 0, 0},
    {"GRR/26/010", "PO/26/003", "EL-CBL-4C25", 2, 24, 150, 150, "Rack-E1", "", 0, 0, 0},
    {"GRR/26/011", "PO/26/004", "HY-CYL-80", 3, 3, 2, 2, "Bay-F2", "", 0, 0, 0},
    {"GRR/26/012", "PO/26/004", "HY-PMP-GP20", 3, 3, 4, 4, "Rack-F1", "", 0, 0, 0},
    {"GRR/26/013", "PO/26/004", "HY-OIL-68", 3, 3, 420, 420, "Oil Store", "B-OIL-2603", 2028, 2, 29},
    {"GRR/26/014", "PO/26/004", "HY-SEAL-80", 3, 9, 10, 9, "Rack-F1", "SK-2602", 2029, 3, 31},
    {"GRR/26/015", "PO/26/005", "TR-GBX-20", 3, 10, 3, 3, "Bay-E3", "", 0, 0, 0},
    {"GRR/26/016", "PO/26/005", "TR-CPL-FL", 3, 10, 8, 8, "Rack-D2", "", 0, 0, 0},
    {"GRR/26/017", "PO/26/005", "TR-IDL-600", 3, 10, 30, 30, "Yard-A4", "", 0, 0, 0},
    {"GRR/26/018", "PO/26/005", "TR-VBLT-B52", 3, 10, 12, 12, "Rack-D2", "", 0, 0, 0},
    {"GRR/26/019", "PO/26/006", "CN-PNT-PRM", 3, 25, 80, 80, "Paint Store", "RO-2603-11", 2027, 3, 31},
    {"GRR/26/020", "PO/26/006", "CN-ELEC-315", 3, 25, 100, 100, "Store-G1", "E6013-2603", 2027, 9, 30},
    {"GRR/26/021", "PO/26/006", "CN-GRD-100", 3, 25, 50, 48, "Store-G1", "", 0, 0, 0},
};

struct IssueLine
{
    const char *mat;
    double qty;
};

struct Issue
{
    const char *mir;
    int month, dayOfMonth;
    const char *project, *issuedTo;
    QList<IssueLine> lines;
};

const QList<Issue> &issues()
{
    static const QList<Issue> list = {
        {"MIR/26/001", 1, 28, "KAF-BC-01", "Suresh Patil",
         {{"TR-BELT-600", 24}, {"RM-MSC-100", 180}, {"CN-PNT-PRM", 8}}},
        {"MIR/26/002", 4, 6, "DCL-BC-01", "Suresh Patil",
         {{"RM-MSC-100", 360}, {"RM-MSA-50", 190}, {"FS-HB-M12", 128}, {"FS-HN-M12", 128}, {"FS-WSH-M12", 256},
          {"CN-ELEC-315", 12}}},
        {"MIR/26/003", 4, 14, "GSM-HP-01", "Anil Deshmukh",
         {{"RM-MSP-10", 380}, {"RM-MSP-06", 120}, {"FS-HB-M16", 16}, {"FS-HN-M16", 16}, {"HY-CYL-80", 1},
          {"HY-PMP-GP20", 1}, {"HY-OIL-68", 120}}},
        {"MIR/26/004", 4, 22, "DCL-BC-01", "Suresh Patil",
         {{"TR-BELT-600", 48}, {"TR-IDL-600", 24}, {"EL-MOT-5HP", 2}, {"TR-GBX-20", 2}, {"CN-PNT-PRM", 16}}},
        // Draws the rest of the opening stock and then from the receipt after it.
        {"MIR/26/005", 5, 4, "DCL-SP-02", "Ravi Kulkarni",
         {{"RM-MSP-06", 600}, {"CN-ELEC-315", 60}, {"BR-6308", 6}}},
    };
    return list;
}

struct BomItem
{
    const char *parent, *itemNo, *nature, *mat, *desc;
    double qty;
};

// Product bills (parent = product). Bought-out items take the material's description.
const BomItem kProductBom[] = {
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
const BomItem kAssemblyBom[] = {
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

struct Project
{
    const char *customer, *id;
    int month, dayOfMonth;
    const char *contact, *ad1, *ad2, *city;
    int zip;
    const char *phone, *type, *closed;
};

const Project kProjects[] = {
    {"Deccan Cements Ltd", "DCL-BC-01", 1, 15, "Mr. V. Joshi", "Plant 2, Cement Nagar", "Tal. Daund", "Daund", 413801,
     "02117-262400", "Material Handling", "NO"},
    {"Godavari Sugar Mills", "GSM-HP-01", 2, 2, "Mrs. S. Pawar", "Sakhar Karkhana Road", "Kopargaon", "Kopargaon",
     423601, "02423-222150", "Special Machine", "NO"},
    {"Deccan Cements Ltd", "DCL-SP-02", 3, 5, "Mr. V. Joshi", "Plant 2, Cement Nagar", "Tal. Daund", "Daund", 413801,
     "02117-262400", "Material Handling", "NO"},
    {"Konkan Agro Foods", "KAF-BC-01", 1, 5, "Mr. A. Sawant", "Food Park, MIDC Lote", "Khed", "Ratnagiri", 415722,
     "02356-272010", "Material Handling", "YES"},
};

struct ProjectLine
{
    const char *customer, *project, *product;
    int qty, month, dayOfMonth;
};

const ProjectLine kProjectLines[] = {
    {"Deccan Cements Ltd", "DCL-BC-01", "Belt Conveyor BC-600", 2, 6, 30},
    {"Godavari Sugar Mills", "GSM-HP-01", "Hydraulic Press HP-50", 1, 7, 15},
    {"Deccan Cements Ltd", "DCL-SP-02", "Screw Feeder SF-300", 3, 8, 31},
    {"Deccan Cements Ltd", "DCL-SP-02", "Belt Conveyor BC-600", 1, 9, 15},
    {"Konkan Agro Foods", "KAF-BC-01", "Belt Conveyor BC-600", 1, 4, 30},
};

struct CatalogueRow
{
    const char *type, *phase, *task;
};

const CatalogueRow kCatalogue[] = {
    {"Material Handling", "Requirements analysis", "Conduct Phase Kickoff Meeting"},
    {"Material Handling", "Requirements analysis", "Site survey and capacity study"},
    {"Material Handling", "Design", "General arrangement drawing"},
    {"Material Handling", "Design", "Structural design calculations"},
    {"Material Handling", "Design", "Detail drawings and bill of materials"},
    {"Material Handling", "Fabrication", "Cutting and welding of frames"},
    {"Material Handling", "Fabrication", "Machining of shafts and pulleys"},
    {"Material Handling", "Fabrication", "Surface preparation and painting"},
    {"Material Handling", "Assembly and Testing", "Mechanical assembly"},
    {"Material Handling", "Assembly and Testing", "Electrical wiring"},
    {"Material Handling", "Assembly and Testing", "No-load trial run"},
    {"Special Machine", "Requirements analysis", "Conduct Phase Kickoff Meeting"},
    {"Special Machine", "Requirements analysis", "Customer specification review"},
    {"Special Machine", "Design", "Hydraulic circuit design"},
    {"Special Machine", "Design", "Frame design and stress check"},
    {"Special Machine", "Manufacturing", "Frame fabrication"},
    {"Special Machine", "Manufacturing", "Power pack assembly"},
    {"Special Machine", "Manufacturing", "Cylinder mounting and alignment"},
    {"Special Machine", "Testing", "Pressure test of hydraulic circuit"},
    {"Special Machine", "Testing", "Load trial with customer"},
};

struct Effort
{
    const char *module, *stage, *operation, *person;
    double optimistic, mostLikely, pessimistic;
};

// Person-hour estimate of the hydraulic press project; sub-assemblies are
// kept in capitals as the estimate screen stores them.
const Effort kEfforts[] = {
    {"PRESS FRAME", "Design", "Frame design and stress check", "Engineering Staff", 16, 24, 40},
    {"PRESS FRAME", "Manufacturing", "Frame fabrication", "Shopfloor Staff", 60, 80, 110},
    {"PRESS FRAME", "Testing", "Load trial with customer", "Technical Assistant", 6, 8, 12},
    {"HYDRAULIC POWER PACK", "Design", "Hydraulic circuit design", "Engineering Staff", 12, 18, 30},
    {"HYDRAULIC POWER PACK", "Manufacturing", "Power pack assembly", "Shopfloor Staff", 24, 32, 46},
    {"HYDRAULIC POWER PACK", "Testing", "Pressure test of hydraulic circuit", "QA Staff", 4, 6, 10},
};

struct Station
{
    const char *facility, *name;
    double hours;
    int days;
    const char *off, *off2;
};

const Station kStations[] = {
    {"Fabrication Shop", "Plasma Table PT-1", 16, 6, "Sunday", ""},
    {"Fabrication Shop", "Welding Bay WB-1", 16, 6, "Sunday", ""},
    {"Fabrication Shop", "Welding Bay WB-2", 8, 5, "Saturday", "Sunday"},
    {"Machine Shop", "CNC Lathe L-1", 16, 6, "Sunday", ""},
    {"Machine Shop", "Radial Drill RD-1", 8, 6, "Sunday", ""},
    {"Paint Shop", "Paint Booth PB-1", 8, 6, "Sunday", ""},
    {"Assembly Bay", "Assembly Station AS-1", 8, 6, "Sunday", ""},
};

struct OpTime
{
    const char *opcode, *facility, *station;
    double stdTime, setupTime, waitTime;
    int preference;
};

const OpTime kOpTimes[] = {
    {"OP-CUT", "Fabrication Shop", "Plasma Table PT-1", 45, 15, 10, 1},
    {"OP-WLD", "Fabrication Shop", "Welding Bay WB-1", 240, 20, 30, 1},
    {"OP-WLD", "Fabrication Shop", "Welding Bay WB-2", 260, 20, 30, 2},
    {"OP-TRN", "Machine Shop", "CNC Lathe L-1", 90, 30, 15, 1},
    {"OP-DRL", "Machine Shop", "Radial Drill RD-1", 40, 10, 10, 1},
    {"OP-PNT", "Paint Shop", "Paint Booth PB-1", 180, 30, 240, 1},
    {"OP-ASM", "Assembly Bay", "Assembly Station AS-1", 480, 0, 60, 1},
};

struct Step
{
    const char *item, *opcode;
    int sequence, qty;
};

const Step kWorkflow[] = {
    {"Conveyor Frame", "OP-CUT", 10, 1},        {"Conveyor Frame", "OP-WLD", 20, 1},
    {"Conveyor Frame", "OP-DRL", 30, 1},        {"Conveyor Frame", "OP-PNT", 40, 1},
    {"Pulley Shaft", "OP-TRN", 10, 1},          {"Drive Pulley Assembly", "OP-WLD", 10, 1},
    {"Drive Pulley Assembly", "OP-TRN", 20, 1}, {"Drive Pulley Assembly", "OP-ASM", 30, 1},
    {"Belt Conveyor BC-600", "OP-ASM", 10, 1},  {"Belt Conveyor BC-600", "OP-PNT", 20, 1},
};

QString descriptionOf(const char *code)
{
    for (const Material &m : kMaterials)
        if (qstrcmp(m.code, code) == 0)
            return QString::fromUtf8(m.desc);
    throw DbError(QStringLiteral("Filling the demonstration firm"),
                  QStringLiteral("No material %1").arg(QString::fromUtf8(code)));
}

void fillBom(const QSqlDatabase &db, const char *table, const char *parentColumn, const BomItem *items, int count)
{
    for (int i = 0; i < count; ++i) {
        const BomItem &b = items[i];
        const QString desc = b.desc ? QString::fromUtf8(b.desc) : descriptionOf(b.mat);
        put(db, table, Row()(parentColumn, b.parent)("fmrp_itemno", b.itemNo)("fmrp_matcode", b.mat)
                           ("fmrp_item_desc", desc)("fmrp_qty", b.qty)("fmrp_nature", b.nature));
    }
}

// Draws an issue from the material's receipt rows holding stock, in store
// order, as the issue screen does: each row drawn from gets one issue line.
void issue(const QSqlDatabase &db, const Issue &is)
{
    const QString what = QStringLiteral("Filling the demonstration firm");
    put(db, "matl_issues", Row()("ferm_mirno", is.mir)("ferm_mirdt", day(is.month, is.dayOfMonth))
                               ("ferm_project_id", is.project));
    for (const IssueLine &l : is.lines) {
        double remainder = l.qty;
        const auto rows = Db::rows(db,
                                   QStringLiteral("SELECT rowid, ferm_grrno, ferm_balance_qty FROM matl_receipts "
                                                  "WHERE ferm_mat_code=? AND ferm_balance_qty>0 ORDER BY rowid"),
                                   {QString::fromUtf8(l.mat)}, what);
        for (const QSqlRecord &r : rows) {
            if (remainder <= 0)
                break;
            const double drawn = qMin(remainder, r.value(2).toDouble());
            remainder -= drawn;
            Db::exec(db, QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty=ferm_balance_qty-? WHERE rowid=?"),
                     {drawn, r.value(0)}, what);
            put(db, "mir_grrnos", Row()("ferm_mirno", is.mir)("ferm_grrno", r.value(1).toString())
                                       ("ferm_mat_code", l.mat)("ferm_mir_qty", l.qty)("ferm_issued_qty", drawn)
                                       ("ferm_issued_to", is.issuedTo)("ferm_issued_dt", day(is.month, is.dayOfMonth))
                                       ("ferm_cost", 0.0));
        }
        if (remainder > 0)
            throw DbError(what, QStringLiteral("Not enough stock of %1 for %2").arg(QString::fromUtf8(l.mat),
                                                                                   QString::fromUtf8(is.mir)));
    }
}

} // namespace

void fill(const QSqlDatabase &db)
{
    Transaction tx(db, QStringLiteral("Filling the demonstration firm"));

    put(db, "Tvqep_CompanyDetails",
        Row()("fvq_ep_companyname", "Kaveri Engineering Works")
             ("fvq_ep_address", "Plot 42, MIDC Bhosari\nPune 411026\nMaharashtra, India"));

    for (const char *u : {"Kg", "Ltr", "Mtr", "Nos", "Pair", "Set", "Sq Mtr"})
        put(db, "units_matl", Row()("feru_units", u));
    for (const char *c : {"Raw Material", "Fasteners", "Bearings", "Electrical", "Hydraulics", "Transmission",
                          "Consumables", "Paints"})
        put(db, "matl_category", Row()("ferm_cats", c));

    for (const Material &m : kMaterials) {
        put(db, "master_matl", Row()("ferm_mat_code", m.code)("ferm_matl_desc", m.desc)("ferm_units", m.unit)
                                    ("ferm_reord_lvl", m.reorder)("ferm_ord_qty", m.orderQty)
                                    ("ferm_safe_stk", m.safety)("ferm_category", m.category)("ferm_ved", m.ved)
                                    ("ferm_iil", m.source));
        put(db, "matl_receipts", Row()("ferm_grrno", "Opening Balance")("ferm_mat_code", m.code)
                                      ("ferm_balance_qty", m.openingQty)("ferm_qty_accepted", m.openingQty)
                                      ("ferm_qty_recd", m.openingQty)("ferm_amt_paid", m.openingValue)
                                      ("ferm_location", m.location));
    }

    for (const Vendor &v : kVendors)
        put(db, "pbook", Row()("fvq_pb_name", v.name)("fvq_pb_Ad1", v.ad1)("fvq_pb_Ad2", v.ad2)("fvq_pb_City", v.city)
                              ("fvq_pb_state", v.state)("fvq_pb_zip", v.zip)("fvq_pb_country_code", v.country)
                              ("fvq_pb_home_no", v.phone)("fvq_pb_work_no", v.fax)("fvq_pb_mobile", v.mobile)
                              ("fvq_pb_email", v.email)("fvq_pb_url", v.url)("fvq_pb_addl_info", v.info)
                              ("fvq_pb_dtupd", day(v.updatedMonth, v.updatedDay)));

    QHash<QString, PoLine> lineOf; // "PO|material"
    for (const Order &o : orders()) {
        Row header;
        header("ferm_pono", o.po)("ferm_podt", day(o.month, o.dayOfMonth))("ferm_vendor", o.vendor);
        if (o.closed) // a closed order records its order date as the closing date
            header("ferm_closed", 1)("ferm_closed_dt", day(o.month, o.dayOfMonth));
        put(db, "master_pos", header);
        for (const PoLine &l : o.lines) {
            const Taxes t = taxesOn(l, l.qty);
            put(db, "po_items", Row()("ferm_po_no", o.po)("ferm_mat_code", l.mat)("ferm_item_qty", l.qty)
                                     ("ferm_item_rate", l.rate)("ferm_ex_tax", t.excise)("ferm_sales_tax", t.salesTax)
                                     ("ferm_customs", t.customs)("ferm_octroi", t.octroi)
                                     ("ferm_oth_tax_desc", l.otherTax)("ferm_oth_tax", t.other)
                                     ("ferm_item_amt", Values::round2(l.qty * l.rate + t.sum())));
            lineOf.insert(QString::fromUtf8(o.po) + QLatin1Char('|') + QString::fromUtf8(l.mat), l);
        }
    }

    for (const Receipt &r : kReceipts) {
        const PoLine l = lineOf.value(QString::fromUtf8(r.po) + QLatin1Char('|') + QString::fromUtf8(r.mat));
        const Taxes t = taxesOn(l, r.accepted);
        Row row;
        row("ferm_grrno", r.grr)("ferm_pono", r.po)("ferm_mat_code", r.mat)("ferm_recd_dt", day(r.month, r.dayOfMonth))
           ("ferm_qty_recd", r.received)("ferm_qty_accepted", r.accepted)("ferm_balance_qty", r.accepted)
           ("ferm_item_rate", l.rate)("ferm_ex_Paid", t.excise)("ferm_sales_tax_paid", t.salesTax)
           ("ferm_customs_paid", t.customs)("ferm_octroi_paid", t.octroi)("ferm_oth_tax_desc", l.otherTax)
           ("ferm_oth_tax_paid", t.other)("ferm_amt_paid", Values::round2(r.accepted * l.rate + t.sum()))
           ("ferm_location", r.location);
        if (*r.batch)
            row("ferm_batch", r.batch)("ferm_batchdt", QDate(r.batchYear, r.batchMonth, r.batchDay));
        put(db, "matl_receipts", row);
    }

    for (const Issue &is : issues())
        issue(db, is);

    // Four idlers came back unused from the conveyor issue of April: the line drawn from
    // their receipt is lowered and the receipt's balance raised by as much.
    {
        const QString what = QStringLiteral("Filling the demonstration firm");
        const double back = 4;
        put(db, "ferm_returns", Row()("ferm_mrn", "MRN/26/001")("ferm_mirno", "MIR/26/004")("ferm_grrno", "GRR/26/017")
                                     ("ferm_mat_code", "TR-IDL-600")("ferm_qty", back)("ferm_ret_dt", day(4, 28))
                                     ("ferm_ret_by", "Suresh Patil"));
        Db::exec(db, QStringLiteral("UPDATE mir_grrnos SET ferm_issued_qty=ferm_issued_qty-? "
                                    "WHERE ferm_mirno=? AND ferm_grrno=? AND ferm_mat_code=?"),
                 {back, QStringLiteral("MIR/26/004"), QStringLiteral("GRR/26/017"), QStringLiteral("TR-IDL-600")}, what);
        Db::exec(db, QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty=ferm_balance_qty+? "
                                    "WHERE ferm_grrno=? AND ferm_mat_code=?"),
                 {back, QStringLiteral("GRR/26/017"), QStringLiteral("TR-IDL-600")}, what);
    }

    for (const char *p : {"Belt Conveyor BC-600", "Hydraulic Press HP-50", "Screw Feeder SF-300"})
        put(db, "products", Row()("fmrp_product", p));
    fillBom(db, "fmrp_bom", "fmrp_product", kProductBom, int(std::size(kProductBom)));
    fillBom(db, "fmrp_bom_assly", "fmrp_assly", kAssemblyBom, int(std::size(kAssemblyBom)));

    for (const CatalogueRow &c : kCatalogue)
        put(db, "tvqep_task_master", Row()("fvq_ep_prjtype", c.type)("fvq_ep_phase", c.phase)("fvq_ep_task", c.task));

    for (const Project &p : kProjects)
        put(db, "fmrp_cust_ord", Row()("co_cust_id", p.customer)("co_ord_id", p.id)
                                      ("co_ord_dt", day(p.month, p.dayOfMonth))("co_cust_name", p.contact)
                                      ("co_del_ad1", p.ad1)("co_del_ad2", p.ad2)("co_del_city", p.city)
                                      ("co_del_zip", p.zip)("co_del_ph", p.phone)("co_prj_type", p.type)
                                      ("co_closed", p.closed));
    for (const ProjectLine &l : kProjectLines)
        put(db, "co_items", Row()("ferm_cust_id", l.customer)("ferm_po_no", l.project)("ferm_product", l.product)
                                 ("ferm_item_qty", l.qty)("ferm_dt_del", day(l.month, l.dayOfMonth)));

    // The open program plans the three running projects; the finished one is
    // kept, completed, for the "Production Program" report.
    put(db, "fmrp_prod_pgm", Row()("fmrp_product", "KAF-BC-01")("fmrp_prod_dt", day(1, 10))
                                  ("fmrp_end_dt", day(4, 28))("fmrp_closed", "YES"));
    put(db, "fmrp_prod_pgm", Row()("fmrp_product", "DCL-BC-01")("fmrp_prod_dt", day(2, 1))("fmrp_closed", "NO"));
    put(db, "fmrp_prod_pgm", Row()("fmrp_product", "GSM-HP-01")("fmrp_prod_dt", day(3, 1))("fmrp_closed", "NO"));
    put(db, "fmrp_prod_pgm", Row()("fmrp_product", "DCL-SP-02")("fmrp_prod_dt", day(4, 15))("fmrp_closed", "NO"));

    // Effort estimate: each entry's expected hours are the three-point
    // average, and the project's summary holds their sums per person type.
    QHash<QString, double> hoursOf;
    for (const Effort &e : kEfforts) {
        const double expected = Values::round2((e.optimistic + 4 * e.mostLikely + e.pessimistic) / 6);
        hoursOf[QString::fromUtf8(e.person)] += expected;
        put(db, "tvqep_task_values", Row()("fvq_ep_project_id", "GSM-HP-01")("fvq_ep_task_module", e.module)
                                          ("fvq_ep_phase_name", e.stage)("fvq_ep_task_name", e.operation)
                                          ("fvq_ep_pers_cat", e.person)("fvq_ep_optimistic", e.optimistic)
                                          ("fvq_ep_mostlikely", e.mostLikely)("fvq_ep_pessimistic", e.pessimistic)
                                          ("fvq_ep_average", expected));
    }
    put(db, "est_summary",
        Row()("fvq_ep_project_id", "GSM-HP-01")
             ("fvq_ep_engr", Values::round2(hoursOf.value(QStringLiteral("Engineering Staff"))))
             ("fvq_ep_qa", Values::round2(hoursOf.value(QStringLiteral("QA Staff"))))
             ("fvq_ep_labor", Values::round2(hoursOf.value(QStringLiteral("Shopfloor Staff"))))
             ("fvq_ep_asst", Values::round2(hoursOf.value(QStringLiteral("Technical Assistant")))));

    // Shop-floor routing of the conveyor's made-in-house parts.
    const std::pair<const char *, const char *> operations[] = {
        {"OP-CUT", "Plasma cutting of plates"}, {"OP-WLD", "MIG welding of fabricated parts"},
        {"OP-TRN", "CNC turning"},              {"OP-DRL", "Radial drilling"},
        {"OP-PNT", "Surface preparation and painting"}, {"OP-ASM", "Mechanical assembly"},
    };
    for (const auto &op : operations)
        put(db, "tarv_ops", Row()("tarv_opcode", op.first)("tarv_operation", op.second));
    const std::pair<const char *, const char *> facilities[] = {
        {"Fabrication Shop", "Bhosari Plant Bay 1"}, {"Machine Shop", "Bhosari Plant Bay 2"},
        {"Assembly Bay", "Bhosari Plant Bay 3"},     {"Paint Shop", "Bhosari Plant Yard"},
    };
    for (const auto &f : facilities)
        put(db, "tarv_facilities", Row()("tarv_facility", f.first)("tarv_location", f.second));
    for (const Station &w : kStations)
        put(db, "tarv_wstns", Row()("tarv_facility", w.facility)("tarv_wstn", w.name)("tarv_hrs", w.hours)
                                   ("tarv_days", w.days)("tarv_woff", w.off)("tarv_woff2", w.off2));
    for (const OpTime &t : kOpTimes)
        put(db, "tarv_ops2stns", Row()("tarv_opcode", t.opcode)("tarv_facility", t.facility)("tarv_wstn", t.station)
                                      ("tarv_stdtime", t.stdTime)("tarv_setup_time", t.setupTime)
                                      ("tarv_wait_time", t.waitTime)("tarv_pref", t.preference));
    for (const Step &st : kWorkflow)
        put(db, "tarv_workflow", Row()("tarv_sub_assly", st.item)("tarv_opcode", st.opcode)("tarv_seqs", st.sequence)
                                      ("tarv_qty", st.qty));

    tx.commit();
}

} // namespace DemoData
