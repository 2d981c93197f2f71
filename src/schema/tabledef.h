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

struct Table
{
    QString name;
    QList<Column> columns;
    QList<Index> indexes; // lookups the screens make; never unique: the
                          // program itself decides when a key already exists
};

} // namespace Schema
