/*
 * Reads and writes vendor rows of the pbook table. detailColumns() fixes the twelve detail columns
 * that find, save, all and saveAll read or write, always in that order. check() vets a typed name
 * before it is saved. save() writes one vendor inside a transaction after Db::lockKey on the
 * stored name, updating the lowest-id row of that name or inserting a new one. all() and saveAll()
 * move every vendor in bulk, sending rows with an id through BulkUpdate and rows without one
 * through BulkInsert.
 */
#include "stores/vendorbook.h"

#include "db/bulkwriter.h"
#include "db/db.h"
#include "db/textkey.h"

#include <QSqlQuery>
#include <QSqlRecord>

QStringList VendorBook::detailColumns()
{
    return {QStringLiteral("fvq_pb_Ad1"),     QStringLiteral("fvq_pb_Ad2"),       QStringLiteral("fvq_pb_City"),
            QStringLiteral("fvq_pb_state"),   QStringLiteral("fvq_pb_zip"),       QStringLiteral("fvq_pb_email"),
            QStringLiteral("fvq_pb_url"),     QStringLiteral("fvq_pb_addl_info"), QStringLiteral("fvq_pb_country_code"),
            QStringLiteral("fvq_pb_home_no"), QStringLiteral("fvq_pb_work_no"),   QStringLiteral("fvq_pb_mobile")};
}

std::optional<QString> VendorBook::check(const QString &typedName)
{
    // A name of spaces only counts as blank.
    if (typedName.trimmed().isEmpty())
        return QStringLiteral("Name of Vendor is blank");
    // Saved, the placeholder would be offered first as a vendor everywhere.
    if (TextKey::equal(typedName.trimmed(), placeholderName()))
        return QStringLiteral("Please type the name of the vendor in place of \"%1\"").arg(placeholderName());
    return std::nullopt;
}

QStringList VendorBook::names() const
{
    // DISTINCT lists a name stored twice only once, and NULLS FIRST puts rows without a name at
    // the top.
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT fvq_pb_name FROM pbook ORDER BY fvq_pb_name NULLS FIRST"), {},
                      QStringLiteral("Reading the vendor names"));
}

QVector<QStringList> VendorBook::listRows() const
{
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("SELECT fvq_pb_name, fvq_pb_home_no, fvq_pb_work_no, fvq_pb_mobile, "
                                          "fvq_pb_Ad1, fvq_pb_Ad2, fvq_pb_City FROM pbook ORDER BY fvq_pb_name"),
                           {}, QStringLiteral("Reading the vendors"));
    QVector<QStringList> out;
    const QString blank = QStringLiteral(" ");
    while (q.next()) {
        QStringList row;
        // Seven matches the number of columns selected; the loop and the SELECT must change
        // together.
        row.reserve(7);
        for (int i = 0; i < 7; ++i)
            row << Db::text(q.value(i), blank);
        out.append(row);
    }
    return out;
}

std::optional<QHash<QString, QVariant>> VendorBook::find(const QString &name) const
{
    // The columns are named in the query and keyed as written here: a server
    // hands its column names back in lower case.
    QStringList columns{QStringLiteral("fvq_pb_name")};
    columns += detailColumns();
    columns << QStringLiteral("fvq_pb_dtupd");
    QSqlQuery q = Db::exec(m_db,
                           QStringLiteral("SELECT %1 FROM pbook WHERE fvq_pb_name=? ORDER BY id LIMIT 1")
                               .arg(columns.join(QStringLiteral(", "))),
                           {name}, QStringLiteral("Reading a vendor"));
    // No row with that exact name gives nullopt. When several rows share the name, the lowest id
    // is read.
    if (!q.next())
        return std::nullopt;
    QHash<QString, QVariant> out;
    for (int i = 0; i < columns.size(); ++i)
        out.insert(columns.at(i), q.value(i));
    return out;
}

bool VendorBook::save(const QString &typedName, const QHash<QString, QString> &details, const QDate &updated) const
{
    const QString name = storedName(typedName);
    const QString doing = QStringLiteral("Saving vendor %1").arg(name);
    Db::Fields values;
    // An empty box is stored as an empty text, never as Null: loading a
    // vendor leaves a box alone only for a column never written at all.
    for (const QString &c : detailColumns()) {
        const QString text = details.value(c);
        // A column missing from details comes back as a null QString, and is stored as a non-null
        // empty text.
        values.append({c, text.isNull() ? QStringLiteral("") : text});
    }
    values.append({QStringLiteral("fvq_pb_dtupd"), updated});
    // The stored name is trimmed, so the typed name is looked up trimmed too:
    // " acme " must change ACME, not add a second ACME.
    Transaction tx(m_db, doing);
    // The lock is taken on the stored, trimmed name before the look-up, inside the transaction.
    Db::lockKey(m_db, QStringLiteral("pbook"), {name}, doing);
    const QVariant id =
        Db::scalar(m_db, QStringLiteral("SELECT id FROM pbook WHERE fvq_pb_name=? ORDER BY id LIMIT 1"), {name}, doing);
    // A Null id means no row has this name, so a new row is inserted.
    const bool added = id.isNull();
    if (added) {
        Db::Fields all = {{QStringLiteral("fvq_pb_name"), name}};
        all += values;
        Db::insert(m_db, QStringLiteral("pbook"), all, doing);
    } else {
        // On update the name is written again, so the row takes the spelling storedName gives.
        values.prepend({QStringLiteral("fvq_pb_name"), name});
        Db::updateRow(m_db, QStringLiteral("pbook"), id, values, doing);
    }
    tx.commit();
    return added;
}

QVector<VendorBook::Stored> VendorBook::all() const
{
    const QStringList details = detailColumns();
    QVector<Stored> out;
    BulkReader q(m_db,
                 QStringLiteral("SELECT id, fvq_pb_name, %1 FROM pbook ORDER BY id").arg(details.join(QStringLiteral(", "))),
                 {}, QStringLiteral("Reading the vendors"));
    while (q.next()) {
        // The details map starts empty and is filled by column name just below.
        Stored v{q.integer(0), q.text(1), {}};
        for (int i = 0; i < details.size(); ++i)
            v.details.insert(details.at(i), q.text(2 + i));
        out.append(std::move(v));
    }
    return out;
}

void VendorBook::saveAll(const QVector<Stored> &vendors, const QDate &updated) const
{
    const QString doing = QStringLiteral("Saving the vendors");
    // The column order, name then details then date, must match the order values is built in
    // below.
    const QStringList columns = QStringList{QStringLiteral("fvq_pb_name")} + detailColumns()
        + QStringList{QStringLiteral("fvq_pb_dtupd")};
    BulkInsert insert(m_db, QStringLiteral("pbook"), columns, doing);
    BulkUpdate update(m_db, QStringLiteral("pbook"), columns, QStringLiteral("id"), doing);
    for (const Stored &v : vendors) {
        // As save(): an empty box is an empty text, never Null.
        QVariantList values{storedName(v.name)};
        for (const QString &c : detailColumns()) {
            const QString text = v.details.value(c);
            values << (text.isNull() ? QStringLiteral("") : text);
        }
        // A zero id marks a vendor not yet stored.
        if (v.id) {
            // The date goes last, matching the last column.
            update.set(v.id, values << updated);
        } else {
            for (const QVariant &value : values)
                insert.value(value);
            // Stored as the one-row save stores a date: ISO text.
            insert.text(updated.toString(Qt::ISODate)).row();
        }
    }
    // Rows queued in the bulk writers are written only when finish() is called, the inserts before
    // the updates.
    insert.finish();
    update.finish();
}
