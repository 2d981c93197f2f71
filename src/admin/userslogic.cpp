#include "admin/userslogic.h"

#include "db/db.h"
#include "admin/passwordhash.h"
#include "base/values.h"

#include <cmath>

UsersLogic::UsersLogic(const QSqlDatabase &db)
    : m_db(db)
{
}

QVector<QStringList> UsersLogic::rows() const
{
    QVector<QStringList> out;
    const auto records = Db::rows(m_db,
                                  QStringLiteral("select ferm_empid, ferm_emp_name, ferm_userid, ferm_passwd, "
                                                 "ferm_role from emp_table order by id"),
                                  {}, QStringLiteral("Listing the users"));
    out.reserve(records.size());
    for (const QSqlRecord &r : records) {
        const bool hasPassword = !Db::text(r.value(3)).isEmpty();
        out.append({Db::text(r.value(0)), Db::text(r.value(1)), Db::text(r.value(2)),
                    hasPassword ? passwordMask() : QString(), Db::text(r.value(4))});
    }
    return out;
}

QStringList UsersLogic::roles()
{
    return {QStringLiteral("Administrator"), QStringLiteral("Stores Staff"), QStringLiteral("Production Staff"),
            QStringLiteral("Purchase Staff")};
}

QString UsersLogic::canonicalRole(const QString &text)
{
    const QString wanted = text.trimmed();
    for (const QString &role : roles())
        if (role.compare(wanted, Qt::CaseInsensitive) == 0)
            return role;
    return QString();
}

QString UsersLogic::roleRefusal(const QString &text)
{
    if (!canonicalRole(text).isEmpty())
        return QString();
    // A role the program does not know would restrict nothing at all.
    return QStringLiteral("\"%1\" is not a role. The roles are: %2.")
        .arg(text, roles().join(QStringLiteral(", ")));
}

QString UsersLogic::lastAdministratorDeleted()
{
    return QStringLiteral("This is the last Administrator and cannot be deleted: nobody could manage the users "
                          "any more. Make another user an Administrator first.");
}

QString UsersLogic::lastAdministratorDemoted()
{
    return QStringLiteral("This is the last Administrator and keeps the role Administrator: nobody could manage "
                          "the users any more. Make another user an Administrator first.");
}

bool UsersLogic::leavesNoAdministrator(int empid, const QString &newRole) const
{
    // The upsert and the delete both touch the first row of the id.
    const QVariant row = Db::scalar(m_db,
                                    QStringLiteral("select id from emp_table where ferm_empid = ? "
                                                   "order by id limit 1"),
                                    {empid}, QStringLiteral("Reading the user"));
    const int now = Db::scalar(m_db,
                               QStringLiteral("select count(*) from emp_table where trim(ferm_role) = ?"),
                               {QStringLiteral("Administrator")}, QStringLiteral("Counting the administrators"))
                        .toInt();
    if (now == 0)
        return false;
    const int others = row.isNull() ? now
                                    : Db::scalar(m_db,
                                                 QStringLiteral("select count(*) from emp_table "
                                                                "where trim(ferm_role) = ? and id <> ?"),
                                                 {QStringLiteral("Administrator"), row},
                                                 QStringLiteral("Counting the administrators"))
                                          .toInt();
    return others == 0 && newRole.trimmed() != QLatin1String("Administrator");
}

QString UsersLogic::save(int empid, const QString &name, const QString &userid, const QString &password,
                         const QString &role)
{
    const QString weak = PasswordHash::refusal(password);
    if (!weak.isEmpty())
        return weak;
    const QString hash = PasswordHash::hash(password);
    // Counted and written under one write lock: two administrators demoting
    // each other at once leave one of them.
    Transaction t(m_db, QStringLiteral("Saving the user"));
    if (leavesNoAdministrator(empid, role))
        return lastAdministratorDemoted();
    write(empid, name, userid, hash, role);
    t.commit();
    return QString();
}

QString UsersLogic::saveKeepingPassword(int empid, const QString &name, const QString &userid, int passwordOf,
                                        const QString &role)
{
    Transaction t(m_db, QStringLiteral("Saving the user"));
    if (leavesNoAdministrator(empid, role))
        return lastAdministratorDemoted();
    const QString hash = Db::text(Db::scalar(m_db,
                                             QStringLiteral("select ferm_passwd from emp_table where ferm_empid = ? "
                                                            "order by id limit 1"),
                                             {passwordOf}, QStringLiteral("Reading the stored password")));
    write(empid, name, userid, hash, role);
    t.commit();
    return QString();
}

void UsersLogic::write(int empid, const QString &name, const QString &userid, const QString &hash,
                       const QString &role)
{
    Db::upsert(m_db, QStringLiteral("emp_table"), {{QStringLiteral("ferm_empid"), empid}},
               {{QStringLiteral("ferm_emp_name"), name},
                {QStringLiteral("ferm_userid"), userid},
                {QStringLiteral("ferm_passwd"), hash},
                {QStringLiteral("ferm_role"), role}},
               QStringLiteral("Saving the user"));
}

QString UsersLogic::remove(int empid)
{
    Transaction t(m_db, QStringLiteral("Deleting the user"));
    if (leavesNoAdministrator(empid, QString()))
        return lastAdministratorDeleted();
    Db::exec(m_db, QStringLiteral("delete from emp_table where id = (select id from emp_table "
                                  "where ferm_empid = ? order by id limit 1)"),
             {empid}, QStringLiteral("Deleting the user"));
    t.commit();
    return QString();
}

int UsersLogic::empidOf(const QString &text)
{
    return int(std::trunc(Values::numericValue(text)));
}
