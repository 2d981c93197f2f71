#pragma once
#include <QSqlDatabase>

// The demonstration firm's products, their bills, the customer projects and
// the production program.
// Part of the demonstration firm; runs inside the caller's transaction.
namespace DemoPlanning {
void fill(const QSqlDatabase &mainStore);
}
