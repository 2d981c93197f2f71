// Issue costing: each issue line valued at the price of the receipt row it was
// drawn from, stamped once up to a date, or again for one project.
#include "reporting/reportengine.h"
#include "inventory_reports/issuecosting.h"
#include "support/recordedprogress.h"
#include "support/fixtures.h"
#include "support/reportfixture.h"
#include "support/golden.h"
#include "support/testfolder.h"

#include <QDate>
#include <QtTest/QTest>

namespace {

const QDate kTo(2026, 10, 31);

void receipt(TestFolder &tf, const QString &grr, const QString &code, double recd, double accepted, double amount)
{
    Fixtures::add(tf, Fixtures::Receipt{.grr = grr, .material = code, .received = recd, .accepted = accepted,
                                        .amount = amount, .date = QDate(2026, 9, 1)});
}

void line(TestFolder &tf, const QString &mir, const QString &grr, const QString &code, double qty, const QDate &date,
          const QVariant &cost)
{
    Fixtures::add(tf, Fixtures::IssueLine{mir, grr, code, qty, date, cost});
}

void issue(TestFolder &tf, const QString &mir, const QString &project)
{
    tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES (?,?,?)"),
            {mir, QDate(2026, 10, 1), project});
}

// One line per situation, each on its own MIR so its cost can be read back.
void fill(TestFolder &tf)
{
    receipt(tf, "GRR-1", "BOLT", 10, 10, 50);   // 5.00 each
    receipt(tf, "GRR-1", "NUT", 20, 20, 10);    // same GRR, other material: 0.50 each
    receipt(tf, "GRR-2", "BOLT", 8, 0, 40);     // nothing accepted: priced by the 8 received
    receipt(tf, "GRR-3", "BOLT", 3, 3, 9);      // 3.00 each, first row of GRR-3
    receipt(tf, "GRR-3", "BOLT", 3, 3, 90);     // a later row with the same key is not the one
    receipt(tf, "GRR-4", "BOLT", 0, 0, 0);      // neither quantity: priced 0

    for (const char *mir : {"MIR-A", "MIR-NUT", "MIR-B", "MIR-C", "MIR-LATE", "MIR-DONE", "MIR-LOST", "MIR-NULL",
                            "MIR-ZERO", "MIR-NEG"})
        issue(tf, mir, "P-1");
    issue(tf, "MIR-OTHER", "P-2");

    line(tf, "MIR-A", "GRR-1", "BOLT", 4, QDate(2026, 10, 5), 0);
    line(tf, "MIR-NUT", "GRR-1", "NUT", 4, QDate(2026, 10, 5), 0);
    line(tf, "MIR-B", "GRR-2", "BOLT", 2, QDate(2026, 10, 31), 0); // on the to-date
    line(tf, "MIR-C", "GRR-3", "BOLT", 2, QDate(2026, 10, 6), 0);
    line(tf, "MIR-LATE", "GRR-1", "BOLT", 1, QDate(2026, 11, 1), 0);
    // Costed at 20 for 4, then a return took 1 back: the quantity is 3 now.
    line(tf, "MIR-DONE", "GRR-1", "BOLT", 3, QDate(2026, 10, 2), 20);
    line(tf, "MIR-LOST", "GRR-9", "BOLT", 2, QDate(2026, 10, 2), 0); // no such receipt
    line(tf, "MIR-NULL", "GRR-1", "BOLT", 1, QDate(2026, 10, 2), QVariant());
    line(tf, "MIR-ZERO", "GRR-4", "BOLT", 5, QDate(2026, 10, 2), 0);
    line(tf, "MIR-NEG", "GRR-1", "BOLT", 2, QDate(2026, 10, 2), -3);
    line(tf, "MIR-OTHER", "GRR-1", "BOLT", 1, QDate(2026, 10, 3), 7);
}

QVariant costOf(TestFolder &tf, const QString &mir)
{
    return tf.scalar(QStringLiteral("SELECT ferm_cost FROM mir_grrnos WHERE ferm_mirno=?"), {mir});
}

} // namespace

class tst_issuecosting : public QObject
{
    Q_OBJECT
private slots:
    void costsUpToTheDate_data();
    void costsUpToTheDate();
    void costingTwiceChangesNothing();
    void projectRecostsItsLines_data();
    void projectRecostsItsLines();
    void progressIsReported();
    void layouts_data();
    void layouts();
};

void tst_issuecosting::costsUpToTheDate_data()
{
    QTest::addColumn<QString>("mir");
    QTest::addColumn<double>("cost");
    QTest::newRow("4 of a receipt of 10 for 50") << "MIR-A" << 20.0;
    QTest::newRow("receipt found by GRR and material") << "MIR-NUT" << 2.0;
    QTest::newRow("nothing accepted: by received, on the to-date") << "MIR-B" << 10.0;
    QTest::newRow("first receipt row of the key") << "MIR-C" << 6.0;
    QTest::newRow("issued after the to-date") << "MIR-LATE" << 0.0;
    QTest::newRow("costed before keeps its cost") << "MIR-DONE" << 20.0;
    QTest::newRow("receipt missing keeps its cost") << "MIR-LOST" << 0.0;
    QTest::newRow("no cost at all is uncosted") << "MIR-NULL" << 5.0;
    QTest::newRow("receipt without quantities") << "MIR-ZERO" << 0.0;
    QTest::newRow("below zero is uncosted") << "MIR-NEG" << 10.0;
}

void tst_issuecosting::costsUpToTheDate()
{
    QFETCH(QString, mir);
    QFETCH(double, cost);
    TestFolder tf;
    fill(tf);
    // Stamped: A, NUT, B, C, NULL, ZERO, NEG (ZERO at 0 stays uncosted), OTHER is costed already.
    QCOMPARE(IssueCosting(tf.db()).costUpTo(kTo), 7);
    QCOMPARE(costOf(tf, mir).toDouble(), cost);
}

void tst_issuecosting::costingTwiceChangesNothing()
{
    TestFolder tf;
    fill(tf);
    IssueCosting costing(tf.db());
    costing.costUpTo(kTo);
    auto costs = [&tf] { return Db::column(tf.db(), QStringLiteral("SELECT ferm_cost FROM mir_grrnos ORDER BY id")); };
    const QStringList before = costs();
    // Only the line priced 0 is stamped again, to the same 0.
    QCOMPARE(costing.costUpTo(kTo), 1);
    QCOMPARE(costs(), before);
}

void tst_issuecosting::projectRecostsItsLines_data()
{
    QTest::addColumn<QString>("mir");
    QTest::addColumn<double>("cost");
    QTest::newRow("recosted from the reduced quantity") << "MIR-DONE" << 15.0;
    QTest::newRow("after the to-date too") << "MIR-LATE" << 5.0;
    QTest::newRow("receipt missing keeps its cost") << "MIR-LOST" << 0.0;
    QTest::newRow("other project untouched") << "MIR-OTHER" << 7.0;
}

void tst_issuecosting::projectRecostsItsLines()
{
    QFETCH(QString, mir);
    QFETCH(double, cost);
    TestFolder tf;
    fill(tf);
    IssueCosting costing(tf.db());
    costing.costUpTo(kTo);
    QCOMPARE(costOf(tf, "MIR-DONE").toDouble(), 20.0);
    // Project matched as the stores compare text, without letter case.
    QCOMPARE(costing.costProject(QStringLiteral("p-1")), 9);
    QCOMPARE(costOf(tf, mir).toDouble(), cost);
}

void tst_issuecosting::progressIsReported()
{
    TestFolder tf;
    fill(tf);
    RecordedProgress progress;
    QStringList &seen = progress.seen;
    IssueCosting costing(tf.db());
    costing.setProgress(&progress);
    costing.costUpTo(kTo);
    QCOMPARE(seen, (QStringList{"Costing material issues:1", "Costing material issues:1", "Costing material issues:7", "finished"}));

    seen.clear();
    costing.costProject(QStringLiteral("P-1"));
    QVERIFY(seen.isEmpty());
}

void tst_issuecosting::layouts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QString>("golden");
    const QString firm = QStringLiteral("O'Neil Engineering Works");
    QTest::newRow("issues register") << "\\rpt_mir_register.rpt"
                                     << QVariantList{firm, QDate(2026, 10, 1), QDate(2026, 11, 5)} << "rpt_mir_register.csv";
    QTest::newRow("project consumption") << "\\prj_cost_rpt.rpt" << QVariantList{firm, QStringLiteral("P-100")}
                                         << "prj_cost_rpt.csv";
}

// The report firm's issues after costing up to 5 November, compared with
// references checked by hand: cable at 16.00 (250 = 4000, 150 = 2400), motor
// 18000, switch 10 at 250.00 = 2500; MIR-03 of the 25th is after the date.
void tst_issuecosting::layouts()
{
    QFETCH(QString, layout);
    QFETCH(QVariantList, params);
    QFETCH(QString, golden);

    TestFolder tf;
    ReportFixture::fill(tf);
    IssueCosting(tf.db()).costUpTo(QDate(2026, 11, 5));
    ReportRequest req(layout, ReportRequest::Store::Main);
    for (const QVariant &p : params)
        req.addParameter(p);
    QString why;
    const QByteArray actual = Golden::csv(tf.path(), req, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + golden);
}

QTEST_MAIN(tst_issuecosting)
#include "tst_issuecosting.moc"
