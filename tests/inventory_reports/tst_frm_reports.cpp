// The inventory report screen driven by its control names: which inputs each
// report type asks for, the Generate check, the request handed to the viewer
// and the way back with Exit.
#include "widgets/combo.h"
#include "reporting/rptview.h"
#include "widgets/screenbase.h"
#include "inventory_reports/frm_reports.h"
#include "support/reportfixture.h"
#include "support/scriptedmessages.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <memory>

namespace {

const QString kCompany = QStringLiteral("O'Neil Engineering Works");
// Period written into both date editors before Generate; each row expects these two dates among
// the parameters, in the order that row's layout takes them.
const QDate kFrom(2026, 10, 1);
const QDate kTo(2026, 11, 30);

// Finds a control by object name anywhere below w. qFatal aborts the whole test run when the name
// is missing, so a renamed control stops every test rather than handing a null pointer to the
// caller.
template <typename T>
T *ctl(QWidget *w, const char *name)
{
    auto *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// isVisibleTo(screen) asks whether the control would be seen with the screen shown, so a control
// inside a hidden frame counts as hidden even if its own flag is set. An unknown name aborts
// through ctl.
bool shown(QWidget *screen, const char *name)
{
    return ctl<QWidget>(screen, name)->isVisibleTo(screen);
}

// Keeps the combo's entries in list order, so a comparison checks order as well as content; an
// empty combo gives an empty list.
QStringList items(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// Every test gets a new folder filled by ReportFixture and a new message recorder from init, so a
// test that drops a table or renames the company cannot affect the next one.
class tst_frm_reports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // Records the messages the screen raises; tests read them through texts() and shown, and an
    // empty texts() means no message appeared.
    std::unique_ptr<ScriptedMessages> msgs;

    // The screen is shown before it is returned, so mouse clicks, key clicks and focus act on it
    // as they would for a user. The caller owns it, and it is destroyed when the test body ends,
    // before cleanup resets the folder.
    std::unique_ptr<Frm_Reports> open()
    {
        auto w = std::make_unique<Frm_Reports>();
        w->resize(1100, 760);
        w->show();
        return w;
    }

    // What a user does: pick the type in the list.
    static void pick(QWidget *w, const char *list, const QString &text)
    {
        // Combo::select reports false when the text is not an entry. A failing QVERIFY2 here only
        // leaves pick, but the failure is recorded with the missing text as its message.
        QVERIFY2(Combo::select(ctl<QComboBox>(w, list), text), qPrintable(text));
    }
    // Command4 is the Generate button; a real mouse click runs the screen's click handling exactly
    // as a user's press would.
    static void generate(QWidget *w) { QTest::mouseClick(ctl<QPushButton>(w, "Command4"), Qt::LeftButton); }

private slots:
    // Turned off once for the whole run, so no layout that ScreenBase remembers carries over from
    // one test to the next.
    void initTestCase() { ScreenBase::setLayoutMemory(false); }
    void init()
    {
        folder = std::make_unique<TestFolder>();
        ReportFixture::fill(*folder);
        // Created after the folder and, in cleanup, released before it: the reverse order of init.
        msgs = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        msgs.reset();
        folder.reset();
    }

    void loadShowsTheFirstTypeWithoutInputs();
    void inputsOfEachType_data();
    void inputsOfEachType();
    void materialListTurnsIntoVendorList();
    void nonMovingNeedsDays_data();
    void nonMovingNeedsDays();
    void nonMovingPassesTheDays();
    void generateHandsTheValuesInOrder_data();
    void generateHandsTheValuesInOrder();
    void computedReportsAreShown_data();
    void computedReportsAreShown();
    void issueReportsStampTheCosts_data();
    void issueReportsStampTheCosts();
    void failedComputationStaysOnTheScreen();
    void exitReturnsToTheFirstTypeAndKeepsTheInputs();
    void companyIsReadOnceAtLoad();
    void noCompanyDetailsGiveAnEmptyName();
};

// On load the first of the 20 types is current, no type-specific input, status or viewer is
// visible, and both dates default to today.
void tst_frm_reports::loadShowsTheFirstTypeWithoutInputs()
{
    auto w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Reports"));
    QCOMPARE(w->objectName(), QStringLiteral("Frm_Reports"));
    auto *type = ctl<QComboBox>(w.get(), "TypeofReport");
    QCOMPARE(type->currentText(), QStringLiteral("Below Reorder Level Report"));
    QCOMPARE(type->count(), 20);
    for (const char *input : {"Label3", "Cmb_proj_no", "Label4", "cmb_category", "Frame14", "frm_nonmov", "frm_mat_code",
                              "Label8", "txt_processing", "Cmdrepexit", "RptView"})
        QVERIFY2(!shown(w.get(), input), input);
    // The days frame must be disabled as well as hidden, so it can take neither focus nor input.
    QVERIFY(!ctl<QWidget>(w.get(), "frm_nonmov")->isEnabled());
    for (const char *frame : {"Picture5", "Label52", "Frame5", "Command4"})
        QVERIFY2(shown(w.get(), frame), frame);
    QCOMPARE(ctl<QDateEdit>(w.get(), "Fromdate")->date(), QDate::currentDate());
    QCOMPARE(ctl<QDateEdit>(w.get(), "Todate")->date(), QDate::currentDate());
}

// Each row names a report type and the inputs that type must show; an empty list means only the
// common frames stay visible.
void tst_frm_reports::inputsOfEachType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("none") << "Stock Report" << QStringList{};
    QTest::newRow("dates") << "Priced Stores Ledger" << QStringList{"Frame14"};
    QTest::newRow("dates, material") << "Material Code Consumption" << QStringList{"Frame14", "frm_mat_code", "txt_mat_desc"};
    QTest::newRow("dates, vendor") << "Vendor Receipts Report" << QStringList{"Frame14", "frm_mat_code"};
    QTest::newRow("project") << "Project Consumption" << QStringList{"Label3", "Cmb_proj_no"};
    QTest::newRow("category") << "Category-wise Report" << QStringList{"Label4", "cmb_category"};
    QTest::newRow("days") << "Non-Moving Items" << QStringList{"frm_nonmov"};
}

void tst_frm_reports::inputsOfEachType()
{
    QFETCH(QString, type);
    QFETCH(QStringList, visible);
    auto w = open();
    // Start from the richest group, so every input the type does not name
    // must be hidden again.
    pick(w.get(), "TypeofReport", QStringLiteral("Material Code Consumption"));
    // The richest type is picked first, so every input this row's type does not list has to be
    // hidden again by the switch.
    pick(w.get(), "TypeofReport", type);
    for (const char *input : {"Label3", "Cmb_proj_no", "Label4", "cmb_category", "Frame14", "frm_nonmov", "frm_mat_code",
                              "txt_mat_desc"}) {
        // For the vendor row the frame is visible, so the check still runs there and proves the
        // description box is hidden on its own.
        if (QLatin1String(input) == QLatin1String("txt_mat_desc") && !visible.contains(QStringLiteral("frm_mat_code")))
            continue; // inside a hidden frame either way
        QCOMPARE(shown(w.get(), input), visible.contains(QLatin1String(input)));
    }
    // The enabled state of the days frame must follow its visibility for every type.
    QCOMPARE(ctl<QWidget>(w.get(), "frm_nonmov")->isEnabled(), visible.contains(QStringLiteral("frm_nonmov")));
}

// One combo serves both reports: the label and the entries switch between material codes and
// vendor names when the type changes.
void tst_frm_reports::materialListTurnsIntoVendorList()
{
    auto w = open();
    auto *list = ctl<QComboBox>(w.get(), "cmb_mat_code");
    auto *desc = ctl<QLineEdit>(w.get(), "txt_mat_desc");
    auto *label = ctl<QLabel>(w.get(), "Label7");

    pick(w.get(), "TypeofReport", QStringLiteral("Material Code Consumption"));
    QCOMPARE(label->text(), QStringLiteral("Material Code"));
    // Material codes come in sorted order; the first one is selected and its description is filled
    // at once, without a further pick.
    QCOMPARE(items(list), (QStringList{"C-GREASE", "E-CABLE-01", "E-MOTOR-05", "E-SWITCH-10", "M-BEARING-6205",
                                       "M-GEARBOX-01", "M-SHAFT-40", "X-GAUGE"}));
    QCOMPARE(list->currentText(), QStringLiteral("C-GREASE"));
    QCOMPARE(desc->text(), QStringLiteral("Grease \"Servogem\" 1 kg"));
    // Choosing another code refills the description from that material.
    pick(w.get(), "cmb_mat_code", QStringLiteral("E-MOTOR-05"));
    QCOMPARE(desc->text(), QStringLiteral("Induction motor 5 HP"));

    pick(w.get(), "TypeofReport", QStringLiteral("Vendor Receipts Report"));
    QCOMPARE(label->text(), QStringLiteral("Vendor Name"));
    // The vendor list replaces the materials entirely, and its first name is selected.
    QCOMPARE(items(list), (QStringList{"ACME SUPPLIES", "O'NEIL TRADERS"}));
    QCOMPARE(list->currentText(), QStringLiteral("ACME SUPPLIES"));
    QVERIFY(!shown(w.get(), "txt_mat_desc"));
    // A vendor is no material: the description stays as it was.
    QCOMPARE(desc->text(), QStringLiteral("Induction motor 5 HP"));
}

// Both rows are blank once spaces are trimmed, so whitespace alone counts as no entry.
void tst_frm_reports::nonMovingNeedsDays_data()
{
    QTest::addColumn<QString>("days");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
}

void tst_frm_reports::nonMovingNeedsDays()
{
    QFETCH(QString, days);
    auto w = open();
    // The screen is made the active window so that setFocus takes effect and focusWidget can be
    // compared afterwards.
    QApplication::setActiveWindow(w.get());
    pick(w.get(), "TypeofReport", QStringLiteral("Non-Moving Items"));
    auto *box = ctl<QLineEdit>(w.get(), "txt_nonmov");
    box->setText(days);
    // Focus is moved away first, so the final check proves the screen itself put focus back into
    // the days box.
    ctl<QComboBox>(w.get(), "TypeofReport")->setFocus();
    generate(w.get());
    QCOMPARE(msgs->texts(), QStringList{QStringLiteral("Please enter Number of days")});
    QCOMPARE(msgs->shown.first().icon, MsgIcon::Information);
    QCOMPARE(w->focusWidget(), box);
    QVERIFY(!w->isShowingReport());
    // No request was made: the last request still has an empty layout.
    QVERIFY(w->lastRequest().layout().isEmpty());
    QVERIFY(shown(w.get(), "Frame5"));
}

void tst_frm_reports::nonMovingPassesTheDays()
{
    auto w = open();
    pick(w.get(), "TypeofReport", QStringLiteral("Non-Moving Items"));
    auto *box = ctl<QLineEdit>(w.get(), "txt_nonmov");
    // Letters are not taken; at most four digits are.
    QTest::keyClicks(box, QStringLiteral("3x0"));
    QCOMPARE(box->text(), QStringLiteral("30"));
    generate(w.get());
    QVERIFY2(msgs->texts().isEmpty(), qPrintable(msgs->texts().join('|')));
    const ReportRequest &r = w->lastRequest();
    QCOMPARE(r.layout(), QStringLiteral("\\rpt_nonmoving_items.rpt"));
    // Exactly two parameters: the company at 1 and the days at 2, passed as the number 30.
    QCOMPARE(r.parameterCount(), 2);
    QCOMPARE(r.parameter(1).toString(), kCompany);
    QCOMPARE(r.parameter(2).toDouble(), 30.0);
    QVERIFY(w->isShowingReport());
}

void tst_frm_reports::generateHandsTheValuesInOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("list");   // the drop-down to choose in, if any
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("params");

    // The company, from-date and to-date as variants, in the form the request's parameters are
    // compared against.
    const QVariant c(kCompany), f(kFrom), t(kTo);
    QTest::newRow("company only") << "Below Reorder Level Report" << "" << "" << "\\rpt_reord.rpt" << QVariantList{c};
    QTest::newRow("category") << "Category-wise Report" << "cmb_category" << "Mechanical" << "\\rpt_catwise.rpt"
                              << QVariantList{c, QString("Mechanical")};
    // The one type with the company last.
    QTest::newRow("consumption") << "Consumption Report" << "" << "" << "\\rpt_consumption.rpt" << QVariantList{f, t, c};
    QTest::newRow("receipt register") << "Goods Receipt Register" << "" << "" << "\\rpt_grr.rpt" << QVariantList{c, f, t};
    QTest::newRow("PO receipts") << "PO Receipts" << "" << "" << "\\rpt_po_recpts.rpt" << QVariantList{c, f, t};
    QTest::newRow("taxes") << "Taxes Paid Report" << "" << "" << "\\rpt_tax_paid.rpt" << QVariantList{c, f, t};
    QTest::newRow("vendor") << "Vendor Receipts Report" << "cmb_mat_code" << "O'NEIL TRADERS" << "\\rpt_vendor.rpt"
                            << QVariantList{c, f, t, QString("O'NEIL TRADERS")};
    QTest::newRow("issues register") << "Material Issues Register" << "" << "" << "\\rpt_mir_register.rpt"
                                     << QVariantList{c, f, t};
    QTest::newRow("project consumption") << "Project Consumption" << "Cmb_proj_no" << "P-100" << "\\prj_cost_rpt.rpt"
                                         << QVariantList{c, QString("P-100")};
    QTest::newRow("estimate against actual") << "Estimate against Actual" << "Cmb_proj_no" << "P-100"
                                             << "\\rpt_est_actual.rpt" << QVariantList{c, QString("P-100")};
}

void tst_frm_reports::generateHandsTheValuesInOrder()
{
    QFETCH(QString, type);
    QFETCH(QString, list);
    QFETCH(QString, choice);
    QFETCH(QString, layout);
    QFETCH(QVariantList, params);

    auto w = open();
    pick(w.get(), "TypeofReport", type);
    ctl<QDateEdit>(w.get(), "Fromdate")->setDate(kFrom);
    ctl<QDateEdit>(w.get(), "Todate")->setDate(kTo);
    // Only rows that name a drop-down make a choice in it; the others rely on the dates and the
    // company alone.
    if (!list.isEmpty())
        pick(w.get(), qPrintable(list), choice);
    generate(w.get());

    QVERIFY2(msgs->texts().isEmpty(), qPrintable(msgs->texts().join('|')));
    const ReportRequest &r = w->lastRequest();
    QCOMPARE(r.layout(), layout);
    // These reports read the main store, while computed reports read the scratch store.
    QCOMPARE(r.store(), ReportRequest::Store::Main);
    // The count is checked first, so a request carrying extra parameters fails. Parameters are
    // numbered from 1, hence i + 1 against the list's index i.
    QCOMPARE(r.parameterCount(), params.size());
    for (int i = 0; i < params.size(); ++i)
        QCOMPARE(r.parameter(i + 1), params.at(i));

    // The viewer covers the screen with the report and its Exit.
    QVERIFY(w->isShowingReport());
    QVERIFY(w->RptView->hasReport());
    QVERIFY(shown(w.get(), "RptView"));
    QVERIFY(shown(w.get(), "Cmdrepexit"));
    QVERIFY(!shown(w.get(), "Frame5"));
    QVERIFY(!shown(w.get(), "Picture5"));
}

void tst_frm_reports::computedReportsAreShown_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("params");
    // Rows the computation must leave in the dummy_report table of the scratch database.
    QTest::addColumn<int>("scratchRows");
    QTest::addColumn<QString>("lastStatus"); // what Label8 said last, with the running count

    const QVariant c(kCompany);
    // The seven materials in stock of the report firm.
    QTest::newRow("stock") << "Stock Report" << "\\Stock_Report.rpt" << QVariantList{c} << 7 << "Computing Stock...|8";
    // Per material an opening row, and heading and detail rows for the
    // period's receipts (cable, motor, bearing x2, grease) and issues (cable
    // x2, motor, switch, bearing, grease): 8 + 4 + 5 + 5 + 6.
    const QVariant f(kFrom), t(kTo);
    QTest::newRow("ledger") << "Priced Stores Ledger" << "\\psl_rpt.rpt" << QVariantList{c, f, t} << 28
                            << "Getting Opening balances, Receipts & Issues|8";
    // The summary and the single-material rows expect the same 28 scratch rows and the same final
    // status as the ledger.
    QTest::newRow("summary") << "PSL Summary" << "\\rpt_psl_summary.rpt" << QVariantList{c, f, t} << 28
                             << "Getting Opening balances, Receipts & Issues|8";
    // The first material of the list is chosen.
    QTest::newRow("one material") << "Material Code Consumption" << "\\rpt_item_consumption.rpt"
                                  << QVariantList{c, f, t, QString("C-GREASE")} << 28
                                  << "Getting Opening balances, Receipts & Issues|8";
}

void tst_frm_reports::computedReportsAreShown()
{
    QFETCH(QString, type);
    QFETCH(QString, layout);
    QFETCH(QVariantList, params);
    QFETCH(int, scratchRows);
    QFETCH(QString, lastStatus);

    auto w = open();
    pick(w.get(), "TypeofReport", type);
    ctl<QDateEdit>(w.get(), "Fromdate")->setDate(kFrom);
    ctl<QDateEdit>(w.get(), "Todate")->setDate(kTo);
    generate(w.get());

    QVERIFY2(msgs->texts().isEmpty(), qPrintable(msgs->texts().join('|')));
    QSqlQuery q(folder->rdb());
    // The scratch table is read through folder->rdb(), the same connection the failing test drops
    // it on.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM dummy_report")) && q.next());
    QCOMPARE(q.value(0).toInt(), scratchRows);

    const ReportRequest &r = w->lastRequest();
    QCOMPARE(r.layout(), layout);
    QCOMPARE(r.store(), ReportRequest::Store::Scratch);
    QCOMPARE(r.parameterCount(), params.size());
    for (int i = 0; i < params.size(); ++i)
        QCOMPARE(r.parameter(i + 1), params.at(i));
    QVERIFY(w->isShowingReport());
    QVERIFY(w->RptView->hasReport());
    QVERIFY(shown(w.get(), "RptView"));
    // The status of the computation is gone once it has ended.
    QVERIFY(!shown(w.get(), "Label8"));
    QVERIFY(!shown(w.get(), "txt_processing"));
    // The label and processing box keep their last texts after being hidden, so the final status
    // can still be read and joined with "|".
    QCOMPARE(ctl<QLabel>(w.get(), "Label8")->text() + '|' + ctl<QLineEdit>(w.get(), "txt_processing")->text(),
             lastStatus);
}

void tst_frm_reports::issueReportsStampTheCosts_data()
{
    QTest::addColumn<QString>("type");
    // Sum of ferm_cost over mir_grrnos once Generate has run, that is, what the report stamped on
    // the issue lines.
    QTest::addColumn<double>("stamped");
    // Every line up to the to-date: 4000 + 18000 + 2400 + 2500 + 1550 + 3150.
    QTest::newRow("issues register") << "Material Issues Register" << 31600.0;
    // The first project of the list, P-200: bearing 5 at 310, grease 7 at 450.
    QTest::newRow("project consumption") << "Project Consumption" << 4700.0;
}

void tst_frm_reports::issueReportsStampTheCosts()
{
    QFETCH(QString, type);
    QFETCH(double, stamped);
    auto w = open();
    pick(w.get(), "TypeofReport", type);
    ctl<QDateEdit>(w.get(), "Fromdate")->setDate(kFrom);
    ctl<QDateEdit>(w.get(), "Todate")->setDate(kTo);
    generate(w.get());
    QVERIFY(w->isShowingReport());
    // For the register, 4000 + 18000 + 2400 + 2500 + 1550 + 3150 = 31600. For the project, 5 × 310
    // + 7 × 450 = 1550 + 3150 = 4700, because the first project in the list is used when no choice
    // is made.
    QCOMPARE(folder->scalar(QStringLiteral("SELECT SUM(ferm_cost) FROM mir_grrnos")).toDouble(), stamped);
}

// A computation that fails shows what failed and leaves the screen as it was.
void tst_frm_reports::failedComputationStaysOnTheScreen()
{
    auto w = open();
    // Dropping the scratch table before Generate makes the stock computation fail at its first
    // write.
    QSqlQuery(QStringLiteral("DROP TABLE dummy_report"), folder->rdb()).exec();
    pick(w.get(), "TypeofReport", QStringLiteral("Stock Report"));
    generate(w.get());
    QCOMPARE(msgs->texts().size(), 1);
    // Exactly one message, and it must name the stock report.
    QVERIFY2(msgs->texts().first().contains(QStringLiteral("stock report")), qPrintable(msgs->texts().first()));
    QVERIFY(!w->isShowingReport());
    QVERIFY(w->lastRequest().layout().isEmpty());
    QVERIFY(shown(w.get(), "Frame5"));
    // The status controls are hidden after a failure just as after success.
    QVERIFY(!shown(w.get(), "Label8"));
    QVERIFY(!shown(w.get(), "txt_processing"));
}

void tst_frm_reports::exitReturnsToTheFirstTypeAndKeepsTheInputs()
{
    auto w = open();
    pick(w.get(), "TypeofReport", QStringLiteral("Non-Moving Items"));
    // Days are typed while the Non-Moving frame is shown, then the type changes and hides it; the
    // value has to survive both the switch and Exit.
    QTest::keyClicks(ctl<QLineEdit>(w.get(), "txt_nonmov"), QStringLiteral("45"));
    pick(w.get(), "TypeofReport", QStringLiteral("Goods Receipt Register"));
    ctl<QDateEdit>(w.get(), "Fromdate")->setDate(kFrom);
    ctl<QDateEdit>(w.get(), "Todate")->setDate(kTo);
    generate(w.get());
    QVERIFY(w->isShowingReport());

    // Exit brings back the first type, hides the viewer and its button, shows the frames again and
    // drops the viewer's report, but leaves every input value as it was.
    QTest::mouseClick(ctl<QPushButton>(w.get(), "Cmdrepexit"), Qt::LeftButton);
    QCOMPARE(ctl<QComboBox>(w.get(), "TypeofReport")->currentText(), QStringLiteral("Below Reorder Level Report"));
    QVERIFY(!shown(w.get(), "Frame14"));
    QVERIFY(!shown(w.get(), "RptView"));
    QVERIFY(!shown(w.get(), "Cmdrepexit"));
    QVERIFY(shown(w.get(), "Frame5"));
    QVERIFY(shown(w.get(), "Picture5"));
    QVERIFY(!w->RptView->hasReport());
    QCOMPARE(ctl<QDateEdit>(w.get(), "Fromdate")->date(), kFrom);
    QCOMPARE(ctl<QDateEdit>(w.get(), "Todate")->date(), kTo);
    QCOMPARE(ctl<QLineEdit>(w.get(), "txt_nonmov")->text(), QStringLiteral("45"));
}

void tst_frm_reports::companyIsReadOnceAtLoad()
{
    auto w = open();
    // The company is renamed after the screen has opened; the request must still carry the name
    // read at load.
    ReportFixture::company(*folder, QStringLiteral("Renamed Later Ltd"));
    // Generate on the default first type, which passes the company as parameter 1.
    generate(w.get());
    QCOMPARE(w->lastRequest().parameter(1).toString(), kCompany);
}

void tst_frm_reports::noCompanyDetailsGiveAnEmptyName()
{
    // The company rows are deleted before the screen opens, so the load finds none. Parameter 1
    // must still be present, as an empty string, and the report is still shown.
    folder->exec(QStringLiteral("DELETE FROM Tvqep_CompanyDetails"));
    auto w = open();
    generate(w.get());
    QVERIFY(w->lastRequest().hasParameter(1));
    QCOMPARE(w->lastRequest().parameter(1).toString(), QString());
    QVERIFY(w->isShowingReport());
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_frm_reports)
#include "tst_frm_reports.moc"
