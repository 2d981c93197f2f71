#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The facilities (shops) of the works and where each stands
// (tarv_facilities). A row is known by name and location together; there is
// no delete.
class Facilities
{
public:
    explicit Facilities(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int NameLength = 50;
    static constexpr int LocationLength = 50;

    // {facility, location} per row, in the order the store returns them.
    QVector<QStringList> rows() const;
    // The facility names, each once, in the order they were first stored.
    QStringList names() const;
    // The locations already used, each once.
    QStringList locations() const;

    // Writes `name` at `location` over the row of `editedName` at that
    // location (letter case ignored), or adds a row when there is none: a
    // loaded facility can be renamed in place, while a new location adds a
    // row and keeps the old one. When the new name already stands at that
    // location as another row, the renamed row merges into it rather than
    // leaving two equal rows. Returns true when a row was added.
    bool save(const QString &editedName, const QString &name, const QString &location) const;

private:
    QSqlDatabase m_db;
};
