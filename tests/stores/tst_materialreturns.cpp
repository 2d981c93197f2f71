/*
 * Tests MaterialReturns, which records a return of issued material under an MRN number. A return
 * adds its quantity back to the receipt's balance and takes it off the issue lines in mir_grrnos.
 * init builds the fixture through MaterialIssues so that the issue lines are the ones real issues
 * write. cleanup verifies the stock invariant after every slot, so every test must leave balances
 * and issue lines consistent. The tests cover the field checks and their order, the choice lists,
 * refusals that must move nothing, spreading a return over repeated issue lines, and two
 * connections racing for the same stock or the same new MRN.
 */
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "stores/materialissues.h"
#include "stores/materialreturns.h"
#include "support/fixtures.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QSqlDatabase>
#include <QThread>
#include <QtTest/QTest>
#include <memory>
#include <thread>

// ReturnEntry is registered as a metatype so it can be a column in the check_data table.
Q_DECLARE_METATYPE(ReturnEntry)

// Returns against issued material. The fixture: receipt G1 of material M,
// 10 received and 8 accepted, of which MIR1 issued 5; opening-balance rows of
// materials A (6) and B (4), of which MIR2 issued 2 of A and then 3 of B.
class TestMaterialReturns : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // The fixed date lets stored return dates be compared exactly.
    const QDate today{2026, 4, 2};

    void addReceipt(const QString &grr, const QString &mat, double recd, double accepted)
    {
        // The balance starts equal to the accepted quantity, so G1 holds 8, and A and B hold 6 and
        // 4 before any issue.
        Fixtures::add(*folder, Fixtures::Receipt{.grr = grr, .material = mat, .received = recd, .accepted = accepted,
                                                 .balance = accepted});
    }

    void issue(const QString &mir, const QString &mat, const QString &qty)
    {
        // Goes through availability and check before issue, in the same order the issue screen
        // uses, so each issue draws from the listed receipts.
        MaterialIssues issues(folder->db());
        IssueEntry e{mir, today, QStringLiteral("P1"), mat, qty, qty, QStringLiteral("Ravi"), today};
        const auto listed = issues.availability(mat);
        QVERIFY(!MaterialIssues::check(e, listed, mat));
        QCOMPARE(issues.issue(e, listed), MaterialIssues::Outcome::Issued);
    }

    ReturnEntry entry(const QString &qty, const QString &mrn = QStringLiteral("MRN1")) const
    {
        // A return against MIR1, receipt G1 and material M, under MRN1 unless another MRN is
        // given.
        return {mrn, QStringLiteral("MIR1"), QStringLiteral("G1"), QStringLiteral("M"), qty, today,
                QStringLiteral("Ravi")};
    }

    double balance(const QString &grr, const QString &mat)
    {
        // A receipt is identified by its GRR number together with the material, because "Opening
        // Balance" names one row for A and another for B.
        return folder->scalar(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno=? "
                                             "AND ferm_mat_code=?"),
                              {grr, mat})
            .toDouble();
    }
    double issued(const QString &mir, const QString &mat)
    {
        // Sums the lines because one MIR can draw from the same receipt more than once; with no
        // lines the SUM is null and reads as 0.
        return folder->scalar(QStringLiteral("SELECT SUM(ferm_issued_qty) FROM mir_grrnos WHERE ferm_mirno=? "
                                             "AND ferm_mat_code=?"),
                              {mir, mat})
            .toDouble();
    }
    int returnCount() { return folder->scalar(QStringLiteral("SELECT count(*) FROM ferm_returns")).toInt(); }

    // Everything a return moves, to prove a refusal moved nothing.
    QString snapshot()
    {
        // Balances of the three receipts, MIR1's issued quantity and the count of returns, joined
        // so that one string comparison shows whether anything changed.
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(balance("G1", "M"))
            .arg(issued("MIR1", "M"))
            .arg(balance("Opening Balance", "A"))
            .arg(balance("Opening Balance", "B"))
            .arg(returnCount());
    }

private slots:
    // Runs before every test. After the three issues, G1 holds 3, A holds 4 and B holds 1.
    void init()
    {
        folder = std::make_unique<TestFolder>();
        folder->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES ('M', 'Mild steel'), "
                                    "('A', 'Angle'), ('B', 'Bar')"));
        folder->exec(QStringLiteral("INSERT INTO emp_table (ferm_empid, ferm_emp_name) VALUES (1, 'Ravi')"));
        addReceipt(QStringLiteral("G1"), QStringLiteral("M"), 10, 8);
        addReceipt(QStringLiteral("Opening Balance"), QStringLiteral("A"), 6, 6);
        addReceipt(QStringLiteral("Opening Balance"), QStringLiteral("B"), 4, 4);
        issue(QStringLiteral("MIR1"), QStringLiteral("M"), QStringLiteral("5"));
        issue(QStringLiteral("MIR2"), QStringLiteral("A"), QStringLiteral("2"));
        issue(QStringLiteral("MIR2"), QStringLiteral("B"), QStringLiteral("3"));
    }
    void cleanup()
    {
        VERIFY_STOCK_INVARIANT(folder->db());
        // Dropping the folder removes the database so the next test starts clean.
        folder.reset();
    }

    void returnPutsStockBackOnItsReceipt()
    {
        // 8 accepted less the 5 issued leaves 3.
        QCOMPARE(balance("G1", "M"), 3.0);
        MaterialReturns returns(folder->db());
        QVERIFY(!returns.check(entry("2")));
        QCOMPARE(returns.save(entry("2")), MaterialReturns::Outcome::Returned);
        // 3 plus the 2 returned makes 5, and MIR1 is left with 5 less 2, that is 3 issued.
        QCOMPARE(balance("G1", "M"), 5.0);
        QCOMPARE(issued("MIR1", "M"), 3.0);
        const auto rows = returns.returns(QStringLiteral("MRN1"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().mirNo, QStringLiteral("MIR1"));
        QCOMPARE(rows.first().grrNo, QStringLiteral("G1"));
        QCOMPARE(rows.first().matCode, QStringLiteral("M"));
        QCOMPARE(rows.first().qty, 2.0);
        QCOMPARE(rows.first().returnedOn, today);
        QCOMPARE(rows.first().returnedBy, QStringLiteral("Ravi"));
    }

    void choicesFollowTheIssues()
    {
        MaterialReturns returns(folder->db());
        // Only MIRs that have issue lines are offered.
        QCOMPARE(returns.mirNumbers(), (QStringList{"MIR1", "MIR2"}));
        // MIR2 drew only on the opening-balance rows, so one GRR number is offered even though two
        // materials sit under it.
        QCOMPARE(returns.grrNumbers(QStringLiteral("MIR2")), QStringList{"Opening Balance"});
        QCOMPARE(returns.materials(QStringLiteral("MIR2"), QStringLiteral("Opening Balance")),
                 (QStringList{"A", "B"}));
        QCOMPARE(returns.description(QStringLiteral("B")), std::optional<QString>(QStringLiteral("Bar")));
        // An unknown code yields no description rather than an empty one.
        QVERIFY(!returns.description(QStringLiteral("Z")));
    }

    void check_data()
    {
        QTest::addColumn<ReturnEntry>("e");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // focus names the input widget that the screen should move to when the message is shown.
        const ReturnEntry ok{QStringLiteral("MRN1"), QStringLiteral("MIR1"), QStringLiteral("G1"), QStringLiteral("M"),
                             QStringLiteral("2"), today, QStringLiteral("Ravi")};
        // Each row breaks one field and everything checked after it, so
        // the first failing check is the one that must answer.
        ReturnEntry e = ok;
        // Blank is judged after trimming, so two spaces count as blank.
        e.mrn = "  ";
        e.mirNo.clear();
        QTest::newRow("mrn blank") << e << "MRN box is blank" << "txt_mrn";
        e = ok;
        e.mirNo.clear();
        e.returnedBy.clear();
        QTest::newRow("mir blank") << e << "MIR No is blank" << "cmb_mirno";
        e = ok;
        e.returnedBy.clear();
        e.grrNo.clear();
        QTest::newRow("returned by blank") << e << "Returned By is blank" << "cmb_ret_by";
        e = ok;
        e.grrNo.clear();
        e.matCode.clear();
        QTest::newRow("grr blank") << e << "GRR No is blank" << "cmb_grrno";
        e = ok;
        e.matCode.clear();
        e.qty.clear();
        QTest::newRow("material blank") << e << "Material Code is blank" << "cmb_mat_code";
        e = ok;
        e.qty = " ";
        QTest::newRow("quantity blank") << e << "Quantity Returned is blank" << "txt_qty";
        e = ok;
        e.qty = "-1";
        QTest::newRow("quantity negative") << e << "Quantity Returned can not be less than zero" << "txt_qty";
        e = ok;
        e.qty = "6";
        QTest::newRow("more than issued") << e << "Quantity being returned is more than issued quantity" << "txt_qty";
        e = ok;
        // Even a millionth over the 5 issued is refused: there is no rounding margin at this size.
        e.qty = "5.000001";
        QTest::newRow("a millionth more than issued")
            << e << "Quantity being returned is more than issued quantity" << "txt_qty";
        // B's line is the one to test, not A's that shares the GRR number
        // and comes first: 3 of B were issued, only 2 of A.
        e = ok;
        e.mirNo = "MIR2";
        e.grrNo = "Opening Balance";
        e.matCode = "A";
        e.qty = "3";
        QTest::newRow("other material under the same GRR")
            << e << "Quantity being returned is more than issued quantity" << "txt_qty";
        e = ok;
        e.mirNo = "MIR2";
        // MIR2 issued nothing from G1, so even 2 is more than was issued.
        QTest::newRow("nothing issued from that receipt")
            << e << "Quantity being returned is more than issued quantity" << "txt_qty";
    }
    void check()
    {
        QFETCH(ReturnEntry, e);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MaterialReturns returns(folder->db());
        const auto r = returns.check(e);
        QVERIFY(r);
        QCOMPARE(r->message, message);
        QCOMPARE(r->focus, focus);
    }

    void returningEverythingIssuedIsAccepted_data()
    {
        QTest::addColumn<QString>("mir");
        QTest::addColumn<QString>("grr");
        QTest::addColumn<QString>("mat");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<double>("balanceAfter");
        // G1 returns to 3 plus 5, that is 8, and B to 1 plus 3, that is 4.
        QTest::newRow("receipt") << "MIR1" << "G1" << "M" << "5" << 8.0;
        QTest::newRow("opening balance of the second material") << "MIR2" << "Opening Balance" << "B" << "3" << 4.0;
    }
    void returningEverythingIssuedIsAccepted()
    {
        QFETCH(QString, mir);
        QFETCH(QString, grr);
        QFETCH(QString, mat);
        QFETCH(QString, qty);
        QFETCH(double, balanceAfter);
        MaterialReturns returns(folder->db());
        const ReturnEntry e{QStringLiteral("MRN1"), mir, grr, mat, qty, today, QStringLiteral("Ravi")};
        QVERIFY(!returns.check(e));
        QCOMPARE(returns.save(e), MaterialReturns::Outcome::Returned);
        QCOMPARE(balance(grr, mat), balanceAfter);
        QCOMPARE(issued(mir, mat), 0.0);
        // The other material under the shared GRR number is untouched.
        QCOMPARE(balance("Opening Balance", "A"), 4.0);
        QCOMPARE(issued("MIR2", "A"), 2.0);
    }

    void overReturnWritesNothing()
    {
        MaterialReturns returns(folder->db());
        const QString before = snapshot();
        // save refuses on its own, with no check called first, and the snapshot shows nothing was
        // written.
        QCOMPARE(returns.save(entry("6")), MaterialReturns::Outcome::MoreThanIssued);
        QCOMPARE(snapshot(), before);
    }

    void secondWindowCannotReturnTheSameMaterialAgain()
    {
        // Each window holds its own connection; both pass their checks
        // before either saves.
        QSqlDatabase other;
        // openSecond opens a second connection to the same database that folder->db() uses.
        QCOMPARE(Connections::openSecond(other, QStringLiteral("second window"), folder->db()), QString());
        {
            MaterialReturns first(folder->db());
            MaterialReturns second(other);
            QVERIFY(!first.check(entry("4", "MRN1")));
            // Both checks see 5 issued, so each approves 4.
            QVERIFY(!second.check(entry("4", "MRN2")));
            QCOMPARE(first.save(entry("4", "MRN1")), MaterialReturns::Outcome::Returned);
            const QString before = snapshot();
            // save rechecks against the stored lines: after the first return only 1 is still
            // issued, so 4 is refused.
            QCOMPARE(second.save(entry("4", "MRN2")), MaterialReturns::Outcome::MoreThanIssued);
            QCOMPARE(snapshot(), before);
            // 3 plus 4 makes 7, and 5 less 4 leaves 1 issued.
            QCOMPARE(balance("G1", "M"), 7.0);
            QCOMPARE(issued("MIR1", "M"), 1.0);
        }
        Connections::close(other);
    }

    void anMrnHoldsOneReturn()
    {
        MaterialReturns returns(folder->db());
        QCOMPARE(returns.save(entry("2")), MaterialReturns::Outcome::Returned);
        const QString before = snapshot();
        // The MRN is trimmed before it is looked up, and the message quotes the trimmed MRN.
        const auto r = returns.check(entry("1", QStringLiteral(" MRN1 ")));
        QVERIFY(r);
        QCOMPARE(r->message, QStringLiteral("A return is already recorded under MRN No MRN1. Please enter a new MRN No"));
        QCOMPARE(r->focus, QStringLiteral("txt_mrn"));
        QCOMPARE(returns.save(entry("1")), MaterialReturns::Outcome::MrnTaken);
        QCOMPARE(snapshot(), before);
        // The first return under MRN1 keeps its quantity of 2.
        QCOMPARE(returns.returns(QStringLiteral("MRN1")).first().qty, 2.0);
    }

    void returnSpreadsOverRepeatedIssuesOfOneReceipt()
    {
        // A second issue of M under MIR1 draws from G1 again: two lines, 5 and 2.
        issue(QStringLiteral("MIR1"), QStringLiteral("M"), QStringLiteral("2"));
        MaterialReturns returns(folder->db());
        // stillIssued adds up both lines of MIR1 against G1 for M: 5 plus 2 is 7.
        QCOMPARE(returns.stillIssued(QStringLiteral("MIR1"), QStringLiteral("G1"), QStringLiteral("M")), 7.0);
        QVERIFY(!returns.check(entry("6")));
        QCOMPARE(returns.save(entry("6")), MaterialReturns::Outcome::Returned);
        QCOMPARE(Db::column(folder->db(), QStringLiteral("SELECT ferm_issued_qty FROM mir_grrnos WHERE ferm_mirno='MIR1' "
                                                         "ORDER BY id")),
                 (QStringList{"0", "1"}));
        // 1 plus the 6 returned makes 7.
        QCOMPARE(balance("G1", "M"), 7.0);
    }

    // Two returns under one new MRN at the same moment: one goes through, the
    // other is told the MRN is taken. Another window's return under MRN9 is
    // held open in a transaction of its own while a second user, on a thread
    // and connection of their own, returns other stock under MRN9. On a
    // server the second would otherwise not see the first before its commit.
    void twoReturnsUnderOneNewMrnAtOnceKeepOne()
    {
        QSqlDatabase other;
        QCOMPARE(Connections::openMain(other, QStringLiteral("other-window"), folder->path()), QString());
        // Starts as Returned so that the test proves save really answered MrnTaken.
        MaterialReturns::Outcome second = MaterialReturns::Outcome::Returned;
        QString secondFailed;
        {
            Transaction held(other);
            // This return of 1 of M under MRN9 stays uncommitted until held commits.
            QCOMPARE(MaterialReturns(other).save(entry("1", QStringLiteral("MRN9"))), MaterialReturns::Outcome::Returned);
            std::thread user([&] {
                QSqlDatabase db;
                try {
                    secondFailed = Connections::openMain(db, QStringLiteral("second-user"), folder->path());
                    if (secondFailed.isEmpty())
                        second = MaterialReturns(db).save({QStringLiteral("MRN9"), QStringLiteral("MIR2"),
                                                           QStringLiteral("Opening Balance"), QStringLiteral("A"),
                                                           QStringLiteral("1"), today, QStringLiteral("Ravi")});
                } catch (const DbError &e) {
                    secondFailed = e.message();
                }
                Connections::close(db);
            });
            // Holds the transaction long enough for the other thread's save to reach its MRN check
            // and wait there.
            QThread::msleep(300);
            held.commit();
            user.join();
        }
        Connections::close(other);
        QVERIFY2(secondFailed.isEmpty(), qPrintable(secondFailed));
        QCOMPARE(second, MaterialReturns::Outcome::MrnTaken);
        QCOMPARE(returnCount(), 1);
        // Only the first return went through: MIR1 fell from 5 to 4, and A under MIR2 kept its 2.
        QCOMPARE(issued("MIR1", "M"), 4.0);
        QCOMPARE(issued("MIR2", "A"), 2.0);
    }

    void missingReceiptWritesNothing()
    {
        // Keeps a copy of G1's row so it can be put back before cleanup checks the stock
        // invariant.
        Db::execPlain(folder->db(), QStringLiteral("CREATE TEMP TABLE gone AS SELECT * FROM matl_receipts WHERE ferm_grrno='G1'"));
        folder->exec(QStringLiteral("DELETE FROM matl_receipts WHERE ferm_grrno='G1'"));
        MaterialReturns returns(folder->db());
        const auto r = returns.check(entry("2"));
        QVERIFY(r);
        QCOMPARE(r->message, QStringLiteral("Receipt G1 of material M can not be found. Nothing was returned"));
        QCOMPARE(returns.save(entry("2")), MaterialReturns::Outcome::NoReceipt);
        // No return row is written and the issue line keeps its 5.
        QCOMPARE(returnCount(), 0);
        QCOMPARE(issued("MIR1", "M"), 5.0);
        // Nothing else moved: with the receipt put back the stock adds up.
        folder->exec(QStringLiteral("INSERT INTO matl_receipts SELECT * FROM gone"));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMaterialReturns)
#include "tst_materialreturns.moc"
