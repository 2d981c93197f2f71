#pragma once
#include <QSqlDatabase>

// The demonstration firm's estimation catalogue and the effort estimate of
// its hydraulic press project.
// Part of the demonstration firm; runs inside the caller's transaction.
namespace DemoEstimation {
void fill(const QSqlDatabase &mainStore);
}
