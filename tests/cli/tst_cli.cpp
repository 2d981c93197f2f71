// quellora-cli report: the same reports without a window, values given in
// the layout's parameter order with the company name taken from the folder.
#include "base/dates.h"
#include "cli/clitool.h"
#include "records/companylogic.h"
#include "support/reportfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

// Each test builds its own TestFolder, so nothing stored by one row reaches another.
class tst_cli : public QObject
{
    Q_OBJECT
private slots:
    void writesEachFormat_data();
    void writesEachFormat();
    void refusals_data();
    void refusals();
    void datesInTheFirmsForm_data();
    void datesInTheFirmsForm();
};

void tst_cli::writesEachFormat_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("start");
    // The CSV must begin with the company name from the folder, the report's title and the value
    // given for its parameter, each line ended by CR LF.
    QTest::newRow("csv") << "--csv" << QByteArray("O'Neil Engineering Works\r\nCategory-wise Report\r\nMaterial Category: Electrical\r\n");
    // PDF and XLSX output are checked only by the leading bytes of the file.
    QTest::newRow("pdf") << "--pdf" << QByteArray("%PDF-");
    QTest::newRow("xlsx") << "--xlsx" << QByteArray("PK\x03\x04");
}

void tst_cli::writesEachFormat()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, start);
    TestFolder tf;
    ReportFixture::fill(tf);
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("r.out"));
    // One --param fills the layout's single parameter; the run must exit with 0 and write the file
    // named after the format option.
    QCOMPARE(Cli::run({"quellora-cli", "report", tf.path(), "\\rpt_catwise.rpt", "--param", "Electrical", option, file}), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith(start));
}

void tst_cli::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rc");
    // Exit code 2 marks a wrong command line, either no output or two outputs; 1 marks a request
    // that fails once the layout is sought: an absent layout, too few or too many values, or a
    // badly written date.
    QTest::newRow("no output") << QStringList{"rpt_reord"} << 2;
    QTest::newRow("two outputs") << QStringList{"rpt_reord", "--csv", "a.csv", "--pdf", "a.pdf"} << 2;
    QTest::newRow("missing layout") << QStringList{"rpt_none", "--csv", "a.csv"} << 1;
    QTest::newRow("missing value") << QStringList{"rpt_catwise", "--csv", "a.csv"} << 1;
    QTest::newRow("too many values") << QStringList{"rpt_reord", "--param", "x", "--csv", "a.csv"} << 1;
    // "13/12/2026" is refused while the same day written "2026-12-13" runs, so date parameters are
    // accepted in that year-first form.
    QTest::newRow("bad date") << QStringList{"rpt_dated", "--param", "13/12/2026", "--csv", "a.csv"} << 1;
    QTest::newRow("good date") << QStringList{"rpt_dated", "--param", "2026-12-13", "--csv", "a.csv"} << 0;
}

void tst_cli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, rc);
    TestFolder tf;
    // Writes a layout with one date parameter, fed straight back by its query, into the folder's
    // reports directory for the dated rows.
    QDir(tf.path()).mkdir(QStringLiteral("reports"));
    QFile l(tf.path() + QStringLiteral("/reports/rpt_dated.rpt"));
    QVERIFY(l.open(QIODevice::WriteOnly));
    l.write("[parameters]\n1 = on date On\n[query]\nSELECT ?1 AS d\n[columns]\nd | Date | 5 | left | date\n");
    l.close();
    QTemporaryDir out;
    // Output names are moved into a temporary directory, so no run writes into the working
    // directory.
    for (QString &a : args)
        if (a.endsWith(QLatin1String(".csv")) || a.endsWith(QLatin1String(".pdf")))
            a = out.filePath(a);
    QCOMPARE(Cli::run(QStringList{"quellora-cli", "report", tf.path()} + args), rc);
}

void tst_cli::datesInTheFirmsForm_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("heading");
    // The parameter 2026-10-01 must come out as 01-10-2026 in the first row and as 10/01/2026 in
    // the second.
    QTest::newRow("desktop's, fixed here by the test") << "dd-MM-yyyy" << QByteArray("Receipts from 01-10-2026 to 30-11-2026");
    QTest::newRow("month first") << "MM/dd/yyyy" << QByteArray("Receipts from 10/01/2026 to 11/30/2026");
}

// The report command writes dates as the firm chose in its company details,
// whatever form the process had before.
void tst_cli::datesInTheFirmsForm()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, heading);
    TestFolder tf;
    ReportFixture::fill(tf);
    CompanyLogic(tf.db()).saveDateForm(form);
    // The process's date form is set to a different one before the run, so the heading can only
    // match if the command applies the firm's saved form.
    Values::setFirmDateForm(QStringLiteral("yyyy-MM-dd"));
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("r.csv"));
    QCOMPARE(Cli::run({"quellora-cli", "report", tf.path(), "rpt_grr.rpt", "--param", "2026-10-01", "--param",
                       "2026-11-30", "--csv", file}),
             0);
    // The form is cleared straight after the run, before the checks that could return early, so it
    // does not carry into later tests in this process.
    Values::setFirmDateForm(QString());
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray csv = f.readAll();
    QVERIFY2(csv.contains(heading), csv.constData());
}

QTEST_MAIN(tst_cli)
#include "tst_cli.moc"
