#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include "db/db.h"

// Small pieces the areas' demonstration rows are written with. The
// demonstration firm's year is 2026.
namespace DemoRows {

inline QDate day(int month, int d)
{
    return QDate(2026, month, d);
}

// Builds the column list of one row.
struct Row
{
    Db::Fields f;
    Row &operator()(const char *c, const char *v) { return add(c, QString::fromUtf8(v)); }
    Row &operator()(const char *c, const QString &v) { return add(c, v); }
    Row &operator()(const char *c, double v) { return add(c, v); }
    Row &operator()(const char *c, int v) { return add(c, v); }
    Row &operator()(const char *c, const QDate &v) { return add(c, v); }
    Row &add(const char *c, const QVariant &v)
    {
        f.append({QString::fromLatin1(c), v});
        return *this;
    }
};

inline QString what()
{
    return QStringLiteral("Filling the demonstration firm");
}

inline void put(const QSqlDatabase &db, const char *table, const Row &row)
{
    Db::insert(db, QString::fromLatin1(table), row.f, what());
}

} // namespace DemoRows
