#include "db/connections.h"
#include "db/db.h"
#include "schema/rowkeyupgrade.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest/QTest>

// The fixtures: a store in the old form (every main-store table as a new
// store has it, but without the key), with rows whose rowids have gaps and a
// view of the user's own over one of the tables; the same store made by this
// version; the old store beside a copy kept from before; and the old store
// with a table that cannot get the key.
enum class Fixture { Old, Current, OldWithCopy, OldBrokenLast };
Q_DECLARE_METATYPE(Fixture)

// A main store made before the tables had their key column is converted on
// first open: the key holds the old rowids, nothing else changes, a copy of
// the store as it was stays beside it, and a failed conversion changes nothing.
class TestRowKeyUpgrade : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    QString path() const { return QDir(m_dir.path()).filePath(QStringLiteral("tarv.mdb")); }
    QString firstCopy() const { return path() + QStringLiteral(".before-row-keys"); }

    void open()
    {
        QCOMPARE(Connections::openFile(m_db, QStringLiteral("upgrade_test"), path()), QString());
    }

    void build(Fixture fixture)
    {
        QSqlDatabase db = Connections::createFile(QStringLiteral("upgrade_fixture"), path());
        for (Schema::Table t : Schema::mainStoreTables()) {
            t.rowKey = fixture == Fixture::Current;
            // A column the conversion cannot give the key beside, in the last
            // table it converts: every table before it is already rebuilt.
            if (fixture == Fixture::OldBrokenLast && t.name == QLatin1String("tarv_workflow"))
                t.columns.append({QStringLiteral("id"), Schema::Type::Text});
            for (const QString &sql : Schema::createStatements(t))
                Db::exec(db, sql);
        }
        Db::exec(db, QStringLiteral("CREATE VIEW v_balances AS SELECT ferm_mat_code, ferm_balance_qty FROM matl_receipts"));
        for (int i = 1; i <= 5; ++i) {
            Db::exec(db, QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, "
                                        "ferm_balance_qty, ferm_batch) VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("G%1").arg(i), QStringLiteral("m-%1").arg(i), QDate(2026, 3, i), 2.5 * i,
                      i == 3 ? QVariant() : QVariant(QStringLiteral("O'Neil"))});
            Db::exec(db, QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_reord_lvl) "
                                        "VALUES (?, ?, ?)"),
                     {QStringLiteral("M-%1").arg(i), QStringLiteral("Plate %1").arg(i), i});
        }
        // Gaps: the key must take each row's own rowid, not a new count.
        Db::exec(db, QStringLiteral("DELETE FROM matl_receipts WHERE ferm_grrno IN ('G2', 'G4')"));
        Db::exec(db, QStringLiteral("DELETE FROM master_matl WHERE ferm_mat_code = 'M-1'"));
        Db::exec(db, QStringLiteral("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs) VALUES ('Drum', 'WLD', 10)"));
        Db::insert(db, QStringLiteral("fmrp_lables"), {{QStringLiteral("old_label"), QStringLiteral("password")},
                                                        {QStringLiteral("new_label"), QStringLiteral("Kennwort")}});
        Connections::close(db);
        if (fixture == Fixture::OldWithCopy) {
            QFile earlier(firstCopy());
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier copy the user kept");
        }
    }

    // Every row of every main-store table with its rowid, each value with its
    // kind, in the columns the old store has: equal lists mean nothing changed.
    static QStringList rowsOf(const QSqlDatabase &db)
    {
        QStringList out;
        for (const Schema::Table &t : Schema::mainStoreTables()) {
            QStringList cols;
            for (const Schema::Column &c : t.columns)
                cols << c.name;
            for (const QSqlRecord &r : Db::rows(db, QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                                        .arg(cols.join(QLatin1Char(',')), t.name))) {
                QStringList cells{t.name};
                for (int i = 0; i < r.count(); ++i)
                    cells << (r.isNull(i) ? QStringLiteral("NULL")
                                          : QStringLiteral("%1:%2").arg(QString::fromLatin1(r.value(i).typeName()),
                                                                        r.value(i).toString()));
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    // The store's own definitions of its indexes, triggers and views.
    static QStringList companions(const QSqlDatabase &db)
    {
        return Db::column(db, QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name || ': ' || sql FROM sqlite_master "
                                             "WHERE type IN ('index', 'trigger', 'view') ORDER BY name"));
    }

    static QStringList tableDefinitions(const QSqlDatabase &db)
    {
        return Db::column(db, QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    }

    static QStringList filesIn(const QString &dir)
    {
        return QDir(dir).entryList({QStringLiteral("tarv.mdb.*")}, QDir::Files, QDir::Name);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &f : QDir(m_dir.path()).entryList(QDir::Files))
            QVERIFY(QFile::remove(QDir(m_dir.path()).filePath(f)));
    }

    void cleanup()
    {
        Connections::close(m_db);
    }

    void upgrade_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<QString>("copyName"); // the copy the conversion keeps
        QTest::newRow("old store") << Fixture::Old << true << true << "tarv.mdb.before-row-keys";
        QTest::newRow("store made by this version") << Fixture::Current << true << false << "";
        QTest::newRow("an earlier copy is never overwritten")
            << Fixture::OldWithCopy << true << true << "tarv.mdb.before-row-keys-2";
        QTest::newRow("last table cannot be rebuilt") << Fixture::OldBrokenLast << false << false << "";
    }
    void upgrade()
    {
        QFETCH(Fixture, fixture);
        QFETCH(bool, ok);
        QFETCH(bool, converts);
        QFETCH(QString, copyName);
        build(fixture);
        open();
        const QStringList rowsBefore = rowsOf(m_db);
        const QStringList companionsBefore = companions(m_db);
        const QStringList tablesBefore = tableDefinitions(m_db);
        const QStringList filesBefore = filesIn(m_dir.path());
        const QString viewBefore = Db::column(m_db, QStringLiteral("SELECT ferm_mat_code FROM v_balances")).join(QLatin1Char(','));
        Connections::close(m_db);

        const RowKeyUpgrade::Outcome out = RowKeyUpgrade::run(path());
        QCOMPARE(out.ok, ok);
        open();
        // Rows, their rowids and every value are the same whatever happened.
        QCOMPARE(rowsOf(m_db), rowsBefore);
        QCOMPARE(companions(m_db), companionsBefore);
        QCOMPARE(Db::column(m_db, QStringLiteral("SELECT ferm_mat_code FROM v_balances")).join(QLatin1Char(',')), viewBefore);

        if (converts) {
            // The key holds the old rowids, and each table now reads exactly
            // as a store made by this version has it.
            for (const Schema::Table &t : Schema::mainStoreTables()) {
                QCOMPARE(Db::scalar(m_db, QStringLiteral("SELECT count(*) FROM %1 WHERE id IS NULL OR id <> rowid").arg(t.name)).toInt(), 0);
                Schema::Table keyed = t;
                keyed.rowKey = true;
                QCOMPARE(Db::scalar(m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {t.name})
                             .toString(),
                         Schema::createStatements(keyed).first());
            }
            QCOMPARE(Db::column(m_db, QStringLiteral("SELECT id FROM matl_receipts ORDER BY id")),
                     (QStringList{"1", "3", "5"}));
            QCOMPARE(out.tables.size(), Schema::mainStoreTables().size());
            // A new row gets the next number, as the program expects.
            Db::insert(m_db, QStringLiteral("matl_receipts"), {{QStringLiteral("ferm_grrno"), QStringLiteral("G6")}});
            QCOMPARE(Db::scalar(m_db, QStringLiteral("SELECT id FROM matl_receipts WHERE ferm_grrno = 'G6'")).toInt(), 6);

            // The user is told once, in plain words, where the copy is.
            const QString copy = QDir(m_dir.path()).filePath(copyName);
            QCOMPARE(out.safetyCopy, copy);
            QVERIFY2(out.message.contains(QDir::toNativeSeparators(copy)), qPrintable(out.message));
            QVERIFY2(out.message.contains(QStringLiteral("All your data is kept")), qPrintable(out.message));
            QCOMPARE(filesIn(m_dir.path()), QStringList(filesBefore) << copyName);

            // The copy is the store as it was: whole on its own, without the key.
            QSqlDatabase kept;
            QCOMPARE(Connections::openFile(kept, QStringLiteral("upgrade_copy"), copy), QString());
            QCOMPARE(rowsOf(kept), rowsBefore);
            QCOMPARE(tableDefinitions(kept), tablesBefore);
            QCOMPARE(companions(kept), companionsBefore);
            Connections::close(kept);
        } else {
            QCOMPARE(tableDefinitions(m_db), tablesBefore);
            QCOMPARE(out.tables, QStringList());
            QCOMPARE(out.safetyCopy, QString());
            // Nothing left behind: no copy of a store that did not change.
            QCOMPARE(filesIn(m_dir.path()), filesBefore);
        }
        if (fixture == Fixture::OldWithCopy) {
            QFile earlier(firstCopy());
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("an earlier copy the user kept"));
        }
        if (!ok) {
            // Says which table and why, and that the store is as it was.
            QVERIFY2(out.message.contains(QStringLiteral("left exactly as it was")), qPrintable(out.message));
            QVERIFY2(out.message.contains(QStringLiteral("tarv_workflow")), qPrintable(out.message));
            QVERIFY2(out.message.contains(QStringLiteral("duplicate column name: id")), qPrintable(out.message));
        } else if (!converts) {
            QCOMPARE(out.message, QString());
        }
    }

    void secondOpenDoesNothing()
    {
        build(Fixture::Old);
        QVERIFY(!RowKeyUpgrade::run(path()).message.isEmpty());
        const QStringList files = filesIn(m_dir.path());
        const RowKeyUpgrade::Outcome again = RowKeyUpgrade::run(path());
        QVERIFY(again.ok);
        QCOMPARE(again.message, QString());
        QCOMPARE(again.tables, QStringList());
        QCOMPARE(filesIn(m_dir.path()), files);
    }

    void missingOrForeignFileIsLeftToTheOpening_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("no store") << QByteArray();
        QTest::newRow("not a store") << QByteArray("just some text, no database");
    }
    void missingOrForeignFileIsLeftToTheOpening()
    {
        QFETCH(QByteArray, content);
        if (!content.isEmpty()) {
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const RowKeyUpgrade::Outcome out = RowKeyUpgrade::run(path());
        QVERIFY(out.ok);
        QCOMPARE(out.message, QString());
        QCOMPARE(filesIn(m_dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRowKeyUpgrade)
#include "tst_rowkeyupgrade.moc"
