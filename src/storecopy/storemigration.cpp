/*
 * Moves a folder's SQLite main store to a PostgreSQL server in stages that can each be undone.
 * toServer checks the folder, the user id and the host, then holds tarv.mdb through HeldSource and
 * opens the server. It refuses a database that already has main-store tables or a text-folding
 * problem, and otherwise copies every table with TableCopier inside one server transaction. Only
 * after that commit does it write servername.cfg and rename tarv.mdb, through ConfigWrite and
 * FileMove, whose destructors undo their step unless keep() was called; when either throws,
 * emptyServer drops the committed tables again. A DbError from any step inside the try ends up as
 * a masked message in Outcome.error.
 */
#include "storecopy/storemigration.h"

#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"
#include "db/sqlitefile.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace {

// The main store's file name inside a data folder; toServer looks for it, and keptName builds the
// renamed copy's name from it.
const QString kMainFile = QStringLiteral("tarv.mdb");

// The folder's own store, held so that nobody writes to it while it is copied.
class HeldSource
{
public:
    // why() stays empty only when both the open and the exclusive hold succeed; a failed open
    // returns before any hold is made, so m_hold stays empty.
    explicit HeldSource(const QString &path)
    {
        m_why = Connections::openFile(m_db, QStringLiteral("migration_source"), path);
        if (!m_why.isEmpty())
            return;
        m_hold.emplace(m_db, 3000);
        if (!m_hold->why().isEmpty())
            m_why = QStringLiteral("%1 is open in another window or program; close every window of "
                                   "Quellora that works on this folder and try again (%2).")
                        .arg(path, m_hold->why());
    }
    // The hold, made on m_db, is dropped before m_db is closed.
    ~HeldSource()
    {
        m_hold.reset();
        Connections::close(m_db);
    }
    HeldSource(const HeldSource &) = delete;
    HeldSource &operator=(const HeldSource &) = delete;

    QString why() const { return m_why; }
    const QSqlDatabase &db() const { return m_db; }
    // Tells the hold that the file now has another name; does nothing when no hold was ever taken.
    void moved()
    {
        if (m_hold)
            m_hold->moved();
    }

private:
    QSqlDatabase m_db;
    QString m_why;
    // Optional so that the hold is built only after the open succeeded, and can be reset
    // explicitly before the connection closes.
    std::optional<SqliteFile::ExclusiveHold> m_hold;
};

// servername.cfg written, and put back as it was unless kept.
class ConfigWrite
{
public:
    // The old contents are kept only when the file could be opened for reading, so the destructor
    // knows whether to restore or remove. QSaveFile leaves either the old file or the complete new
    // line on disk. A throw here means no destructor runs, which is right, since commit() never
    // succeeded.
    ConfigWrite(const QString &path, const ServerConfig &server) : m_path(path)
    {
        QFile old(path);
        m_existed = old.open(QIODevice::ReadOnly);
        if (m_existed)
            m_before = old.readAll();
        old.close();
        QSaveFile cfg(path);
        if (!cfg.open(QIODevice::WriteOnly | QIODevice::Text)
            || cfg.write((server.lineWithoutPassword() + QLatin1Char('\n')).toUtf8()) < 0 || !cfg.commit())
            throw DbError(QStringLiteral("Writing %1").arg(path), cfg.errorString());
        m_written = true;
    }
    // Without keep(): a servername.cfg that did not exist before is removed, and one that did gets
    // its earlier bytes back.
    ~ConfigWrite()
    {
        if (!m_written || m_keep)
            return;
        if (!m_existed) {
            QFile::remove(m_path);
            return;
        }
        QSaveFile cfg(m_path);
        if (cfg.open(QIODevice::WriteOnly))
            cfg.write(m_before);
        cfg.commit();
    }
    ConfigWrite(const ConfigWrite &) = delete;
    ConfigWrite &operator=(const ConfigWrite &) = delete;
    void keep() { m_keep = true; }
    // True when a servername.cfg could be read before the write; toServer reports this as
    // Outcome.replacedConfig.
    bool replaced() const { return m_existed; }

private:
    QString m_path;
    QByteArray m_before;
    bool m_existed = false;
    bool m_written = false;
    bool m_keep = false;
};

// tarv.mdb under its new name, and back again unless kept.
class FileMove
{
public:
    // The rename happens at once; a failure throws, and only the new file name appears in the
    // message.
    FileMove(const QString &from, const QString &to) : m_from(from), m_to(to)
    {
        QFile f(from);
        if (!f.rename(to))
            throw DbError(QStringLiteral("Renaming %1 to %2").arg(from, QFileInfo(to).fileName()), f.errorString());
        m_done = true;
    }
    // Without keep() the file is renamed back to its old name.
    ~FileMove()
    {
        if (m_done && !m_keep)
            QFile::rename(m_to, m_from);
    }
    FileMove(const FileMove &) = delete;
    FileMove &operator=(const FileMove &) = delete;
    void keep() { m_keep = true; }

private:
    QString m_from;
    QString m_to;
    bool m_done = false;
    bool m_keep = false;
};

// Drops the main store's tables a migration has committed on the server,
// so that it holds none again and a later migration finds it free.
void emptyServer(const QSqlDatabase &serverDb)
{
    // A failure here is swallowed because the caller rethrows the original error, and that is the
    // message the user sees.
    try {
        Transaction tx(serverDb, QStringLiteral("Emptying the database on the server again"));
        QList<Schema::Table> tables = Schema::mainStoreTables();
        // Walks the table definitions from the last to the first.
        for (auto t = tables.crbegin(); t != tables.crend(); ++t)
            Db::execPlain(serverDb, QStringLiteral("DROP TABLE IF EXISTS %1").arg(t->name),
                          QStringLiteral("Emptying the database on the server again"));
        tx.commit();
    } catch (const DbError &) {
        // The folder is as it was, whatever the server kept; the message
        // of the step that failed says what to do.
    }
}

} // namespace

qint64 StoreMigration::Outcome::rows() const
{
    // Sums over the copied tables; 0 after a failure, since toServer clears the list.
    qint64 n = 0;
    for (const TableCopier::Copied &c : tables)
        n += c.rows;
    return n;
}

QString StoreMigration::keptName(const QString &dir)
{
    const QDir d(dir);
    const QString base = kMainFile + QStringLiteral(".migrated");
    QString name = base;
    // Suffixes start at -2. For example, with tarv.mdb.migrated and tarv.mdb.migrated-2 already
    // present, the result is tarv.mdb.migrated-3.
    for (int n = 2; QFileInfo::exists(d.filePath(name)); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

QString StoreMigration::occupiedServer(const QSqlDatabase &serverDb, const ServerConfig &server)
{
    QSet<QString> ours;
    // Names are lowered on both sides, because the server may report a table in another case than
    // its definition; the message keeps the server's spelling.
    for (const Schema::Table &t : Schema::mainStoreTables())
        ours.insert(t.name.toLower());
    QStringList found;
    for (const QString &t : Dialect(serverDb).tables(serverDb, QStringLiteral("Reading the tables on the server")))
        if (ours.contains(t.toLower()))
            found << t;
    if (found.isEmpty())
        return QString();
    // With five matching tables, for example, the message lists the first three and then "2 more".
    if (found.size() > 3)
        found = found.mid(0, 3) << QStringLiteral("%1 more").arg(found.size() - 3);
    return QStringLiteral("The database %1 on %2 already holds the tables of a main store (%3); "
                          "nothing was changed.")
        .arg(ServerConfig::databaseName(), server.server, found.join(QStringLiteral(", ")));
}

StoreMigration::Outcome StoreMigration::toServer(const QString &dir, const ServerConfig &server)
{
    Outcome out;
    const QDir d(dir);
    const QString mainPath = d.filePath(kMainFile);
    if (!QFileInfo(mainPath).isFile()) {
        // No tarv.mdb: a folder already on a server (Db::mainStoreServer answers) is told apart
        // from one that has no store at all.
        if (const auto already = Db::mainStoreServer(dir))
            out.error = QStringLiteral("The folder %1 keeps its main store on the server %2 already; nothing was changed.")
                            .arg(dir, already->server);
        else
            out.error = QStringLiteral("There is no main store %1 to move; nothing was changed.").arg(mainPath);
        return out;
    }
    if (server.userId.isEmpty() || server.userId.contains(QLatin1Char(','))) {
        out.error = QStringLiteral("The user id must not be empty nor contain a comma.");
        return out;
    }
    QString host;
    int port = 0;
    // hostAndPort writes its own reason into out.error when it fails.
    if (!server.hostAndPort(&host, &port, &out.error))
        return out;

    // The source is held before the server is touched, so no window can go on writing rows that
    // would miss the copy.
    HeldSource source(mainPath);
    if (!source.why().isEmpty()) {
        out.error = source.why();
        return out;
    }
    QSqlDatabase serverDb;
    const QString why = Connections::openServer(serverDb, QStringLiteral("migration_server"), server);
    if (!why.isEmpty()) {
        // The connection is closed even though opening it failed.
        Connections::close(serverDb);
        out.error = why;
        return out;
    }
    try {
        // Each check runs only while out.error is still empty, so the first refusal is the one
        // reported.
        out.error = occupiedServer(serverDb, server);
        if (out.error.isEmpty())
            out.error = server.masked(Dialect(serverDb).textFoldingProblem(serverDb, server.userId));
        if (out.error.isEmpty()) {
            {
                // A throw inside this block leaves it before commit(), so the outer catch reports
                // that nothing reached the server.
                Transaction tx(serverDb, QStringLiteral("Moving the main store to the server"));
                Schema::createMainStore(serverDb);
                TableCopier copier(source.db(), serverDb);
                // false: occupiedServer has just shown that none of these tables exists, so there
                // is nothing to empty.
                out.tables = copier.copyMainStore(false);
                // Tables of tarv.mdb outside the main store are reported, not copied.
                out.leftBehind = copier.foreignTables();
                tx.commit();
            }
            // The folder is switched over only once the server holds every
            // row: stopped before, the folder still opens tarv.mdb, whole.
            // servername.cfg first, since a folder that holds a tarv.mdb
            // keeps using it; the rename is the switch. Should either fail,
            // the folder is put back and the server emptied again.
            try {
                ConfigWrite cfg(d.filePath(ServerConfig::fileName()), server);
                const QString kept = keptName(dir);
                FileMove move(mainPath, d.filePath(kept));
                // Both are kept only after both have succeeded. If the rename throws, cfg's
                // destructor restores servername.cfg during unwinding, and only then does
                // emptyServer run in the catch.
                move.keep();
                cfg.keep();
                // The renamed file is still held; the hold is told of its new name.
                source.moved();
                out.keptAs = kept;
                out.replacedConfig = cfg.replaced();
                out.ok = true;
            } catch (const DbError &) {
                emptyServer(serverDb);
                throw;
            }
        }
    } catch (const DbError &e) {
        out.error = server.masked(QStringLiteral("%1: %2\nNothing was moved: the server and the folder are as they were.")
                                      .arg(e.doing(), e.dbText()));
        // Cleared so that a failed outcome lists no copied tables and rows() gives 0.
        out.tables.clear();
        out.leftBehind.clear();
    }
    Connections::close(serverDb);
    return out;
}
