#include "reporting/livetables.h"

#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/dialect.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace LiveTables {

namespace {

QSet<QString> wordsOf(const QStringList &queries)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> out;
    for (const QString &q : queries)
        for (auto it = word.globalMatch(q); it.hasNext();)
            out.insert(it.next().captured(0).toLower());
    return out;
}

bool selectsEverything(const QStringList &queries)
{
    static const QRegularExpression star(QStringLiteral("(\\bSELECT\\s+(DISTINCT\\s+)?\\*|\\.\\*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString &q : queries)
        if (star.match(q).hasMatch())
            return true;
    return false;
}

// The local column type of a value read from the server.
QString localType(const QSqlField &field, const Dialect &local)
{
    switch (field.metaType().id()) {
    case QMetaType::QDate: return local.dateType();
    case QMetaType::Double: case QMetaType::Float: return local.decimalType();
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Bool:
        return local.integerType();
    default: return local.textType();
    }
}

} // namespace

QStringList named(const QStringList &queries)
{
    static const QRegularExpression live(QStringLiteral("\\blive\\s*\\.\\s*([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString &q : queries)
        for (auto it = live.globalMatch(q); it.hasNext();) {
            const QString table = it.next().captured(1).toLower();
            if (!out.contains(table))
                out << table;
        }
    return out;
}

QStringList columnsUsed(const QStringList &queries, const QStringList &available)
{
    if (selectsEverything(queries))
        return available;
    const QSet<QString> words = wordsOf(queries);
    QStringList out;
    for (const QString &c : available)
        if (words.contains(c.toLower()))
            out << c;
    return out;
}

QString copyInto(const QSqlDatabase &scratch, const QSqlDatabase &main, const QStringList &queries)
{
    const QStringList tables = named(queries);
    if (tables.isEmpty())
        return QString();
    const Dialect local(scratch);
    const Dialect server(main);
    try {
        Db::execPlain(scratch, QStringLiteral("ATTACH DATABASE ':memory:' AS live"), QStringLiteral("Preparing the report"));
        Transaction tx(scratch, QStringLiteral("Copying the main-store rows the report reads"));
        for (const QString &table : tables) {
            // A table the main store lacks stays missing: the query names it.
            QStringList columns = columnsUsed(queries, server.columns(main, table));
            if (columns.isEmpty())
                continue;
            QSqlQuery read(main);
            read.setForwardOnly(true);
            if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), table)))
                return QStringLiteral("Reading %1 from the main store: %2").arg(table, read.lastError().text());
            const QSqlRecord rec = read.record();
            QStringList definitions;
            for (int i = 0; i < rec.count(); ++i)
                definitions << columns.at(i) + QLatin1Char(' ') + localType(rec.field(i), local);
            Db::execPlain(scratch, QStringLiteral("CREATE TABLE live.%1 (%2)").arg(table, definitions.join(QStringLiteral(", "))),
                          QStringLiteral("Preparing the report"));
            BulkInsert write(scratch, QStringLiteral("live.") + table, columns,
                             QStringLiteral("Copying %1 for the report").arg(table));
            const int n = rec.count();
            while (read.next()) {
                for (int i = 0; i < n; ++i) {
                    const QVariant v = read.value(i);
                    // Dates as the folder's store keeps them: YYYY-MM-DD text.
                    if (v.typeId() == QMetaType::QDate && !v.isNull())
                        write.text(v.toDate().toString(Qt::ISODate));
                    else
                        write.value(v);
                }
                write.row();
            }
            write.finish();
        }
        tx.commit();
    } catch (const DbError &e) {
        return e.doing() + QStringLiteral(": ") + e.dbText();
    }
    return QString();
}

} // namespace LiveTables
