#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

struct ServerConfig;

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

// Creates a data folder whose main store is the database tarv on the
// PostgreSQL server `server` names: every table and the delivered rows there,
// the report store in the folder, and servername.cfg holding the user and the
// server but never the password. The database must exist and hold none of the
// main store's tables. Returns an empty string on success, otherwise why
// nothing was created (neither on the server nor in the folder).
QString createServerFolder(const QString &dir, const ServerConfig &server);

// Adds a user (password hashed). Returns an empty string or the reason.
QString addUser(const QString &dir, int empid, const QString &name, const QString &userid,
                const QString &password, const QString &role);

} // namespace StoreSetup
