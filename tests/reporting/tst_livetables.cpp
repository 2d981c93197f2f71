// How a report-store layout's query is taken apart when the main store is on
// a server: which parts of its WITH list there are (a part that reads only
// main-store tables runs on the server), which main-store tables the rest
// names and which of their columns are copied.
#include "reporting/livetables.h"

#include <QtTest/QTest>

class tst_livetables : public QObject
{
    Q_OBJECT
private slots:
    void splitWith_data();
    void splitWith();
    void namedTablesAndColumns_data();
    void namedTablesAndColumns();
};

void tst_livetables::splitWith_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QStringList>("names");   // each part's name, "name(columns)" when listed
    QTest::addColumn<QStringList>("bodies");  // trimmed
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QString>("rest");        // trimmed

    // A query without a WITH list is not split, and the outputs are not checked.
    QTest::newRow("no WITH list") << "SELECT a FROM t" << false << QStringList{} << QStringList{} << false << QString();
    // The second part reads the first, and the rest is the query after the last part's closing
    // bracket.
    QTest::newRow("two parts") << "WITH a AS (SELECT 1 AS x), b AS (SELECT x FROM a) SELECT * FROM b" << true
                               << QStringList{"a", "b"} << QStringList{"SELECT 1 AS x", "SELECT x FROM a"} << false
                               << "SELECT * FROM b";
    // Brackets inside quoted text and comments do not end a part.
    QTest::newRow("brackets in text and remarks")
        << "with a as (\n  -- the total (of all\n  SELECT ')' AS c, \"x)\" FROM live.t /* ( */\n),\n-- next (\nb AS (SELECT 2)\nSELECT 1"
        << true << QStringList{"a", "b"}
        << QStringList{"-- the total (of all\n  SELECT ')' AS c, \"x)\" FROM live.t /* ( */", "SELECT 2"} << false << "SELECT 1";
    // RECURSIVE sets the flag and stays out of the part's name, and the column list before AS goes
    // into the part's columns.
    QTest::newRow("recursive, listed columns") << "WITH RECURSIVE tree (lvl, name) AS (SELECT 1, 'a' UNION ALL SELECT lvl + 1, name FROM tree WHERE lvl < 3) SELECT * FROM tree"
                                               << true << QStringList{"tree(lvl,name)"}
                                               << QStringList{"SELECT 1, 'a' UNION ALL SELECT lvl + 1, name FROM tree WHERE lvl < 3"}
                                               << true << "SELECT * FROM tree";
    // An opening bracket that never closes makes splitWith return false instead of a partial list.
    QTest::newRow("unclosed part") << "WITH a AS (SELECT 1 SELECT 2" << false << QStringList{} << QStringList{} << false << QString();
}

void tst_livetables::splitWith()
{
    QFETCH(QString, query);
    QFETCH(bool, split);
    QFETCH(QStringList, names);
    QFETCH(QStringList, bodies);
    QFETCH(bool, recursive);
    QFETCH(QString, rest);

    QList<LiveTables::Part> parts;
    bool isRecursive = false;
    QString after;
    // The return value says whether a WITH list was found and closed, and the three pointers
    // receive the parts, the flag and the text after the list.
    QCOMPARE(LiveTables::splitWith(query, &parts, &isRecursive, &after), split);
    // After a false return the outputs are never read, so what they hold then is left untested.
    if (!split)
        return;
    QStringList gotNames, gotBodies;
    for (const LiveTables::Part &p : parts) {
        // A name and its columns are joined into one string such as tree(lvl,name), so one
        // comparison covers both.
        gotNames << (p.columns.isEmpty() ? p.name : p.name + QLatin1Char('(') + p.columns.join(QLatin1Char(',')) + QLatin1Char(')'));
        // Bodies are compared trimmed, so only the space around a body may differ; comments inside
        // it must stay.
        gotBodies << p.body.trimmed();
        // The part as written, so a part kept for the report store reads as before.
        QVERIFY2(query.contains(p.text) && p.text.startsWith(p.name) && p.text.endsWith(QLatin1Char(')')), qPrintable(p.text));
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotBodies, bodies);
    QCOMPARE(isRecursive, recursive);
    QCOMPARE(after.trimmed(), rest);
}

void tst_livetables::namedTablesAndColumns_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QStringList>("columns"); // of matl_receipts

    // A LIVE prefix in capitals and a mixed-case table name are written here, and the expected
    // table is matl_receipts in lower case.
    const QString receipts = QStringLiteral("SELECT ferm_mat_code, SUM(ferm_amt_paid) FROM LIVE.Matl_Receipts "
                                            "WHERE ferm_recd_dt < ?2 GROUP BY ferm_mat_code");
    // The columns come in the order of the full list passed to columnsUsed rather than the query's
    // order, and ferm_grrno, never named, is left out.
    QTest::newRow("named columns only") << receipts << QStringList{"matl_receipts"}
                                        << QStringList{"ferm_mat_code", "ferm_recd_dt", "ferm_amt_paid"};
    // A schema prefix with spaces around the dot still counts, matl_receipts named twice is listed
    // once, and ferm_cost is dropped because it is not in the full column list.
    QTest::newRow("two tables, once each")
        << receipts + QStringLiteral(" UNION ALL SELECT g.ferm_mat_code, g.ferm_cost FROM live . mir_grrnos g JOIN live.matl_receipts r ON 1=1")
        << QStringList{"matl_receipts", "mir_grrnos"} << QStringList{"ferm_mat_code", "ferm_recd_dt", "ferm_amt_paid"};
    // r.* yields every column of the full list.
    QTest::newRow("every column") << "SELECT r.* FROM live.matl_receipts r" << QStringList{"matl_receipts"}
                                  << QStringList{"ferm_grrno", "ferm_mat_code", "ferm_recd_dt", "ferm_amt_paid"};
    // Tables without the live prefix are not main-store tables, even when a column name contains
    // live.
    QTest::newRow("no main-store table") << "SELECT rep_mat_code FROM dummy_report WHERE rep_live = 1" << QStringList{}
                                         << QStringList{};
}

void tst_livetables::namedTablesAndColumns()
{
    QFETCH(QString, query);
    QFETCH(QStringList, tables);
    QFETCH(QStringList, columns);
    QCOMPARE(LiveTables::named({query}), tables);
    // The second argument is the table's whole column list, which bounds what columnsUsed can
    // return; it is asked only when a table was named.
    if (!tables.isEmpty())
        QCOMPARE(LiveTables::columnsUsed({query}, {"ferm_grrno", "ferm_mat_code", "ferm_recd_dt", "ferm_amt_paid"}), columns);
}

QTEST_GUILESS_MAIN(tst_livetables)
#include "tst_livetables.moc"
