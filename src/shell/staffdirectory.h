#pragma once
#include <QSqlDatabase>
#include <QStringList>

// The firm's employees, as the owner of the users table lists them. Areas that
// name an employee (who took material, who brought it back) ask here and never
// read emp_table themselves: the table belongs to admin, which the areas may
// not include, so admin hands its reader over when it registers its screens,
// as the areas hand over theirs.
namespace StaffDirectory {

using Reader = QStringList (*)(const QSqlDatabase &db);

void provide(Reader reader);

// The employees' names in the users table's order; empty while admin has
// provided no reader.
QStringList employeeNames(const QSqlDatabase &db);

} // namespace StaffDirectory
