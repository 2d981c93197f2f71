#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// The one place that knows which engine a connection talks to and how that
// engine spells what the rest of the program needs: the start of a write
// transaction, the column types of the table definitions, the catalogue of
// tables, columns and indexes. Storage code asks the dialect instead of
// testing the driver itself, so a second engine changes this file, not every
// caller.
class Dialect
{
public:
    enum class Engine { SQLite, PostgreSQL };

    // The engine of an open (or at least configured) connection, from its
    // Qt driver: QSQLITE or QPSQL.
    explicit Dialect(const QSqlDatabase &db);
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    bool isSQLite() const { return m_engine == Engine::SQLite; }
    bool isPostgreSQL() const { return m_engine == Engine::PostgreSQL; }
    // The Qt driver name of the engine.
    QString driverName() const;

    // Opens a write transaction. SQLite: BEGIN IMMEDIATE takes the write lock
    // before the first read, so a read-then-write never fails half way with
    // "database is locked". PostgreSQL: a plain BEGIN; rows a writer must
    // re-check are locked by the writer's own SELECT ... FOR UPDATE.
    QString beginWrite() const;

    // A column compared while most of a table is read front to back: the
    // engine should scan the table rather than go through the column's
    // index (a lookup per row, then a sort). SQLite takes the hint of a
    // unary plus; PostgreSQL plans by its statistics and has no plus for
    // text and dates.
    QString scanned(const QString &column) const;

    // `expr` rounded to `places` decimals, as a value of decimalType().
    // PostgreSQL rounds to a number of places only exact numerics, so the
    // value goes through numeric and back.
    QString round(const QString &expr, int places) const;

    // What ends a SELECT that reads rows the transaction is about to change
    // on the strength of what it read: PostgreSQL locks them (FOR UPDATE)
    // until the transaction ends, so a second writer waits and then reads
    // what the first one wrote. Empty on SQLite, whose write transaction
    // (beginWrite) already holds the whole store.
    QString lockRows() const;

    // The statement that makes a transaction hold a named lock until it ends
    // (one bound value: the name), for a check-then-insert of a key no row
    // holds yet; empty on SQLite, where the write transaction already keeps
    // every other writer out.
    QString lockName() const;

    // Column types of the table definitions. Text is compared without letter
    // case on both engines (equality, ordering and indexes).
    QString textType() const;    // TEXT COLLATE NOCASE | citext
    QString decimalType() const; // REAL | double precision
    QString dateType() const;    // DATE | date
    QString integerType() const; // INTEGER | bigint
    // The column definition of a table's own row key, numbered by the store.
    QString rowKeyColumn(const QString &name = QStringLiteral("id")) const;

    // Statements to run once before the tables of a new store are created.
    QStringList storePrelude() const;

    // Why the store behind `db` would match text otherwise than the program
    // does (TextKey: only A to Z fold, so ÉCROU-1 and écrou-1 are two codes);
    // empty when it agrees. SQLite's NOCASE is that rule. PostgreSQL's citext
    // folds by the database's character type, and only the C type folds A to
    // Z alone: on a database made with another (C.UTF-8, en_US.UTF-8) the
    // store would take écrou-1 for ÉCROU-1 where the program's own lookups
    // tell them apart. Asked before a server store is created or filled; the
    // reason names the createdb line that makes a fitting database, with
    // `owner` as its owner. Throws DbError when the store cannot be asked.
    QString textFoldingProblem(const QSqlDatabase &db, const QString &owner) const;
    // The createdb line that makes a server database fit for the store.
    static QString createdbLine(const QString &owner);

    // SQLite functions that report layouts use, made on PostgreSQL as small
    // functions of the store so that one layout serves both engines:
    // strftime(format, date) for %d %m %Y %y %j %H %M %S %%, julianday(date),
    // and date(value, 'localtime') for 'now' (the session's local date) or a
    // date text. Part of storePrelude(); empty on SQLite.
    QStringList compatibilityFunctions() const;
    // True when `error` says the statement calls a function the store lacks:
    // a server store made before compatibilityFunctions() were part of it.
    bool missingFunction(const QSqlError &error) const;
    // Makes the compatibility functions in `db` (replacing older versions);
    // throws DbError when the store refuses.
    void createCompatibilityFunctions(const QSqlDatabase &db) const;

    // How the engine folds an unquoted name: PostgreSQL keeps names in lower
    // case, so a catalogue lookup of Tvqep_CompanyDetails asks for
    // tvqep_companydetails; SQLite keeps them as written.
    QString catalogueName(const QString &name) const;

    // The catalogue, read through the connection. Table and column names come
    // back as the engine keeps them.
    QStringList tables(const QSqlDatabase &db, const QString &what = QString()) const;
    QStringList columns(const QSqlDatabase &db, const QString &table, const QString &what = QString()) const;
    struct IndexInfo
    {
        QString name;
        QString definition; // the CREATE INDEX statement that rebuilds it
    };
    // The indexes of a table the store was given explicitly (not those the
    // engine makes for a primary key).
    QList<IndexInfo> indexes(const QSqlDatabase &db, const QString &table, const QString &what = QString()) const;

private:
    Engine m_engine;
};
