#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// The users table emp_table: its one writer. The first administrator made at
// sign-in, "User Management" and quellora-cli add-user all save through this
// class, so its rules hold whichever way a user arrives:
// - the user id is stored trimmed (the sign-in trims what is typed, so an id
//   stored with blanks around it could never sign in);
// - the table always keeps an Administrator once it has one: with hashed
//   passwords and no built-in account nobody could manage the users again, so
//   deleting or demoting the last one is refused.
// Passwords are stored only as Argon2id hashes; no list or screen ever sees one.
class UsersLogic
{
public:
    explicit UsersLogic(const QSqlDatabase &db);

    // What the password column shows for a user who has a password.
    static QString passwordMask() { return QStringLiteral("********"); }

    // The four role names, in their own spelling.
    static QStringList roles();
    // The role name `text` stands for, letter case ignored and blanks around
    // it trimmed; empty when it names none of the four.
    static QString canonicalRole(const QString &text);
    // Empty when `text` names a role, else the message listing the roles.
    static QString roleRefusal(const QString &text);

    static QString lastAdministratorDeleted();
    static QString lastAdministratorDemoted();

    // One row per user in store order: emp id, name, user id, the mask (empty
    // when the user has no password), role.
    QVector<QStringList> rows() const;
    // The employees' names in store order, for the areas that name who took
    // or returned material (handed to them through StaffDirectory).
    static QStringList employeeNames(const QSqlDatabase &db);
    bool hasUsers() const;

    // The first Administrator, allowed only while the users table is empty.
    // Returns an empty string or the reason it was refused.
    QString createFirstAdministrator(int empid, const QString &name, const QString &userid,
                                     const QString &password, const QString &repeated);

    // Adds the employee id or overwrites its row; the password is hashed.
    // Returns why nothing was saved (a password too short, a blank user id,
    // the last Administrator losing the role), or an empty string once saved.
    QString save(int empid, const QString &name, const QString &userid, const QString &password,
                 const QString &role);
    // The same, but the password stays the one stored for `passwordOf` (the
    // user whose row was chosen for editing), so name and role can change
    // without anyone knowing the password.
    QString saveKeepingPassword(int empid, const QString &name, const QString &userid, int passwordOf,
                                const QString &role);
    // The set-up tool's add-user: the same rules, but the password's strength
    // is its caller's to judge (quellora-cli refuses a short one before it
    // asks; a test fixture may give an older folder's password).
    QString saveAsGiven(int empid, const QString &name, const QString &userid, const QString &password,
                        const QString &role);
    // Deletes the employee id's row, if any; refuses to delete the last
    // Administrator (returns why), else returns an empty string.
    QString remove(int empid);

    // The employee id typed in the box as the whole number the table keys on.
    static int empidOf(const QString &text);

private:
    // True when giving the row of `empid` the role `newRole` (a null string:
    // deleting it) would leave no Administrator where there is one now.
    bool leavesNoAdministrator(int empid, const QString &newRole) const;
    // Inside the caller's transaction: every other writer of the users waits
    // until it ends, so what a rule counted still holds when the row is written.
    void lockUsers() const;
    // Every save ends here, inside the caller's transaction: the rules, then
    // the row. Returns why nothing was written, or an empty string.
    QString write(int empid, const QString &name, const QString &userid, const QString &hash,
                  const QString &role);
    QSqlDatabase m_db;
};
