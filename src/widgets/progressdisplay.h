#pragma once
#include <QApplication>
#include <QString>

#include "base/preparationprogress.h"

class QLabel;
class QLineEdit;

// How a screen shows a long computation (consolidation, ledger, costing): its
// status caption and running count, repainted as the count moves, hidden when
// the computation ends (a negative count).
namespace ProgressDisplay {
void show(QLabel *caption, QLineEdit *count, const QString &status, int n);
// The callback a logic class reports to.
PreparationProgress on(QLabel *caption, QLineEdit *count);
} // namespace ProgressDisplay

// The hourglass for as long as a computation lasts, whichever way it ends.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
