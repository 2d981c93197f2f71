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
                                                 "ferm_role from emp_table order by rowid"),
                                  {}, QStringLiteral("Listing the users"));
    out.reserve(records.size());
    for (const QSqlRecord &r : records) {
        const bool hasPassword = !Db::text(r.value(3)).isEmpty();
        out.append({Db::text(r.value(0)), Db::text(r.value(1)), Db::text(r.value(2)),
                    hasPassword ? passwordMask() : QString(), Db::text(r.value(4))});
    }
    return out;
}

void UsersLogic::save(int empid, const QString &name, const QString &userid, const QString &password,
                      const QString &role)
{
    write(empid, name, userid, PasswordHash::hash(password), role);
}

void UsersLogic::saveKeepingPassword(int empid, const QString &name, const QString &userid, int passwordOf,
                                     const QString &role)
{
    Transaction t(m_db, QStringLiteral("Saving the user"));
    const QString hash = Db::text(Db::scalar(m_db,
                                             QStringLiteral("select ferm_passwd from emp_table where ferm_empid = ? "
                                                            "order by rowid limit 1"),
                                             {passwordOf}, QStringLiteral("Reading the stored password")));
    write(empid, name, userid, hash, role);
    t.commit();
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

void UsersLogic::remove(int empid)
{
    Db::exec(m_db, QStringLiteral("delete from emp_table where rowid = (select rowid from emp_table "
                                  "where ferm_empid = ? order by rowid limit 1)"),
             {empid}, QStringLiteral("Deleting the user"));
}

int UsersLogic::empidOf(const QString &text)
{
    return int(std::trunc(Values::numericValue(text)));
}
