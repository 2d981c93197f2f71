/*
 * Makes an empty part file in the destination's own folder, then gives it owner-only permissions
 * and renames it over the destination. create() must succeed before path() names a real file or
 * putInPlace() can work. The QTemporaryFile deletes the part file when the object is destroyed,
 * unless putInPlace() has turned that off.
 */
#include "storecopy/partfile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

bool PartFile::create(const QString &target, QString *error, const QString &missingFolder)
{
    const QFileInfo fi(target);
    if (!QFileInfo(fi.absolutePath()).isDir()) {
        *error = missingFolder.isEmpty()
            ? QStringLiteral("%1: %2").arg(fi.absolutePath(), QString::fromLocal8Bit(std::strerror(ENOENT)))
            : missingFolder.arg(fi.absolutePath());
        return false;
    }
    // For a target of /backups/a.mdb the part file is /backups/.a.mdb.XXXXXX.part, with the X's
    // filled in by QTemporaryFile; being on the same disk makes the later rename a move, not a
    // copy.
    m_file.setFileTemplate(QDir(fi.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX.part").arg(fi.fileName())));
    if (!m_file.open()) {
        *error = QStringLiteral("%1: %2").arg(fi.absolutePath(), m_file.errorString());
        return false;
    }
    // Closing releases the handle so another writer can open the path, while the file itself stays
    // on disk.
    m_file.close();
    return true;
}

QString PartFile::putInPlace(const QString &target)
{
    // A copy of a store holds the users' password hashes: for its owner's
    // eyes only, whatever wrote it (SQLite and pg_dump make files others may
    // read) and whatever the umask.
    std::error_code ec;
    std::filesystem::permissions(std::filesystem::path(m_file.fileName().toStdString()),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    if (ec)
        return QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(ec.message().c_str()));
    std::filesystem::rename(std::filesystem::path(m_file.fileName().toStdString()),
                            std::filesystem::path(target.toStdString()), ec);
    if (ec)
        return QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(ec.message().c_str()));
    // Once renamed, the path is the target; without this the destructor would remove the finished
    // backup.
    m_file.setAutoRemove(false);
    return QString();
}
