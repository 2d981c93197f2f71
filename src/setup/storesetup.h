#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Creates a data folder: both stores with every table, the delivered label
// nomenclature rows and, on request, a demonstration firm.
namespace StoreSetup {

// Writes a demonstration firm into a freshly created main store. The firm's
// rows belong to the areas, so the caller (the set-up tool) supplies it.
using DemoFiller = std::function<void(const QSqlDatabase &mainStore)>;

// Returns an empty string on success, otherwise why nothing was created.
// An existing store in the folder is never touched. With `demo` set, it fills
// the main store after the label rows; a failure there leaves no folder behind.
QString createDataFolder(const QString &dir, const DemoFiller &demo = {});

// Adds a user (password hashed). Returns an empty string or the reason.
QString addUser(const QString &dir, int empid, const QString &name, const QString &userid,
                const QString &password, const QString &role);

} // namespace StoreSetup
