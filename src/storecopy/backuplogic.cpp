#include "storecopy/backuplogic.h"

#include "storecopy/partfile.h"
#include "storecopy/serverbackup.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "db/sqlitefile.h"
#include "base/session.h"
#include "base/storeevents.h"
#include "schema/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

int g_busyTimeout = Connections::kBusyTimeoutMs;

// A connection of its own to a store file, closed when it goes out of scope.
class OwnConnection
{
public:
    OwnConnection(const QString &path, Connections::Access access)
    {
        m_error = Connections::openFile(m_db, QStringLiteral("backup_cn"), path, access, g_busyTimeout);
    }
    ~OwnConnection() { Connections::close(m_db); }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;
    QSqlDatabase &db() { return m_db; }
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    QString m_error;
};

QString sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath() ? ca : QString();
}

// The path with its folder resolved (links, "..") even when the file itself
// does not exist yet, so two spellings of one place compare equal.
QString resolved(const QString &path)
{
    const QFileInfo fi(path);
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? fi.absoluteFilePath() : QDir(folder).filePath(fi.fileName());
}

// A store of the data folder, or one of the files SQLite keeps beside it,
// that `path` names; empty when it names none. Writing a backup there would
// destroy a store in use.
QString storeFileNamed(const QString &path)
{
    const QString target = resolved(path);
    for (const QString &store : {Session::mainStorePath(), Session::reportStorePath()})
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            const QString file = store + QLatin1String(suffix);
            if (resolved(file) == target || !sameFile(file, path).isEmpty())
                return QFileInfo(store).fileName();
        }
    return QString();
}

const int kSafetyCopiesKept = 5;
const QString kSafetyPrefix = QStringLiteral(".before-restore-");

// "yyyyMMdd-HHmmss" and, for a second copy within that second, "-2", "-3"...
// as a key that sorts in the order the copies were made.
QString safetyOrder(const QString &fileName, const QString &prefix)
{
    const QString rest = fileName.mid(prefix.size());
    const QString stamp = rest.left(15);
    const int n = rest.size() > 16 ? rest.mid(16).toInt() : 1;
    return stamp + QStringLiteral("-%1").arg(n, 6, 10, QLatin1Char('0'));
}

// A name no earlier copy has, even for several restores in the same second:
// a later copy of that second numbers past every copy still there, so the
// names also sort in the order the copies were made.
QString newSafetyCopyPath(const QString &live)
{
    const QString base = live + kSafetyPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QFileInfo fi(base);
    int last = 0;
    for (const QString &name : QDir(fi.absolutePath()).entryList({fi.fileName() + QLatin1Char('*')}, QDir::Files)) {
        const QString rest = name.mid(fi.fileName().size());
        last = std::max(last, rest.isEmpty() ? 1 : rest.mid(1).toInt());
    }
    return last == 0 ? base : base + QStringLiteral("-%1").arg(last + 1);
}

// Keeps the newest few safety copies of `live`, so they do not fill the disk.
void pruneSafetyCopies(const QString &live)
{
    const QFileInfo fi(live);
    const QString prefix = fi.fileName() + kSafetyPrefix;
    QDir dir(fi.absolutePath());
    QStringList copies = dir.entryList({prefix + QLatin1Char('*')}, QDir::Files);
    std::sort(copies.begin(), copies.end(), [&](const QString &a, const QString &b) {
        return safetyOrder(a, prefix) > safetyOrder(b, prefix);
    });
    for (int i = kSafetyCopiesKept; i < copies.size(); ++i)
        dir.remove(copies.at(i));
}

QString quoted(const QString &identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Writes a consistent snapshot of the database of `db` to `target`,
// replacing a file of that name only once the snapshot is complete.
QString snapshot(QSqlDatabase &db, const QString &target)
{
    if (QFileInfo(target).isDir())
        return QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(EISDIR)));
    PartFile part;
    QString error;
    if (!part.create(target, &error))
        return error;
    error = SqliteFile::copyInto(db, part.path());
    return error.isEmpty() ? part.putInPlace(target) : error;
}

QString checkOpenStore(QSqlDatabase &db)
{
    if (const QString why = SqliteFile::integrityProblem(db); !why.isEmpty())
        return why;
    QStringList present;
    try {
        present = SqliteFile::tables(db);
    } catch (const DbError &e) {
        return e.dbText();
    }
    QStringList missing;
    for (const QString &table : BackupLogic::requiredTables())
        if (!present.contains(table, Qt::CaseInsensitive))
            missing << table;
    if (!missing.isEmpty())
        return QStringLiteral("Tables of this program are missing: %1").arg(missing.join(QStringLiteral(", ")));
    return QString();
}

// Every table of the live store gets the rows of the same table of the file
// attached as `src` (by the columns both have). A table the file lacks (a
// backup from before the table existed) keeps its rows: emptying it would
// lose data the backup never held. Returns those tables. Runs inside the
// caller's transaction.
QStringList replaceRows(const QSqlDatabase &db)
{
    QStringList kept;
    const QStringList sourceTables = SqliteFile::tables(db, QStringLiteral("src"));
    for (const QString &table : SqliteFile::tables(db, QStringLiteral("main"))) {
        QString from;
        for (const QString &t : sourceTables)
            if (t.compare(table, Qt::CaseInsensitive) == 0)
                from = t;
        QStringList common;
        if (!from.isEmpty()) {
            const QStringList theirs = SqliteFile::columns(db, QStringLiteral("src"), from);
            for (const QString &c : SqliteFile::columns(db, QStringLiteral("main"), table))
                for (const QString &o : theirs)
                    if (c.compare(o, Qt::CaseInsensitive) == 0)
                        common << quoted(c);
        }
        if (common.isEmpty()) {
            // SQLite's own counters follow the rows restored; nobody needs
            // to hear of them.
            if (table != QLatin1String("sqlite_sequence"))
                kept << table;
            continue;
        }
        Db::exec(db, QStringLiteral("delete from main.%1").arg(quoted(table)), {},
                 QStringLiteral("Emptying %1").arg(table));
        const QString cols = common.join(QStringLiteral(", "));
        Db::exec(db, QStringLiteral("insert into main.%1 (%2) select %2 from src.%3").arg(quoted(table), cols, quoted(from)),
                 {}, QStringLiteral("Restoring %1").arg(table));
    }
    return kept;
}

// The server's store is replaced only once the file is known to be a backup
// and a copy of what it replaces is in the data folder.
BackupLogic::Result restoreServer(const ServerConfig &server, const QString &source)
{
    BackupLogic::Result r;
    r.error = ServerBackup::check(source);
    if (!r.error.isEmpty())
        return r;
    const QString live = QDir(Session::dataDir()).filePath(QStringLiteral("tarv-server"));
    const QString safety = newSafetyCopyPath(live);
    const ServerBackup::Outcome copy = ServerBackup::backup(server, safety);
    if (!copy.error.isEmpty()) {
        r.error = QStringLiteral("Keeping a copy of the current database: %1").arg(copy.error);
        return r;
    }
    const ServerBackup::Outcome done = ServerBackup::restore(server, source);
    if (!done.error.isEmpty()) {
        QFile::remove(safety);
        r.error = done.error;
        return r;
    }
    r.ok = true;
    r.method = done.method;
    r.keptTables = done.keptTables;
    r.safetyCopy = safety;
    pruneSafetyCopies(live);
    emit StoreEvents::instance()->storeReplaced();
    return r;
}

} // namespace

QStringList BackupLogic::requiredTables()
{
    // The tables every version of the store has had; a backup from an older
    // version may lack tables added since, and is still a store of ours.
    QStringList required{QStringLiteral("emp_table"), QStringLiteral("fmrp_lables"),
                         QStringLiteral("Tvqep_CompanyDetails")};
    const QStringList kept{QStringLiteral("master_matl"), QStringLiteral("matl_receipts")};
    for (const auto &t : Schema::mainStoreTables())
        if (kept.contains(t.name, Qt::CaseInsensitive))
            required << t.name;
    return required;
}

void BackupLogic::setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
}

BackupLogic::Result BackupLogic::backup(const QString &destination)
{
    Result r;
    const QString live = Session::mainStorePath();
    if (!sameFile(destination, live).isEmpty()) {
        r.error = QStringLiteral("%1 is the live database itself; choose another place for the backup.").arg(destination);
        return r;
    }
    if (const QString store = storeFileNamed(destination); !store.isEmpty()) {
        r.error = QStringLiteral("%1 is part of the database %2 in use; choose another place for the backup.")
                      .arg(destination, store);
        return r;
    }
    if (const auto server = Db::mainStoreServer(Session::dataDir())) {
        const ServerBackup::Outcome b = ServerBackup::backup(*server, destination);
        r.error = b.error;
        r.method = b.method;
        r.ok = r.error.isEmpty();
        return r;
    }
    OwnConnection cn(live, Connections::Access::ReadWrite);
    if (!cn.error().isEmpty()) {
        r.error = cn.error();
        return r;
    }
    r.error = snapshot(cn.db(), destination);
    r.ok = r.error.isEmpty();
    return r;
}

QString BackupLogic::checkStore(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, f.errorString());
    f.close();
    OwnConnection cn(path, Connections::Access::ReadOnly);
    if (!cn.error().isEmpty())
        return cn.error();
    return checkOpenStore(cn.db());
}

BackupLogic::Result BackupLogic::restore(const QString &source)
{
    Result r;
    const QString live = Session::mainStorePath();
    if (!sameFile(source, live).isEmpty()) {
        r.error = QStringLiteral("%1 is the live database itself; choose a backup copy.").arg(source);
        return r;
    }
    QFile f(source);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("%1: %2").arg(source, f.errorString());
        return r;
    }
    f.close();
    if (const auto server = Db::mainStoreServer(Session::dataDir()))
        return restoreServer(*server, source);

    // A snapshot of the chosen file next to the live store: checked, then
    // read from, without ever writing to the user's file.
    PartFile staged;
    {
        OwnConnection src(source, Connections::Access::ReadOnly);
        if (!src.error().isEmpty()) {
            r.error = src.error();
            return r;
        }
        const QString why = checkOpenStore(src.db());
        if (!why.isEmpty()) {
            r.error = QStringLiteral("%1 is not a database of this program.\n%2").arg(source, why);
            return r;
        }
        if (!staged.create(live + QStringLiteral(".restore"), &r.error))
            return r;
        r.error = SqliteFile::copyInto(src.db(), staged.path());
        if (!r.error.isEmpty())
            return r;
    }

    OwnConnection cn(live, Connections::Access::ReadWrite);
    if (!cn.error().isEmpty()) {
        r.error = cn.error();
        return r;
    }
    const QString safety = newSafetyCopyPath(live);
    bool attached = false;
    try {
        Db::exec(cn.db(), QStringLiteral("ATTACH DATABASE ? AS src"), {staged.path()},
                 QStringLiteral("Opening the restored copy"));
        attached = true;
        // Holding the write lock, nobody can commit between the safety copy
        // and the replacement: the copy is exactly what gets replaced.
        Transaction t(cn.db(), QStringLiteral("Restoring the database"));
        {
            QSqlDatabase other;
            QString why = Connections::openSecond(other, QStringLiteral("backup_safety"), cn.db(), g_busyTimeout);
            if (why.isEmpty())
                why = snapshot(other, safety);
            Connections::close(other);
            if (!why.isEmpty())
                throw DbError(QStringLiteral("Keeping a copy of the current database"), why);
        }
        r.keptTables = replaceRows(cn.db());
        t.commit();
    } catch (const DbError &e) {
        r.error = e.dbText().isEmpty() ? e.doing() : e.dbText();
        QFile::remove(safety);
    }
    if (attached) {
        QSqlQuery q(cn.db());
        q.exec(QStringLiteral("DETACH DATABASE src"));
    }
    if (!r.error.isEmpty())
        return r;
    r.ok = true;
    r.safetyCopy = safety;
    pruneSafetyCopies(live);
    emit StoreEvents::instance()->storeReplaced();
    return r;
}

int BackupLogic::safetyCopiesKept()
{
    return kSafetyCopiesKept;
}
