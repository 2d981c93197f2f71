// The one rule for matching codes and names without letter case: only A to Z
// fold. Every case is also put to the store itself (a text column of the main
// store, SQLite's NOCASE or the server's citext), so the rule is checked
// against what the store does, not against a copy of the rule: on a server
// database whose character type folds É to é, the store rows fail.
#include "db/connections.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"
#include "db/textkey.h"
#include "storecopy/storemigration.h"
#include "setup/storesetup.h"
#include "support/testcluster.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QSqlRecord>
#include <QtTest/QTest>

namespace {

int sign(int n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

} // namespace

class TestTextKey : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::addColumn<int>("order"); // -1: a sorts before b, 0: together, 1: after
        QTest::newRow("A to Z fold") << "BOLT-12" << "bolt-12" << true << 0;
        QTest::newRow("mixed spellings") << "Hex Nut" << "hEX nUT" << true << 0;
        QTest::newRow("empty") << "" << "" << true << 0;
        QTest::newRow("É is not é") << "ÉCROU-1" << "écrou-1" << false << -1;
        QTest::newRow("É matches itself beside folded A to Z") << "ÉCROU-1" << "Écrou-1" << true << 0;
        QTest::newRow("Greek capitals stay") << "Ω-PART" << "ω-part" << false << -1;
        QTest::newRow("dotted capital I is no i") << "İSTANBUL" << "istanbul" << false << 1;
        QTest::newRow("Kelvin sign is no k") << "\u212A-10" << "k-10" << false << 1;
        QTest::newRow("ß is not ss") << "STRASSE" << "straße" << false << -1;
        // Folding to small letters, not capitals, puts _ before every letter.
        QTest::newRow("underscore before letters") << "_X" << "ax" << false << -1;
        QTest::newRow("small before capital without folding") << "apple" << "BANANA" << false << -1;
        QTest::newRow("Z after a") << "Zinc" << "anchor" << false << 1;
        QTest::newRow("a prefix first") << "bolt" << "BOLT-2" << false << -1;
        // By code point, as the stores' UTF-8 sorts, not by UTF-16 unit.
        QTest::newRow("beyond U+FFFF after U+FFFD") << "\U0001F527 spanner" << "\uFFFD" << false << 1;
    }
    void rule()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QFETCH(int, order);

        QCOMPARE(TextKey::equal(a, b), same);
        QCOMPARE(TextKey::key(a) == TextKey::key(b), same);
        QCOMPARE(sign(TextKey::compare(a, b)), order);
        QCOMPARE(sign(TextKey::compare(b, a)), -order);
        QCOMPARE(TextKey::less(a, b), order < 0);
        for (const QString &t : {a, b}) {
            QByteArray folded("kept:");
            TextKey::appendKey(folded, t.toUtf8());
            QCOMPARE(folded, "kept:" + TextKey::key(t).toUtf8());
        }

        // The store: a text column as every table declares it.
        TestFolder f;
        const Dialect d(f.db());
        Db::execPlain(f.db(), QStringLiteral("CREATE TABLE textkey_probe (%1, t %2)").arg(d.rowKeyColumn(), d.textType()));
        f.exec(QStringLiteral("INSERT INTO textkey_probe (id, t) VALUES (1, ?), (2, ?)"), {a, b});
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM textkey_probe WHERE t=?"), {a}).toInt(), same ? 2 : 1);
        const QVector<QSqlRecord> sorted =
            Db::rows(f.db(), QStringLiteral("SELECT id FROM textkey_probe ORDER BY t, id"));
        QCOMPARE(sorted.size(), 2);
        QCOMPARE(sorted.first().value(0).toInt(), order > 0 ? 2 : 1);
    }

    // A server database that folds more than A to Z (the C.UTF-8 character
    // type) would take écrou-1 for ÉCROU-1 behind the program's back: setting
    // up a folder on it and moving a folder's store to it are both refused
    // with the createdb line that makes a fitting one, and nothing is made.
    void serverThatFoldsBeyondAtoZIsRefused()
    {
        if (!TestCluster::wanted())
            QSKIP("a server database only: the PostgreSQL run checks it");
        QCOMPARE(TestCluster::freshDatabase(QStringLiteral("C.UTF-8")), QString());
        ServerConfig server;
        server.userId = TestCluster::user();
        server.password = TestCluster::password();
        server.server = TestCluster::server();
        const QString line = QStringLiteral("createdb -O %1 --locale=C -E UTF8 --template=template0 tarv").arg(server.userId);

        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("fresh"));
        const QString why = StoreSetup::createServerFolder(fresh, server);
        QVERIFY2(why.contains(QStringLiteral("(its character type is C.UTF-8)")) && why.endsWith(line), qPrintable(why));
        QVERIFY(!QFileInfo::exists(fresh));

        const QString folder = dir.filePath(QStringLiteral("folder"));
        QCOMPARE(StoreSetup::createDataFolder(folder), QString());
        const StoreMigration::Outcome moved = StoreMigration::toServer(folder, server);
        QVERIFY(!moved.ok);
        QCOMPARE(moved.error, why);
        QVERIFY(QFileInfo(QDir(folder).filePath(QStringLiteral("tarv.mdb"))).isFile());
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(ServerConfig::fileName())));

        {
            QSqlDatabase probe;
            QCOMPARE(Connections::openServer(probe, QStringLiteral("textkey_probe"), server), QString());
            const QStringList tables = Dialect(probe).tables(probe);
            Connections::close(probe);
            QCOMPARE(tables, QStringList());
        }

        // A database made as the README says is taken.
        QCOMPARE(TestCluster::freshDatabase(), QString());
        QCOMPARE(StoreSetup::createServerFolder(fresh, server), QString());
    }
};

QTEST_MAIN(TestTextKey)
#include "tst_textkey.moc"
