/*
 * Turns each main-store table into text rows by reading its key and schema columns in id order and
 * passing every value through shown, so stores on SQLite and PostgreSQL compare as plain strings.
 */
#include "support/storerows.h"

#include "db/connections.h"
#include "db/db.h"
#include "schema/schema.h"

#include <QDate>
#include <QSqlRecord>

namespace StoreRows {

QString shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<Null>");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Every integer and double type goes through a double with 17 significant digits, so 3 and 3.0
    // both read "#3" and 0.1 reads "#0.10000000000000001".
    case QMetaType::Double: return QStringLiteral("#") + QString::number(v.toDouble(), 'g', 17);
    default: return v.toString();
    }
}

Rows everyRow(const QSqlDatabase &db)
{
    Rows out;
    for (const Schema::Table &t : Schema::mainStoreTables()) {
        QStringList cols{Schema::keyColumn()};
        for (const Schema::Column &c : t.columns)
            cols << c.name;
        QStringList &rows = out[t.name];
        for (const QSqlRecord &r :
             Db::rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(cols.join(QLatin1Char(',')), t.name))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << shown(r.value(i));
            rows << values.join(QStringLiteral(" | "));
        }
    }
    return out;
}

Rows everyRowOfFile(const QString &path)
{
    QSqlDatabase db;
    // openFile returns an error text that is non-empty on failure, and then the result is an empty
    // map.
    if (!Connections::openFile(db, QStringLiteral("store_rows_file"), path).isEmpty())
        return {};
    const Rows out = everyRow(db);
    Connections::close(db);
    return out;
}

} // namespace StoreRows
