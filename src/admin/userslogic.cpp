/*
 * Keeps the users table's rules in one place. Each save path ends in write(), which trims the user
 * id, spells a known role canonically and locks the table. It then refuses a change that leaves no
 * Administrator and upserts the row keyed on the employee id. The callers of write() open the
 * transaction and commit only when it returns an empty string, so the count and the write happen
 * under one lock. Listings mask the stored hash, and deletion runs the same administrator check
 * under the same lock.
 */
#include "admin/userslogic.h"

#include "db/db.h"
#include "admin/passwordhash.h"
#include "base/roles.h"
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
        // The hash is read only to test for emptiness: a user with a password gets the mask and
        // one without gets an empty cell, so no hash leaves this method.
        const bool hasPassword = !Db::text(r.value(3)).isEmpty();
        out.append({Db::text(r.value(0)), Db::text(r.value(1)), Db::text(r.value(2)),
                    hasPassword ? passwordMask() : QString(), Db::text(r.value(4))});
    }
    return out;
}

QStringList UsersLogic::employeeNames(const QSqlDatabase &db)
{
    return Db::column(db, QStringLiteral("SELECT ferm_emp_name FROM emp_table ORDER BY id"), {},
                      QStringLiteral("Reading the employee names"));
}

bool UsersLogic::hasUsers() const
{
    return Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM emp_table"), {}, QStringLiteral("Counting the users"))
               .toInt() > 0;
}

QStringList UsersLogic::roles()
{
    return Roles::names();
}

QString UsersLogic::canonicalRole(const QString &text)
{
    const std::optional<Role> role = Roles::fromTyped(text);
    return role ? Roles::name(*role) : QString();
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
    const QString administrator = Roles::name(Role::Administrator);
    // trim() lets roles stored with blanks around them count.
    const int now = Db::scalar(m_db,
                               QStringLiteral("select count(*) from emp_table where trim(ferm_role) = ?"),
                               {administrator}, QStringLiteral("Counting the administrators"))
                        .toInt();
    // With no Administrator at present nothing can be lost, so the change is allowed; this also
    // lets the first administrator be written into an empty table.
    if (now == 0)
        return false;
    // No row for the id means a new user, so every current Administrator stays.
    const int others = row.isNull() ? now
                                    : Db::scalar(m_db,
                                                 QStringLiteral("select count(*) from emp_table "
                                                                "where trim(ferm_role) = ? and id <> ?"),
                                                 {administrator, row},
                                                 QStringLiteral("Counting the administrators"))
                                          .toInt();
    // Example: one Administrator at row id 5 being given another role gives now 1 and others 0 (id
    // 5 excluded), and the new role is not Administrator, so the change is refused. Keeping
    // Administrator, or a second Administrator existing, lets it pass.
    return others == 0 && canonicalRole(newRole) != administrator;
}

QString UsersLogic::createFirstAdministrator(int empid, const QString &name, const QString &userid,
                                            const QString &password, const QString &repeated)
{
    // Input is checked before any transaction opens, so a refusal here touches nothing in the
    // store. The order decides the message: a blank password gets "Enter a password" rather than
    // the length message.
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
    // Checked inside the transaction, the table locked: two windows racing
    // here add one user. On a server the second waits, then finds the first.
    lockUsers();
    if (hasUsers())
        return QStringLiteral("Users exist already; sign in with one of them.");
    if (const QString why = write(empid, name, userid, PasswordHash::hash(password), Roles::name(Role::Administrator));
        !why.isEmpty())
        return why;
    // Only a fully successful write is committed; every early return leaves without commit().
    tx.commit();
    return QString();
}

QString UsersLogic::save(int empid, const QString &name, const QString &userid, const QString &password,
                         const QString &role)
{
    // Length is judged on the raw text, before any hashing.
    const QString weak = PasswordHash::refusal(password);
    if (!weak.isEmpty())
        return weak;
    return saveAsGiven(empid, name, userid, password, role);
}

QString UsersLogic::saveAsGiven(int empid, const QString &name, const QString &userid, const QString &password,
                                const QString &role)
{
    // The password is hashed before the transaction opens, so the table lock is not held during
    // the Argon2id work.
    const QString hash = PasswordHash::hash(password);
    Transaction t(m_db, QStringLiteral("Saving the user"));
    if (const QString why = write(empid, name, userid, hash, role); !why.isEmpty())
        return why;
    t.commit();
    return QString();
}

QString UsersLogic::saveKeepingPassword(int empid, const QString &name, const QString &userid, int passwordOf,
                                        const QString &role)
{
    Transaction t(m_db, QStringLiteral("Saving the user"));
    // The stored hash string is copied as it is, not rehashed, from the first row of passwordOf.
    // passwordOf may differ from empid, so an edited row can take its password to a new employee
    // id.
    const QString hash = Db::text(Db::scalar(m_db,
                                             QStringLiteral("select ferm_passwd from emp_table where ferm_empid = ? "
                                                            "order by id limit 1"),
                                             {passwordOf}, QStringLiteral("Reading the stored password")));
    if (const QString why = write(empid, name, userid, hash, role); !why.isEmpty())
        return why;
    t.commit();
    return QString();
}

QString UsersLogic::write(int empid, const QString &name, const QString &userid, const QString &hash,
                          const QString &role)
{
    // The id is trimmed because sign-in trims what is typed; an id made only of blanks is refused
    // before any lock is taken.
    const QString id = userid.trimmed();
    if (id.isEmpty())
        return QStringLiteral("User Id is blank");
    // The four names in their own spelling; any other text (an older
    // folder's) is kept as it was given, without blanks around it.
    const QString known = canonicalRole(role);
    // An unknown role such as " Foo " is stored as "Foo".
    const QString stored = known.isEmpty() ? role.trimmed() : known;
    // Counted and written under one lock of the table: two administrators
    // demoting each other at once leave one of them.
    lockUsers();
    // The check receives the role as it will be stored, so any spelling canonicalRole maps to
    // Administrator counts as Administrator.
    if (leavesNoAdministrator(empid, stored))
        return lastAdministratorDemoted();
    // The row is keyed on ferm_empid: an existing employee id has its fields overwritten, and a
    // new one gets a row.
    Db::upsert(m_db, QStringLiteral("emp_table"), {{QStringLiteral("ferm_empid"), empid}},
               {{QStringLiteral("ferm_emp_name"), name},
                {QStringLiteral("ferm_userid"), id},
                {QStringLiteral("ferm_passwd"), hash},
                {QStringLiteral("ferm_role"), stored}},
               QStringLiteral("Saving the user"));
    return QString();
}

QString UsersLogic::remove(int empid)
{
    Transaction t(m_db, QStringLiteral("Deleting the user"));
    lockUsers();
    // This is checked under the lock, as in write(), so two deletions at once cannot remove both
    // of the last two Administrators.
    if (leavesNoAdministrator(empid, QString()))
        return lastAdministratorDeleted();
    // Only the first row of the employee id (lowest id) goes, the same row the administrator check
    // excluded. An id with no row deletes nothing and still returns an empty string.
    Db::exec(m_db, QStringLiteral("delete from emp_table where id = (select id from emp_table "
                                  "where ferm_empid = ? order by id limit 1)"),
             {empid}, QStringLiteral("Deleting the user"));
    t.commit();
    return QString();
}

void UsersLogic::lockUsers() const
{
    // SQLite's write transaction already keeps every other writer out; a
    // server locks no row another session could add or change beside the
    // ones counted, so the table's own lock orders the users' writers.
    Db::lockTable(m_db, QStringLiteral("emp_table"), QStringLiteral("Waiting for another user's change to the users"));
}

int UsersLogic::empidOf(const QString &text)
{
    // The number is truncated toward zero, so 12.9 becomes 12 and -3.7 becomes -3.
    return int(std::trunc(Values::numericValue(text)));
}
