#pragma once
#include <QSqlDatabase>

// The demonstration firm's stores: units, categories, materials with their
// opening stock, vendors, purchase orders, receipts, issues and a return.
// Part of the demonstration firm; runs inside the caller's transaction.
namespace DemoStores {
void fill(const QSqlDatabase &mainStore);
}
