#include "schema/rowkeyupgrade.h"

#include "db/connections.h"
#include "db/db.h"
#include "db/sqlitefile.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace RowKeyUpgrade {

namespace {

QString quoted(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The main-store tables of `db` without the key, in the order the schema
// lists them and spelt as the store spells them.
QStringList tablesLackingKey(const QSqlDatabase &db)
{
    QHash<QString, QString> lacking; // lower-case name -> as stored
    for (const QString &name : SqliteFile::tablesLackingKey(db, Schema::keyColumn()))
        lacking.insert(name.toLower(), name);
    QStringList out;
    if (lacking.isEmpty())
        return out;
    for (const Schema::Table &t : Schema::mainStoreTables())
        if (lacking.contains(t.name.toLower()))
            out << lacking.value(t.name.toLower());
    return out;
}

// Rebuilds one table with the key first, holding the old rowid values. The
// table is created from its own stored definition, so every column keeps its
// type and collation; its indexes and triggers are made again from theirs.
void addKey(const QSqlDatabase &db, const QString &table)
{
    const QString doing = QStringLiteral("Giving the table %1 its key column").arg(table);
    const QString create = SqliteFile::tableDefinition(db, table, doing);
    const int open = create.indexOf(QLatin1Char('('));
    if (open < 0)
        throw DbError(doing, QStringLiteral("its definition cannot be read"));
    const QStringList companions = SqliteFile::companionDefinitions(db, table, doing);
    QStringList columns;
    for (const QString &c : SqliteFile::columns(db, QStringLiteral("main"), table))
        columns << quoted(c);

    const QString old = table + QStringLiteral("_before_row_keys");
    // Written as a new store writes it, so a converted table reads the same.
    const QString keyed = create.left(open + 1) + Schema::keyColumn() + QStringLiteral(" INTEGER PRIMARY KEY, ")
                          + create.mid(open + 1);
    Db::exec(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(table), quoted(old)), {}, doing);
    Db::exec(db, keyed, {}, doing);
    const QString list = columns.join(QStringLiteral(", "));
    Db::exec(db,
             QStringLiteral("INSERT INTO %1 (%2, %3) SELECT rowid, %3 FROM %4")
                 .arg(quoted(table), quoted(Schema::keyColumn()), list, quoted(old)),
             {}, doing);
    Db::exec(db, QStringLiteral("DROP TABLE %1").arg(quoted(old)), {}, doing);
    for (const QString &sql : companions)
        Db::exec(db, sql, {}, doing);
}

QString notice(const QString &path, const QString &copy, int tables)
{
    return QStringLiteral(
               "This version of Quellora gives every row of the main store a number of its own, so the store "
               "%1 has been converted once (%2 tables). All your data is kept as it was.\n\n"
               "A copy of the store as it was before is kept at %3. Keep it until you are sure everything is in "
               "order; an older version of Quellora can still open that copy.")
        .arg(QDir::toNativeSeparators(path))
        .arg(tables)
        .arg(QDir::toNativeSeparators(copy));
}

QString failure(const QString &path, const QString &why)
{
    return QStringLiteral("The main store %1 could not be converted for this version of Quellora, and it has been "
                          "left exactly as it was.\n\n%2")
        .arg(QDir::toNativeSeparators(path), why);
}

Outcome upgrade(const QSqlDatabase &db, const QString &path)
{
    Outcome out;
    if (tablesLackingKey(db).isEmpty())
        return out;

    const qint64 before = SqliteFile::dataVersion(db);
    const QString copy = safetyCopyPath(path);
    if (const QString why = SqliteFile::copyFileAsIs(db, path, copy); !why.isEmpty()) {
        out.ok = false;
        out.message = failure(path, why);
        return out;
    }
    try {
        // Renaming a table aside must not rewrite views or triggers elsewhere
        // that name it: they should find the rebuilt table under its own name.
        SqliteFile::LegacyRename legacy(db);
        Transaction tx(db, QStringLiteral("Converting the main store"));
        // Looked at again under the write lock: another copy of the program
        // may have converted the store meanwhile.
        const QStringList tables = tablesLackingKey(db);
        if (tables.isEmpty()) {
            QFile::remove(copy);
            return out;
        }
        if (SqliteFile::dataVersion(db) != before)
            throw DbError(QStringLiteral("Copying the store"),
                          QStringLiteral("Another Quellora wrote to the store while it was being copied. Close "
                                         "Quellora everywhere else and start it again."));
        for (const QString &t : tables)
            addKey(db, t);
        tx.commit();
        out.tables = tables;
    } catch (const DbError &e) {
        QFile::remove(copy); // the store is unchanged, so the copy says nothing new
        out.ok = false;
        out.message = failure(path, e.doing() + QStringLiteral(": ") + e.dbText());
        return out;
    }
    out.safetyCopy = copy;
    out.message = notice(path, copy, int(out.tables.size()));
    return out;
}

} // namespace

QString safetyCopyPath(const QString &mainStorePath)
{
    const QString base = mainStorePath + QStringLiteral(".before-row-keys");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

Outcome run(const QString &mainStorePath)
{
    if (!QFileInfo(mainStorePath).isFile())
        return {};
    QSqlDatabase db;
    if (!Connections::openFile(db, QStringLiteral("row_key_upgrade"), mainStorePath).isEmpty()) {
        // Not a store at all: the ordinary opening says so in its own words.
        return {};
    }
    Outcome out;
    try {
        out = upgrade(db, mainStorePath);
    } catch (const DbError &e) {
        out.ok = false;
        out.message = failure(mainStorePath, e.doing() + QStringLiteral(": ") + e.dbText());
    }
    Connections::close(db);
    return out;
}

} // namespace RowKeyUpgrade
