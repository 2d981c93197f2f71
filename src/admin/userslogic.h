#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The users table emp_table as "User Management" keeps it. Passwords are
// stored only as Argon2id hashes; no list or screen ever sees one.
class UsersLogic
{
public:
    explicit UsersLogic(const QSqlDatabase &db);

    // What the password column shows for a user who has a password.
    static QString passwordMask() { return QStringLiteral("********"); }

    // One row per user in store order: emp id, name, user id, the mask (empty
    // when the user has no password), role.
    QVector<QStringList> rows() const;

    // Adds the employee id or overwrites its row; the password is hashed.
    void save(int empid, const QString &name, const QString &userid, const QString &password,
              const QString &role);
    // The same, but the password stays the one stored for `passwordOf` (the
    // user whose row was chosen for editing), so name and role can change
    // without anyone knowing the password.
    void saveKeepingPassword(int empid, const QString &name, const QString &userid, int passwordOf,
                             const QString &role);
    // Deletes the employee id's row, if any.
    void remove(int empid);

    // The employee id typed in the box as the whole number the table keys on.
    static int empidOf(const QString &text);

private:
    void write(int empid, const QString &name, const QString &userid, const QString &hash,
               const QString &role);
    QSqlDatabase m_db;
};
