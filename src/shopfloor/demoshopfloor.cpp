/*
 * Writes the demonstration firm's shop-floor master data from constant arrays into five tables:
 * operation codes with descriptions, facilities with locations, workstations with their working
 * time, the times of each operation on each workstation that can do it, and the ordered operations
 * of each item. The arrays refer to one another only by text, so a facility, workstation or
 * operation code must be spelled identically wherever it appears. Each array element becomes one
 * row through one put call, in array order.
 */
#include "shopfloor/demoshopfloor.h"

#include "db/demorows.h"

#include <QHash>
#include <iterator>
#include <utility>

namespace DemoShopfloor {

namespace {

using namespace DemoRows;


// One shift in assembly against two in fabrication and painting: the open
// program's assembly overloads AS-1 in one week (Workstation Load), and
// AS-2 is there to take some of it.
struct Station
{
    // facility must match a name that fill writes to tarv_facilities; name is the workstation
    // within that facility.
    const char *facility, *name;
    // Hours per working day, 16 or 8, read by the comment above as two shifts or one.
    double hours;
    int days;
    // Weekly off days: the six-day stations have one, in off, with off2 empty; the five-day
    // stations have two.
    const char *off, *off2;
};

const Station kStations[] = {
    {"Fabrication Shop", "Plasma Table PT-1", 16, 6, "Sunday", ""},
    {"Fabrication Shop", "Welding Bay WB-1", 16, 6, "Sunday", ""},
    {"Fabrication Shop", "Welding Bay WB-2", 8, 5, "Saturday", "Sunday"},
    {"Machine Shop", "CNC Lathe L-1", 16, 6, "Sunday", ""},
    {"Machine Shop", "Radial Drill RD-1", 8, 6, "Sunday", ""},
    {"Paint Shop", "Paint Booth PB-1", 16, 6, "Sunday", ""},
    {"Assembly Bay", "Assembly Station AS-1", 8, 6, "Sunday", ""},
    {"Assembly Bay", "Assembly Station AS-2", 8, 5, "Saturday", "Sunday"},
};

struct OpTime
{
    // Together these name one entry of kStations, and opcode names one of the operations that fill
    // writes.
    const char *opcode, *facility, *station;
    double stdTime, setupTime, waitTime;
    // Only OP-WLD and OP-ASM have two stations, told apart by preference 1 and 2; every other
    // operation has a single station at preference 1.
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
    // The second station is slower: assembly goes there when AS-1 is full.
    {"OP-ASM", "Assembly Bay", "Assembly Station AS-2", 540, 30, 60, 2},
};

struct Step
{
    // item is a product or a made-in-house part, and opcode is one of the operations that fill
    // writes.
    const char *item, *opcode;
    // Sequences run 10, 20, 30, 40 within an item. qty is stored as tarv_qty and is 1 everywhere
    // except two cutting steps, which have 2 and 6.
    int sequence, qty;
};

// Every product and every made-in-house item of the bills has its routing.
const Step kWorkflow[] = {
    {"Belt Conveyor BC-600", "OP-ASM", 10, 1},   {"Belt Conveyor BC-600", "OP-PNT", 20, 1},
    {"Conveyor Frame", "OP-CUT", 10, 1},         {"Conveyor Frame", "OP-WLD", 20, 1},
    {"Conveyor Frame", "OP-DRL", 30, 1},         {"Conveyor Frame", "OP-PNT", 40, 1},
    {"Drive Unit", "OP-DRL", 10, 1},             {"Drive Unit", "OP-ASM", 20, 1},
    {"Drive Pulley Assembly", "OP-WLD", 10, 1},  {"Drive Pulley Assembly", "OP-TRN", 20, 1},
    {"Drive Pulley Assembly", "OP-ASM", 30, 1},  {"Pulley Shaft", "OP-CUT", 10, 1},
    {"Pulley Shaft", "OP-TRN", 20, 1},           {"Pulley Shaft", "OP-DRL", 30, 1},
    {"Hydraulic Press HP-50", "OP-ASM", 10, 1},  {"Hydraulic Press HP-50", "OP-PNT", 20, 1},
    {"Press Frame", "OP-CUT", 10, 1},            {"Press Frame", "OP-WLD", 20, 1},
    {"Press Frame", "OP-DRL", 30, 1},            {"Press Frame", "OP-PNT", 40, 1},
    {"Hydraulic Power Pack", "OP-ASM", 10, 1},   {"Hydraulic Power Pack", "OP-PNT", 20, 1},
    {"Oil Tank Assembly", "OP-CUT", 10, 1},      {"Oil Tank Assembly", "OP-WLD", 20, 1},
    {"Oil Tank Assembly", "OP-ASM", 30, 1},      {"Tank Filter Unit", "OP-CUT", 10, 2},
    {"Tank Filter Unit", "OP-WLD", 20, 1},       {"Screw Feeder SF-300", "OP-ASM", 10, 1},
    {"Screw Feeder SF-300", "OP-PNT", 20, 1},    {"Feeder Trough", "OP-CUT", 10, 1},
    {"Feeder Trough", "OP-WLD", 20, 1},          {"Feeder Trough", "OP-PNT", 30, 1},
    {"Screw Flight Assembly", "OP-CUT", 10, 6},  {"Screw Flight Assembly", "OP-TRN", 20, 1},
    {"Screw Flight Assembly", "OP-WLD", 30, 1},  {"Screw Flight Assembly", "OP-TRN", 40, 1},
};

} // namespace

// Each later table refers by text to values an earlier one wrote, so the writes go operations,
// facilities, workstations, operation times, then workflow.
void fill(const QSqlDatabase &db)
{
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
    // Each Row() call chain pairs a column with its value. Hours and days are written as numbers
    // and the off days as text, with off2 empty for stations that have only one off day.
    for (const Station &w : kStations)
        put(db, "tarv_wstns", Row()("tarv_facility", w.facility)("tarv_wstn", w.name)("tarv_hrs", w.hours)
                                   ("tarv_days", w.days)("tarv_woff", w.off)("tarv_woff2", w.off2));
    for (const OpTime &t : kOpTimes)
        put(db, "tarv_ops2stns", Row()("tarv_opcode", t.opcode)("tarv_facility", t.facility)("tarv_wstn", t.station)
                                      ("tarv_stdtime", t.stdTime)("tarv_setup_time", t.setupTime)
                                      ("tarv_wait_time", t.waitTime)("tarv_pref", t.preference));
    // An item may use the same operation twice at different sequences, as Screw Flight Assembly
    // does with OP-TRN at 20 and 40.
    for (const Step &st : kWorkflow)
        put(db, "tarv_workflow", Row()("tarv_sub_assly", st.item)("tarv_opcode", st.opcode)("tarv_seqs", st.sequence)
                                      ("tarv_qty", st.qty));
}

} // namespace DemoShopfloor
