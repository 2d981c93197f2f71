#pragma once
#include <QList>

#include "schema/tabledef.h"

// One function per area; each gathers the tables of its owners' files.
namespace Schema {
QList<Table> coreTables();            // users, labels, company details
QList<Table> storesTables();          // materials ... receipts, vendors
QList<Table> planningTables();        // products, bills, projects, program
QList<Table> estimationTables();      // catalogue, effort, material estimates
QList<Table> shopfloorTables();       // operations ... workflow
QList<Table> inventoryReportTables(); // scratch: dummy_report
QList<Table> mrpReportTables();       // scratch: rep_mrp, rep_mrp_qty, rep_mrp_bn
}
