// quellora-cli stock-valuation, cost-issues, ledger, and report on a layout
// that needs a computation: each must leave the report table and the issue
// costs exactly as the Reports screen's preparation leaves them on the same
// data, and refuse bad input without touching anything.
#include "cli/clitool.h"
#include "db/rep_class.h"
#include "inventory_reports/inventoryreports.h"
#include "support/reportfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

// Every row of the scratch table as text, in store order.
QStringList scratchRows(TestFolder &tf)
{
    QStringList out;
    const auto rows = Db::rows(tf.rdb(), QStringLiteral("SELECT * FROM dummy_report ORDER BY rowid"));
    for (const QSqlRecord &r : rows) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            cells << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList costs(TestFolder &tf)
{
    QStringList out;
    for (const QSqlRecord &r : Db::rows(tf.db(), QStringLiteral("SELECT ferm_cost FROM mir_grrnos ORDER BY id")))
        out << r.value(0).toString();
    return out;
}

// What the Reports screen's Generate computes for a report type.
void screenPrepares(TestFolder &tf, const QString &type, const InventoryReportChoice &choice)
{
    rep_class rep;
    InventoryReports reports(tf.db(), &rep);
    const InventoryReportType *t = InventoryReports::find(type);
    QVERIFY(t);
    QVERIFY(!reports.prepare(*t, choice));
}

int cli(const QStringList &args)
{
    return Cli::run(QStringList{QStringLiteral("quellora-cli")} + args);
}

} // namespace

class tst_inventorycli : public QObject
{
    Q_OBJECT
private slots:
    void commandsLeaveWhatTheScreenLeaves_data();
    void commandsLeaveWhatTheScreenLeaves();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void reportRunsTheLedgerFirst();
};

void tst_inventorycli::commandsLeaveWhatTheScreenLeaves_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("project");
    QTest::newRow("stock valuation") << QStringList{"stock-valuation"} << "Stock Report" << QDate() << QDate() << "";
    QTest::newRow("costing up to a date")
        << QStringList{"cost-issues", "--to", "2026-11-05"} << "Material Issues Register" << QDate(2026, 10, 1)
        << QDate(2026, 11, 5) << "";
    QTest::newRow("costing of a project") << QStringList{"cost-issues", "--project", "P-100"} << "Project Consumption"
                                          << QDate() << QDate() << "P-100";
    // The ledger costs the issues up to its end first, as the screen does.
    QTest::newRow("ledger") << QStringList{"ledger", "--from", "2026-10-01", "--to", "2026-11-30"}
                            << "Priced Stores Ledger" << QDate(2026, 10, 1) << QDate(2026, 11, 30) << "";
}

void tst_inventorycli::commandsLeaveWhatTheScreenLeaves()
{
    QFETCH(QStringList, args);
    QFETCH(QString, type);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, project);

    // Two folders with the same firm: one run from the command line, one from
    // the screen's preparation.
    TestFolder byScreen;
    ReportFixture::fill(byScreen);
    InventoryReportChoice choice;
    choice.from = from;
    choice.to = to;
    choice.project = project;
    const QStringList costsBefore = costs(byScreen);
    screenPrepares(byScreen, type, choice);
    const QStringList screenRows = scratchRows(byScreen);
    const QStringList screenCosts = costs(byScreen);

    TestFolder byCommand;
    ReportFixture::fill(byCommand);
    args.insert(1, byCommand.path());
    QCOMPARE(cli(args), 0);
    QCOMPARE(scratchRows(byCommand), screenRows);
    QCOMPARE(costs(byCommand), screenCosts);
    // Something was computed at all: the test cannot pass on two idle runs.
    QVERIFY(!screenRows.isEmpty() || screenCosts != costsBefore);
}

void tst_inventorycli::refusalsChangeNothing_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rc");
    QTest::newRow("bad to-date") << QStringList{"cost-issues", "--to", "30-11-2026"} << 1;
    QTest::newRow("impossible date") << QStringList{"ledger", "--from", "2026-02-30", "--to", "2026-03-31"} << 1;
    QTest::newRow("period backwards") << QStringList{"ledger", "--from", "2026-12-01", "--to", "2026-11-01"} << 1;
    QTest::newRow("unknown project") << QStringList{"cost-issues", "--project", "P-999"} << 1;
    QTest::newRow("both to and project") << QStringList{"cost-issues", "--to", "2026-11-30", "--project", "P-100"} << 2;
    QTest::newRow("ledger without its end") << QStringList{"ledger", "--from", "2026-10-01"} << 2;
    QTest::newRow("stray word") << QStringList{"stock-valuation", "now"} << 2;
}

void tst_inventorycli::refusalsChangeNothing()
{
    QFETCH(QStringList, args);
    QFETCH(int, rc);
    TestFolder tf;
    ReportFixture::fill(tf);
    Db::exec(tf.rdb(), QStringLiteral("INSERT INTO dummy_report (rep_mat_code) VALUES ('left by an earlier run')"));
    const QStringList rowsBefore = scratchRows(tf);
    const QStringList costsBefore = costs(tf);
    args.insert(1, tf.path());
    QCOMPARE(cli(args), rc);
    QCOMPARE(scratchRows(tf), rowsBefore);
    QCOMPARE(costs(tf), costsBefore);
}

void tst_inventorycli::reportRunsTheLedgerFirst()
{
    // A month-end job: one command computes and prints the ledger of a folder
    // whose report table holds another run's rows and whose issues are not costed.
    TestFolder tf;
    ReportFixture::fill(tf);
    Db::exec(tf.rdb(), QStringLiteral("INSERT INTO dummy_report (rep_mat_code) VALUES ('STALE')"));
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("ledger.csv"));
    QCOMPARE(cli({"report", tf.path(), "psl_rpt.rpt", "--param", "2026-10-01", "--param", "2026-11-30", "--csv", file}), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray csv = f.readAll();
    QVERIFY(!csv.contains("STALE"));
    QVERIFY(csv.contains("E-CABLE-01"));
    QVERIFY(csv.contains("MIR-01")); // an issue of the period, costed
    const QStringList rows = scratchRows(tf);
    QVERIFY(!rows.isEmpty());
    QVERIFY(!rows.join(QLatin1Char('\n')).contains(QStringLiteral("STALE")));
    QCOMPARE(tf.scalar("SELECT count(*) FROM mir_grrnos WHERE ferm_cost > 0 AND ferm_issued_dt <= '2026-11-30'").toInt(),
             tf.scalar("SELECT count(*) FROM mir_grrnos WHERE ferm_issued_dt <= '2026-11-30'").toInt());

    // The same as the screen would have left.
    TestFolder byScreen;
    ReportFixture::fill(byScreen);
    InventoryReportChoice choice;
    choice.from = QDate(2026, 10, 1);
    choice.to = QDate(2026, 11, 30);
    screenPrepares(byScreen, QStringLiteral("Priced Stores Ledger"), choice);
    QCOMPARE(rows, scratchRows(byScreen));
}

QTEST_MAIN(tst_inventorycli)
#include "tst_inventorycli.moc"
