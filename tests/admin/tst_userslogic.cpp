// The users table's one writer: whichever way a user arrives (the first
// administrator at sign-in, "User Management", quellora-cli add-user), the
// user id is stored trimmed and the last Administrator stays one.
#include "admin/loginlogic.h"
#include "admin/userslogic.h"
#include "db/connections.h"
#include "setup/storesetup.h"
#include "support/testfolder.h"

#include <QThread>
#include <QtTest/QTest>
#include <thread>

namespace {

const QString kPassword = QStringLiteral("Open Sesame");

// Reads one employee's stored role, so a step's effect can be compared before and after it.
QString roleOf(TestFolder &folder, int empid)
{
    return folder.scalar(QStringLiteral("select ferm_role from emp_table where ferm_empid = ?"), {empid}).toString();
}

// Counts the rows for one employee; a refused delete must leave this count as it was before the
// step.
int rowsOf(TestFolder &folder, int empid)
{
    return folder.scalar(QStringLiteral("select count(*) from emp_table where ferm_empid = ?"), {empid}).toInt();
}

// One user's change: "demote <empid>", "delete <empid>" or "first <empid>"
// (the first administrator set up at sign-in).
QString change(UsersLogic &users, const QString &step)
{
    // The first word picks the action and the rest is read as the employee id; any word other than
    // "demote" or "delete" falls through to creating the first administrator, so "first 2" takes
    // that path.
    const QString what = step.section(QLatin1Char(' '), 0, 0);
    const int empid = step.section(QLatin1Char(' '), 1).toInt();
    // Demotion goes through the password-keeping save with a non-administrator role and stores the
    // user id "someone<empid>", e.g. "someone1" for "demote 1", which the racing test later finds
    // in the table.
    if (what == QLatin1String("demote"))
        return users.saveKeepingPassword(empid, QStringLiteral("Someone %1").arg(empid),
                                         QStringLiteral("someone%1").arg(empid), empid, QStringLiteral("Stores Staff"));
    if (what == QLatin1String("delete"))
        return users.remove(empid);
    // The user id becomes "admin<empid>", and the same password is passed twice, as typed and as
    // confirmed, so the pair always matches.
    return users.createFirstAdministrator(empid, QStringLiteral("Admin %1").arg(empid),
                                          QStringLiteral("admin%1").arg(empid), kPassword, kPassword);
}

} // namespace

// Every test builds its own TestFolder, so each data row starts from a fresh users table and no
// state carries between rows.
class TestUsersLogic : public QObject
{
    Q_OBJECT
private slots:
    // Two administrators, the older (lower row id) first, and a storekeeper.
    // Each step demotes ("demote <empid>"), deletes ("delete <empid>") or
    // demotes through the set-up tool ("add-user <empid>"); `refused` names
    // the steps that must be refused with the last-Administrator message.
    void theLastAdministratorStays_data()
    {
        // The steps run in order against one table, so a later step sees what the earlier accepted
        // steps did.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("administratorsAfter"); // empids still Administrator

        QTest::newRow("the older of two demoted") << QStringList{"demote 1"} << QStringList{} << QStringList{"2"};
        QTest::newRow("the older of two deleted") << QStringList{"delete 1"} << QStringList{} << QStringList{"2"};
        QTest::newRow("the newer of two demoted") << QStringList{"demote 2"} << QStringList{} << QStringList{"1"};
        QTest::newRow("the newer of two deleted") << QStringList{"delete 2"} << QStringList{} << QStringList{"1"};
        // Trace: "demote 2" is accepted and leaves 1 as the only Administrator; "demote 1" is then
        // refused with the demoted message and "delete 1" with the deleted message, so {"1"}
        // remains.
        QTest::newRow("then the older, now the last, is kept")
            << QStringList{"demote 2", "demote 1", "delete 1"} << QStringList{"demote 1", "delete 1"}
            << QStringList{"1"};
        QTest::newRow("then the newer, now the last, is kept")
            << QStringList{"delete 1", "delete 2", "demote 2"} << QStringList{"delete 2", "demote 2"}
            << QStringList{"2"};
        // add-user on an existing empid rewrites that user with role "Stores Staff", so it counts
        // as a demotion and, when refused, expects the demoted message rather than the deleted
        // one.
        QTest::newRow("add-user demotes one of two") << QStringList{"add-user 1"} << QStringList{} << QStringList{"2"};
        QTest::newRow("add-user cannot demote the last")
            << QStringList{"demote 1", "add-user 2"} << QStringList{"add-user 2"} << QStringList{"2"};
        // Staff user 3 is deleted after 1 has become the last Administrator; only Administrator
        // rows are guarded, so both steps are accepted.
        QTest::newRow("staff come and go beside the last")
            << QStringList{"demote 2", "delete 3"} << QStringList{} << QStringList{"1"};
    }
    void theLastAdministratorStays()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, administratorsAfter);
        TestFolder folder;
        UsersLogic users(folder.db());
        // Saved in this order so that empid 1 gets the lower row id and is the "older"
        // administrator the rows name; an empty return means the save was accepted.
        QCOMPARE(users.save(1, QStringLiteral("Priya Nair"), QStringLiteral("priya"), kPassword,
                            QStringLiteral("Administrator")),
                 QString());
        QCOMPARE(users.save(2, QStringLiteral("Asha Rao"), QStringLiteral("asha"), kPassword,
                            QStringLiteral("Administrator")),
                 QString());
        QCOMPARE(users.save(3, QStringLiteral("Ravi"), QStringLiteral("ravi"), kPassword,
                            QStringLiteral("Stores Staff")),
                 QString());

        for (const QString &step : steps) {
            const QString what = step.section(QLatin1Char(' '), 0, 0);
            const int empid = step.section(QLatin1Char(' '), 1).toInt();
            // The role and row count are taken before the step, so a refused step can be shown to
            // have left both exactly as they were.
            const QString before = roleOf(folder, empid);
            const int rowsBefore = rowsOf(folder, empid);
            QString why;
            if (what == QLatin1String("demote"))
                why = users.saveKeepingPassword(empid, QStringLiteral("Someone"), QStringLiteral("someone"), empid,
                                                QStringLiteral("Purchase Staff"));
            else if (what == QLatin1String("delete"))
                why = users.remove(empid);
            else
                why = StoreSetup::addUser(folder.path(), empid, QStringLiteral("Someone"), QStringLiteral("someone"),
                                          kPassword, QStringLiteral("Stores Staff"));
            if (refused.contains(step)) {
                // The expected message depends only on the kind of step: a delete expects the
                // deleted wording, while a demote or an add-user expects the demoted wording.
                QCOMPARE(why, what == QLatin1String("delete") ? UsersLogic::lastAdministratorDeleted()
                                                             : UsersLogic::lastAdministratorDemoted());
                // Nothing changed.
                QCOMPARE(roleOf(folder, empid), before);
                QCOMPARE(rowsOf(folder, empid), rowsBefore);
            } else {
                // An accepted step must return an empty string; on failure the step and its reason
                // are printed together.
                QVERIFY2(why.isEmpty(), qPrintable(step + QStringLiteral(": ") + why));
            }
        }
        QStringList administrators;
        // Walking empids 1 to 3 in ascending order fixes the list's order, so it can be compared
        // element by element with the expected list.
        for (int empid : {1, 2, 3})
            if (roleOf(folder, empid) == QLatin1String("Administrator"))
                administrators << QString::number(empid);
        QCOMPARE(administrators, administratorsAfter);
    }

    // However the user id arrives, it is stored without the blanks around it
    // and the user signs in with it.
    void userIdsAreTrimmed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("first administrator") << "first";
        QTest::newRow("User Management") << "save";
        QTest::newRow("User Management, password kept") << "keep";
        QTest::newRow("quellora-cli add-user") << "add-user";
    }
    void userIdsAreTrimmed()
    {
        QFETCH(QString, way);
        TestFolder folder;
        UsersLogic users(folder.db());
        // There are blanks on both sides, two before and one after, so trimming is shown at each
        // end.
        const QString typed = QStringLiteral("  ravi ");
        QString why;
        if (way == QLatin1String("first")) {
            why = users.createFirstAdministrator(5, QStringLiteral("Ravi"), typed, kPassword, kPassword);
        } else if (way == QLatin1String("save")) {
            why = users.save(5, QStringLiteral("Ravi"), typed, kPassword, QStringLiteral("Administrator"));
        } else if (way == QLatin1String("keep")) {
            // The user is first stored under another id, "old", so the password-keeping save must
            // replace the id while keeping kPassword for the sign-in checks below.
            QCOMPARE(users.save(5, QStringLiteral("Ravi"), QStringLiteral("old"), kPassword,
                                QStringLiteral("Administrator")),
                     QString());
            why = users.saveKeepingPassword(5, QStringLiteral("Ravi"), typed, 5, QStringLiteral("Administrator"));
        } else {
            // add-user writes through the folder path, not through `users`; the stored id is then
            // read back through the test's own connection.
            why = StoreSetup::addUser(folder.path(), 5, QStringLiteral("Ravi"), typed, kPassword,
                                      QStringLiteral("Administrator"));
        }
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The query has no filter and the table holds only this one user, so the single value read
        // is that user's id.
        QCOMPARE(folder.scalar(QStringLiteral("select ferm_userid from emp_table")).toString(),
                 QStringLiteral("ravi"));
        const LoginLogic login(folder.db());
        // Sign-in must succeed with the stored form, an upper-case form and the untrimmed text as
        // typed, so matching at sign-in ignores letter case and surrounding blanks.
        for (const QString &signIn : {QStringLiteral("ravi"), QStringLiteral("RAVI"), typed}) {
            const LoginLogic::Result r = login.check(signIn, kPassword);
            QCOMPARE(int(r.status), int(LoginLogic::Status::Ok));
            QCOMPARE(r.role, QStringLiteral("Administrator"));
        }
    }

    void aUserIdOfBlanksIsRefused_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("User Management") << "save";
        QTest::newRow("User Management, password kept") << "keep";
    }
    void aUserIdOfBlanksIsRefused()
    {
        QFETCH(QString, way);
        TestFolder folder;
        UsersLogic users(folder.db());
        // A valid user is stored first, so the refusal can be shown to leave the earlier id in
        // place.
        QCOMPARE(users.save(5, QStringLiteral("Ravi"), QStringLiteral("ravi"), kPassword,
                            QStringLiteral("Stores Staff")),
                 QString());
        const QString why = way == QLatin1String("save")
                                ? users.save(5, QStringLiteral("Ravi"), QStringLiteral("   "), kPassword,
                                             QStringLiteral("Stores Staff"))
                                : users.saveKeepingPassword(5, QStringLiteral("Ravi"), QStringLiteral("   "), 5,
                                                            QStringLiteral("Stores Staff"));
        // Three blanks trim to nothing, so both kinds of save must refuse with this exact text
        // instead of storing an empty id.
        QCOMPARE(why, QStringLiteral("User Id is blank"));
        QCOMPARE(folder.scalar(QStringLiteral("select ferm_userid from emp_table")).toString(),
                 QStringLiteral("ravi"));
    }

    // Two users change the users at the same moment, from two computers: the
    // first has made its change and not yet committed it when the second
    // makes its own. What the second's rule counts must include the first's
    // change, so the table keeps an Administrator and gets one first one.
    void racingChangesKeepTheRules_data()
    {
        // When twoAdministrators is false the table starts empty, the case where two people both
        // set up the first administrator.
        QTest::addColumn<bool>("twoAdministrators");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("secondRefused");
        QTest::addColumn<QStringList>("userIdsAfter");
        QTest::addColumn<int>("administratorsAfter");
        // Trace: "demote 1" renames user 1 to "someone1" inside the held transaction; the second
        // connection's "demote 2" must count that change and be refused, leaving "asha" as the one
        // Administrator.
        QTest::newRow("both administrators demoted")
            << true << "demote 1" << "demote 2" << UsersLogic::lastAdministratorDemoted()
            << QStringList{"someone1", "asha"} << 1;
        QTest::newRow("one deleted, the other demoted")
            << true << "delete 1" << "demote 2" << UsersLogic::lastAdministratorDemoted() << QStringList{"asha"} << 1;
        QTest::newRow("one demoted, the other deleted")
            << true << "demote 2" << "delete 1" << UsersLogic::lastAdministratorDeleted()
            << QStringList{"priya", "someone2"} << 1;
        // The first change creates "admin1"; the second, running after the commit, finds a user
        // already there and must refuse with this message, so only "admin1" is stored.
        QTest::newRow("two first administrators")
            << false << "first 1" << "first 2" << QStringLiteral("Users exist already; sign in with one of them.")
            << QStringList{"admin1"} << 1;
    }
    void racingChangesKeepTheRules()
    {
        QFETCH(bool, twoAdministrators);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, secondRefused);
        QFETCH(QStringList, userIdsAfter);
        QFETCH(int, administratorsAfter);
        TestFolder folder;
        UsersLogic users(folder.db());
        if (twoAdministrators) {
            QCOMPARE(users.save(1, QStringLiteral("Priya Nair"), QStringLiteral("priya"), kPassword,
                                QStringLiteral("Administrator")),
                     QString());
            QCOMPARE(users.save(2, QStringLiteral("Asha Rao"), QStringLiteral("asha"), kPassword,
                                QStringLiteral("Administrator")),
                     QString());
        }
        QString secondSaid, secondFailed;
        {
            // The first change runs inside a transaction on the test's own connection and stays
            // uncommitted until after the sleep, while the second connection attempts its change.
            Transaction held(folder.db());
            QCOMPARE(change(users, first), QString());
            // The second user runs on its own thread with its own connection named "second-user",
            // as a second computer would.
            std::thread other([&] {
                QSqlDatabase db;
                try {
                    secondFailed = Connections::openMain(db, QStringLiteral("second-user"), folder.path());
                    if (secondFailed.isEmpty()) {
                        UsersLogic theirs(db);
                        secondSaid = change(theirs, second);
                    }
                } catch (const DbError &e) {
                    secondFailed = e.message();
                }
                // The connection is closed on the thread that opened it, whether the change
                // succeeded or failed.
                Connections::close(db);
            });
            // Long enough for the second to count and write, were it let.
            QThread::msleep(300);
            // Only after this commit is the first change visible to the second connection; the
            // expected message and rows show whether the second's count included it.
            held.commit();
            // The thread is joined before the captured strings are read, since it writes them by
            // reference.
            other.join();
        }
        QVERIFY2(secondFailed.isEmpty(), qPrintable(secondFailed));
        QCOMPARE(secondSaid, secondRefused);
        // Rows are read in row-id order, so "someone1" before "asha" shows that row 1 was renamed
        // in place.
        QCOMPARE(Db::column(folder.db(), QStringLiteral("select ferm_userid from emp_table order by id")), userIdsAfter);
        QCOMPARE(folder.scalar(QStringLiteral("select count(*) from emp_table where ferm_role = ?"),
                               {QStringLiteral("Administrator")})
                     .toInt(),
                 administratorsAfter);
    }

    void employeeNamesInTheTablesOrder()
    {
        TestFolder folder;
        UsersLogic users(folder.db());
        // An empty table gives an empty list.
        QCOMPARE(UsersLogic::employeeNames(folder.db()), QStringList());
        // The empids 9, 2, 5 are neither ascending nor alphabetical, so only the table's own order
        // yields Zoe, Anil, Ravi.
        for (const auto &[empid, name] : {std::pair{9, "Zoe"}, std::pair{2, "Anil"}, std::pair{5, "Ravi"}})
            QCOMPARE(users.save(empid, QString::fromLatin1(name), QString::fromLatin1(name).toLower(), kPassword,
                                QStringLiteral("Stores Staff")),
                     QString());
        QCOMPARE(UsersLogic::employeeNames(folder.db()), (QStringList{"Zoe", "Anil", "Ravi"}));
    }
};

QTEST_MAIN(TestUsersLogic)
#include "tst_userslogic.moc"
