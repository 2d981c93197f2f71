#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/refusal.h"

// The estimation catalogue (tvqep_task_master): project types, the phases of
// each type and the tasks of each phase, all in one table. A type or a phase
// exists as long as one row carries it, so adding one writes a seeded row.
//
// Names are stored exactly as typed. Looking a name up ignores letter case
// (a phase differing only in case is a duplicate); deleting matches the
// exact letter case of the name chosen from a list.
class EstimationCatalogue
{
public:
    explicit EstimationCatalogue(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int TypeLength = 20;
    static constexpr int PhaseLength = 35;
    static constexpr int TaskLength = 100;

    static QString seedPhase() { return QStringLiteral("Requirements analysis"); }
    static QString seedTask() { return QStringLiteral("Conduct Phase Kickoff Meeting"); }
    static QString tooLongMessage(int limit);
    static QString duplicateMessage() { return QStringLiteral("Phase already exists"); }
    static QString notFoundMessage() { return QStringLiteral("Non-existent Phase!!"); }

    // Distinct values in the order the store returns them.
    QStringList projectTypes() const;
    QStringList phases(const QString &type) const;
    QStringList tasks(const QString &type, const QString &phase) const;
    // Every task of a phase of that name under any project type, repeated
    // names included.
    QStringList tasksOfPhase(const QString &phase) const;

    // Each add refuses a blank or too long name (focus on the name box) and a
    // name already present (no focus); nullopt when the row was written.
    // A new type gets the seed phase with the seed task, a new phase the
    // seed task.
    std::optional<Refusal> addProjectType(const QString &type) const;
    std::optional<Refusal> addPhase(const QString &type, const QString &phase) const;
    std::optional<Refusal> addTask(const QString &type, const QString &phase, const QString &task) const;

    // Deletes every row whose type, phase (under every type) or task (of the
    // type and phase) equals the name in exact letter case. Returns how many
    // rows went.
    int removeProjectType(const QString &type) const;
    int removePhase(const QString &phase) const;
    int removeTask(const QString &type, const QString &phase, const QString &task) const;

    // What still uses a name, so its delete is refused: the projects of that
    // type; the projects whose effort estimate has the phase, or the task of
    // that phase. Each project once, letter case ignored as the store compares.
    QStringList usersOfProjectType(const QString &type) const;
    QStringList usersOfPhase(const QString &phase) const;
    QStringList usersOfTask(const QString &phase, const QString &task) const;
    static QString inUseMessage(const QString &name, const QStringList &users)
    {
        return QStringLiteral("%1 is still used by %2 and can not be deleted")
            .arg(name, users.join(QStringLiteral(", ")));
    }

private:
    std::optional<Refusal> add(const QString &name, int limit, const QString &blankMessage,
                               const QString &box, const QString &existsSql, const QVariantList &existsBinds,
                               const QString &type, const QString &phase, const QString &task) const;
    int removeExact(const QString &candidatesSql, const QVariantList &binds, const QString &name,
                    const QString &doing) const;

    QSqlDatabase m_db;
};
