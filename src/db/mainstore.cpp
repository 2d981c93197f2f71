/*
 * Finds a data folder's main store: its tarv.mdb file when that exists, otherwise the server that
 * servername.cfg names.
 */
#include "db/mainstore.h"

#include <QDir>
#include <QFileInfo>

namespace Db {

namespace {
QString mainStoreFile(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("tarv.mdb"));
}
} // namespace

std::optional<ServerConfig> mainStoreServer(const QString &dataDir)
{
    if (QFileInfo::exists(mainStoreFile(dataDir)))
        return std::nullopt;
    // A file that names no server gives nothing, but a refused line still comes back.
    return ServerConfig::read(dataDir);
}

bool hasMainStore(const QString &dataDir)
{
    return QFileInfo(mainStoreFile(dataDir)).isFile() || mainStoreServer(dataDir).has_value();
}

} // namespace Db
