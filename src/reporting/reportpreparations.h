#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

#include "base/progress.h"
#include "reporting/reportrequest.h"

// Some layouts read what a computation writes first: the stock valuation into
// the scratch table, the ledger, issue costs, the consolidation run. Each area
// tells here which layouts need which computation; the report screens and the
// set-up tool's `report` command then run the same step with the same
// parameters before rendering, so a report never shows what an earlier run
// left behind.
struct PreparationContext
{
    QSqlDatabase mainStore;     // tarv.mdb
    QSqlDatabase scratchStore;  // tarvreps.mdb
    ReportRequest request;      // the layout and its parameters by position
    Progress *progress = nullptr; // nullptr: reports nowhere
};

// Runs the computation; returns the message to show instead of the report when
// it cannot be done (nothing when the layout may be shown). Store failures are
// thrown as DbError.
using LayoutPreparation = std::function<std::optional<QString>(const PreparationContext &)>;

namespace ReportPreparations {

// Names the computation a layout needs (layout named as screens give it:
// "\psl_rpt.rpt", "psl_rpt.rpt" and "psl_rpt" are one layout) and the store
// the layout then reads: the scratch store unless said otherwise.
void add(const QString &layout, LayoutPreparation preparation);
void add(const QString &layout, ReportRequest::Store reads, LayoutPreparation preparation);

// The computation for a layout; nothing when it reads the stores as they are.
std::optional<LayoutPreparation> find(const QString &layout);
// The store a prepared layout reads; nothing for a layout without a computation.
std::optional<ReportRequest::Store> storeOf(const QString &layout);

// Runs the layout's computation if it has one.
std::optional<QString> runFor(const PreparationContext &context);

} // namespace ReportPreparations
