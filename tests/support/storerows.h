#pragma once
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// A store's rows as text, to compare two stores (or one store before and
// after) whatever engine holds them.
namespace StoreRows {

// One value as text that reads the same from either engine: a date is a date
// whether SQLite hands it over as text or PostgreSQL as a date, a number is
// compared by its value to the last bit.
QString shown(const QVariant &v);

// Every row of every main-store table, ordered by key: table name -> rows,
// each row its values joined by " | ".
using Rows = QMap<QString, QStringList>;
Rows everyRow(const QSqlDatabase &db);

// The same for the store file at `path`; empty when it cannot be opened.
Rows everyRowOfFile(const QString &path);

} // namespace StoreRows
