/*
 * Runs the command-line tool inside the test process through Cli::run, with the program name as
 * the first argument. Each run works against a temporary TestFolder store, and the test checks the
 * exit codes and the store's row counts. The expected codes are 0 for a file that imported, was a
 * dry run or added nothing new, and 1 for a file with problems or one that does not exist. An
 * unknown kind returns 2.
 */
#include "cli/clitool.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

// quellora-cli import: the exit code says whether the file went in, a bad
// file names its problems and leaves the folder as it was.
class TestImportCli : public QObject
{
    Q_OBJECT

    static int run(const QStringList &args) { return Cli::run(QStringList{QStringLiteral("quellora-cli")} + args); }

    static QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // An empty path comes back when the file cannot be created.
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }

private slots:
    void importsDryRunsAndRefuses()
    {
        TestFolder tf;
        tf.exec(QStringLiteral("INSERT INTO units_matl (feru_units) VALUES ('Nos')"));
        QTemporaryDir dir;
        const QString good = write(dir, QStringLiteral("m.csv"), "Material Code,Description,Unit\nA1,Bolt,Nos\n");
        // Semicolons separate the fields, so 2,5 is read as the decimal 2.5 rather than as two
        // fields.
        const QString stock = write(dir, QStringLiteral("o.csv"), "Material Code;Quantity;Value\nA1;2,5;10\n");
        const QString bad = write(dir, QStringLiteral("b.csv"), "Material Code,Description,Unit\nA2,Nut,Nos\nA3,,Nos\n");
        auto count = [&](const char *table) {
            return tf.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
        };

        // A dry run exits 0 yet leaves master_matl empty.
        QCOMPARE(run({"import", tf.path(), "materials", good, "--dry-run"}), 0);
        QCOMPARE(count("master_matl"), 0);
        QCOMPARE(run({"import", tf.path(), "materials", good}), 0);
        QCOMPARE(count("master_matl"), 1);
        // Works only because the material import above added A1 to the master.
        QCOMPARE(run({"import", tf.path(), "opening-stock", stock}), 0);
        QCOMPARE(tf.scalar(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_mat_code='A1'")).toDouble(), 2.5);
        // The same files again: accepted, nothing more.
        QCOMPARE(run({"import", tf.path(), "materials", good}), 0);
        QCOMPARE(run({"import", tf.path(), "opening-stock", stock}), 0);
        QCOMPARE(count("master_matl"), 1);
        QCOMPARE(count("matl_receipts"), 1);

        // A3 has a blank description, so the good A2 is not written either and the count stays 1.
        QCOMPARE(run({"import", tf.path(), "materials", bad}), 1);
        QCOMPARE(count("master_matl"), 1);
        // "sundries" is no kind the tool knows; it exits 2, apart from file problems.
        QCOMPARE(run({"import", tf.path(), "sundries", good}), 2);
        QCOMPARE(run({"import", tf.path(), "materials", dir.filePath(QStringLiteral("missing.csv"))}), 1);
        VERIFY_STOCK_INVARIANT(tf.db());
    }

    void writesTemplates()
    {
        TestFolder tf;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bills.csv"));
        // --template writes the kind's header row, ended by CRLF, and no data rows.
        QCOMPARE(run({"import", tf.path(), "bills", "--template", path}), 0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Product,Item No,Material Code,Description,Quantity,Nature\r\n"));
    }
};

QTEST_MAIN(TestImportCli)
#include "tst_importcli.moc"
