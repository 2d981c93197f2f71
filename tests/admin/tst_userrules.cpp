// The rules every way of adding a user keeps: quellora-cli add-user takes
// only the four role names and passwords of 8 characters or more; stored
// passwords cost the program's full hashing work.
#include "admin/passwordhash.h"
#include "admin/userslogic.h"
#include "cli/clitool.h"
#include "support/testfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cstdio>

namespace {

// quellora-cli reads the password from its standard input.
int addUser(TestFolder &folder, const QString &role, const QByteArray &password,
            const QString &userid = QStringLiteral("ravi"))
{
    // The directory is static, so it lasts for the whole run and every call rewrites the same
    // password.txt. freopen points stdin at that file because the tool reads the password from
    // there. A -1 return means the file could not be written or reopened; no row expects -1, so
    // its comparison fails.
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("password.txt"));
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    f.write(password + "\n");
    f.close();
    if (!std::freopen(QFile::encodeName(input).constData(), "r", stdin))
        return -1;
    // The call returns Cli::run's exit code: 0 when the user was stored, 1 when refused. Every
    // call uses employee id 4, which is why the tests look rows up by ferm_empid = 4.
    return Cli::run({"quellora-cli", "add-user", folder.path(), "--empid", "4", "--name", "Ravi", "--userid", userid,
                     "--role", role});
}

} // namespace

class TestUserRules : public QObject
{
    Q_OBJECT
private slots:
    void addUserTakesTheFourRoleNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        // Role names are matched ignoring letter case and blanks around them and stored in their
        // canonical spelling. "StoresStaff" is refused because the blank between the words counts.
        QTest::newRow("exact") << "Stores Staff" << "Stores Staff";
        QTest::newRow("small letters") << "administrator" << "Administrator";
        QTest::newRow("capitals") << "PRODUCTION STAFF" << "Production Staff";
        QTest::newRow("mixed, blanks around") << " purchase staff " << "Purchase Staff";
        QTest::newRow("unknown role") << "Storekeeper" << "";
        QTest::newRow("empty role") << "" << "";
        QTest::newRow("role without its blank") << "StoresStaff" << "";
    }
    void addUserTakesTheFourRoleNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestFolder folder;
        const int rc = addUser(folder, typed, "long enough");
        const QVariant role = folder.scalar(QStringLiteral("select ferm_role from emp_table where ferm_empid = 4"));
        // A refused role gives exit code 1 and no role for employee 4. The refusal text from
        // UsersLogic names all four accepted roles.
        if (stored.isEmpty()) {
            QCOMPARE(rc, 1);
            QVERIFY(role.isNull());
            QVERIFY(UsersLogic::roleRefusal(typed).contains(
                QStringLiteral("Administrator, Stores Staff, Production Staff, Purchase Staff")));
        } else {
            QCOMPARE(rc, 0);
            QCOMPARE(role.toString(), stored);
        }
    }

    void addUserRefusesShortPasswords_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("rc");
        // The boundary lies between seven and eight characters. A row is stored only when the exit
        // code is 0.
        QTest::newRow("one letter") << QByteArray("x") << 1;
        QTest::newRow("seven") << QByteArray("1234567") << 1;
        QTest::newRow("eight") << QByteArray("12345678") << 0;
    }
    void addUserRefusesShortPasswords()
    {
        QFETCH(QByteArray, password);
        QFETCH(int, rc);
        TestFolder folder;
        QCOMPARE(addUser(folder, QStringLiteral("Stores Staff"), password), rc);
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from emp_table")).toInt(), rc == 0 ? 1 : 0);
    }

    // add-user keeps the users' rules: it cannot demote the only
    // Administrator (exit 1, nothing changed) and stores the user id trimmed.
    void addUserKeepsTheUsersRules_data()
    {
        QTest::addColumn<bool>("anotherAdministrator");
        QTest::addColumn<QString>("userid");
        QTest::addColumn<int>("rc");
        QTest::newRow("demoting the only Administrator") << false << "ravi" << 1;
        QTest::newRow("demoting one of two") << true << "ravi" << 0;
        QTest::newRow("user id with blanks around") << true << "  ravi2 " << 0;
    }
    void addUserKeepsTheUsersRules()
    {
        QFETCH(bool, anotherAdministrator);
        QFETCH(QString, userid);
        QFETCH(int, rc);
        TestFolder folder;
        // Ravi is seeded under employee id 4 as Administrator, so add-user with the same id
        // changes this user instead of adding one.
        folder.addUser(4, QStringLiteral("Ravi"), QStringLiteral("ravi"), QStringLiteral("Open Sesame"),
                       QStringLiteral("Administrator"));
        if (anotherAdministrator)
            folder.addUser(5, QStringLiteral("Asha"), QStringLiteral("asha"), QStringLiteral("Open Sesame"),
                           QStringLiteral("Administrator"));
        QCOMPARE(addUser(folder, QStringLiteral("Stores Staff"), "long enough", userid), rc);
        const auto stored = [&](const char *column) {
            return folder.scalar(QStringLiteral("select %1 from emp_table where ferm_empid = 4")
                                     .arg(QLatin1String(column)))
                .toString();
        };
        // When Ravi is the only Administrator, add-user exits with 1 and keeps the role, the user
        // id "ravi" and the old password. With a second Administrator, the role becomes Stores
        // Staff and "  ravi2 " is stored as "ravi2". The password is replaced too, so the old one
        // no longer verifies.
        QCOMPARE(stored("ferm_role"), rc == 0 ? QStringLiteral("Stores Staff") : QStringLiteral("Administrator"));
        QCOMPARE(stored("ferm_userid"), rc == 0 ? userid.trimmed() : QStringLiteral("ravi"));
        QCOMPARE(PasswordHash::verify(stored("ferm_passwd"), QStringLiteral("Open Sesame")), rc != 0);
    }

    void theProgramHashesAtItsFullCost()
    {
        // Tests lower the cost for speed; this one hashes as the program does.
        TestFolder folder;
        // The cost is raised only for one hash and put back before any check below, so a failing
        // check cannot leave later tests hashing at full cost.
        QCOMPARE(PasswordHash::cost(), PasswordHash::Cost::Minimal);
        const QString quick = PasswordHash::hash(QStringLiteral("Open Sesame"));
        PasswordHash::setCost(PasswordHash::Cost::Standard);
        const QString full = PasswordHash::hash(QStringLiteral("Open Sesame"));
        PasswordHash::setCost(PasswordHash::Cost::Minimal);
        // libsodium's interactive limits: 64 MiB of memory, two passes.
        QVERIFY2(full.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(full));
        // The quick hash carries other parameters than the full one.
        QVERIFY(!quick.contains(QStringLiteral("m=65536")));
        // Either verifies, whatever cost is set now: a hash carries its own.
        QVERIFY(PasswordHash::verify(full, QStringLiteral("Open Sesame")));
        QVERIFY(PasswordHash::verify(quick, QStringLiteral("Open Sesame")));
        // A password differing only in letter case fails against the hash.
        QVERIFY(!PasswordHash::verify(full, QStringLiteral("open sesame")));
    }
};

QTEST_MAIN(TestUserRules)
#include "tst_userrules.moc"
