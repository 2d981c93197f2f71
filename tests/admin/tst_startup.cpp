/*
 * Checks how the program reacts when its stores are missing or damaged, that separate connections
 * reach the same data, and that servername.cfg is read. An unusable main store makes
 * frm_login::load, and a missing report store makes rep_class::rConopen, show one captured message
 * and end the program with code 1. TestFolder::endedWith reads -1 while nothing has ended the
 * program.
 */
#include "admin/frm_login.h"
#include "db/mrpclass.h"
#include "db/rep_class.h"
#include "base/session.h"
#include "support/scriptedmessages.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest/QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void mainStoreUnusable_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "remove";
        QTest::newRow("not a database") << "text";
    }
    void mainStoreUnusable()
    {
        QFETCH(QString, damage);
        TestFolder folder;
        const QString path = Session::mainStorePath();
        QVERIFY(QFile::remove(path));
        // "text" puts a plain text file where the store was, so a file exists but is not a
        // database. "remove" leaves no file at all. Both must give the same message.
        if (damage == QLatin1String("text")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("just some notes, not a store\n");
        }
        ScriptedMessages msgs;
        frm_login login;
        login.load();
        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("Database Server may not be Running or Wrong Parameters for UserId,PassWord or Service")});
        QCOMPARE(msgs.shown.first().title, QStringLiteral("Information"));
        QCOMPARE(folder.endedWith(), 1);
        QVERIFY(!login.isVisible());
        // The program never creates a store of its own.
        if (damage == QLatin1String("remove"))
            QVERIFY(!QFile::exists(path));
    }

    void reportStoreMissing()
    {
        TestFolder folder;
        QVERIFY(QFile::remove(Session::reportStorePath()));
        ScriptedMessages msgs;
        MRPClass mrp;
        mrp.Conopen();
        QVERIFY(mrp.isOpen());
        // Opening the main store through MRPClass does not end the program even though the report
        // store is gone. Only rConopen reports the missing report store, and it does not create
        // one.
        QCOMPARE(folder.endedWith(), -1);
        rep_class rep;
        rep.rConopen();
        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("Data base server may be not running or wrong parameters for user id,password or service")});
        QCOMPARE(folder.endedWith(), 1);
        QVERIFY(!QFile::exists(Session::reportStorePath()));
    }

    void connectionsAreSeparateAndSeeEachOther()
    {
        TestFolder folder;
        MRPClass a, b;
        a.Conopen();
        b.Conopen();
        // Each MRPClass gets its own connection name, yet a row written through a is read through
        // b. The lookup with 'o'neil' finds 'O'Neil', so the column compares ignoring letter case,
        // and the apostrophe travels safely as a bound value.
        QVERIFY(a.cn.connectionName() != b.cn.connectionName());
        Db::exec(a.cn, QStringLiteral("INSERT INTO emp_table (ferm_empid, ferm_emp_name) VALUES (?, ?)"),
                 {7, QStringLiteral("O'Neil")});
        QCOMPARE(Db::scalar(b.cn, QStringLiteral("SELECT ferm_emp_name FROM emp_table WHERE ferm_emp_name=?"),
                            {QStringLiteral("o'neil")})
                     .toString(),
                 QStringLiteral("O'Neil"));
        // Conopen again reopens; rConopen on an open connection leaves it be.
        a.Conopen();
        QVERIFY(a.isOpen());
    }

    void serverConfigRead()
    {
        TestFolder folder;
        QFile f(QDir(folder.path()).filePath(QStringLiteral("servername.cfg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The line is split at commas with blanks trimmed: "admin, pw ,SERVER1" gives SrUid admin,
        // SrPwd pw and servername SERVER1.
        f.write("admin, pw ,SERVER1\n");
        f.close();
        MRPClass mrp;
        mrp.Conopen();
        QCOMPARE(mrp.SrUid, QStringLiteral("admin"));
        QCOMPARE(mrp.SrPwd, QStringLiteral("pw"));
        QCOMPARE(mrp.servername, QStringLiteral("SERVER1"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
