#pragma once
#include <QSqlDatabase>

// Fills a new main store with a small demonstration firm.
namespace DemoData {
void fill(const QSqlDatabase &mainStore);
}
