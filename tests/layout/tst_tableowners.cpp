/*
 * Runs the table-owner scan as a Qt test in three ways: over the program's own source folder, over
 * a small fixture tree under the layout folder whose problems are known in advance, and against
 * the two helpers the scan rests on, namesTable and literals, through tables of cases. The
 * whole-tree tests require the scan to find declarations at all, and they tie the declared tables
 * to the tables Schema creates in both stores. A table that is created but never declared, or
 * declared twice, therefore fails here even when no file misuses it.
 */
#include "tableowners.h"

#include "schema/schema.h"

#include <QSet>
#include <QTest>

// Every table has one owner folder; anything else that names it in SQL must
// be a declared reader (the owner files of src/schema/).
class TestTableOwners : public QObject
{
    Q_OBJECT

private slots:
    // Every problem line is joined into one failure message, one per indented line, so a single
    // run lists all offending files instead of stopping at the first.
    void theTreeKeepsToItsOwners()
    {
        const TableOwners::Scan scan = TableOwners::check(QStringLiteral(QUELLORA_SRC));
        // An empty declaration list would mean the owner files were not read, and then no problem
        // could be found either; this check keeps that case from passing.
        QVERIFY(!scan.declarations.isEmpty());
        if (!scan.problems.isEmpty())
            QFAIL(qPrintable(QStringLiteral("SQL on tables outside their owner and readers:\n  ")
                             + scan.problems.join(QStringLiteral("\n  "))));
    }

    // The declarations are read from the files' text: each table the
    // program creates must be found there exactly once.
    void everyTableHasOneDeclaration()
    {
        const TableOwners::Scan scan = TableOwners::check(QStringLiteral(QUELLORA_SRC));
        QStringList declared;
        for (const auto &d : scan.declarations)
            declared += d.tables;
        QStringList created;
        for (const auto &t : Schema::mainStoreTables() + Schema::reportStoreTables())
            created << t.name;
        // The set's size equals the list's size only when no table name appears in two
        // declarations, because a duplicate collapses in the set and lowers its count.
        QCOMPARE(QSet<QString>(declared.begin(), declared.end()).size(), declared.size());
        // Both lists are sorted so the comparison ignores the order in which owner files and store
        // lists give their tables.
        declared.sort();
        created.sort();
        QCOMPARE(declared, created);
    }

    // Each row is one problem line and whether the fixture scan must report it. The false rows are
    // uses the fixture allows (the owner, a declared reader, a preparation, a report layout),
    // written in the form they would take if they were reported.
    void madeUpTree_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("named");
        QTest::newRow("a statement in a folder above the owner")
            << QStringLiteral("src/high/upward.cpp: things (owner low)") << true;
        QTest::newRow("the table's name handed to a store helper")
            << QStringLiteral("src/high/helper.cpp: things (owner low)") << true;
        QTest::newRow("an owner file without an owner")
            << QStringLiteral("src/schema/orphans.cpp: declares no owner folder for orphans") << true;
        QTest::newRow("a reader that is no folder")
            << QStringLiteral("src/schema/others.cpp: names nowhere, no folder or file of src/") << true;
        QTest::newRow("the owner itself") << QStringLiteral("src/low/own.cpp: things (owner low)") << false;
        QTest::newRow("a declared reader") << QStringLiteral("src/mid/reader.cpp: things (owner low)") << false;
        QTest::newRow("a preparation") << QStringLiteral("src/high/prepare.cpp: things (owner low)") << false;
        QTest::newRow("a report layout") << QStringLiteral("src/reports/list.rpt: things (owner low)") << false;
    }

    void madeUpTree()
    {
        QFETCH(QString, problem);
        QFETCH(bool, named);
        const TableOwners::Scan scan = TableOwners::check(QStringLiteral(QUELLORA_LAYOUT "/fixture_tables/src"));
        QCOMPARE(scan.problems.contains(problem), named);
        // The fixture holds four true rows, so a count of exactly 4 pins the problem list to those
        // four lines; any extra report from an allowed use fails here even if its text differs
        // from the rows tested.
        QCOMPARE(scan.problems.size(), 4);
    }

    // A statement names the table as a whole word in any letter case, while bare text must be the
    // name exactly: "things" counts but the caption "Things" does not. A sentence containing the
    // word is not SQL, and names that merely contain it (things_old, thing_things) are other
    // identifiers.
    void sql_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sql");
        QTest::newRow("select") << QStringLiteral("SELECT a FROM things WHERE b = ?") << true;
        QTest::newRow("letter case") << QStringLiteral("select a from THINGS") << true;
        QTest::newRow("join") << QStringLiteral("SELECT a FROM x JOIN things t ON t.id = x.id") << true;
        QTest::newRow("update") << QStringLiteral("UPDATE things SET a = ?") << true;
        QTest::newRow("delete") << QStringLiteral("delete from things where id = ?") << true;
        QTest::newRow("insert") << QStringLiteral("INSERT INTO things (a) VALUES (?)") << true;
        QTest::newRow("the name to a helper") << QStringLiteral("things") << true;
        QTest::newRow("a caption") << QStringLiteral("Things") << false;
        QTest::newRow("a sentence") << QStringLiteral("pick one of the things from the list") << false;
        QTest::newRow("a longer name") << QStringLiteral("SELECT a FROM things_old") << false;
        QTest::newRow("a column") << QStringLiteral("SELECT thing_things FROM x") << false;
    }

    void sql()
    {
        QFETCH(QString, text);
        QFETCH(bool, sql);
        QCOMPARE(TableOwners::namesTable(text, QStringLiteral("things")), sql);
    }

    // Literals that follow one another are joined across whitespace and newlines, text inside line
    // and block comments is dropped, escaped quotes are unescaped, and a double quote inside a
    // character literal does not open a string.
    void literals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("joined") << QStringLiteral("f(\"SELECT a \"\n   \"FROM t\");") << QStringList{"SELECT a FROM t"};
        QTest::newRow("two") << QStringLiteral("f(\"a\", \"b\");") << QStringList{"a", "b"};
        QTest::newRow("line comment") << QStringLiteral("// \"SELECT x FROM t\"\nf(\"b\");") << QStringList{"b"};
        QTest::newRow("block comment") << QStringLiteral("/* \"a\" */ f(\"b\");") << QStringList{"b"};
        QTest::newRow("escaped quote") << QStringLiteral("f(\"say \\\"hi\\\"\");") << QStringList{"say \"hi\""};
        QTest::newRow("a quote character") << QStringLiteral("c = '\"'; f(\"b\");") << QStringList{"b"};
        QTest::newRow("a comment after a literal") << QStringLiteral("f(\"a\" // \"b\"\n);") << QStringList{"a"};
    }

    void literals()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, found);
        QCOMPARE(TableOwners::literals(code), found);
    }
};

// The GUI-less main is used because the scan reads only files and the database schema.
QTEST_GUILESS_MAIN(TestTableOwners)
#include "tst_tableowners.moc"
