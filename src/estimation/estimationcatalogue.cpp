/*
 * Keeps the estimation catalogue's project types, phases and tasks as rows of tvqep_task_master.
 * Lists are read with SELECT DISTINCT; each add checks for a blank name, the length and a
 * duplicate, then inserts one row under a transaction. Deletes fetch the candidates the store
 * matches and drop only exact-case names; the users queries show what still refers to a name.
 * Every catalogue bind passes through kept, so a null text is stored and found as the empty text.
 */
#include "estimation/estimationcatalogue.h"
#include "db/textkey.h"
#include "records/projectrecords.h"

#include "db/db.h"

#include <QVector>

namespace {

const QString kTable = QStringLiteral("tvqep_task_master");

// An empty drop-down gives a null text, which would be bound as NULL: a
// phase saved while no type exists is stored, and found, under "".
QString kept(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

QString EstimationCatalogue::tooLongMessage(int limit)
{
    // E.g. 35 gives "Maximum 35 characters only allowed".
    return QStringLiteral("Maximum %1 characters only allowed").arg(limit);
}

QStringList EstimationCatalogue::projectTypes() const
{
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT fvq_ep_prjtype FROM tvqep_task_master ORDER BY fvq_ep_prjtype NULLS FIRST"), {},
                      QStringLiteral("Reading the project types"));
}

QStringList EstimationCatalogue::phases(const QString &type) const
{
    return Db::column(m_db, QStringLiteral("SELECT DISTINCT fvq_ep_phase FROM tvqep_task_master WHERE fvq_ep_prjtype=? "
                                     "ORDER BY fvq_ep_phase NULLS FIRST"),
                      {kept(type)}, QStringLiteral("Reading the phases"));
}

QStringList EstimationCatalogue::tasks(const QString &type, const QString &phase) const
{
    return Db::column(m_db,
                      QStringLiteral("SELECT DISTINCT fvq_ep_task FROM tvqep_task_master "
                                     "WHERE fvq_ep_prjtype=? AND fvq_ep_phase=? ORDER BY fvq_ep_task NULLS FIRST"),
                      {kept(type), kept(phase)}, QStringLiteral("Reading the tasks"));
}

QStringList EstimationCatalogue::tasksOfPhase(const QString &phase) const
{
    // Ordered by id with repeats kept, unlike the DISTINCT lists above.
    return Db::column(m_db, QStringLiteral("SELECT fvq_ep_task FROM tvqep_task_master WHERE fvq_ep_phase=? ORDER BY id"), {kept(phase)},
                      QStringLiteral("Reading the tasks"));
}

// Shared path of the three adds. The blank test is on the trimmed name and the length test on the
// untrimmed one, so leading spaces count toward the limit.
std::optional<Refusal> EstimationCatalogue::add(const QString &name, int limit, const QString &blankMessage,
                                                const QString &box, const QString &existsSql,
                                                const QVariantList &existsBinds, const QString &type,
                                                const QString &phase, const QString &task) const
{
    if (name.trimmed().isEmpty())
        return Refusal{blankMessage, box};
    // With TypeLength 20, a 21-character type is refused while one of 20 passes.
    if (name.size() > limit)
        return Refusal{tooLongMessage(limit), box};
    const QString doing = QStringLiteral("Saving to the estimation catalogue");
    // Looked up and written under one lock, so two windows cannot both add it.
    Transaction tx(m_db, doing);
    // Any row from existsSql means a duplicate. The refusal has no focus box and gives the same
    // message whether a type, phase or task was found.
    if (!Db::scalar(m_db, existsSql, existsBinds, doing).isNull())
        return Refusal{duplicateMessage(), QString()};
    // A single row carries all three columns; for a new type or phase the missing levels are the
    // seed names, so the new name exists as long as this row does.
    Db::insert(m_db, kTable,
               {{QStringLiteral("fvq_ep_prjtype"), kept(type)},
                {QStringLiteral("fvq_ep_phase"), kept(phase)},
                {QStringLiteral("fvq_ep_task"), kept(task)}},
               doing);
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> EstimationCatalogue::addProjectType(const QString &type) const
{
    // Duplicate only when the type exists at all; the new row gets the seed phase and seed task.
    return add(type, TypeLength, QStringLiteral("Project Type Description is blank!!"), QStringLiteral("txt_prjtype"),
               QStringLiteral("SELECT 1 FROM tvqep_task_master WHERE fvq_ep_prjtype=? LIMIT 1"), {kept(type)}, type,
               seedPhase(), seedTask());
}

std::optional<Refusal> EstimationCatalogue::addPhase(const QString &type, const QString &phase) const
{
    // Duplicate only within the given type; the same phase under another type is allowed.
    return add(phase, PhaseLength, QStringLiteral("Phase Description is blank!!"), QStringLiteral("txt_phase"),
               QStringLiteral("SELECT 1 FROM tvqep_task_master WHERE fvq_ep_prjtype=? AND fvq_ep_phase=? LIMIT 1"),
               {kept(type), kept(phase)}, type, phase, seedTask());
}

std::optional<Refusal> EstimationCatalogue::addTask(const QString &type, const QString &phase,
                                                    const QString &task) const
{
    // Nothing is seeded here: the row is the task itself.
    return add(task, TaskLength, QStringLiteral("Task Description is blank!!"), QStringLiteral("txt_phase"),
               QStringLiteral("SELECT 1 FROM tvqep_task_master "
                              "WHERE fvq_ep_prjtype=? AND fvq_ep_phase=? AND fvq_ep_task=? LIMIT 1"),
               {kept(type), kept(phase), kept(task)}, type, phase, task);
}

int EstimationCatalogue::removeExact(const QString &candidatesSql, const QVariantList &binds, const QString &name,
                                     const QString &doing) const
{
    // The store compares without letter case; the rows to go are those
    // whose name is exactly the one chosen, so the match is made here.
    Transaction tx(m_db, doing);
    // The ids are collected first and deleted after the read has finished.
    QVariantList gone;
    // Column 1 is compared exactly: choosing "Welding" when rows hold "Welding" and "WELDING"
    // deletes only the first.
    for (const QSqlRecord &r : Db::rows(m_db, candidatesSql, binds, doing))
        if (Db::text(r.value(1)) == name)
            gone.append(r.value(0));
    for (const QVariant &id : gone)
        Db::exec(m_db, QStringLiteral("DELETE FROM tvqep_task_master WHERE id=?"), {id}, doing);
    tx.commit();
    // The number of rows deleted; 0 when no name matched exactly.
    return int(gone.size());
}

int EstimationCatalogue::removeProjectType(const QString &type) const
{
    return removeExact(QStringLiteral("SELECT id, fvq_ep_prjtype FROM tvqep_task_master WHERE fvq_ep_prjtype=?"),
                       {kept(type)}, type, QStringLiteral("Deleting the project type"));
}

int EstimationCatalogue::removePhase(const QString &phase) const
{
    // Not restricted by type: the phase goes from every project type carrying it.
    return removeExact(QStringLiteral("SELECT id, fvq_ep_phase FROM tvqep_task_master WHERE fvq_ep_phase=?"),
                       {kept(phase)}, phase, QStringLiteral("Deleting the phase"));
}

int EstimationCatalogue::removeTask(const QString &type, const QString &phase, const QString &task) const
{
    // Only the task name must match exactly; type and phase are matched as the store compares
    // them.
    return removeExact(QStringLiteral("SELECT id, fvq_ep_task FROM tvqep_task_master "
                                      "WHERE fvq_ep_prjtype=? AND fvq_ep_phase=? AND fvq_ep_task=?"),
                       {kept(type), kept(phase), kept(task)}, task, QStringLiteral("Deleting the task"));
}

QStringList EstimationCatalogue::usersOfProjectType(const QString &type) const
{
    QStringList users;
    const ProjectRecords projects(m_db);
    // Walks every customer's projects; a project id listed under two customers is reported once.
    for (const QString &customer : projects.customers())
        for (const QString &id : projects.projectsOf(customer))
            if (const auto p = projects.project(customer, id); p && TextKey::equal(p->projectType, type)
                                                               && !users.contains(id))
                users << id;
    return users;
}

QStringList EstimationCatalogue::usersOfPhase(const QString &phase) const
{
    // Any project whose estimate has a line in this phase, whatever its project type.
    return Db::column(m_db,
                      QStringLiteral("SELECT DISTINCT fvq_ep_project_id FROM tvqep_task_values WHERE fvq_ep_phase_name=? "
                                     "ORDER BY fvq_ep_project_id"),
                      {phase}, QStringLiteral("Reading the estimates of the phase"));
}

QStringList EstimationCatalogue::usersOfTask(const QString &phase, const QString &task) const
{
    return Db::column(m_db,
                      QStringLiteral("SELECT DISTINCT fvq_ep_project_id FROM tvqep_task_values WHERE fvq_ep_phase_name=? "
                                     "AND fvq_ep_task_name=? ORDER BY fvq_ep_project_id"),
                      {phase, task}, QStringLiteral("Reading the estimates of the task"));
}
