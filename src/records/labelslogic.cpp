/*
 * Reads and edits the label table fmrp_lables. captions and rows both list it in id order, the
 * order the rows were added. seed writes the delivered rows in one transaction. save finds a row
 * by its current caption and accepts the new caption only if shownLength does not exceed the
 * length of the row's key.
 */
#include "records/labelslogic.h"

#include "db/db.h"

#include <QSqlRecord>

LabelsLogic::LabelsLogic(const QSqlDatabase &db)
    : m_db(db)
{
}

QVector<QPair<QString, QString>> LabelsLogic::captions() const
{
    QVector<QPair<QString, QString>> out;
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("select old_label, new_label from fmrp_lables order by id"),
                                        {}, QStringLiteral("reading the label nomenclature")))
        out.append({Db::text(r.value(0)), Db::text(r.value(1))});
    return out;
}

void LabelsLogic::seed(const QVector<QPair<QString, QString>> &rows) const
{
    // All delivered rows are written or none.
    Transaction tx(m_db, QStringLiteral("Writing the label nomenclature"));
    for (const auto &row : rows)
        Db::insert(m_db, QStringLiteral("fmrp_lables"),
                   {{QStringLiteral("old_label"), row.first}, {QStringLiteral("new_label"), row.second}});
    tx.commit();
}

QVector<QStringList> LabelsLogic::rows() const
{
    QVector<QStringList> out;
    const auto records = Db::rows(m_db, QStringLiteral("select new_label from fmrp_lables order by id"), {},
                                  QStringLiteral("Reading the label nomenclature"));
    out.reserve(records.size());
    for (const QSqlRecord &r : records)
        out.append({Db::text(r.value(0))});
    return out;
}

LabelsLogic::Save LabelsLogic::save(const QString &caption, const QString &newCaption)
{
    // The row is found by its current caption, not by its key; when several rows share that
    // caption, only the one with the lowest id is changed.
    const auto found = Db::rows(m_db,
                                QStringLiteral("select id, old_label from fmrp_lables where new_label = ? "
                                               "order by id limit 1"),
                                {caption}, QStringLiteral("Finding the label to change"));
    if (found.isEmpty())
        return Save::NoSuchLabel;
    // The key bounds the length, so a caption may be shortened and later
    // lengthened again up to the key's length.
    if (shownLength(newCaption) > Db::text(found.first().value(1)).size())
        return Save::TooLong;
    // The update is by id, so only the row found changes.
    Db::exec(m_db, QStringLiteral("update fmrp_lables set new_label = ? where id = ?"),
             {newCaption, found.first().value(0)}, QStringLiteral("Saving the label"));
    return Save::Saved;
}

int LabelsLogic::shownLength(const QString &caption)
{
    int n = 0;
    // Traced: "E&xit" skips the "&" at index 1 and counts "x", giving 4, which fits the key
    // "Exit"; "&&" counts 1; a trailing "&" with nothing after it counts as one.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i; // the mark itself is not shown; "&&" shows one "&"
        ++n;
    }
    return n;
}
