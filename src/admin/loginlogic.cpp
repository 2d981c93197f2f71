/*
 * Implements the sign-in checks against emp_table and passes the user-count and
 * first-administrator calls on to UsersLogic. check() tests for blank input, finds the first row
 * with the trimmed id, checks the id again with TextKey::equal and verifies the password hash.
 */
#include "admin/loginlogic.h"

#include "db/db.h"
#include "db/textkey.h"
#include "admin/passwordhash.h"
#include "admin/userslogic.h"

LoginLogic::Result LoginLogic::check(const QString &typedUserId, const QString &typedPassword) const
{
    const QString userId = typedUserId.trimmed();
    // The user id is trimmed for the lookup; the password is trimmed only for the blank test and
    // is verified untrimmed.
    if (userId.isEmpty())
        return {Status::NoUserId, {}, {}};
    if (typedPassword.trimmed().isEmpty())
        return {Status::NoPassword, {}, {}};
    // With several rows of one user id the first the store returns signs in.
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_userid, ferm_passwd, ferm_role FROM emp_table "
                                              "WHERE ferm_userid=? ORDER BY id LIMIT 1"),
                               {userId}, QStringLiteral("Looking up the user"));
    if (rows.isEmpty())
        return {Status::NoSuchUser, {}, {}};
    const QSqlRecord &r = rows.first();
    // The row found by the store is tested again with TextKey::equal; if that test fails, the
    // result is UserIdMismatch.
    if (!TextKey::equal(r.value(0).toString(), userId))
        return {Status::UserIdMismatch, {}, {}};
    // The typed password is compared as typed: letter case and blanks count.
    if (!PasswordHash::verify(r.value(1).toString(), typedPassword))
        return {Status::WrongPassword, {}, {}};
    // The role is trimmed, and the user id is returned as stored, not as typed.
    return {Status::Ok, r.value(2).toString().trimmed(), r.value(0).toString()};
}

QString LoginLogic::storedUserId(const QString &typedUserId) const
{
    const auto v = Db::scalar(m_db, QStringLiteral("SELECT ferm_userid FROM emp_table WHERE ferm_userid=? ORDER BY id LIMIT 1"),
                              {typedUserId.trimmed()}, QStringLiteral("Looking up the user id"));
    // A missing row gives a null string, which activated() tests with isNull().
    return v.isNull() ? QString() : v.toString();
}

bool LoginLogic::hasUsers() const
{
    return UsersLogic(m_db).hasUsers();
}

QString LoginLogic::createFirstAdministrator(int empid, const QString &name, const QString &userid,
                                             const QString &password, const QString &repeated) const
{
    return UsersLogic(m_db).createFirstAdministrator(empid, name, userid, password, repeated);
}
