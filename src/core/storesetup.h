#pragma once
#include <QString>

// Creates a data folder: both stores with every table, the delivered label
// nomenclature rows and, on request, a demonstration firm.
namespace StoreSetup {

// Returns an empty string on success, otherwise why nothing was created.
// An existing store in the folder is never touched.
QString createDataFolder(const QString &dir, bool demo);

// Adds a user (password hashed). Returns an empty string or the reason.
QString addUser(const QString &dir, int empid, const QString &name, const QString &userid,
                const QString &password, const QString &role);

} // namespace StoreSetup
