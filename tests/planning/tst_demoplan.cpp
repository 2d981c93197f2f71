// The demonstration firm planned on the day its folder is made, as a new user
// meets it: lead times that differ by vendor, a late planned order, an order
// to expedite and one not needed; both of the plan's layouts printed from
// "Material Plan" and from the set-up tool.
#include "base/dates.h"
#include "base/session.h"
#include "cli/clitool.h"
#include "planning/frm_plan.h"
#include "planning/materialplan.h"
#include "reporting/reportengine.h"
#include "reporting/reporthost.h"
#include "reporting/rptview.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QtTest/QTest>

using namespace ScreenDriver;

namespace {

// The order placed five days before the folder was made.
QString recentOrder()
{
    return QStringLiteral("PO/%1/007").arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'));
}

const PlanNotice *notice(const MaterialPlanResult &r, PlanNotice::Kind kind, const QString &material = QString())
{
    for (const PlanNotice &n : r.notices)
        if (n.kind == kind && (material.isEmpty() || n.matCode == material))
            return &n;
    return nullptr;
}

// Picks an entry with the arrow keys, as from the keyboard.
void choose(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    const int target = combo->findText(text);
    QVERIFY(target >= 0);
    while (combo->currentIndex() < target)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target)
        QTest::keyClick(combo, Qt::Key_Up);
}

QStringList printed(RptView *view, ReportBand::Kind kind)
{
    QStringList out;
    for (const ReportBand &b : view->engine().bands())
        if (b.kind == kind)
            out << b.cells.join(QLatin1Char('|'));
    return out;
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class tst_demoplan : public QObject
{
    Q_OBJECT
private slots:
    void init() { Session::setRole(QStringLiteral("Purchase Staff")); }
    void oneOfEachOnTheDayTheFolderIsMade();
    void printsBothLayoutsFromTheScreen();
    void setUpToolPlansBeforePrinting();
};

void tst_demoplan::oneOfEachOnTheDayTheFolderIsMade()
{
    TestFolder tf(true);
    ScriptedMessages msgs;
    frm_plan w;
    show(&w);
    QCOMPARE(w.runDate(), QDate::currentDate());
    const MaterialPlanResult &r = w.result();

    // Learned lead times differ from vendor to vendor.
    QSet<int> learned;
    for (const PlannedOrder &o : r.orders)
        if (o.lead.source == LeadSource::VendorMaterial)
            learned.insert(o.lead.days);
    QVERIFY2(learned.size() >= 2, "the vendors' own histories should give different lead times");

    // A planned order past its order-by date, in red.
    auto *orders = control<QTableWidget>(&w, "grd_orders");
    int late = -1;
    for (int i = 0; i < r.orders.size() && late < 0; ++i)
        if (r.orders.at(i).late)
            late = i;
    QVERIFY(late >= 0);
    QVERIFY(r.orders.at(late).orderBy < w.runDate());
    QCOMPARE(orders->item(late, 0)->foreground().color(), QColor(Qt::red));
    QVERIFY(notice(r, PlanNotice::Kind::Late, r.orders.at(late).matCode));

    // The motors of the recent order: 15 days from Shakti's own receipts,
    // expected ten days after the screw feeders of DCL-SP-02 need them.
    const PlanNotice *hurry = notice(r, PlanNotice::Kind::Expedite);
    QVERIFY(hurry);
    QCOMPARE(hurry->matCode, QStringLiteral("EL-MOT-5HP"));
    QCOMPARE(hurry->document, recentOrder());
    QCOMPARE(hurry->needed, w.runDate());
    QCOMPARE(hurry->expected, w.runDate().addDays(10));
    QCOMPARE(hurry->qty, 3.0);
    QVERIFY(hurry->projects.contains(QStringLiteral("DCL-SP-02")));
    choose(control<QComboBox>(&w, "cmb_material"), "EL-MOT-5HP");
    QCOMPARE(control<QLabel>(&w, "lbl_lead")->text(),
             QStringLiteral("Lead time: 15 days (Vendor's orders of this material)"));

    // What is still expected of an order and no project takes.
    const PlanNotice *spare = notice(r, PlanNotice::Kind::NotNeeded);
    QVERIFY(spare);
    QVERIFY(!spare->document.isEmpty());
    QVERIFY(spare->qty > 0);
    QVERIFY(msgs.texts().isEmpty());
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_demoplan::printsBothLayoutsFromTheScreen()
{
    TestFolder tf(true);
    ScriptedMessages msgs;
    frm_plan w;
    show(&w);
    const MaterialPlanResult &r = w.result();
    const QString today = Values::dateText(w.runDate());

    click(control<QPushButton>(&w, "cmd_print_plan"));
    QVERIFY(msgs.texts().isEmpty());
    QVERIFY(w.reportHost()->isShowing());
    QVERIFY(!control<QWidget>(&w, "fra_plan")->isVisible());
    QCOMPARE(w.lastRequest().layout(), QStringLiteral("\\rpt_plan.rpt"));
    QCOMPARE(w.lastRequest().store(), ReportRequest::Store::Scratch);
    QCOMPARE(w.lastRequest().parameter(1).toString(), QStringLiteral("Kaveri Engineering Works"));
    RptView *view = w.reportHost()->view();
    QCOMPARE(view->engine().detailCount(), int(r.orders.size()));
    QCOMPARE(printed(view, ReportBand::Kind::GroupHeader).value(0),
             QStringLiteral("Planned on %1: an order-by date before it is late (order today; it arrives after it is "
                            "needed)")
                 .arg(today));
    // The screen's first order, as printed: dates in the one form of screens and reports,
    // marked late, with the projects it serves.
    const PlannedOrder &first = r.orders.first();
    const QStringList details = printed(view, ReportBand::Kind::Detail);
    QVERIFY2(details.first().startsWith(Values::dateText(first.orderBy) + QStringLiteral("|LATE|")
                                        + first.matCode + QLatin1Char('|')),
             qPrintable(details.first()));
    QVERIFY(details.first().contains(Values::dateText(first.due)));
    QVERIFY2(details.first().contains(first.serves.first().safety ? QStringLiteral("Safety stock: ")
                                                                  : first.serves.first().project + QStringLiteral(": ")),
             qPrintable(details.first()));
    click(w.reportHost()->exitButton());
    QVERIFY(control<QWidget>(&w, "fra_plan")->isVisible());

    click(control<QPushButton>(&w, "cmd_print_notices"));
    QCOMPARE(w.lastRequest().layout(), QStringLiteral("\\rpt_plan_notices.rpt"));
    QCOMPARE(view->engine().detailCount(), int(r.notices.size()));
    const QStringList kinds = printed(view, ReportBand::Kind::GroupHeader);
    QCOMPARE(kinds.size(), 3);
    QVERIFY(kinds.at(0).startsWith(QStringLiteral("Expedite")));
    QVERIFY(kinds.at(1).startsWith(QStringLiteral("Late")));
    QVERIFY(kinds.at(2).startsWith(QStringLiteral("Not needed")));
    QCOMPARE(printed(view, ReportBand::Kind::Detail).first(),
             QStringLiteral("EL-MOT-5HP|Induction Motor 5 HP 4 Pole|%1|%2|%3|3.00|DCL-SP-02")
                 .arg(recentOrder(), today, Values::dateText(w.runDate().addDays(10))));
    QVERIFY(msgs.texts().isEmpty());
}

void tst_demoplan::setUpToolPlansBeforePrinting()
{
    TestFolder tf(true);
    // What a plan kept earlier held is not what the report shows: the tool
    // plans again for today.
    MaterialPlan::keep(tf.rdb(), MaterialPlanResult{QDate(2026, 1, 1), {}, {}, true});
    QTemporaryDir out;
    const QString plan = out.filePath(QStringLiteral("plan.csv")), notices = out.filePath(QStringLiteral("notices.csv"));
    QCOMPARE(Cli::run({"quellora-cli", "report", tf.path(), "rpt_plan", "--csv", plan}), 0);
    QCOMPARE(Cli::run({"quellora-cli", "report", tf.path(), "rpt_plan_notices", "--csv", notices}), 0);
    const KeptPlan kept = MaterialPlan::kept(tf.rdb());
    QCOMPARE(kept.plan.runDate, QDate::currentDate());
    QVERIFY(!kept.plan.orders.isEmpty());

    const QString planText = fileText(plan);
    QVERIFY2(planText.contains(QStringLiteral("Planned on ") + Values::dateText(QDate::currentDate())),
             qPrintable(planText));
    QVERIFY(planText.contains(QStringLiteral("Order By,Late,Material Code")));
    QVERIFY(planText.contains(QStringLiteral("Planned orders,,%1").arg(kept.plan.orders.size())));
    const QString noticeText = fileText(notices);
    QVERIFY2(noticeText.contains(QStringLiteral("EL-MOT-5HP,Induction Motor 5 HP 4 Pole,%1,%2,%3,3.00,DCL-SP-02")
                                     .arg(recentOrder(), QDate::currentDate().toString(Qt::ISODate),
                                          QDate::currentDate().addDays(10).toString(Qt::ISODate))),
             qPrintable(noticeText));
    QVERIFY(noticeText.contains(QStringLiteral("Not needed: open orders no demand takes")));
    VERIFY_STOCK_INVARIANT(tf.db());
}

QTEST_MAIN(tst_demoplan)
#include "tst_demoplan.moc"
