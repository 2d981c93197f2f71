/*
 * Fills a fresh stores database with a demonstration firm by driving the same stores classes the
 * screens use, so each row passes their checks before it is saved. fill runs in a fixed order:
 * units and categories, materials with opening balances, vendors, purchase orders, receipts,
 * issues and one return. Later steps read what earlier ones saved: receipts find their order line
 * and date through the lineOf and orderDate hashes that placeOrder fills, and issues draw on stock
 * from opening balances and receipts. The tables in the anonymous namespace are plain data, and
 * taxesOn turns an order line's percentages into amounts for both the order and each receipt. Any
 * refusal throws DbError and stops the fill.
 */
#include "stores/demostores.h"

#include "base/values.h"
#include "db/demorows.h"
#include "stores/materialissues.h"
#include "stores/materiallookup.h"
#include "stores/materialmaster.h"
#include "stores/materialreceipts.h"
#include "stores/materialreturns.h"
#include "stores/purchaseorders.h"
#include "stores/vendorbook.h"

#include <QHash>
#include <iterator>
#include <utility>

namespace DemoStores {

namespace {

using namespace DemoRows;

// VED class names, stored on each material row exactly as written here.
const char *const kNotSpare = "Not a Spare Part";
const char *const kDesirable = "Desirable Spare Part";
const char *const kEssential = "Essential Spare Part";
const char *const kVital = "Vital spare Part";

// Source of supply, stored on each material row exactly as written here.
const char *const kClient = "Client Supplied";
const char *const kImported = "Imported";
const char *const kIndigenous = "Indigenous";
const char *const kLocal = "Local";
// One material master row with its opening balance: reorder, orderQty and safety become the
// master's reorder level, order quantity and safety stock, and the last three fields make the
// OpeningBalance.
struct Material
{
    const char *code, *desc, *unit;
    double reorder, orderQty, safety;
    const char *category, *ved, *source;
    // A material with no opening stock carries 0, 0 and an empty location, as RM-MSC-100 does;
    // CS-NAMEPLATE holds 3 pieces at a value of 0.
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

// One vendor as handed to VendorBook; in fill, phone goes to the home number column and fax to the
// work number column.
struct Vendor
{
    const char *name, *ad1, *ad2, *city, *state, *zip, *country, *phone, *fax, *mobile, *email, *url, *info;
    // Month and day of the last update, turned into a date by day() when the vendor is saved.
    int updatedMonth, updatedDay;
};

// Every vendor named by orders() and recentOrders() is listed here; PRECISION FASTENERS PVT LTD
// has no order.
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

// An order line as written in the tables; it shares its name with the program's ::PoLine, which is
// why fill spells the program's type with a leading ::.
struct PoLine
{
    const char *mat;
    double qty, rate;
    double excisePct, salesTaxPct, customsPct, octroiPct; // percent of quantity x rate
    const char *otherTax;
    // The whole line's further tax, named by otherTax; taxesOn shares it over part quantities, so
    // 1200 freight on 4 motors gives 300 for each motor received.
    double otherAmt;
};

// An order header with its lines; closed is handed to PoHeader unchanged.
struct Order
{
    const char *po;
    int month, dayOfMonth;
    const char *vendor;
    bool closed;
    QList<PoLine> lines;
};

// Built on the first call and kept for the rest of the run; fill reads it once to place the
// orders.
const QList<Order> &orders()
{
    // Orders 003, 004 and 006 stay open, and their receipts below take only part of them, such as
    // 150 of the 300 m of cable on PO/26/003.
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

// An order placed a few days before the demonstration folder is made, still
// open: on the day it is made (the plan's run date unless told otherwise) its
// vendor's own lead time, learned from the receipts above, brings it after the
// motors are needed, so the plan asks to expedite it. Dated from that day, it
// stays true whenever the folder is made.
struct RecentOrder
{
    const char *po; // numbered in the year of that day: "PO/%1/007"
    // Days before the day the folder is made; 5 dates the order five days back.
    int daysAgo;
    const char *vendor;
    QList<PoLine> lines;
};

const QList<RecentOrder> &recentOrders()
{
    static const QList<RecentOrder> list = {
        {"PO/%1/007", 5, "SHAKTI ELECTRICALS", {{"EL-MOT-5HP", 3, 18500, 12.5, 5, 0, 2, "Freight", 900}}},
    };
    return list;
}

// Duties and taxes on a quantity of an order line; the further tax (freight)
// is shared in proportion to the quantity.
TaxAmounts taxesOn(const PoLine &l, double qty)
{
    // Worked example: the RM-MSP-06 line of PO/26/001, 1000 at 64, gives a value of 64000, excise
    // at 12.5% of 8000 and sales tax at 2% of 1280.
    const double value = qty * l.rate;
    TaxAmounts t;
    t.otherName = QString::fromUtf8(l.otherTax);
    // Each amount is rounded to two places on its own, so a receipt's amounts are figured from its
    // own quantity, not scaled from the order's rounded totals.
    t.excise = Values::round2(value * l.excisePct / 100);
    t.salesTax = Values::round2(value * l.salesTaxPct / 100);
    t.customs = Values::round2(value * l.customsPct / 100);
    t.octroi = Values::round2(value * l.octroiPct / 100);
    // The further tax is the only amount not taken as a percentage: it is otherAmt times the share
    // qty / l.qty of the ordered quantity, so the full quantity gets all of it.
    t.other = Values::round2(l.otherAmt * qty / l.qty);
    return t;
}

// One goods receipt against an order line. The accepted quantity, not the received one, sets the
// taxes, and the batch date is used only when batch text is present.
struct Receipt
{
    const char *grr, *po, *mat;
    int month, dayOfMonth;
    double received, accepted;
    const char *location, *batch;
    int batchYear, batchMonth, batchDay;
};

// GRR/26/003, GRR/26/014 and GRR/26/021 accept less than they receive: 296 of 300, 9 of 10 and 48
// of 50.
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

// One material issue slip: every line shares its number, date, project and the person it is issued
// to.
struct Issue
{
    const char *mir;
    int month, dayOfMonth;
    const char *project, *issuedTo;
    QList<IssueLine> lines;
};

const QList<Issue> &issues()
{
    // Worked example for RM-MSP-06: it starts with 650 and receives 1000, then loses 120 on
    // MIR/26/003 and 600 on MIR/26/005, leaving 930.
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

// Stops the demonstration firm when the stores logic refuses one of its rows:
// the demonstration must never hold what the program itself would refuse.
void refuseIf(const std::optional<Refusal> &r, const QString &row)
{
    // An empty optional passes. A refusal throws with the row's label placed before its message,
    // as in 'MIR/26/001 RM-MSC-100: ...'.
    if (r)
        throw DbError(what(), QStringLiteral("%1: %2").arg(row, r->message));
}

QString text(double v)
{
    // Receipts, issues and returns take their quantities and amounts as text, in the same form as
    // typed on their screens.
    return Values::plainNumber(v);
}

// Issued as the issue screen does: from the material's receipt rows holding
// stock, in store order, one issue line per row drawn from.
void issue(const QSqlDatabase &db, const Issue &is)
{
    MaterialIssues issues(db);
    for (const IssueLine &l : is.lines) {
        IssueEntry e;
        e.mirNo = QString::fromUtf8(is.mir);
        e.mirDate = day(is.month, is.dayOfMonth);
        e.project = QString::fromUtf8(is.project);
        e.matCode = QString::fromUtf8(l.mat);
        e.qtyRequested = text(l.qty);
        e.qtyIssued = text(l.qty);
        e.issuedTo = QString::fromUtf8(is.issuedTo);
        e.issuedDate = e.mirDate;
        // Stock is listed afresh for each line, after the lines before it have been issued, and
        // the same listing feeds both the check and the issue.
        const auto listed = issues.availability(e.matCode);
        refuseIf(MaterialIssues::check(e, listed, e.matCode), e.mirNo + QLatin1Char(' ') + e.matCode);
        // A check that passes can still leave the issue short of stock, so any outcome but Issued
        // stops the fill.
        if (issues.issue(e, listed) != MaterialIssues::Outcome::Issued)
            throw DbError(what(), QStringLiteral("Not enough stock of %1 for %2").arg(e.matCode, e.mirNo));
    }
}

} // namespace

void fill(const QSqlDatabase &db)
{
    // Lookups are saved before any material that names a unit and a category.
    for (const char *u : {"Kg", "Ltr", "Mtr", "Nos", "Pair", "Set", "Sq Mtr"})
        MaterialLookup::units(db).save(QString::fromUtf8(u));
    for (const char *c : {"Raw Material", "Fasteners", "Bearings", "Electrical", "Hydraulics", "Transmission",
                          "Consumables", "Paints"})
        MaterialLookup::categories(db).save(QString::fromUtf8(c));

    const MaterialMaster master(db);
    for (const Material &m : kMaterials) {
        ::Material row;
        row.code = QString::fromUtf8(m.code);
        row.description = QString::fromUtf8(m.desc);
        row.units = QString::fromUtf8(m.unit);
        row.reorderLevel = m.reorder;
        row.orderQty = m.orderQty;
        row.safetyStock = m.safety;
        row.category = QString::fromUtf8(m.category);
        row.ved = QString::fromUtf8(m.ved);
        row.source = QString::fromUtf8(m.source);
        const OpeningBalance opening{m.openingQty, m.openingValue, QString::fromUtf8(m.location)};
        // Both checks run before save, so a material the master would refuse stops the fill with
        // its code in the message.
        if (const auto p = MaterialMaster::check(row.code, row.units, row.description))
            throw DbError(what(), QStringLiteral("%1: %2").arg(row.code, p->message));
        if (const auto p = MaterialMaster::checkFigures(row, opening))
            throw DbError(what(), QStringLiteral("%1: %2").arg(row.code, p->message));
        master.save(row, opening);
    }

    const VendorBook vendors(db);
    for (const Vendor &v : kVendors) {
        const QString name = QString::fromUtf8(v.name);
        // Only the name is checked; the details are saved as given.
        if (const auto why = VendorBook::check(name))
            throw DbError(what(), QStringLiteral("%1: %2").arg(name, *why));
        // Detail texts are keyed by their column names; phone, fax and mobile go to the home, work
        // and mobile number columns.
        const QHash<QString, QString> details = {
            {QStringLiteral("fvq_pb_Ad1"), QString::fromUtf8(v.ad1)},
            {QStringLiteral("fvq_pb_Ad2"), QString::fromUtf8(v.ad2)},
            {QStringLiteral("fvq_pb_City"), QString::fromUtf8(v.city)},
            {QStringLiteral("fvq_pb_state"), QString::fromUtf8(v.state)},
            {QStringLiteral("fvq_pb_zip"), QString::fromUtf8(v.zip)},
            {QStringLiteral("fvq_pb_country_code"), QString::fromUtf8(v.country)},
            {QStringLiteral("fvq_pb_home_no"), QString::fromUtf8(v.phone)},
            {QStringLiteral("fvq_pb_work_no"), QString::fromUtf8(v.fax)},
            {QStringLiteral("fvq_pb_mobile"), QString::fromUtf8(v.mobile)},
            {QStringLiteral("fvq_pb_email"), QString::fromUtf8(v.email)},
            {QStringLiteral("fvq_pb_url"), QString::fromUtf8(v.url)},
            {QStringLiteral("fvq_pb_addl_info"), QString::fromUtf8(v.info)}};
        vendors.save(name, details, day(v.updatedMonth, v.updatedDay));
    }

    PurchaseOrders purchasing(db);
    // Filled by placeOrder so each receipt can find the demonstration line it was ordered on. The
    // key joins the order number and material code with '|', as in 'PO/26/001|RM-MSP-06'.
    QHash<QString, PoLine> lineOf; // "PO|material"
    // Order dates by order number, copied onto each receipt's order date.
    QHash<QString, QDate> orderDate;
    // Called from two loops, so the fixed orders and those dated from today share one path of
    // checks and saves.
    const auto placeOrder = [&](const PoHeader &h, const QList<PoLine> &lines) {
        refuseIf(PurchaseOrders::checkHeader(h.poNo), h.poNo);
        purchasing.saveHeader(h);
        orderDate.insert(h.poNo, h.poDate);
        for (const PoLine &l : lines) {
            // Taxes on the whole ordered quantity; each receipt later works out its own share from
            // its accepted quantity.
            const TaxAmounts t = taxesOn(l, l.qty);
            ::PoLine line;
            line.poNo = h.poNo;
            line.matCode = QString::fromUtf8(l.mat);
            line.qty = l.qty;
            line.rate = l.rate;
            line.taxes = t;
            refuseIf(PurchaseOrders::checkLine(line.poNo, line.taxes.otherName, line.qty, line.rate),
                     line.poNo + QLatin1Char(' ') + line.matCode);
            // checkLine sees only the number, the further tax's name, the quantity and the rate;
            // checkAmounts then sees the line with its tax amounts filled in.
            refuseIf(PurchaseOrders::checkAmounts(line), line.poNo + QLatin1Char(' ') + line.matCode);
            purchasing.saveLine(line);
            lineOf.insert(h.poNo + QLatin1Char('|') + line.matCode, l);
        }
    };
    for (const Order &o : orders()) {
        PoHeader h;
        h.poNo = QString::fromUtf8(o.po);
        h.poDate = day(o.month, o.dayOfMonth);
        h.vendor = QString::fromUtf8(o.vendor);
        h.closed = o.closed; // a closed order records its order date as the closing date
        placeOrder(h, o.lines);
    }
    // Taken once, so every recent order is dated and numbered from the same day.
    const QDate made = QDate::currentDate();
    for (const RecentOrder &o : recentOrders()) {
        PoHeader h;
        // Two digits of the year, padded with zero: a year ending in 07 makes 'PO/07/007'.
        h.poNo = QString::fromUtf8(o.po).arg(made.year() % 100, 2, 10, QLatin1Char('0'));
        h.poDate = made.addDays(-o.daysAgo);
        h.vendor = QString::fromUtf8(o.vendor);
        placeOrder(h, o.lines);
    }

    MaterialReceipts receipts(db);
    for (const Receipt &r : kReceipts) {
        // Every receipt names an order line placed above; orders are placed before this loop, so
        // both this lookup and orderDate find them.
        const PoLine l = lineOf.value(QString::fromUtf8(r.po) + QLatin1Char('|') + QString::fromUtf8(r.mat));
        // The accepted quantity sets the amounts: GRR/26/010, 150 m of cable at 92, gives 13800,
        // excise 1725, sales tax 690 and octroi 276.
        const TaxAmounts t = taxesOn(l, r.accepted);
        ReceiptEntry e;
        e.poNo = QString::fromUtf8(r.po);
        e.poDate = orderDate.value(e.poNo);
        e.grrNo = QString::fromUtf8(r.grr);
        e.matCode = QString::fromUtf8(r.mat);
        e.receiptDate = day(r.month, r.dayOfMonth);
        e.qtyRecd = text(r.received);
        e.qtyAccepted = text(r.accepted);
        e.rate = text(l.rate);
        e.exTax = text(t.excise);
        e.salesTax = text(t.salesTax);
        e.customs = text(t.customs);
        e.octroi = text(t.octroi);
        e.othTaxDesc = t.otherName;
        e.othTax = text(t.other);
        e.location = QString::fromUtf8(r.location);
        // An empty batch text leaves the batch and its date unset, so only batched receipts carry
        // a batch date.
        if (*r.batch) {
            e.batch = QString::fromUtf8(r.batch);
            e.batchDate = QDate(r.batchYear, r.batchMonth, r.batchDay);
        }
        refuseIf(MaterialReceipts::check(e), e.grrNo);
        const GrrMatch match = receipts.resolve(e);
        // Any existing match for this GRR counts as a clash: every demonstration receipt must be
        // new and saved outright.
        if (match.kind != GrrMatch::Kind::None
            || receipts.save(e, match) != MaterialReceipts::Outcome::Saved)
            throw DbError(what(), QStringLiteral("%1: %2").arg(e.grrNo, MaterialReceipts::sameGrrMessage()));
    }

    // Issues come after every receipt, so they can draw on received stock as well as on opening
    // balances.
    for (const Issue &is : issues())
        issue(db, is);

    // Four idlers came back unused from the conveyor issue of April, onto the
    // receipt they were drawn from.
    MaterialReturns returns(db);
    // TR-IDL-600 on GRR/26/017: 30 received, 24 issued on MIR/26/004, and 4 of those returned.
    ReturnEntry back;
    back.mrn = QStringLiteral("MRN/26/001");
    back.mirNo = QStringLiteral("MIR/26/004");
    back.grrNo = QStringLiteral("GRR/26/017");
    back.matCode = QStringLiteral("TR-IDL-600");
    back.qty = text(4);
    back.returnedOn = day(4, 28);
    back.returnedBy = QStringLiteral("Suresh Patil");
    refuseIf(returns.check(back), back.mrn);
    // Any outcome but Returned stops the fill, reported with the MoreThanIssued message.
    if (returns.save(back) != MaterialReturns::Outcome::Returned)
        throw DbError(what(), MaterialReturns::message(MaterialReturns::Outcome::MoreThanIssued, back));
}

} // namespace DemoStores
