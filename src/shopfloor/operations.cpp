/*
 * Reads and writes the operation codes and descriptions of tarv_ops. Reads come back in id order.
 * Save and remove first look up the id of the row with the code, then change that one row inside a
 * Transaction, committing only after the write.
 */
#include "shopfloor/operations.h"

#include "db/db.h"

QVector<QStringList> Operations::rows() const
{
    QVector<QStringList> out;
    for (const QSqlRecord &r : Db::rows(m_db, QStringLiteral("SELECT tarv_opcode, tarv_operation FROM tarv_ops ORDER BY id"), {},
                                        QStringLiteral("Reading the operations")))
        out.append({Db::text(r.value(0)), Db::text(r.value(1))});
    return out;
}

QStringList Operations::codes() const
{
    return Db::column(m_db, QStringLiteral("SELECT tarv_opcode FROM tarv_ops ORDER BY id"), {},
                      QStringLiteral("Reading the operation codes"));
}

std::optional<QString> Operations::description(const QString &code) const
{
    // Only the first stored row of a code is read, so a duplicated code gives its earliest
    // description.
    const QVector<QSqlRecord> found =
        Db::rows(m_db, QStringLiteral("SELECT tarv_operation FROM tarv_ops WHERE tarv_opcode=? ORDER BY id LIMIT 1"), {code},
                 QStringLiteral("Reading the operation"));
    if (found.isEmpty())
        return std::nullopt;
    return Db::text(found.first().value(0));
}

bool Operations::save(const QString &code, const QString &description) const
{
    const QString doing = QStringLiteral("Saving the operation");
    Transaction tx(m_db, doing);
    const QVariant id =
        Db::scalar(m_db, QStringLiteral("SELECT id FROM tarv_ops WHERE tarv_opcode=? ORDER BY id LIMIT 1"), {code}, doing);
    // A null id means no row has the code, so the code is inserted; otherwise only the found row's
    // description is rewritten, and its stored code stays as it was.
    const bool added = id.isNull();
    if (added)
        Db::insert(m_db, QStringLiteral("tarv_ops"),
                   {{QStringLiteral("tarv_opcode"), code}, {QStringLiteral("tarv_operation"), description}}, doing);
    else
        Db::exec(m_db, QStringLiteral("UPDATE tarv_ops SET tarv_operation=? WHERE id=?"), {description, id},
                 doing);
    tx.commit();
    return added;
}

bool Operations::remove(const QString &code) const
{
    const QString doing = QStringLiteral("Deleting the operation");
    Transaction tx(m_db, doing);
    const QVariant id =
        Db::scalar(m_db, QStringLiteral("SELECT id FROM tarv_ops WHERE tarv_opcode=? ORDER BY id LIMIT 1"), {code}, doing);
    // With no row to delete, this returns before the commit, so the transaction is left
    // uncommitted.
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM tarv_ops WHERE id=?"), {id}, doing);
    tx.commit();
    return true;
}
