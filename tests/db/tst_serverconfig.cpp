/*
 * Tests ServerConfig::read on a servername.cfg written into a fresh temporary folder for each data
 * row. A line with user, password and server yields all three fields. A line with fewer fields, or
 * an empty file, yields no value. A line with more than three fields must make
 * Connections::openMain refuse, with a message that names the comma and the file but none of the
 * password pieces.
 */
#include "db/connections.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest/QTest>

// servername.cfg is read in one place: the fields as written, and a line
// whose password holds a comma (which would put the rest of the password
// into the server name) refused with a message that shows none of it.
class TestServerConfig : public QObject
{
    Q_OBJECT

    static void write(const QString &dir, const QByteArray &line)
    {
        // The line is written exactly as given, so a missing final newline and an empty file are
        // both tested.
        QFile f(QDir(dir).filePath(QStringLiteral("servername.cfg")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(line);
    }

private slots:
    void fields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("server");
        // Spaces around fields are trimmed, so " pw " reads as "pw".
        QTest::newRow("all three") << QByteArray("admin, pw ,SERVER1\n") << true << "admin" << "pw" << "SERVER1";
        QTest::newRow("blank password") << QByteArray("admin,,db1:5433") << true << "admin" << "" << "db1:5433";
        // The address contains colons but no comma, so it stays whole as the server.
        QTest::newRow("address with port") << QByteArray("u,p,[::1]:5433\n") << true << "u" << "p" << "[::1]:5433";
        QTest::newRow("no server") << QByteArray("admin,pw\n") << false << "" << "" << "";
        QTest::newRow("empty file") << QByteArray() << false << "" << "" << "";
    }
    void fields()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, named);
        QTemporaryDir dir;
        write(dir.path(), line);
        const auto c = ServerConfig::read(dir.path());
        QCOMPARE(c.has_value(), named);
        // Rows with no server name skip fetching the expected fields.
        if (!named)
            return;
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, server);
        QCOMPARE(c->userId, user);
        QCOMPARE(c->password, password);
        QCOMPARE(c->server, server);
    }

    void commaInPasswordIsRefused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("secret");
        // Each of these lines has more than three fields, because the password contains a comma.
        QTest::newRow("one comma") << QByteArray("admin,Xq7,Zk9,db1\n") << QStringList{"Xq7", "Zk9"};
        QTest::newRow("two commas") << QByteArray("admin,Qw1,Er2,Ty3,db1:5433\n") << QStringList{"Qw1", "Er2", "Ty3"};
        QTest::newRow("password ends in a comma") << QByteArray("admin,Hid3n,,db1\n") << QStringList{"Hid3n"};
    }
    void commaInPasswordIsRefused()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, secret);
        QTemporaryDir dir;
        write(dir.path(), line);
        // The folder still counts as holding a main store, so the refusal must come from openMain
        // itself.
        QVERIFY(Db::hasMainStore(dir.path()));
        QSqlDatabase db;
        const QString why = Connections::openMain(db, QStringLiteral("comma_check"), dir.path());
        QVERIFY(!db.isOpen());
        // close is called even though the open failed, so no connection name is left behind.
        Connections::close(db);
        QVERIFY2(why.contains(QLatin1String("comma")), qPrintable(why));
        QVERIFY2(why.contains(QLatin1String("servername.cfg")), qPrintable(why));
        // No piece of the password may appear in the message, which is shown to the user.
        for (const QString &part : secret)
            QVERIFY2(!why.contains(part), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestServerConfig)
#include "tst_serverconfig.moc"
