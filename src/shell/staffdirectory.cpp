/*
 * Holds one process-wide reader and forwards employee-name requests to it; empty until a reader is
 * provided.
 */
#include "shell/staffdirectory.h"

namespace {
StaffDirectory::Reader g_reader = nullptr;
}

namespace StaffDirectory {

void provide(Reader reader)
{
    g_reader = reader;
}

QStringList employeeNames(const QSqlDatabase &db)
{
    return g_reader ? g_reader(db) : QStringList();
}

} // namespace StaffDirectory
