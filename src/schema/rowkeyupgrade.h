#pragma once
#include <QString>
#include <QStringList>

// Data folders made before the main-store tables had a key column of their
// own (`id`) addressed rows by SQLite's hidden rowid. The first open by this
// version converts such a store in place: a copy of the file as it was is kept
// beside it, then every main-store table lacking the key is rebuilt with `id`
// holding its old rowid values, its other columns, rows, indexes and triggers
// unchanged, all in one transaction. The report store is never touched.
//
// Nothing here shows a message: the outcome says what to tell the user, and
// the program (or the set-up tool) tells it.
namespace RowKeyUpgrade {

struct Outcome
{
    bool ok = true;          // false: the store was left exactly as it was
    QString message;         // for the user: what was done and where the copy is, or
                             // why nothing was done; empty when nothing was needed
    QString safetyCopy;      // the copy kept, after an upgrade
    QStringList tables;      // the tables converted
};

// Converts the main store at `mainStorePath` when it needs it. A store that
// needs nothing is only looked at (one query). A missing file is left for the
// ordinary opening to report.
Outcome run(const QString &mainStorePath);

// The name the copy gets: `tarv.mdb.before-row-keys`, or with "-2", "-3" ...
// when an earlier copy has that name (a copy is never overwritten).
QString safetyCopyPath(const QString &mainStorePath);

} // namespace RowKeyUpgrade
