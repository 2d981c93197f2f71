// The report engine on the fixture firm: where the company name and the
// parameters land, that values are bound (never pasted into the query),
// overrides from the data folder, faulty layouts and missing files reported
// by name, pagination that never splits a row, and the exported files.
#include "base/dates.h"
#include "records/companylogic.h"
#include "reporting/barchart.h"
#include "reporting/reportengine.h"
#include "reporting/reportexporter.h"
#include "reporting/rptview.h"
#include "support/reportfixture.h"
#include "support/scriptedmessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextBlock>
#include <QtTest/QTest>

namespace {

// mkpath creates the reports folder if needed, and Truncate makes a second write replace the
// file's old text.
void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// First cell of each detail band; headings, group and total bands are skipped.
QStringList detailCodes(const ReportEngine &e)
{
    QStringList out;
    for (const auto &b : e.bands())
        if (b.kind == ReportEngine::Band::Kind::Detail)
            out << b.cells.value(0);
    return out;
}

// The firm's date form for one test, the run's own again afterwards.
struct FirmDateForm
{
    // Member initializers run before the constructor body, so the current form is saved before the
    // new one is set, and the destructor puts it back.
    QString before = Values::firmDateForm();
    explicit FirmDateForm(const QString &form) { Values::setFirmDateForm(form); }
    ~FirmDateForm() { Values::setFirmDateForm(before); }
};

// An unreadable file gives an empty array, so a following check fails instead of crashing.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_engine : public QObject
{
    Q_OBJECT
private slots:
    void companyAndParametersInHeader_data();
    void companyAndParametersInHeader();
    void parametersAreBound_data();
    void parametersAreBound();
    void dateAndNumberParameters();
    void missingParameterIsNamed();
    void dataFolderLayoutWins();
    void missingLayoutOrStoreIsToldByName_data();
    void missingLayoutOrStoreIsToldByName();
    void faultyLayoutsAreToldWithTheLine_data();
    void faultyLayoutsAreToldWithTheLine();
    void bindableQuery_data();
    void bindableQuery();
    void formatValue_data();
    void formatValue();
    void datesFollowTheFirmForm_data();
    void datesFollowTheFirmForm();
    void pagesNeverSplitARowAndRepeatHeadings();
    void chartAddsUpByLabel();
    void subreportGetsItsOwnParameters();
    void exportsPdfAndXlsx();
    void runningAgainReplacesTheReport();
    void scratchReportTakesTheCompanyFromTheMainStore();
    void chartScale_data();
    void chartScale();
};

void tst_engine::companyAndParametersInHeader_data()
{
    QTest::addColumn<bool>("withCompany");
    QTest::addColumn<QString>("expected");
    QTest::newRow("company row") << true << "O'Neil Engineering Works";
    // An empty company table gives an empty name and the report still shows.
    QTest::newRow("no company row") << false << "";
}

void tst_engine::companyAndParametersInHeader()
{
    QFETCH(bool, withCompany);
    QFETCH(QString, expected);
    TestFolder tf;
    ReportFixture::fill(tf);
    // With no company row the engine must still run; the report just shows an empty name.
    if (!withCompany)
        tf.exec(QStringLiteral("DELETE FROM Tvqep_CompanyDetails"));
    QCOMPARE(ReportRequest::readCompanyName(tf.db()), expected);

    // The leading backslash and the .rpt suffix are accepted; other tests name the same layout as
    // plain rpt_catwise.
    ReportRequest req(QStringLiteral("\\rpt_catwise.rpt"));
    // addParameter appends in order and returns the request: 1 is the company name, 2 the
    // category.
    req.addParameter(ReportRequest::readCompanyName(tf.db())).addParameter(QStringLiteral("Mechanical"));
    ReportEngine e(tf.path());
    QVERIFY2(e.run(req), qPrintable(e.errorText()));
    // The layout puts the company first, the title second, the category third.
    QCOMPARE(e.headerLines(), (QStringList{expected, QStringLiteral("Category-wise Report"),
                                           QStringLiteral("Material Category: Mechanical")}));
    QCOMPARE(detailCodes(e), (QStringList{"M-BEARING-6205", "M-GEARBOX-01", "M-SHAFT-40"}));
    // Three detail rows fit on a single page.
    QCOMPARE(e.pageCount(), 1);
}

void tst_engine::parametersAreBound_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("codes");
    // The value must match only the N-M8 row added below, whose category holds a quote and an
    // ampersand.
    QTest::newRow("quote in the value") << "Nuts & Bolts 'Metric'" << QStringList{"N-M8"};
    // Pasted into the query this would select every material.
    QTest::newRow("injection attempt") << "x' OR '1'='1" << QStringList{};
    // "?2" as a value is plain text to match, not read as a second placeholder, so nothing
    // matches.
    QTest::newRow("question mark") << "?2" << QStringList{};
}

void tst_engine::parametersAreBound()
{
    QFETCH(QString, category);
    QFETCH(QStringList, codes);
    TestFolder tf;
    ReportFixture::fill(tf);
    ReportFixture::material(tf, QStringLiteral("N-M8"), QStringLiteral("Hex bolt M8"), QStringLiteral("Nos"), 0, 0, 0,
                            QStringLiteral("Nuts & Bolts 'Metric'"), QString(), QString());
    ReportRequest req(QStringLiteral("rpt_catwise"));
    req.addParameter(QStringLiteral("Co")).addParameter(category);
    ReportEngine e(tf.path());
    QVERIFY2(e.run(req), qPrintable(e.errorText()));
    QCOMPARE(detailCodes(e), codes);
    // The header shows the value exactly as given, quote and ampersand included.
    QCOMPARE(e.headerLines().value(2), QStringLiteral("Material Category: ") + category);
}

void tst_engine::dateAndNumberParameters()
{
    // The form is fixed so the expected date strings do not depend on the run's settings.
    FirmDateForm form(QStringLiteral("dd-MM-yyyy"));
    TestFolder tf;
    ReportFixture::fill(tf);
    // Each parameter line gives number, name, kind and caption; {name} in a header takes the
    // value, ?n in the query binds parameter n, and a column line gives field, heading, width,
    // alignment, format and an optional sum.
    writeFile(tf.path() + QStringLiteral("/reports/rpt_recd.rpt"), QStringLiteral(R"([report]
title = Receipts
header = {company}
header = From {from} to {to}, at least {min}

[parameters]
1 = company company
2 = from date From
3 = to date To
4 = min number Least quantity

[query]
SELECT ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd FROM matl_receipts
WHERE ferm_recd_dt BETWEEN ?2 AND ?3 AND ferm_qty_recd >= ?4
ORDER BY ferm_recd_dt, ferm_grrno

[columns]
ferm_grrno | GRR No | 10
ferm_recd_dt | Date | 10 | left | date
ferm_qty_recd | Received | 10 | right | 0.00 | sum
)"));
    // Parameter 1 is never set: as the company kind it is filled with the firm's name, which the
    // first header line shows.
    ReportRequest req(QStringLiteral("rpt_recd"));
    req.setParameter(2, QDate(2026, 10, 1));
    req.setParameter(3, QDate(2026, 11, 20));
    // The number 30.0 appears as "30" in the header.
    req.setParameter(4, 30.0);
    ReportEngine e(tf.path());
    QVERIFY2(e.run(req), qPrintable(e.errorText()));
    QCOMPARE(e.headerLines(), (QStringList{"O'Neil Engineering Works", "From 01-10-2026 to 20-11-2026, at least 30"}));
    QCOMPARE(detailCodes(e), (QStringList{"GRR-001", "GRR-004", "GRR-005"}));
    const auto total = e.bands().last();
    QCOMPARE(total.kind, ReportEngine::Band::Kind::GrandTotal);
    // The grand total puts its label in the first cell, leaves the date column empty and sums the
    // received column in its 0.00 format.
    QCOMPARE(total.cells, (QStringList{"Grand Total", "", "570.00"}));
    // The first band is the first detail row; its date cell uses the firm form, not the stored
    // form.
    QCOMPARE(e.bands().first().cells.value(1), QStringLiteral("05-10-2026"));
}

// No fixture is filled: the check stops at the missing parameter, and the text names the file, the
// number and the caption.
void tst_engine::missingParameterIsNamed()
{
    TestFolder tf;
    ReportRequest req(QStringLiteral("rpt_catwise"));
    req.addParameter(QStringLiteral("Co"));
    ReportEngine e(tf.path());
    QVERIFY(!e.run(req));
    QCOMPARE(e.errorText(), QStringLiteral("The report rpt_catwise.rpt needs parameter 2 (Material Category)."));
    QVERIFY(!e.hasReport());
}

void tst_engine::dataFolderLayoutWins()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    // A layout in the data folder's reports folder is used before the built-in one of the same
    // name.
    const QString own = tf.path() + QStringLiteral("/reports/rpt_reord.rpt");
    writeFile(own, QStringLiteral("[report]\ntitle = Our own re-order list\n[query]\n"
                                  "SELECT ferm_mat_code FROM master_matl WHERE ferm_mat_code LIKE 'x%'\n"
                                  "[columns]\nferm_mat_code | Code\n"));
    ReportEngine e(tf.path());
    QVERIFY2(e.run(ReportRequest(QStringLiteral("\\rpt_reord.rpt"))), qPrintable(e.errorText()));
    QCOMPARE(e.layout().title, QStringLiteral("Our own re-order list"));
    // source records which file was read, here the data folder's own.
    QCOMPARE(e.layout().source, own);
    QCOMPARE(detailCodes(e), QStringList{"X-GAUGE"});
    // Another data folder keeps the built-in layout.
    TestFolder other;
    ReportEngine builtIn(other.path());
    QVERIFY(builtIn.run(ReportRequest(QStringLiteral("rpt_reord"))));
    QCOMPARE(builtIn.layout().title, QStringLiteral("Below Reorder Level Report"));
}

void tst_engine::missingLayoutOrStoreIsToldByName_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("scratch");
    QTest::addColumn<QString>("named");
    QTest::newRow("layout") << "\\rpt_nothere.rpt" << false << "\"rpt_nothere.rpt\" was not found";
    // A name climbing out of the reports folder is answered with "was not found" as well.
    QTest::newRow("layout climbing out") << "../tarv.mdb" << false << "was not found";
    QTest::newRow("scratch store") << "rpt_reord" << true << "tarvreps.mdb";
}

void tst_engine::missingLayoutOrStoreIsToldByName()
{
    QFETCH(QString, layout);
    QFETCH(bool, scratch);
    QFETCH(QString, named);
    TestFolder tf;
    // A new TestFolder has the scratch store; remove returning true proves it was there, and its
    // absence is the missing-store case.
    QVERIFY(QFile::remove(tf.path() + QStringLiteral("/tarvreps.mdb")));
    ScriptedMessages msgs;
    RptView view;
    // RptView tells the fault in one message box and keeps no report or pages.
    QVERIFY(!view.showReport(ReportRequest(layout, scratch ? ReportRequest::Store::Scratch : ReportRequest::Store::Main)));
    QCOMPARE(msgs.texts().size(), 1);
    QVERIFY2(msgs.last().contains(named), qPrintable(msgs.last()));
    QVERIFY(!view.hasReport());
    QCOMPARE(view.pageCount(), 0);
}

void tst_engine::faultyLayoutsAreToldWithTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    const QString q = QStringLiteral("[query]\nSELECT ferm_mat_code FROM master_matl\n");
    QTest::newRow("unknown section") << "[report]\ntitle = x\n[colums]\n" << "line 3: unknown section [colums]";
    QTest::newRow("no query") << "[columns]\na | A\n" << "incomplete: the [query] section is missing or empty";
    QTest::newRow("no columns") << q << "incomplete: the [columns] section is missing or empty";
    QTest::newRow("bad width") << q + "[columns]\nferm_mat_code | Code | wide\n" << "line 4: the width \"wide\"";
    QTest::newRow("bad format") << q + "[columns]\nferm_mat_code | Code | 5 | left | 0,00\n" << "line 4: the format \"0,00\"";
    QTest::newRow("bad kind") << "[parameters]\n1 = x money\n" + q << "line 2: the parameter kind \"money\"";
    QTest::newRow("column not in query") << q + "[columns]\nferm_units | Units\n" << "shows the column \"ferm_units\"";
    QTest::newRow("query fault") << "[query]\nSELECT x FROM nowhere\n[columns]\nx | X\n" << "nowhere";
}

void tst_engine::faultyLayoutsAreToldWithTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, fault);
    TestFolder tf;
    writeFile(tf.path() + QStringLiteral("/reports/rpt_bad.rpt"), text);
    ReportEngine e(tf.path());
    QVERIFY(!e.run(ReportRequest(QStringLiteral("rpt_bad"))));
    QVERIFY2(e.errorText().contains(fault), qPrintable(e.errorText()));
    QVERIFY2(e.errorText().contains(QStringLiteral("rpt_bad.rpt")), qPrintable(e.errorText()));
}

void tst_engine::bindableQuery_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("bound");
    QTest::addColumn<QList<int>>("order");
    // Each ?n becomes a plain ?, and the numbers are listed in order of appearance: here {2, 1,
    // 2}, so parameter 2 is bound twice.
    QTest::newRow("reused") << "a = ?2 OR b = ?1 OR c = ?2" << "a = ? OR b = ? OR c = ?" << QList<int>{2, 1, 2};
    QTest::newRow("quoted text untouched") << "a = '?1' AND b = ?1" << "a = '?1' AND b = ?" << QList<int>{1};
    // A doubled quote stays inside the string, so '?1' in it is untouched, and ?12 is read as
    // parameter 12, not 1 followed by a 2.
    QTest::newRow("doubled quote") << "a = 'it''s ?1' AND ?12" << "a = 'it''s ?1' AND ?" << QList<int>{12};
    // Text after -- to the end of the line is a comment, so ?4 there is neither replaced nor
    // listed.
    QTest::newRow("comment untouched") << "a = ?3 -- not ?4\nAND b = ?1" << "a = ? -- not ?4\nAND b = ?" << QList<int>{3, 1};
}

void tst_engine::bindableQuery()
{
    QFETCH(QString, sql);
    QFETCH(QString, bound);
    QFETCH(QList<int>, order);
    QList<int> got;
    QCOMPARE(ReportEngine::bindableQuery(sql, &got), bound);
    QCOMPARE(got, order);
}

void tst_engine::formatValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("exported");
    // The exported value drops the grouping separators and keeps the format's decimals.
    QTest::newRow("grouped") << QVariant(1234567.891) << "#,##0.00" << "1,234,567.89" << "1234567.89";
    QTest::newRow("whole") << QVariant(2.5) << "0" << "2" << "2";
    // A value that rounds to zero shows no minus sign in either output.
    QTest::newRow("no minus zero") << QVariant(-0.001) << "0.00" << "0.00" << "0.00";
    QTest::newRow("negative") << QVariant(-12.5) << "#,##0.00" << "-12.50" << "-12.50";
    QTest::newRow("optional decimals not needed") << QVariant(2.0) << "#,##0.00##" << "2.00" << "2.00";
    // Each # after the fixed decimals adds a digit only when needed: 2.0 keeps two decimals, 0.004
    // shows three, 1234.56789 is rounded to four.
    QTest::newRow("optional decimals needed") << QVariant(0.004) << "#,##0.00##" << "0.004" << "0.004";
    QTest::newRow("optional decimals rounded") << QVariant(1234.56789) << "#,##0.00##" << "1,234.5679" << "1234.5679";
    QTest::newRow("optional decimals, no minus zero") << QVariant(-0.00001) << "0.00##" << "0.00" << "0.00";
    QTest::newRow("null") << QVariant() << "0.00" << "" << "";
    // A date column shows the firm form but exports YYYY-MM-DD; "date:" followed by a form uses
    // that form for display only.
    QTest::newRow("stored date") << QVariant(QStringLiteral("2026-03-09")) << "date" << "09-03-2026" << "2026-03-09";
    QTest::newRow("date own format") << QVariant(QDate(2026, 3, 9)) << "date:dd/MM/yy" << "09/03/26" << "2026-03-09";
    QTest::newRow("text") << QVariant(QStringLiteral("O'Neil")) << "" << "O'Neil" << "O'Neil";
    // With no format a number is shown without trailing decimals, 2640.0 as 2640.
    QTest::newRow("number as text column") << QVariant(2640.0) << "" << "2640" << "2640";
}

void tst_engine::formatValue()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QFETCH(QString, exported);
    // The "date" format follows the firm form, so the form is fixed for the expected strings.
    FirmDateForm form(QStringLiteral("dd-MM-yyyy"));
    QCOMPARE(ReportEngine::formatValue(value, format), shown);
    QCOMPARE(ReportEngine::exportValue(value, format), exported);
}

void tst_engine::datesFollowTheFirmForm_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("heading");
    QTest::newRow("day first") << "dd/MM/yyyy" << "01/10/2026" << "05/10/2026" << "Order of 15/09/2026";
    QTest::newRow("month first") << "MM/dd/yyyy" << "10/01/2026" << "10/05/2026" << "Order of 09/15/2026";
    QTest::newRow("year first") << "yyyy-MM-dd" << "2026-10-01" << "2026-10-05" << "Order of 2026-09-15";
}

// The form chosen in the company details reaches the page header, the date
// columns and a date read only for a group heading; the CSV keeps its
// YYYY-MM-DD and the sheet shows the chosen form.
void tst_engine::datesFollowTheFirmForm()
{
    QFETCH(QString, form);
    QFETCH(QString, parameter);
    QFETCH(QString, cell);
    QFETCH(QString, heading);
    // Saving the current form first means the changes made below are undone when the test ends.
    FirmDateForm restore(Values::firmDateForm());
    TestFolder tf;
    ReportFixture::fill(tf);
    CompanyLogic(tf.db()).saveDateForm(form);
    // saveDateForm also sets the running form at once.
    QCOMPARE(Values::dateFormat(), form);
    // Clearing the form and then applying it proves the form is read back from the store.
    Values::setFirmDateForm(QString());
    CompanyLogic(tf.db()).applyDateForm(); // as sign-in does
    QCOMPARE(Values::dateFormat(), form);
    // ordered_on is text in the query yet is shown in the firm form in the group heading.
    writeFile(tf.path() + QStringLiteral("/reports/rpt_dated.rpt"), QStringLiteral(R"([report]
title = Dated
header = From {from}

[parameters]
1 = company company
2 = from date From

[query]
SELECT '2026-09-15' AS ordered_on, ferm_grrno, ferm_recd_dt FROM matl_receipts
WHERE ferm_recd_dt >= ?2 ORDER BY ferm_recd_dt, ferm_grrno

[group]
field = ordered_on
header = Order of {ordered_on}

[columns]
ferm_grrno | GRR No | 10
ferm_recd_dt | Date | 10 | left | date
)"));
    ReportRequest req(QStringLiteral("rpt_dated"));
    req.setParameter(2, QDate(2026, 10, 1));
    ReportEngine e(tf.path());
    QVERIFY2(e.run(req), qPrintable(e.errorText()));
    QCOMPARE(e.headerLines().value(0), QStringLiteral("From ") + parameter);
    // The group heading is the first band and the detail rows follow it.
    QCOMPARE(e.bands().first().cells.value(0), heading);
    QCOMPARE(e.bands().at(1).cells.value(1), cell);
    QTemporaryDir out;
    QString why;
    QVERIFY2(ReportExporter::toCsv(e, out.filePath(QStringLiteral("r.csv")), &why), qPrintable(why));
    const QByteArray csv = readAll(out.filePath(QStringLiteral("r.csv")));
    // The CSV carries the header and group heading in the firm form; only date columns keep the
    // stored form.
    QVERIFY2(csv.contains("From " + parameter.toUtf8()), csv.constData());
    QVERIFY2(csv.contains(heading.toUtf8()), csv.constData());
    QVERIFY2(csv.contains("GRR-001,2026-10-05"), csv.constData());
}

void tst_engine::pagesNeverSplitARowAndRepeatHeadings()
{
    TestFolder tf;
    ReportFixture::company(tf, QStringLiteral("Long Lists Ltd"));
    // Descriptions of one to four lines, so rows of many heights meet the
    // page ends.
    const QString word = QStringLiteral("stainless steel hexagon socket head cap screw ");
    {
        // One transaction holds all 400 inserts and commits them together.
        Transaction tx(tf.db());
        for (int i = 0; i < 400; ++i)
            ReportFixture::material(tf, QStringLiteral("MAT-%1").arg(i, 4, 10, QLatin1Char('0')), word.repeated(1 + (i * 7) % 9),
                                    QStringLiteral("Nos"), 1, 1, 1, QStringLiteral("Cat %1").arg(i / 37), QString(), QString());
        tx.commit();
    }
    ReportEngine e(tf.path());
    QVERIFY2(e.run(ReportRequest(QStringLiteral("rpt_matcat"))), qPrintable(e.errorText()));
    QVERIFY(e.pageCount() > 5);

    QList<int> seen;
    for (int p = 0; p < e.pageCount(); ++p) {
        // The laid-out documents end inside the body: no row runs past the
        // page's end, so none is cut in two.
        QVERIFY2(e.contentHeight(p) <= e.bodyHeight() + 0.01,
                 qPrintable(QStringLiteral("page %1: %2 > %3").arg(p + 1).arg(e.contentHeight(p)).arg(e.bodyHeight())));
        const auto docs = e.pageDocuments(p);
        QVERIFY(!docs.isEmpty());
        // Every page starts its table with the column headings.
        QCOMPARE(docs.first()->firstBlock().text().section(QLatin1Char('\t'), 1, 2),
                 QStringLiteral("Material Code\tDescription"));
        // pageBands gives the indices of the bands placed on that page.
        seen += e.pageBands(p);
    }
    // Every band is on exactly one page, in order.
    QCOMPARE(seen.size(), e.bands().size());
    // Indices running 0, 1, 2… with none missing or repeated mean each band is on one page, in
    // order.
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), i);
    QCOMPARE(e.detailCount(), 400);
}

void tst_engine::chartAddsUpByLabel()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    ReportEngine e(tf.path());
    QVERIFY(e.run(ReportRequest(QStringLiteral("rpt_matcat_summary"))));
    // The summary adds values by label into one bar per category; Electrical's add up to 31600.
    const auto bars = e.sections().first().chartBars;
    QCOMPARE(bars.size(), 4);
    QCOMPARE(bars.at(1).first, QStringLiteral("Electrical"));
    QCOMPARE(bars.at(1).second, 31600.0);
    // The chart is placed as the report's last band.
    QCOMPARE(e.bands().last().kind, ReportEngine::Band::Kind::Chart);
}

void tst_engine::subreportGetsItsOwnParameters()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    // The [subreport effest] section names the layout run for it; its parameters are set under
    // that name, apart from the main report's.
    writeFile(tf.path() + QStringLiteral("/reports/rpt_main.rpt"), QStringLiteral(
        "[report]\ntitle = Main\n[parameters]\n1 = company company\n2 = cat text Category\n"
        "[query]\nSELECT ferm_mat_code FROM master_matl WHERE ferm_category = ?2 ORDER BY 1\n"
        "[columns]\nferm_mat_code | Code\n[subreport effest]\nlayout = rpt_sub\n"));
    writeFile(tf.path() + QStringLiteral("/reports/rpt_sub.rpt"), QStringLiteral(
        "[report]\ntitle = Receipts of {1}\n[parameters]\n1 = code text Material\n"
        "[query]\nSELECT ferm_grrno, ferm_qty_recd FROM matl_receipts WHERE ferm_mat_code = ?1 ORDER BY 1\n"
        "[columns]\nferm_grrno | GRR No\nferm_qty_recd | Received | 5 | right | 0 | sum\n"));
    ReportRequest req(QStringLiteral("rpt_main"));
    req.setParameter(2, QStringLiteral("Consumables"));
    // Parameter 1 of the subreport is the material, which also fills {1} in its title.
    req.setSubreportParameter(QStringLiteral("effest"), 1, QStringLiteral("M-BEARING-6205"));
    ReportEngine e(tf.path());
    QVERIFY2(e.run(req), qPrintable(e.errorText()));
    QCOMPARE(e.sections().size(), 2);
    QStringList lines;
    for (const auto &b : e.bands())
        lines << QString::number(b.section) + QLatin1Char(':') + b.cells.join(QLatin1Char('|'));
    QCOMPARE(lines, (QStringList{"0:C-GREASE", "1:Receipts of M-BEARING-6205", "1:GRR-004|40", "1:GRR-005|30",
                                 "1:Grand Total|70"}));
    // The subreport's title heads its part, above its column headings.
    QString page;
    for (const QTextDocument *doc : e.pageDocuments(0))
        page += doc->toPlainText() + QLatin1Char('\n');
    const qsizetype title = page.indexOf(QStringLiteral("Receipts of M-BEARING-6205"));
    QVERIFY2(title >= 0, qPrintable(page));
    QVERIFY2(title < page.indexOf(QStringLiteral("GRR No")), qPrintable(page));
    QVERIFY2(page.indexOf(QStringLiteral("GRR No")) < page.indexOf(QStringLiteral("GRR-004")), qPrintable(page));
}

void tst_engine::exportsPdfAndXlsx()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    {
        Transaction tx(tf.db());
        // 150 more materials make at least three pages to export.
        for (int i = 0; i < 150; ++i)
            ReportFixture::material(tf, QStringLiteral("B-%1").arg(i), QStringLiteral("Bulk item"), QStringLiteral("Nos"), 0, 0,
                                    0, QStringLiteral("Bulk"), QString(), QString());
        tx.commit();
    }
    ReportEngine e(tf.path());
    QVERIFY(e.run(ReportRequest(QStringLiteral("rpt_matcat"))));
    QVERIFY(e.pageCount() >= 3);
    QTemporaryDir out;
    QString why;

    const QString pdf = out.filePath(QStringLiteral("r.pdf"));
    QVERIFY2(ReportExporter::toPdf(e, pdf, &why), qPrintable(why));
    const QByteArray p = readAll(pdf);
    QVERIFY(p.startsWith("%PDF-"));
    // One page object per page of the engine.
    QCOMPARE(int(p.count("/Type /Page\n")) + int(p.count("/Type /Page\r")) + int(p.count("/Type /Page ")) + int(p.count("/Type /Page/")),
             e.pageCount());
    // No ".part" file remains beside the PDF once the export has succeeded.
    QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));

    const QString xlsx = out.filePath(QStringLiteral("r.xlsx"));
    QVERIFY2(ReportExporter::toXlsx(e, xlsx, &why), qPrintable(why));
    const QByteArray x = readAll(xlsx);
    // An XLSX file is a ZIP archive, which starts with the ZIP local file header signature.
    QVERIFY(x.startsWith("PK\x03\x04"));
    QVERIFY(x.size() > 2000);
    QVERIFY(x.contains("xl/worksheets/sheet1.xml"));

    // A folder that does not exist: told, not crashed, nothing left behind.
    QVERIFY(!ReportExporter::toCsv(e, out.filePath(QStringLiteral("no/such/dir/r.csv")), &why));
    // The failure text names the file that could not be written.
    QVERIFY(why.contains(QStringLiteral("r.csv")));
}

void tst_engine::runningAgainReplacesTheReport()
{
    TestFolder tf;
    ReportFixture::fill(tf);
    ReportEngine e(tf.path());
    QVERIFY(e.run(ReportRequest(QStringLiteral("rpt_matcat"))));
    const int first = int(e.bands().size());
    QVERIFY(e.run(ReportRequest(QStringLiteral("rpt_reord"))));
    QCOMPARE(e.layout().title, QStringLiteral("Below Reorder Level Report"));
    QCOMPARE(detailCodes(e), (QStringList{"C-GREASE", "E-CABLE-01", "E-MOTOR-05", "M-GEARBOX-01"}));
    // The second run replaces the bands of the first instead of adding to them.
    QVERIFY(int(e.bands().size()) != first);
    // A failed run also drops the earlier report: no report and no pages remain.
    QVERIFY(!e.run(ReportRequest(QStringLiteral("rpt_gone"))));
    QVERIFY(!e.hasReport());
    QCOMPARE(e.pageCount(), 0);
}

void tst_engine::scratchReportTakesTheCompanyFromTheMainStore()
{
    TestFolder tf;
    ReportFixture::company(tf, QStringLiteral("Scratch & Sons"));
    // rdb is the scratch store; the company name still comes from the main store.
    Db::exec(tf.rdb(), QStringLiteral("INSERT INTO dummy_report (rep_mat_code, rep_mat_bal) VALUES ('S-1', 4), ('S-2', 6)"));
    writeFile(tf.path() + QStringLiteral("/reports/rpt_scratch.rpt"), QStringLiteral(
        "[parameters]\n1 = company company\n[query]\nSELECT rep_mat_code, rep_mat_bal FROM dummy_report ORDER BY 1\n"
        "[columns]\nrep_mat_code | Code\nrep_mat_bal | Balance | 5 | right | 0.00 | sum\n"));
    ReportEngine e(tf.path());
    QVERIFY2(e.run(ReportRequest(QStringLiteral("rpt_scratch"), ReportRequest::Store::Scratch)), qPrintable(e.errorText()));
    QCOMPARE(e.headerLines().value(0), QStringLiteral("Scratch & Sons"));
    QCOMPARE(detailCodes(e), (QStringList{"S-1", "S-2"}));
    // The total sums the scratch rows, 4 + 6 = 10.00.
    QCOMPARE(e.bands().last().cells.value(1), QStringLiteral("10.00"));
    // The same layout on the main store has no such table: told, not crashed.
    QVERIFY(!e.run(ReportRequest(QStringLiteral("rpt_scratch"), ReportRequest::Store::Main)));
    // The error names the table the main store lacks.
    QVERIFY(e.errorText().contains(QStringLiteral("dummy_report")));
}

void tst_engine::chartScale_data()
{
    // In every row top is a whole multiple of step at or above max: 31600 gives 40000 in steps of
    // 10000, 100 stays 100 in steps of 20, 0.7 gives 0.8 in steps of 0.2, and zero gives 1 in
    // steps of 0.25.
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("step");
    QTest::newRow("nothing") << 0.0 << 1.0 << 0.25;
    QTest::newRow("31600") << 31600.0 << 40000.0 << 10000.0;
    QTest::newRow("exact step") << 100.0 << 100.0 << 20.0;
    QTest::newRow("small") << 0.7 << 0.8 << 0.2;
}

void tst_engine::chartScale()
{
    QFETCH(double, max);
    QFETCH(double, top);
    QFETCH(double, step);
    double t = 0, st = 0;
    BarChart::niceScale(max, &t, &st);
    QCOMPARE(t, top);
    QCOMPARE(st, step);
}

QTEST_MAIN(tst_engine)
#include "tst_engine.moc"
