#pragma once
#include <QList>

#include "schema/tabledef.h"

// Each owner's file starts with who owns its tables and who else may name
// them in SQL (tests/layout/tst_tableowners checks src/ against the lines):
//   // owner: <folder>
//   // readers: <folder or folder/file.cpp> ...
//   // until moved: <readers whose SQL is still to move into the owner's logic>
// Three words stand for readers of every table: "reports", the layouts of
// src/reports/; "preparations", the computations a layout needs first; and
// "whole-store", the tools that copy or check a whole store:
// preparations: inventory_reports/stockvaluation.cpp inventory_reports/storesledger.cpp inventory_reports/issuecosting.cpp planning/mrpconsolidation.cpp
// whole-store: storecopy schema
// One function per area; each gathers the tables of its owners' files.
namespace Schema {
QList<Table> coreTables();            // users, labels, company details
QList<Table> storesTables();          // materials ... receipts, vendors
QList<Table> planningTables();        // products, bills, projects, program
QList<Table> estimationTables();      // catalogue, effort, material estimates
QList<Table> shopfloorTables();       // operations ... workflow
QList<Table> inventoryReportTables(); // scratch: dummy_report
QList<Table> mrpReportTables();       // scratch: rep_mrp, rep_mrp_qty, rep_mrp_bn, rep_mrp_exc, rep_plan_run, rep_plan, rep_plan_notice
QList<Table> loadReportTables();      // scratch: rep_load

// Users (admin), labels and company details (records).
QList<Table> userTables();          // emp_table
QList<Table> labelsCompanyTables(); // fmrp_lables, Tvqep_CompanyDetails

// Stores, one function per owner.
QList<Table> materialMasterTables();  // master_matl
QList<Table> unitsCategoriesTables(); // units_matl, matl_category
QList<Table> purchaseOrderTables();   // master_pos, po_items
QList<Table> stockRecordTables();     // matl_receipts
QList<Table> issueTables();           // matl_issues, mir_grrnos
QList<Table> returnTables();          // ferm_returns
QList<Table> vendorTables();          // pbook

// Planning.
QList<Table> productTables();           // products
QList<Table> productBomTables();        // fmrp_bom
QList<Table> subassemblyBomTables();    // fmrp_bom_assly
QList<Table> projectTables();           // fmrp_cust_ord, co_items
QList<Table> productionProgramTables(); // fmrp_prod_pgm
QList<Table> leadTimeTables();          // fmrp_lead_time

// Estimation.
QList<Table> estimationCatalogueTables(); // tvqep_task_master
QList<Table> effortEstimationTables();    // tvqep_task_values, est_summary
QList<Table> materialEstimationTables();  // est_products, matl_estimation

// Shop floor.
QList<Table> operationsFacilitiesTables(); // tarv_ops, tarv_facilities
QList<Table> workstationTables();          // tarv_wstns, tarv_ops2stns
QList<Table> workflowTables();             // tarv_workflow
}
