#include "admin/loginlogic.h"

#include "db/db.h"
#include "admin/passwordhash.h"

LoginLogic::Result LoginLogic::check(const QString &typedUserId, const QString &typedPassword) const
{
    const QString userId = typedUserId.trimmed();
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
    if (r.value(0).toString().toUpper() != userId.toUpper())
        return {Status::UserIdMismatch, {}, {}};
    // The typed password is compared as typed: letter case and blanks count.
    if (!PasswordHash::verify(r.value(1).toString(), typedPassword))
        return {Status::WrongPassword, {}, {}};
    return {Status::Ok, r.value(2).toString().trimmed(), r.value(0).toString()};
}

QString LoginLogic::storedUserId(const QString &typedUserId) const
{
    const auto v = Db::scalar(m_db, QStringLiteral("SELECT ferm_userid FROM emp_table WHERE ferm_userid=? ORDER BY id LIMIT 1"),
                              {typedUserId.trimmed()}, QStringLiteral("Looking up the user id"));
    return v.isNull() ? QString() : v.toString();
}

bool LoginLogic::hasUsers() const
{
    return Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM emp_table"), {}, QStringLiteral("Counting the users"))
               .toInt() > 0;
}

QString LoginLogic::createFirstAdministrator(int empid, const QString &name, const QString &userid,
                                             const QString &password, const QString &repeated) const
{
    if (empid < 0 || empid > 32000)
        return QStringLiteral("The employee id must lie between 0 and 32000.");
    if (name.trimmed().isEmpty())
        return QStringLiteral("Enter the administrator's name.");
    if (userid.trimmed().isEmpty())
        return QStringLiteral("Enter a user id.");
    if (password.trimmed().isEmpty())
        return QStringLiteral("Enter a password.");
    if (const QString weak = PasswordHash::refusal(password); !weak.isEmpty())
        return weak;
    if (password != repeated)
        return QStringLiteral("The two passwords differ. Type the same password twice.");
    Transaction tx(m_db, QStringLiteral("Creating the first administrator"));
    // Checked inside the transaction: two windows racing here add one user.
    if (hasUsers())
        return QStringLiteral("Users exist already; sign in with one of them.");
    Db::insert(m_db, QStringLiteral("emp_table"),
               {{QStringLiteral("ferm_empid"), empid},
                {QStringLiteral("ferm_emp_name"), name},
                {QStringLiteral("ferm_userid"), userid.trimmed()},
                {QStringLiteral("ferm_passwd"), PasswordHash::hash(password)},
                {QStringLiteral("ferm_role"), QStringLiteral("Administrator")}},
               QStringLiteral("Creating the first administrator"));
    tx.commit();
    return QString();
}
