/*
 * Keeps each item's routing in tarv_workflow: which operations it passes through, with quantity
 * and sequence. Items lists the routable items from Bills, sorted by TextKey::less, and rows and
 * all read the steps. Check validates a WorkflowEntry. Exists, save and remove find a step by
 * item, operation and sequence through kFind, with save and remove changing it inside a
 * Transaction. RenameItem moves every step of one item name to another.
 */
#include "shopfloor/workflow.h"

#include "base/values.h"
#include "db/db.h"
#include "db/textkey.h"
#include "planning/bills.h"

#include <algorithm>
#include <cmath>

namespace {
// Item, operation and sequence together identify a step, so one operation can appear at several
// sequences of the same item.
const char kFind[] = "SELECT id FROM tarv_workflow WHERE tarv_sub_assly=? AND tarv_opcode=? AND tarv_seqs=? ORDER BY id LIMIT 1";
}

QStringList Workflow::items() const
{
    QStringList all = Bills::routableItems(m_db);
    // A stable sort keeps the order routableItems gave for names that TextKey::less counts as
    // equal.
    std::stable_sort(all.begin(), all.end(), TextKey::less);
    return all;
}

QVector<WorkflowStep> Workflow::rows(const QString &item) const
{
    QVector<WorkflowStep> out;
    for (const QSqlRecord &r :
         Db::rows(m_db,
                  QStringLiteral("SELECT tarv_sub_assly, tarv_opcode, tarv_qty, tarv_seqs FROM tarv_workflow "
                                 "WHERE tarv_sub_assly=? ORDER BY id"),
                  {item}, QStringLiteral("Reading the workflow")))
        out.append({Db::text(r.value(0)), Db::text(r.value(1)), r.value(2), r.value(3)});
    return out;
}

QVector<WorkflowStep> Workflow::all() const
{
    QVector<WorkflowStep> out;
    // Unlike rows, these steps are grouped by item and ordered by sequence, with id breaking ties
    // between equal sequences.
    for (const QSqlRecord &r :
         Db::rows(m_db,
                  QStringLiteral("SELECT tarv_sub_assly, tarv_opcode, tarv_qty, tarv_seqs FROM tarv_workflow "
                                 "ORDER BY tarv_sub_assly, tarv_seqs, id"),
                  {}, QStringLiteral("Reading the workflow")))
        out.append({Db::text(r.value(0)), Db::text(r.value(1)), r.value(2), r.value(3)});
    return out;
}

QStringList Workflow::texts(const WorkflowStep &s)
{
    const QString blank = QStringLiteral(" ");
    // Empty item and operation texts show as a single space; quantity and sequence pass the same
    // blank to Db::text.
    auto shown = [&](const QString &t) { return t.isEmpty() ? blank : t; };
    return {shown(s.item), shown(s.opcode), Db::text(s.qty, blank), Db::text(s.sequence, blank)};
}

std::optional<Refusal> Workflow::check(const WorkflowEntry &e)
{
    if (e.item.trimmed().isEmpty())
        return Refusal{QStringLiteral("There is no product or made-in-house item to route: add products or bills of "
                                      "materials first"),
                       QStringLiteral("cmb_sub_assly")};
    if (e.opcode.trimmed().isEmpty())
        return Refusal{QStringLiteral("There is no operation to route through: add one on \"Maintain Operations\" "
                                      "first"),
                       QStringLiteral("cmb_opcode")};
    if (e.qty.trimmed().isEmpty())
        return Refusal{QStringLiteral("Quantity is blank!!"), QStringLiteral("txt_qty")};
    // Typing gives digits only; pasting can give a sign.
    if (Values::numericValue(e.qty) < 0)
        return Refusal{QStringLiteral("Quantity can not be less than 0"), QStringLiteral("txt_qty")};
    // The bounds come from FirstSequence and LastSequence, but the message states them as 1 and
    // 9999, so the two must agree.
    if (e.sequence < FirstSequence || e.sequence > LastSequence)
        return Refusal{QStringLiteral("Workflow Sequence must be from 1 to 9999"), QStringLiteral("cmb_sequence")};
    return std::nullopt;
}

bool Workflow::exists(const QString &item, const QString &opcode, int sequence) const
{
    return !Db::scalar(m_db, QLatin1String(kFind), {item, opcode, sequence}, QStringLiteral("Reading the workflow"))
                .isNull();
}

bool Workflow::save(const WorkflowEntry &e) const
{
    // A whole number: a pasted fraction keeps its whole part.
    const int qty = int(std::trunc(Values::numericValue(e.qty)));
    const QString doing = QStringLiteral("Saving the workflow step");
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(m_db, QLatin1String(kFind), {e.item, e.opcode, e.sequence}, doing);
    // An existing step keeps its key and only has its quantity rewritten; saving "4.8" again for
    // the same step stores 4.
    const bool added = id.isNull();
    if (added)
        Db::insert(m_db, QStringLiteral("tarv_workflow"),
                   {{QStringLiteral("tarv_sub_assly"), e.item},
                    {QStringLiteral("tarv_opcode"), e.opcode},
                    {QStringLiteral("tarv_qty"), qty},
                    {QStringLiteral("tarv_seqs"), e.sequence}},
                   doing);
    else
        Db::updateRow(m_db, QStringLiteral("tarv_workflow"), id, {{QStringLiteral("tarv_qty"), qty}}, doing);
    tx.commit();
    return added;
}

bool Workflow::remove(const QString &item, const QString &opcode, int sequence) const
{
    const QString doing = QStringLiteral("Deleting the workflow step");
    Transaction tx(m_db, doing);
    const QVariant id = Db::scalar(m_db, QLatin1String(kFind), {item, opcode, sequence}, doing);
    // When there is no such step, this returns false before the commit.
    if (id.isNull())
        return false;
    Db::exec(m_db, QStringLiteral("DELETE FROM tarv_workflow WHERE id=?"), {id}, doing);
    tx.commit();
    return true;
}

void Workflow::renameItem(const QSqlDatabase &db, const QString &from, const QString &to)
{
    // Runs without a transaction of its own and changes every row of the old name; it is
    // registered as a rename follower of products and of sub-assemblies.
    Db::exec(db, QStringLiteral("UPDATE tarv_workflow SET tarv_sub_assly=? WHERE tarv_sub_assly=?"), {to, from},
             QStringLiteral("Renaming %1 on the workflow").arg(from));
}
