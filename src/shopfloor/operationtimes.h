#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// The time of an operation on a workstation as entered: the texts of the
// boxes as typed (figures are taken by their numeric value, empty gives 0).
struct OperationTimeEntry
{
    QString opcode;
    QString facility;
    QString workstation;
    QString setupTime;
    QString stdTime;
    QString waitTime;
    QString preference;
};

// A stored time (tarv_ops2stns); times in minutes.
struct OperationTime
{
    QString opcode;
    QString facility;
    QString workstation;
    double stdTime = 0;
    double setupTime = 0;
    double waitTime = 0;
    int preference = 0;
};

// Which workstations can carry out an operation, how long it takes on each
// and which of them suits it best (preference 1, then 2, 3 ...). A row is
// known by operation, facility and workstation together.
class OperationTimes
{
public:
    explicit OperationTimes(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int TimeLength = 8;
    static constexpr int PreferenceLength = 2;

    // The rows of an operation, in the order they were stored.
    QVector<OperationTime> rows(const QString &opcode) const;
    // Every row of every operation, in the order they were stored.
    QVector<OperationTime> all() const;
    // The list texts of a row: facility, workstation, operation time, preference.
    static QStringList texts(const OperationTime &t);
    std::optional<OperationTime> find(const QString &opcode, const QString &facility,
                                      const QString &workstation) const;

    // The checks of the save button, in the order they are made.
    static std::optional<Refusal> check(const OperationTimeEntry &e);
    static OperationTime fromEntry(const OperationTimeEntry &e);

    // Sets the times and preference of the row of the entry's operation,
    // facility and workstation, adding it when there is none. Returns true
    // when a row was added.
    bool save(const OperationTimeEntry &e) const;
    // Deletes that row; false when there is none.
    bool remove(const QString &opcode, const QString &facility, const QString &workstation) const;

private:
    QSqlDatabase m_db;
};
