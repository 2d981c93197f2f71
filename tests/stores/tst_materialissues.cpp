/*
 * Tests MaterialIssues. It lists a material's receipt rows that have stock, in store order. It
 * then issues a requisition by drawing from those rows in list order, writing one matl_issues
 * header per MIR and one mir_grrnos line per receipt drawn. init builds new fixture receipts for
 * each test, and cleanup checks the stock invariant. The slots cover the draw splits and the
 * resulting balances, exact fractions, keeping the first header, the order of check refusals, and
 * the StockChanged outcome when the shelf moves between availability and issue. The last of these
 * is tested across a second connection and, for a new MIR's header, from another thread.
 */
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "base/session.h"
#include "base/values.h"
#include "stores/materialissues.h"
#include "stores/stockrecords.h"
#include "support/fixtures.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QThread>
#include <QtTest/QTest>
#include <memory>
#include <thread>

// Issues drawn from the receipt rows of a material. The fixture: material M
// with receipts G1 (4 left), G2 (10 left), G3 (5 left) in that order, an
// empty receipt G0 listed first in the store, and material N sharing G1's
// GRR number.
class TestMaterialIssues : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    const QDate mirDate{2026, 4, 1};

    // Received, accepted and balance are all set to the given balance; the location is stored only
    // when one is passed.
    void addReceipt(const QString &grr, const QString &mat, double balance, const QString &location = QString())
    {
        Fixtures::add(*folder, Fixtures::Receipt{.grr = grr, .material = mat, .received = balance, .accepted = balance,
                                                 .balance = balance, .location = location});
    }

    // A valid entry with requested and issued equal; the checks test breaks one field of it at a
    // time.
    IssueEntry entry(const QString &qty, const QString &mir = QStringLiteral("MIR1")) const
    {
        IssueEntry e;
        e.mirNo = mir;
        e.mirDate = mirDate;
        e.project = QStringLiteral("P1");
        e.matCode = QStringLiteral("M");
        e.qtyRequested = qty;
        e.qtyIssued = qty;
        e.issuedTo = QStringLiteral("Ravi");
        e.issuedDate = mirDate;
        return e;
    }

    double balance(const QString &grr, const QString &mat = QStringLiteral("M"))
    {
        return folder->scalar(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno=? AND ferm_mat_code=?"),
                              {grr, mat})
            .toDouble();
    }
    int count(const char *table)
    {
        return folder->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Each line reads grr:issued/mir/cost in insertion order. For example, G1:4/9/0 is 4 taken
    // from G1 towards a MIR quantity of 9.
    QStringList drawnLines()
    {
        QStringList out;
        for (const auto &r : Db::rows(folder->db(), QStringLiteral("SELECT ferm_grrno, ferm_issued_qty, ferm_mir_qty, "
                                                                   "ferm_cost FROM mir_grrnos ORDER BY id")))
            out << QStringLiteral("%1:%2/%3/%4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                     r.value(3).toString());
        return out;
    }

private slots:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        // G0 is added first with nothing left, so availability must skip it. N on G1 checks that
        // draws are matched on material as well as GRR.
        addReceipt(QStringLiteral("G0"), QStringLiteral("M"), 0);
        addReceipt(QStringLiteral("G1"), QStringLiteral("M"), 4, QStringLiteral("Rack A"));
        addReceipt(QStringLiteral("G1"), QStringLiteral("N"), 7);
        addReceipt(QStringLiteral("G2"), QStringLiteral("M"), 10);
        addReceipt(QStringLiteral("G3"), QStringLiteral("M"), 5);
    }
    void cleanup()
    {
        VERIFY_STOCK_INVARIANT(folder->db());
        folder.reset();
    }

    void availabilityListsRowsWithStockInStoreOrder()
    {
        MaterialIssues issues(folder->db());
        const auto listed = issues.availability(QStringLiteral("M"));
        // G0 with no stock is left out, leaving G1, G2 and G3 in the order added, with G1's
        // location carried along.
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.at(0).grrNo, QStringLiteral("G1"));
        QCOMPARE(listed.at(0).qty, 4.0);
        QCOMPARE(listed.at(0).location, QStringLiteral("Rack A"));
        QCOMPARE(listed.at(1).grrNo, QStringLiteral("G2"));
        QCOMPARE(listed.at(2).grrNo, QStringLiteral("G3"));
    }

    void issue_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("balances"); // G1, G2, G3 after
        // Two rows drawn from in list order; the third is left alone.
        QTest::newRow("across two receipts") << "9" << QStringList{"G1:4/9/0", "G2:5/9/0"} << QList<double>{0, 5, 5};
        QTest::newRow("within the first") << "3" << QStringList{"G1:3/3/0"} << QList<double>{1, 10, 5};
        QTest::newRow("exactly the first") << "4" << QStringList{"G1:4/4/0"} << QList<double>{0, 10, 5};
        // 19 is the whole listed stock: 4 + 10 + 5.
        QTest::newRow("everything listed")
            << "19" << QStringList{"G1:4/19/0", "G2:10/19/0", "G3:5/19/0"} << QList<double>{0, 0, 0};
        // Issuing 0 still writes one line, on G1, with 0 drawn, and no balance moves.
        QTest::newRow("nothing") << "0" << QStringList{"G1:0/0/0"} << QList<double>{4, 10, 5};
    }
    void issue()
    {
        QFETCH(QString, qty);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, balances);
        MaterialIssues issues(folder->db());
        const auto listed = issues.availability(QStringLiteral("M"));
        // check must find nothing wrong before the issue is made.
        QVERIFY(!MaterialIssues::check(entry(qty), listed, QStringLiteral("M")));
        QCOMPARE(issues.issue(entry(qty), listed), MaterialIssues::Outcome::Issued);
        QCOMPARE(drawnLines(), lines);
        QCOMPARE(balance("G1"), balances.at(0));
        QCOMPARE(balance("G2"), balances.at(1));
        QCOMPARE(balance("G3"), balances.at(2));
        QCOMPARE(balance("G1", "N"), 7.0); // same GRR number, other material
        QCOMPARE(balance("G0"), 0.0);
        // Every line carries the MIR number, the person issued to and the issue date.
        QCOMPARE(folder->scalar("SELECT count(*) FROM mir_grrnos WHERE ferm_mat_code='M' AND ferm_mirno='MIR1' "
                                "AND ferm_issued_to='Ravi' AND ferm_issued_dt=?", {mirDate}).toInt(),
                 lines.size());
        QCOMPARE(folder->scalar("SELECT ferm_project_id FROM matl_issues WHERE ferm_mirno='MIR1'").toString(),
                 QStringLiteral("P1"));
    }

    void fractionsAddUpExactly()
    {
        // 0.1 + 0.2 is not 0.3 in binary; the issue must still pass and
        // leave both rows at exactly 0, not a crumb that is listed again.
        folder->exec(QStringLiteral("DELETE FROM matl_receipts"));
        addReceipt(QStringLiteral("F1"), QStringLiteral("M"), 0.1);
        addReceipt(QStringLiteral("F2"), QStringLiteral("M"), 0.2);
        MaterialIssues issues(folder->db());
        const auto listed = issues.availability(QStringLiteral("M"));
        QVERIFY(!MaterialIssues::check(entry(QStringLiteral("0.3")), listed, QStringLiteral("M")));
        QCOMPARE(issues.issue(entry(QStringLiteral("0.3")), listed), MaterialIssues::Outcome::Issued);
        // An empty list shows that no residue is left on either row.
        QVERIFY(issues.availability(QStringLiteral("M")).isEmpty());
    }

    void restOfAFractionalReceiptCanBeIssued()
    {
        // 0.3 less 0.1 is 0.19999999999999998 in binary; the 0.2 left on
        // the shelf must still be issuable, from that row alone.
        folder->exec(QStringLiteral("DELETE FROM matl_receipts"));
        addReceipt(QStringLiteral("F1"), QStringLiteral("M"), 0.3);
        addReceipt(QStringLiteral("F2"), QStringLiteral("M"), 5);
        MaterialIssues issues(folder->db());
        QCOMPARE(issues.issue(entry(QStringLiteral("0.1")), issues.availability("M")), MaterialIssues::Outcome::Issued);
        const auto listed = issues.availability(QStringLiteral("M"));
        QCOMPARE(listed.first().qty, 0.2);
        QCOMPARE(issues.issue(entry(QStringLiteral("0.2")), listed), MaterialIssues::Outcome::Issued);
        QCOMPARE(balance("F1"), 0.0);
        QCOMPARE(balance("F2"), 5.0);
        // Both issues drew only from F1, one line each.
        QCOMPARE(count("mir_grrnos"), 2);
    }

    void laterIssueKeepsTheHeader()
    {
        MaterialIssues issues(folder->db());
        // This takes 2 of G1's 4, leaving 2 there.
        QCOMPARE(issues.issue(entry("2"), issues.availability("M")), MaterialIssues::Outcome::Issued);
        IssueEntry later = entry("3");
        later.mirDate = mirDate.addDays(-5);
        later.project = QStringLiteral("P2");
        // An earlier date and another project on the second issue must not overwrite the header.
        QCOMPARE(issues.issue(later, issues.availability("M")), MaterialIssues::Outcome::Issued);
        QCOMPARE(count("matl_issues"), 1);
        QCOMPARE(folder->scalar("SELECT ferm_mirdt FROM matl_issues").toDate(), mirDate);
        QCOMPARE(folder->scalar("SELECT ferm_project_id FROM matl_issues").toString(), QStringLiteral("P1"));
        // The second issue took what the first left on G1, then G2.
        const auto lines = issues.lines("MIR1");
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1).grrNo, QStringLiteral("G1"));
        QCOMPARE(lines.at(1).issuedQty, 2.0);
        QCOMPARE(lines.at(2).grrNo, QStringLiteral("G2"));
        QCOMPARE(lines.at(2).issuedQty, 1.0);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row breaks one thing of a good entry; rows that break two show
        // which check comes first.
        QTest::newRow("issued before the MIR") << "issuedDate" << "-1" << "Issue date can not be before MIR date" << "dt_issued";
        QTest::newRow("issued the same day") << "issuedDate" << "0" << "" << "";
        // The base entry issues 6 against 20 requested; this row drops the request to 5.
        QTest::newRow("more than requested")
            << "qtyRequested" << "5" << "Issued Quantity can not be greater than Requested Qunatity" << "txt_issued_qty";
        // A blank request is treated as less than the 6 issued.
        QTest::newRow("blank request, 6 issued")
            << "qtyRequested" << "" << "Issued Quantity can not be greater than Requested Qunatity" << "txt_issued_qty";
        // The request of 1 and the early date are both wrong, and the date message comes first.
        QTest::newRow("date before quantity") << "dateAndQty" << "" << "Issue date can not be before MIR date" << "dt_issued";
        QTest::newRow("MIR blank") << "mirNo" << "   " << "MIR No can not be blank" << "txt_mirno";
        QTest::newRow("quantity blank") << "qtyIssued" << " " << "Quantity issued is blank" << "txt_issued_qty";
        QTest::newRow("quantity negative")
            << "qtyIssued" << "-2" << "Quantity issued can not be less than zero" << "txt_issued_qty";
        QTest::newRow("issued to blank") << "issuedTo" << "" << "Issued To is blank" << "cmb_issued_to";
        QTest::newRow("project blank") << "project" << "" << "Project Name is blank" << "cmb_proj_name";
        // Both fields are blank, and Issued To is reported before the project.
        QTest::newRow("issued to before project") << "projectAndTo" << "" << "Issued To is blank" << "cmb_issued_to";
        QTest::newRow("nothing listed") << "listed" << "none" << "Ensure availability of material in stock" << "cmd_avail";
        QTest::newRow("list of another material")
            << "listed" << "N" << "The availability shown is for material N. Please check availability of M again"
            << "cmd_avail";
        // 19.5 is over the 19 listed.
        QTest::newRow("half more than listed")
            << "qtyIssued" << "19.5" << "Available quantity is insufficient - reduce issue quantity" << "txt_issued_qty";
        QTest::newRow("all listed") << "qtyIssued" << "19" << "" << "";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        MaterialIssues issues(folder->db());
        IssueEntry e = entry(QStringLiteral("6"));
        e.qtyRequested = QStringLiteral("20");
        QVector<AvailableReceipt> listed = issues.availability(QStringLiteral("M"));
        QString listedMaterial = QStringLiteral("M");
        // The field name chooses which part of the entry, or of the listing, the row breaks.
        if (field == "issuedDate")
            e.issuedDate = e.mirDate.addDays(value.toInt());
        else if (field == "qtyRequested")
            e.qtyRequested = value;
        else if (field == "dateAndQty") {
            e.issuedDate = e.mirDate.addDays(-1);
            e.qtyRequested = QStringLiteral("1");
        } else if (field == "mirNo")
            e.mirNo = value;
        else if (field == "qtyIssued")
            e.qtyIssued = value;
        else if (field == "issuedTo")
            e.issuedTo = value;
        else if (field == "project")
            e.project = value;
        else if (field == "projectAndTo")
            e.project = e.issuedTo = QString();
        else if (field == "listed" && value == "none")
            listed.clear();
        else if (field == "listed") {
            listedMaterial = value;
            // The listing is N's, while the entry and the expected material stay M.
            listed = issues.availability(value);
        }
        const auto refusal = MaterialIssues::check(e, listed, listedMaterial);
        // An empty message and an empty focus stand for no refusal.
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? refusal->focus : QString(), focus);
    }

    void stockTakenMeanwhileWritesNothing_data()
    {
        QTest::addColumn<QString>("grr");
        QTest::addColumn<double>("taken");
        // The other window empties the first row: the first draw fails.
        QTest::newRow("first row") << "G1" << 3.0;
        // The first draw succeeds, the second fails: the first is undone.
        QTest::newRow("second row") << "G2" << 8.0;
    }
    void stockTakenMeanwhileWritesNothing()
    {
        QFETCH(QString, grr);
        QFETCH(double, taken);
        MaterialIssues issues(folder->db());
        const auto listed = issues.availability(QStringLiteral("M"));
        QVERIFY(!MaterialIssues::check(entry("9"), listed, QStringLiteral("M")));

        // Another window, on its own connection, issues from the same row
        // between the check and this issue.
        {
            QSqlDatabase other;
            // openMain returns an empty string on success.
            QCOMPARE(Connections::openMain(other, QStringLiteral("other-window"), folder->path()), QString());
            {
                MaterialIssues otherIssues(other);
                // The other window issues exactly `taken` under MIR2 from a one-row listing of the
                // chosen receipt.
                QCOMPARE(otherIssues.issue(entry(Values::plainNumber(taken), QStringLiteral("MIR2")),
                                           {AvailableReceipt{grr, taken, QString()}}),
                         MaterialIssues::Outcome::Issued);
            }
            Connections::close(other);
        }
        // Balances after the other window's issue; the failed issue must leave them exactly here.
        const double g1 = balance("G1"), g2 = balance("G2"), g3 = balance("G3");

        QCOMPARE(issues.issue(entry("9"), listed), MaterialIssues::Outcome::StockChanged);
        // Only the other window's issue is on record.
        QCOMPARE(count("matl_issues"), 1);
        QCOMPARE(count("mir_grrnos"), 1);
        QCOMPARE(balance("G1"), g1);
        QCOMPARE(balance("G2"), g2);
        QCOMPARE(balance("G3"), g3);
        // Neither row went below zero.
        QVERIFY(g1 >= 0 && g2 >= 0);
    }

    void removedReceiptWritesNothing()
    {
        MaterialIssues issues(folder->db());
        const auto listed = issues.availability(QStringLiteral("M"));
        // The listed row disappears before the issue, so the issue must report StockChanged and
        // write nothing.
        folder->exec(QStringLiteral("DELETE FROM matl_receipts WHERE ferm_grrno='G1' AND ferm_mat_code='M'"));
        QCOMPARE(issues.issue(entry("2"), listed), MaterialIssues::Outcome::StockChanged);
        QCOMPARE(count("mir_grrnos"), 0);
        QCOMPARE(count("matl_issues"), 0);
    }

    // Two first issues under one new MIR at the same moment write one header:
    // the second waits for the first and then books under its header. Another
    // window's first issue under MIR9 is held open in a transaction of its own
    // while a second user, on a thread and connection of their own, issues
    // under MIR9 too. On a server the second would otherwise not see the
    // first's header before its commit and write another.
    void firstIssuesUnderOneNewMirWriteOneHeader()
    {
        QSqlDatabase other;
        QCOMPARE(Connections::openMain(other, QStringLiteral("other-window"), folder->path()), QString());
        // Starts as StockChanged, so a thread that never got to issue fails the later check.
        MaterialIssues::Outcome second = MaterialIssues::Outcome::StockChanged;
        QString secondFailed;
        {
            // The other window's issue of 2 is made inside this transaction and is not committed
            // until held.commit().
            Transaction held(other);
            {
                MaterialIssues otherIssues(other);
                QCOMPARE(otherIssues.issue(entry("2", QStringLiteral("MIR9")), otherIssues.availability(QStringLiteral("M"))),
                         MaterialIssues::Outcome::Issued);
            }
            // A QSqlDatabase connection may only be used in the thread that made it, so the second
            // user opens its own.
            std::thread user([&] {
                QSqlDatabase db;
                try {
                    secondFailed = Connections::openMain(db, QStringLiteral("second-user"), folder->path());
                    if (secondFailed.isEmpty()) {
                        MaterialIssues issues(db);
                        IssueEntry e = entry("1", QStringLiteral("MIR9"));
                        e.project = QStringLiteral("P2");
                        second = issues.issue(e, issues.availability(QStringLiteral("M")));
                    }
                } catch (const DbError &e) {
                    secondFailed = e.message();
                }
                Connections::close(db);
            });
            // Gives the second user time to reach its issue before the first commits.
            QThread::msleep(300);
            held.commit();
            // Joined before any check, so second and secondFailed are final.
            user.join();
        }
        Connections::close(other);
        QVERIFY2(secondFailed.isEmpty(), qPrintable(secondFailed));
        QCOMPARE(second, MaterialIssues::Outcome::Issued);
        QCOMPARE(folder->scalar(QStringLiteral("SELECT count(*) FROM matl_issues WHERE ferm_mirno='MIR9'")).toInt(), 1);
        // The single header keeps the first issuer's project, P1, not the second user's P2.
        QCOMPARE(folder->scalar(QStringLiteral("SELECT ferm_project_id FROM matl_issues WHERE ferm_mirno='MIR9'")).toString(),
                 QStringLiteral("P1"));
        QCOMPARE(count("mir_grrnos"), 2);
    }

    void linesOfOneMir()
    {
        MaterialIssues issues(folder->db());
        QCOMPARE(issues.issue(entry("9"), issues.availability("M")), MaterialIssues::Outcome::Issued);
        QCOMPARE(issues.issue(entry("1", "MIR2"), issues.availability("M")), MaterialIssues::Outcome::Issued);
        // The lowercase mir1 still finds MIR1's lines.
        const auto lines = issues.lines(QStringLiteral("mir1"));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).grrNo, QStringLiteral("G1"));
        // Both lines carry the MIR quantity of 9; the second line is G2's 5 of it.
        QCOMPARE(lines.at(0).mirQty, 9.0);
        QCOMPARE(lines.at(1).issuedQty, 5.0);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMaterialIssues)
#include "tst_materialissues.moc"
