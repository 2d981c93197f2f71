// An import killed outright (SIGKILL) at a random moment, over and over on the
// same folder: the list it brings in is there whole or not at all, never
// some of its rows, and the store reopens sound.
#include "db/connections.h"
#include "db/db.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest/QTest>

class TestKilledImport : public QObject
{
    Q_OBJECT
private slots:
    void killedImportLeavesAllOrNothing()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("folder"));
        QCOMPARE(cli({QStringLiteral("init"), dir}), 0);
        // Two versions of one long list: every material's description
        // changes from the one to the other, so a part-written import
        // would show as a mixture.
        constexpr int kMaterials = 10000;
        const QString bolts = writeList(tmp.filePath(QStringLiteral("bolts.csv")), kMaterials, "Bolt");
        const QString nuts = writeList(tmp.filePath(QStringLiteral("nuts.csv")), kMaterials, "Nut");
        QCOMPARE(importList(dir, bolts), 0);
        QCOMPARE(descriptions(dir), QStringList{QStringLiteral("Bolt")});
        // How long changing every material takes, start to end.
        QElapsedTimer took;
        took.start();
        QCOMPARE(importList(dir, nuts), 0);
        const int runMs = int(took.elapsed());
        QCOMPARE(descriptions(dir), QStringList{QStringLiteral("Nut")});

        // A fixed seed: a failing moment comes back on the next run.
        QRandomGenerator rng(20261214);
        QString current = QStringLiteral("Nut");
        int oldKept = 0, newWhole = 0;
        for (int kill = 0; kill < 20; ++kill) {
            const QString next = current == QLatin1String("Bolt") ? QStringLiteral("Nut") : QStringLiteral("Bolt");
            QProcess p;
            p.start(QStringLiteral(QUELLORA_CLI_PROGRAM),
                    {QStringLiteral("import"), dir, QStringLiteral("materials"), next == QLatin1String("Nut") ? nuts : bolts,
                     QStringLiteral("--create-lookups")});
            QVERIFY(p.waitForStarted());
            // Anywhere from the start to a little after the end.
            QTest::qWait(int(rng.bounded(quint32(runMs * 5 / 4 + 1))));
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                QVERIFY(p.waitForFinished(10000));
            }
            const QStringList found = descriptions(dir);
            QVERIFY2(found == QStringList{current} || found == QStringList{next},
                     qPrintable(QStringLiteral("after kill %1: descriptions %2, neither all %3 nor all %4")
                                    .arg(kill + 1)
                                    .arg(found.join(QLatin1Char(',')), current, next)));
            QCOMPARE(count(dir, QStringLiteral("SELECT count(*) FROM master_matl")), kMaterials);
            QCOMPARE(count(dir, QStringLiteral("SELECT count(*) FROM units_matl")), 1);
            if (found.constFirst() == current) {
                ++oldKept;
            } else {
                ++newWhole;
                current = next;
            }
        }
        // The kills came both before the import committed and after.
        QVERIFY2(oldKept > 0 && newWhole > 0, qPrintable(QStringLiteral("%1 old, %2 new").arg(oldKept).arg(newWhole)));
    }

    void killedFirstImportLeavesNothing()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("folder"));
        QCOMPARE(cli({QStringLiteral("init"), dir}), 0);
        const QString list = writeList(tmp.filePath(QStringLiteral("list.csv")), 20000, "Washer");
        // How long the whole import takes, in a folder of its own.
        const QString timed = tmp.filePath(QStringLiteral("timed"));
        QCOMPARE(cli({QStringLiteral("init"), timed}), 0);
        QElapsedTimer took;
        took.start();
        QCOMPARE(importList(timed, list), 0);
        const int runMs = int(took.elapsed());
        QProcess p;
        p.start(QStringLiteral(QUELLORA_CLI_PROGRAM),
                {QStringLiteral("import"), dir, QStringLiteral("materials"), list, QStringLiteral("--create-lookups")});
        QVERIFY(p.waitForStarted());
        // Midway through reading, checking or writing the rows.
        QTest::qWait(runMs / 2);
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        QVERIFY(p.waitForFinished(10000));
        // Neither the materials nor the unit the import would have added.
        QCOMPARE(count(dir, QStringLiteral("SELECT count(*) FROM master_matl")), 0);
        QCOMPARE(count(dir, QStringLiteral("SELECT count(*) FROM units_matl")), 0);
        // The same file once more goes in whole.
        QCOMPARE(importList(dir, list), 0);
        QCOMPARE(count(dir, QStringLiteral("SELECT count(*) FROM master_matl")), 20000);
    }

private:
    static int cli(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
        if (!p.waitForFinished(120000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    static int importList(const QString &dir, const QString &file)
    {
        return cli({QStringLiteral("import"), dir, QStringLiteral("materials"), file, QStringLiteral("--create-lookups")});
    }

    static QString writeList(const QString &path, int materials, const char *description)
    {
        QByteArray text("Material Code,Description,Unit\n");
        for (int i = 1; i <= materials; ++i)
            text += "M" + QByteArray::number(i) + ',' + description + ",Nos\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            return QString();
        return path;
    }

    // The distinct descriptions of the materials, sorted; the store must
    // reopen sound first.
    static QStringList descriptions(const QString &dir)
    {
        QSqlDatabase db;
        if (!Connections::openMain(db, QStringLiteral("after_kill"), dir).isEmpty())
            return {QStringLiteral("<the store does not open>")};
        QStringList out;
        if (Db::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
            out << QStringLiteral("<the store is damaged>");
        for (const QSqlRecord &r :
             Db::rows(db, QStringLiteral("SELECT DISTINCT ferm_matl_desc FROM master_matl ORDER BY ferm_matl_desc")))
            out << r.value(0).toString();
        Connections::close(db);
        return out;
    }

    static int count(const QString &dir, const QString &sql)
    {
        QSqlDatabase db;
        if (!Connections::openMain(db, QStringLiteral("count"), dir).isEmpty())
            return -1;
        const int n = Db::scalar(db, sql).toInt();
        Connections::close(db);
        return n;
    }
};

QTEST_GUILESS_MAIN(TestKilledImport)
#include "tst_killedimport.moc"
