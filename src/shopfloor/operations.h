#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The operations the works can perform (tarv_ops): a code and a description.
// Reference data only; workstation times and item routings that name a code
// are left alone when it is deleted.
class Operations
{
public:
    explicit Operations(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int CodeLength = 20;
    static constexpr int DescriptionLength = 255;
    // Longer descriptions are kept, but the box warns when left.
    static constexpr int DescriptionAdvised = 100;

    // {code, description} per row, in the order they were stored: a server
    // would move a row whose description changed to the end.
    QVector<QStringList> rows() const;
    // Every code, in the order they were stored.
    QStringList codes() const;
    // The description of the code (letter case ignored); nullopt when the
    // code is not there.
    std::optional<QString> description(const QString &code) const;

    // Adds the code as typed, or rewrites the description of the row whose
    // code equals it (letter case ignored); the stored code keeps the letter
    // case of its first save. Returns true when a row was added.
    bool save(const QString &code, const QString &description) const;
    // Deletes the row of that code; false when there is none.
    bool remove(const QString &code) const;

private:
    QSqlDatabase m_db;
};
