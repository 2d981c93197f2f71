#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"

// A workstation as entered on its screen: the texts of the boxes as typed.
struct WorkstationEntry
{
    QString facility;
    QString name;
    QString hours;   // working hours per day
    QString days;    // "5", "6" or empty when none was chosen
    QString off;     // weekly day off
    QString off2;    // second weekly day off; kept even for a six-day week
};

// A stored workstation (tarv_wstns).
struct Workstation
{
    QString facility;
    QString name;
    double hours = 0;
    int days = 0;
    QString off;
    QString off2;
};

// The workstations of each facility with their working pattern. A row is
// known by facility and workstation name together; there is no delete.
class Workstations
{
public:
    explicit Workstations(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int NameLength = 50;
    static constexpr int HoursLength = 2;
    static constexpr double MaxHours = 24;

    // "Sunday" to "Saturday".
    static QStringList weekDays();

    // Every row, in the order they were stored.
    QVector<Workstation> rows() const;
    // The list texts of a row: facility, workstation, hours, days per week,
    // day off, second day off.
    static QStringList texts(const Workstation &w);
    // The workstation names of a facility, in the order stored.
    QStringList names(const QString &facility) const;
    // The row of that facility and name (letter case ignored).
    std::optional<Workstation> find(const QString &facility, const QString &name) const;

    // The checks of the save button, in the order they are made.
    static std::optional<Refusal> check(const WorkstationEntry &e);
    // The row as it is stored from the entry.
    static Workstation fromEntry(const WorkstationEntry &e);

    // Writes the entry over the row of `editedName` in the entry's facility,
    // or adds a row when there is none: a loaded workstation can be renamed
    // in place, while moving it to another facility adds a row there and
    // keeps the old one. Renaming onto a workstation that already stands in
    // the facility merges the two rather than leaving two equal rows.
    // Returns true when a row was added.
    // A renamed or merged workstation takes its operation times along; on a
    // merge, an operation timed on both keeps the times of the one that stays.
    bool save(const QString &editedName, const WorkstationEntry &e) const;

private:
    void carryTimes(const QString &facility, const QString &from, const QString &to) const;
    QSqlDatabase m_db;
};
