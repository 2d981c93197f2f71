#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Table definitions of both stores. Each owning area describes its tables in a
// file of its own; schema.cpp turns them into SQL for the engine.
namespace Schema {

enum class Type {
    Text,    // bounded text (length = the longest the screens allow, 0 = unbounded); compared without letter case
    Memo,    // long text (addresses, notes); compared without letter case
    Integer, // whole number
    Decimal, // decimal number (quantities, rates, money)
    Date,    // a date without time of day
};

struct Column
{
    QString name;
    Type type = Type::Text;
    int length = 0;
};

struct Index
{
    QString name;
    QStringList columns;
};

// The column that addresses a row on every engine (the main store's tables
// carry it; SQLite's hidden rowid has no counterpart on a server).
inline QString keyColumn()
{
    return QStringLiteral("id");
}

struct Table
{
    QString name;
    QList<Column> columns;
    QList<Index> indexes; // lookups the screens make; never unique: the
                          // program itself decides when a key already exists
    // True: the table starts with an integer key column keyColumn(), numbered
    // by the store. Set for every main-store table; the report store's scratch
    // tables are local files that are emptied and refilled, and have none.
    bool rowKey = false;
};

} // namespace Schema
