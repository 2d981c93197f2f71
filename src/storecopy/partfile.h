#pragma once
#include <QString>
#include <QTemporaryFile>

// A copy being written beside its destination as ".NAME.XXXXXX.part": the
// destination is replaced only by putInPlace() once the copy is complete, so
// a failed backup never leaves half a file behind, and the part file goes
// with this object unless it was put in place. Made on the destination's own
// disk, so putting it in place is a rename, never a second copy.
class PartFile
{
public:
    // Makes the empty part file beside `target`. False with `error` when the
    // folder is missing (`missingFolder`, %1 the folder, or the system's
    // words) or cannot be written.
    bool create(const QString &target, QString *error, const QString &missingFolder = QString());
    QString path() const { return m_file.fileName(); }
    // Makes the part file readable and writable by its owner only, then
    // renames it over `target`. Empty when done, else why not.
    QString putInPlace(const QString &target);

private:
    QTemporaryFile m_file;
};
