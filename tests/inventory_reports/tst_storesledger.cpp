// The priced stores ledger of a period into the scratch table: opening
// figures, the period's receipts and issue lines per material; and the three
// layouts that read it.
#include "reporting/reportengine.h"
#include "inventory_reports/issuecosting.h"
#include "inventory_reports/storesledger.h"
#include "support/recordedprogress.h"
#include "support/fixtures.h"
#include "support/reportfixture.h"
#include "support/golden.h"
#include "support/testfolder.h"

#include <QSqlQuery>
#include <QtTest/QTest>

namespace {

const QDate kFrom(2026, 10, 1);
const QDate kTo(2026, 10, 31);

void material(TestFolder &tf, const QString &code, const QString &desc)
{
    tf.exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)"), {code, desc});
}

void receipt(TestFolder &tf, const QString &grr, const QString &code, const QDate &date, double accepted, double amount)
{
    Fixtures::add(tf, Fixtures::Receipt{.grr = grr, .material = code, .received = accepted, .accepted = accepted,
                                        .amount = amount, .date = date});
}

void line(TestFolder &tf, const QString &mir, const QString &grr, const QString &code, double qty, const QDate &date,
          double cost)
{
    Fixtures::add(tf, Fixtures::IssueLine{mir, grr, code, qty, date, cost});
}

// Period: October 2026. Costs are stamped already, at the receipt prices.
void fill(TestFolder &tf)
{
    material(tf, "D-PIPE", "Receipts only");
    material(tf, "A-BOLT", "Bolt M10");
    material(tf, "C-IDLE", "No movement");
    material(tf, "B-NUT", "Nut M10");
    receipt(tf, "GRR-1", "A-BOLT", QDate(2026, 9, 10), 10, 50);   // before: 5.00 each
    receipt(tf, "GRR-1", "B-NUT", QDate(2026, 9, 10), 20, 10);    // same GRR, other material
    receipt(tf, "GRR-2", "A-BOLT", QDate(2026, 10, 1), 4, 26);    // on the from-date: in the period
    receipt(tf, "Opening Balance", "A-BOLT", QDate(), 7, 70);     // no date: neither
    receipt(tf, "GRR-3", "A-BOLT", QDate(2026, 11, 1), 9, 45);    // after the period
    receipt(tf, "GRR-4", "D-PIPE", QDate(2026, 10, 15), 5, 100);

    tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_project_id) VALUES ('MIR-1', 'P-1')"));
    tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_project_id) VALUES ('MIR-2', 'P-2')"));
    line(tf, "MIR-1", "GRR-1", "A-BOLT", 3, QDate(2026, 9, 20), 15);  // before, from a receipt before
    line(tf, "MIR-1", "GRR-1", "B-NUT", 4, QDate(2026, 9, 20), 2);    // before, the nut's own
    line(tf, "MIR-2", "GRR-1", "A-BOLT", 2, QDate(2026, 10, 31), 10); // on the to-date, from an earlier receipt
    line(tf, "MIR-3", "GRR-2", "A-BOLT", 1, QDate(2026, 10, 5), 6.5); // its MIR has no header: no project
    line(tf, "MIR-1", "GRR-1", "A-BOLT", 1, QDate(2026, 11, 2), 5);   // after the period
}

QStringList scratchRows(TestFolder &tf)
{
    QStringList out;
    QSqlQuery q(tf.rdb());
    q.exec(QStringLiteral("SELECT rep_mat_code, rep_mat_desc, rep_mat_bal, rep_mat_amt, rep_grrno, rep_qty_recd, "
                          "rep_amt_recd, rep_mirno, rep_qty_issued, rep_amt_issued, rep_prjid FROM dummy_report ORDER BY rowid"));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 11; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        out << cells.join('|');
    }
    return out;
}

// Bolt: opening 10 - 3 = 7 worth 50 - 15 = 35 (the nut's issue from the same
// GRR is the nut's). Nut: 20 - 4 = 16 worth 10 - 2 = 8.
const QStringList kExpected{
    "A-BOLT|Bolt M10|7|35|-|-|-|-|-|-|-",
    "A-BOLT|Bolt M10|-|-|-|-|-|-|-|-|-",
    "A-BOLT|-|-|-|GRR-2|4|26|-|-|-|-",
    "A-BOLT|Bolt M10|-|-|-|-|-|-|-|-|-",
    "A-BOLT|-|-|-|-|-|-|MIR-2|2|10|P-2",
    "A-BOLT|-|-|-|-|-|-|MIR-3|1|6.5|-",
    "B-NUT|Nut M10|16|8|-|-|-|-|-|-|-",
    "C-IDLE|No movement|0|0|-|-|-|-|-|-|-",
    "D-PIPE|Receipts only|0|0|-|-|-|-|-|-|-",
    "D-PIPE|Receipts only|-|-|-|-|-|-|-|-|-",
    "D-PIPE|-|-|-|GRR-4|5|100|-|-|-|-",
};

} // namespace

class tst_storesledger : public QObject
{
    Q_OBJECT
private slots:
    void ledgerOfThePeriod_data();
    void ledgerOfThePeriod();
    void runningTwiceGivesTheSameRows();
    void costingFirstGivesTheCosts();
    void progressIsReported();
    void costingWithTheLedgerAgreesWithCostingFirst_data();
    void costingWithTheLedgerAgreesWithCostingFirst();
    void refusedCostsKeepTheLedgerAndTheCosts();
    void layouts_data();
    void layouts();
};

namespace {
// kExpected with the nut's rows (its opening row and what follows it) in
// place of its opening row.
QStringList withNut(const QStringList &nut)
{
    QStringList out = kExpected;
    const qsizetype at = out.indexOf(QStringLiteral("B-NUT|Nut M10|16|8|-|-|-|-|-|-|-"));
    out.removeAt(at);
    for (qsizetype i = 0; i < nut.size(); ++i)
        out.insert(at + i, nut.at(i));
    return out;
}
} // namespace

// One more movement of the nut at an end of the period: the first and the
// last day belong to it (the fixture has a receipt on the first day and an
// issue on the last); the day before is the opening.
void tst_storesledger::ledgerOfThePeriod_data()
{
    QTest::addColumn<QString>("movement"); // "", "receipt" (3 for 1.50) or "issue" (5 from GRR-1, 2.50)
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("expected");
    const QString heading = QStringLiteral("B-NUT|Nut M10|-|-|-|-|-|-|-|-|-");
    QTest::newRow("October") << QString() << QDate() << kExpected;
    QTest::newRow("issue on the first day") << "issue" << kFrom
                                            << withNut({"B-NUT|Nut M10|16|8|-|-|-|-|-|-|-", heading,
                                                        "B-NUT|-|-|-|-|-|-|MIR-4|5|2.5|-"});
    QTest::newRow("issue the day before") << "issue" << kFrom.addDays(-1)
                                          << withNut({"B-NUT|Nut M10|11|5.5|-|-|-|-|-|-|-"});
    QTest::newRow("receipt on the last day") << "receipt" << kTo
                                             << withNut({"B-NUT|Nut M10|16|8|-|-|-|-|-|-|-", heading,
                                                         "B-NUT|-|-|-|GRR-5|3|1.5|-|-|-|-"});
}

void tst_storesledger::ledgerOfThePeriod()
{
    QFETCH(QString, movement);
    QFETCH(QDate, date);
    QFETCH(QStringList, expected);
    TestFolder tf;
    fill(tf);
    if (movement == QLatin1String("receipt"))
        receipt(tf, "GRR-5", "B-NUT", date, 3, 1.5);
    else if (movement == QLatin1String("issue"))
        line(tf, "MIR-4", "GRR-1", "B-NUT", 5, date, 2.5);
    QCOMPARE(StoresLedger(tf.db(), tf.rdb()).run(kFrom, kTo), int(expected.size()));
    QCOMPARE(scratchRows(tf), expected);
}

void tst_storesledger::runningTwiceGivesTheSameRows()
{
    TestFolder tf;
    fill(tf);
    // A stock valuation's row is not carried over.
    tf.rdb().exec(QStringLiteral("INSERT INTO dummy_report (rep_mat_code, rep_mat_bal, rep_mat_amt) VALUES ('A-BOLT', 99, 99)"));
    StoresLedger ledger(tf.db(), tf.rdb());
    ledger.run(kFrom, kTo);
    ledger.run(kFrom, kTo);
    QCOMPARE(scratchRows(tf), kExpected);
}

// As the report preparation runs it: lines without a cost are stamped first,
// so the ledger shows them at their receipt prices.
void tst_storesledger::costingFirstGivesTheCosts()
{
    TestFolder tf;
    fill(tf);
    tf.exec(QStringLiteral("UPDATE mir_grrnos SET ferm_cost = 0"));
    IssueCosting(tf.db()).costUpTo(kTo);
    StoresLedger(tf.db(), tf.rdb()).run(kFrom, kTo);
    QCOMPARE(scratchRows(tf), kExpected);
}

void tst_storesledger::progressIsReported()
{
    TestFolder tf;
    fill(tf);
    RecordedProgress progress;
    QStringList &seen = progress.seen;
    StoresLedger ledger(tf.db(), tf.rdb());
    ledger.setProgress(&progress);
    ledger.run(kFrom, kTo);
    const QString g = StoresLedger::computingText();
    QCOMPARE(seen, (QStringList{"Cleaning up ...:1", g + ":1", g + ":1", g + ":4", "finished"}));
}

namespace {
QStringList costs(TestFolder &tf)
{
    QStringList out;
    QSqlQuery q(tf.db());
    q.exec(QStringLiteral("SELECT ferm_mirno, ferm_grrno, ferm_cost FROM mir_grrnos ORDER BY id"));
    while (q.next())
        out << QStringLiteral("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(),
                                             q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString());
    return out;
}
} // namespace

// The Reports screen costs and writes the ledger in one go, reading the
// stores once: the costs stamped and the rows written must be those of
// costing first and then the ledger, whatever state the costs are in.
void tst_storesledger::costingWithTheLedgerAgreesWithCostingFirst_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const QString none = QStringLiteral("UPDATE mir_grrnos SET ferm_cost = 0");
    QTest::newRow("all uncosted") << QStringList{none} << kFrom << kTo;
    QTest::newRow("all uncosted, a year") << QStringList{none} << QDate(2026, 1, 1) << QDate(2026, 12, 31);
    QTest::newRow("costed lines keep their cost") << QStringList{} << kFrom << kTo;
    QTest::newRow("no cost at all, or below 0")
        << QStringList{"UPDATE mir_grrnos SET ferm_cost = NULL WHERE ferm_mirno = 'MIR-2'",
                       "UPDATE mir_grrnos SET ferm_cost = -1 WHERE ferm_mirno = 'MIR-3'"}
        << kFrom << kTo;
    QTest::newRow("receipt missing: the cost stays as it is")
        << QStringList{none, "INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_qty, "
                             "ferm_issued_dt, ferm_cost) VALUES ('MIR-2', 'GRR-9', 'A-BOLT', 1, '2026-10-03', NULL)",
                       "INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_qty, "
                       "ferm_issued_dt, ferm_cost) VALUES ('MIR-2', 'GRR-9', 'A-BOLT', 1, '2026-09-03', 0)"}
        << kFrom << kTo;
    QTest::newRow("letter case of codes and numbers")
        << QStringList{none, "UPDATE mir_grrnos SET ferm_grrno = 'grr-1', ferm_mat_code = 'a-Bolt' WHERE ferm_mirno = 'MIR-2'",
                       "UPDATE mir_grrnos SET ferm_mirno = 'mir-1' WHERE ferm_issued_dt < '2026-10-01'"}
        << kFrom << kTo;
    QTest::newRow("the first receipt row of a GRR prices its lines")
        << QStringList{none, "INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, "
                             "ferm_qty_accepted, ferm_balance_qty, ferm_amt_paid) "
                             "VALUES ('GRR-1', 'A-BOLT', '2026-09-11', 10, 10, 10, 900)"}
        << kFrom << kTo;
}

void tst_storesledger::costingWithTheLedgerAgreesWithCostingFirst()
{
    QFETCH(QStringList, changes);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    struct Outcome
    {
        int costed = -1, rows = -1;
        QStringList costs, ledger;
    };
    // One data folder at a time: both would share the test connections.
    auto outcome = [&](bool together) {
        TestFolder tf;
        fill(tf);
        for (const QString &sql : changes)
            tf.exec(sql);
        Outcome o;
        if (together) {
            o.rows = StoresLedger(tf.db(), tf.rdb()).costAndRun(from, to, &o.costed);
        } else {
            o.costed = IssueCosting(tf.db()).costUpTo(to);
            o.rows = StoresLedger(tf.db(), tf.rdb()).run(from, to);
        }
        o.costs = costs(tf);
        o.ledger = scratchRows(tf);
        return o;
    };
    const Outcome first = outcome(false);
    const Outcome together = outcome(true);
    QCOMPARE(together.costed, first.costed);
    QCOMPARE(together.rows, first.rows);
    QCOMPARE(together.costs, first.costs);
    QCOMPARE(together.ledger, first.ledger);
}

// A cost the store refuses (here a trigger stands for a full disk) leaves
// the previous ledger in the scratch table and every cost as it was.
void tst_storesledger::refusedCostsKeepTheLedgerAndTheCosts()
{
    TestFolder tf;
    fill(tf);
    StoresLedger(tf.db(), tf.rdb()).run(kFrom, kTo);
    tf.exec(QStringLiteral("UPDATE mir_grrnos SET ferm_cost = 0"));
    Fixtures::refuseRows(tf, QStringLiteral("mir_grrnos"), QStringLiteral("NEW.ferm_issued_qty = 1"));
    const QStringList costsBefore = costs(tf);
    try {
        StoresLedger(tf.db(), tf.rdb()).costAndRun(QDate(2026, 11, 1), QDate(2026, 11, 30));
        QFAIL("the refused costs went unnoticed");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("disk full")), qPrintable(e.message()));
    }
    QCOMPARE(costs(tf), costsBefore);
    QCOMPARE(scratchRows(tf), kExpected);
}

void tst_storesledger::layouts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("golden");
    QTest::newRow("ledger") << "\\psl_rpt.rpt" << QString() << "psl_rpt.csv";
    QTest::newRow("summary") << "\\rpt_psl_summary.rpt" << QString() << "rpt_psl_summary.csv";
    QTest::newRow("one material") << "\\rpt_item_consumption.rpt" << QStringLiteral("E-CABLE-01")
                                  << "rpt_item_consumption.csv";
}

// The report firm's ledger for October and November 2026 after costing,
// compared with references checked by hand. Cable: opening 0 (its opening
// balance has no date), received 500 for 8000, issued 250 + 150 at 16.00
// = 6400, closing 100 worth 1600. Bearing: GRR-004 accepted nothing, so it
// adds 0 for 12000; GRR-005 30 for 9300; 5 issued at 310.
void tst_storesledger::layouts()
{
    QFETCH(QString, layout);
    QFETCH(QString, material);
    QFETCH(QString, golden);

    TestFolder tf;
    ReportFixture::fill(tf);
    const QDate from(2026, 10, 1), to(2026, 11, 30);
    IssueCosting(tf.db()).costUpTo(to);
    StoresLedger(tf.db(), tf.rdb()).run(from, to);

    ReportRequest req(layout, ReportRequest::Store::Scratch);
    req.addParameter(QStringLiteral("O'Neil Engineering Works"));
    req.addParameter(from);
    req.addParameter(to);
    if (!material.isEmpty())
        req.addParameter(material);
    QString why;
    const QByteArray actual = Golden::csv(tf.path(), req, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QUELLORA_COMPARE_GOLDEN(actual, QStringLiteral(QUELLORA_TEST_DATA "/") + golden);
}

QTEST_MAIN(tst_storesledger)
#include "tst_storesledger.moc"
