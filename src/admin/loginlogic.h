#pragma once
#include <QSqlDatabase>
#include <QString>

// The checks of the sign-in, in the order the login window makes them.
class LoginLogic
{
public:
    enum class Status {
        Ok,
        NoUserId,        // "Enter User ID"
        NoPassword,      // "Enter Password"
        NoSuchUser,      // "Error : Entered user does not exist ,..."
        UserIdMismatch,  // "Error : Invaid user id ,..."
        WrongPassword,   // "Error : Invaid Password,..."
    };
    struct Result
    {
        Status status = Status::Ok;
        QString role;   // trimmed ferm_role when Ok
        QString userId; // as stored, when Ok
    };

    explicit LoginLogic(const QSqlDatabase &db) : m_db(db) {}

    Result check(const QString &typedUserId, const QString &typedPassword) const;

    // The stored user id matching the typed one (letter case ignored), or a
    // null string when there is none.
    QString storedUserId(const QString &typedUserId) const;

    bool hasUsers() const;

    // The first Administrator, allowed only while the users table is empty;
    // written by the users' one writer, UsersLogic. Returns an empty string
    // or the reason it was refused.
    QString createFirstAdministrator(int empid, const QString &name, const QString &userid,
                                     const QString &password, const QString &repeated) const;

private:
    QSqlDatabase m_db;
};
