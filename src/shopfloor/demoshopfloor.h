#pragma once
#include <QSqlDatabase>

// The demonstration firm's operations, facilities, workstations, operation
// times and the workflow of its made-in-house parts.
// Part of the demonstration firm; runs inside the caller's transaction.
namespace DemoShopfloor {
void fill(const QSqlDatabase &mainStore);
}
