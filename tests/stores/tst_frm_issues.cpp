/*
 * Tests the material issue screen through its controls, each time against a fresh TestFolder
 * seeded with the fixture described below. A typical run enters a MIR, a material and quantities,
 * checks availability, then confirms the issue. The tests then check the receipt balances drawn
 * down, the issue header and lines written, the screen's state afterwards, and each refusal with
 * its message and where focus is left. ScriptedMessages answers message boxes in the order its
 * answers were queued, so a test queues them before the click that asks. cleanup checks the stock
 * invariant after every test, so each test must leave received, balance and issued figures that
 * agree.
 */
#include "widgets/combo.h"
#include "db/db.h"
#include "widgets/listview.h"
#include "base/session.h"
#include "base/values.h"
#include "stores/frm_issues.h"
#include "support/fixtures.h"
#include "support/screendriver.h"
#include "stores/stockrecords.h"
#include "stores/stockevents.h"
#include "stores/materialreceipts.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"
#include "admin/userslogic.h"
#include "shell/staffdirectory.h"

#include <QSignalBlocker>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

// "Material Issues" driven by its control names. The fixture: materials BOLT
// (receipts G1 with 4 left at "Rack A", G2 with 10, G3 with 5, and G0 empty)
// and NUT (no stock), employees Ravi and Anil, projects P2 and P1.
class TestFrmIssues : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // Recreated in init for each test after the folder, and reset in cleanup before the folder.
    std::unique_ptr<ScriptedMessages> msgs;

    // Every fixture receipt is BOLT with received, accepted and balance all equal, so nothing has
    // gone out of it yet and no issue line is needed to account for it.
    void addReceipt(const QString &grr, double balance, const QString &location = QString())
    {
        Fixtures::add(*folder, Fixtures::Receipt{.grr = grr, .material = QStringLiteral("BOLT"), .received = balance,
                                                 .accepted = balance, .balance = balance, .location = location});
    }

    // NUT is inserted before BOLT, and P1 appears twice, once under each customer. The load test
    // expects BOLT, the second employee and P1 to be current, and two distinct projects. With
    // projects false the project list stays empty.
    void seed(bool projects = true)
    {
        folder->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES "
                                    "('NUT', 'Hex nut M8', 'Nos'), ('BOLT', 'Bolt M8x40', 'Kgs')"));
        folder->exec(QStringLiteral("INSERT INTO emp_table (ferm_empid, ferm_emp_name) VALUES (1, 'Ravi'), (2, 'Anil')"));
        if (projects)
            folder->exec(QStringLiteral("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id) VALUES "
                                        "('Acme', 'P2'), ('Acme', 'P1'), ('Bolt Co', 'P1')"));
        addReceipt(QStringLiteral("G0"), 0);
        addReceipt(QStringLiteral("G1"), 4, QStringLiteral("Rack A"));
        addReceipt(QStringLiteral("G2"), 10);
        addReceipt(QStringLiteral("G3"), 5);
    }

    std::unique_ptr<frm_issues> open()
    {
        auto w = std::make_unique<frm_issues>();
        show(w.get());
        return w;
    }

    // The focused widget can be a child of the named control, such as a combo's line edit or a
    // date edit's inner box, so either the control itself or any of its descendants counts.
    static bool hasFocus(QWidget *w, const char *name)
    {
        QWidget *f = w->focusWidget();
        QWidget *c = control<QWidget>(w, name);
        return f && (f == c || c->isAncestorOf(f));
    }

    // MIR1 for BOLT, requested and issued `qty`, availability checked.
    static void enter(frm_issues *w, const QString &qty, const QString &mir = QStringLiteral("MIR1"))
    {
        w->txt_mirno->setText(mir);
        QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("BOLT")));
        w->txt_item_qty->setText(qty);
        w->txt_issued_qty->setText(qty);
        click(w->cmd_avail);
    }

    // Returns what is left on the receipt with that GRR.
    double balance(const QString &grr)
    {
        return folder->scalar(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno=?"), {grr})
            .toDouble();
    }
    // Counts issue lines under every MIR, including those written by issueElsewhere.
    int lineCount() { return folder->scalar(QStringLiteral("SELECT count(*) FROM mir_grrnos")).toInt(); }

    // Another desk issues `qty` of BOLT from the receipt row `grr` under MIR9.
    void issueElsewhere(const QString &grr, double qty)
    {
        // Calls MaterialIssues directly with a one-row availability list for the given receipt, as
        // if another desk had checked and seen exactly qty there. The lines go under MIR9, apart
        // from the screen's MIR1.
        MaterialIssues issues(folder->db());
        IssueEntry e;
        e.mirNo = QStringLiteral("MIR9");
        e.mirDate = e.issuedDate = QDate(2026, 5, 1);
        e.project = QStringLiteral("P1");
        e.matCode = QStringLiteral("BOLT");
        e.qtyRequested = e.qtyIssued = Values::plainNumber(qty);
        e.issuedTo = QStringLiteral("Anil");
        QCOMPARE(issues.issue(e, {AvailableReceipt{grr, qty, QString()}}), MaterialIssues::Outcome::Issued);
    }

private slots:
    // The program hands the users' reader over when it registers admin.
    void initTestCase() { StaffDirectory::provide(&UsersLogic::employeeNames); }

    // Every test starts with an empty role. The load test shows that the issue button is still
    // visible with no role.
    void init()
    {
        Session::setRole(QString());
        folder = std::make_unique<TestFolder>();
        msgs = std::make_unique<ScriptedMessages>();
    }
    // The invariant is checked while the folder still exists. The role is reset so that a role set
    // by issueButtonByRole does not carry into the next test.
    void cleanup()
    {
        VERIFY_STOCK_INVARIANT(folder->db());
        msgs.reset();
        folder.reset();
        Session::setRole(QString());
    }

    void loadFillsTheListsAndRenamesLabels()
    {
        seed();
        // Any existing renamings of the two captions are removed first, so each caption has
        // exactly one renaming.
        folder->exec(QStringLiteral("DELETE FROM fmrp_lables WHERE old_label IN ('MIR No', 'Project Name')"));
        folder->exec(QStringLiteral("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('MIR No', 'Req No'), "
                                    "('Project Name', 'Job')"));
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Material Issues"));
        QCOMPARE(control<QLabel>(w.get(), "Label1")->text(), QStringLiteral("Req No"));
        QCOMPARE(control<QLabel>(w.get(), "Label3")->text(), QStringLiteral("Job"));
        QCOMPARE(w->txt_mirno->toolTip(), QStringLiteral("Material Issue Requisition Number"));
        QCOMPARE(w->txt_mirno->maxLength(), 20);
        // BOLT, the second employee and P1 are current, although NUT, the first employee and P2
        // were inserted first.
        QCOMPARE(w->cmb_mat_code->currentText(), QStringLiteral("BOLT"));
        QCOMPARE(w->txt_mat_desc->text(), QStringLiteral("Bolt M8x40"));
        QCOMPARE(w->txt_units->text(), QStringLiteral("Kgs"));
        QCOMPARE(w->cmb_issued_to->currentText(), QStringLiteral("Anil"));
        QCOMPARE(w->cmb_issued_to->count(), 2);
        QCOMPARE(w->cmb_proj_name->count(), 2); // distinct
        QCOMPARE(w->cmb_proj_name->currentText(), QStringLiteral("P1"));
        QCOMPARE(w->dt_issued->date(), QDate::currentDate());
        // The issue button is shown but stays disabled until availability has been checked.
        QVERIFY(!w->cmd_issue_matl->isEnabled());
        QVERIFY(w->cmd_issue_matl->isVisible());
        QVERIFY(!w->txt_units->isEnabled());
        QVERIFY(!w->txt_mat_desc->isEnabled());
        QCOMPARE(w->LV_availability->headers(),
                 (QStringList{"S No", "GRR No", "Qty Available", "Location"}));
        QCOMPARE(w->LV_issues->headers(), (QStringList{"S No", "Material Code", "Qty Rqstd", "Qty Issued"}));
        QVERIFY(msgs->texts().isEmpty());
    }

    void checkAvailabilityListsRowsWithStock()
    {
        seed();
        auto w = open();
        click(w->cmd_avail);
        // G0 has nothing left and is not listed.
        QCOMPARE(texts(w->LV_availability, 1), (QStringList{"G1", "G2", "G3"}));
        QCOMPARE(texts(w->LV_availability, 2), (QStringList{"4", "10", "5"}));
        // A receipt without a location shows a single space.
        QCOMPARE(texts(w->LV_availability, 3), (QStringList{"Rack A", " ", " "}));
        QCOMPARE(texts(w->LV_availability, 0), (QStringList{"1", "2", "3"}));
        QVERIFY(w->cmd_issue_matl->isEnabled());
        // The list keeps the order issues draw in.
        QVERIFY(!w->LV_availability->header()->sectionsClickable());

        // No stock: the list is empty but the button is enabled all the same.
        QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("NUT")));
        QCOMPARE(w->LV_availability->rowCount(), 3); // choosing a material keeps the list
        click(w->cmd_avail);
        // NUT has no receipts, so a fresh check empties the list.
        QCOMPARE(w->LV_availability->rowCount(), 0);
        QVERIFY(w->cmd_issue_matl->isEnabled());
    }

    void issueDrawsInListOrderAndKeepsTheMir()
    {
        seed();
        auto w = open();
        // The MIR date is two days back, so today's issue date is not before it and the stored MIR
        // date can be told apart from today.
        const QDate mirDate = QDate::currentDate().addDays(-2);
        w->dt_mirdt->setDate(mirDate);
        enter(w.get(), QStringLiteral("9"));
        msgs->answer(true);
        // An issue of 9 draws in list order: all 4 from G1, then 5 of G2's 10. G3's 5 is not
        // touched. Each receipt drawn gives one line, and both lines carry the requested 9.
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts(), QStringList{"Confirm Issue of Material"});
        QCOMPARE(msgs->shown.first().kind, ScriptedMessages::Kind::OkCancel);
        QCOMPARE(balance("G1"), 0.0);
        QCOMPARE(balance("G2"), 5.0);
        QCOMPARE(balance("G3"), 5.0);
        QCOMPARE(texts(w->LV_issues, 1), (QStringList{"BOLT", "BOLT"}));
        QCOMPARE(texts(w->LV_issues, 2), (QStringList{"9", "9"}));
        QCOMPARE(texts(w->LV_issues, 3), (QStringList{"4", "5"}));
        QCOMPARE(folder->scalar("SELECT ferm_mirdt FROM matl_issues WHERE ferm_mirno='MIR1'").toDate(), mirDate);
        QCOMPARE(folder->scalar("SELECT ferm_project_id FROM matl_issues").toString(), QStringLiteral("P1"));
        // Both lines are booked to the employee shown on load, with a cost of 0.
        QCOMPARE(folder->scalar("SELECT count(*) FROM mir_grrnos WHERE ferm_issued_to='Anil' AND ferm_cost=0").toInt(), 2);

        // Ready for the next material of the same MIR.
        QVERIFY(!w->cmd_issue_matl->isEnabled());
        QCOMPARE(w->LV_availability->rowCount(), 0);
        QVERIFY(w->txt_item_qty->text().isEmpty());
        QVERIFY(w->txt_issued_qty->text().isEmpty());
        QCOMPARE(w->txt_mirno->text(), QStringLiteral("MIR1"));
        QCOMPARE(w->cmb_mat_code->currentText(), QStringLiteral("BOLT"));
        QCOMPARE(w->cmb_issued_to->currentText(), QStringLiteral("Anil"));

        // A second issue under the same MIR keeps its date and project.
        w->dt_mirdt->setDate(mirDate.addDays(-3));
        // A different date and project are chosen now, yet the single header keeps the first date
        // and P1. The issue of 1 comes from G2, which now holds 5, and adds a third line.
        QVERIFY(Combo::select(w->cmb_proj_name, QStringLiteral("P2")));
        enter(w.get(), QStringLiteral("1"));
        msgs->answer(true);
        click(w->cmd_issue_matl);
        QCOMPARE(folder->scalar("SELECT count(*) FROM matl_issues").toInt(), 1);
        QCOMPARE(folder->scalar("SELECT ferm_mirdt FROM matl_issues").toDate(), mirDate);
        QCOMPARE(folder->scalar("SELECT ferm_project_id FROM matl_issues").toString(), QStringLiteral("P1"));
        QCOMPARE(w->LV_issues->rowCount(), 3);
    }

    // By keyboard alone: from the MIR number, Tab through date and project
    // to the material code and type a code; it replaces the one shown.
    void aCodeTypedAfterTabbingReplacesTheShownOne()
    {
        seed();
        auto w = open();
        w->txt_mirno->setFocus();
        QTest::keyClicks(w->txt_mirno, QStringLiteral("MIR9"));
        // Tab is pressed at most three times (date, project, material) until the code box has
        // focus; QTRY_VERIFY then waits for focus to settle.
        for (int i = 0; i < 3 && !w->cmb_mat_code->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(w->cmb_mat_code->hasFocus());
        // The keys go to whatever has focus, which is the combo's editor, so NUT replaces BOLT.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NUT"));
        QCOMPARE(w->cmb_mat_code->currentText(), QStringLiteral("NUT"));
        // Closed as the user closes it, while the screen is whole: leaving
        // the box picks the material, and closing asks before the typed
        // issue is thrown away.
        msgs->answer(true);
        w->close();
    }

    void cancelWritesNothing()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("3"));
        // Declining the confirmation writes no line and leaves G1 at 4. The entry and the enabled
        // button stay for another try.
        msgs->answer(false);
        click(w->cmd_issue_matl);
        QCOMPARE(lineCount(), 0);
        QCOMPARE(balance("G1"), 4.0);
        QVERIFY(w->cmd_issue_matl->isEnabled());
        QCOMPARE(w->txt_issued_qty->text(), QStringLiteral("3"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row gives the change made after a valid entry, the message expected, and the
        // control that should be left with focus.
        QTest::newRow("issue before MIR") << "early" << "Issue date can not be before MIR date" << "dt_issued";
        QTest::newRow("more than requested")
            << "over" << "Issued Quantity can not be greater than Requested Qunatity" << "txt_issued_qty";
        QTest::newRow("MIR blank") << "nomir" << "MIR No can not be blank" << "txt_mirno";
        QTest::newRow("quantity blank") << "noqty" << "Quantity issued is blank" << "txt_issued_qty";
        QTest::newRow("nothing listed") << "nolist" << "Ensure availability of material in stock" << "cmd_avail";
        QTest::newRow("material changed after the check")
            << "changed" << "The availability shown is for material BOLT. Please check availability of NUT again"
            << "cmd_avail";
        QTest::newRow("half more than listed")
            << "short" << "Available quantity is insufficient - reduce issue quantity" << "txt_issued_qty";
    }
    void refusals()
    {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        seed();
        auto w = open();
        // An issue of 6 would pass as entered, 4 from G1 and 2 from G2; each branch below breaks
        // one rule.
        enter(w.get(), QStringLiteral("6"));
        if (what == "early")
            w->dt_issued->setDate(w->dt_mirdt->date().addDays(-1));
        else if (what == "over") {
            w->txt_item_qty->setText(QStringLiteral("5"));
        } else if (what == "nomir")
            w->txt_mirno->setText(QStringLiteral("  "));
        else if (what == "noqty")
            w->txt_issued_qty->clear();
        else if (what == "nolist") {
            // Checking NUT gives an empty list.
            QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("NUT")));
            click(w->cmd_avail);
        } else if (what == "changed")
            QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("NUT")));
        else if (what == "short") {
            // 19.5 is half more than the 4 + 10 + 5 = 19 listed.
            w->txt_item_qty->setText(QStringLiteral("20"));
            w->txt_issued_qty->setText(QStringLiteral("19.5"));
        }
        // Focus is put on the MIR box first, so in every row but the blank-MIR one the focus check
        // proves that the refusal moved focus.
        w->txt_mirno->setFocus();
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts(), QStringList{message});
        // Each refusal is an information box, and neither a header nor a line is written.
        QCOMPARE(msgs->shown.first().icon, MsgIcon::Information);
        QVERIFY(hasFocus(w.get(), focus.toLatin1().constData()));
        QCOMPARE(lineCount(), 0);
        QCOMPARE(folder->scalar("SELECT count(*) FROM matl_issues").toInt(), 0);
    }

    void noProjectRefusesTheIssue()
    {
        // With no projects the list is empty, and the issue is refused.
        seed(false);
        auto w = open();
        QCOMPARE(w->cmb_proj_name->count(), 0);
        enter(w.get(), QStringLiteral("1"));
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts(), QStringList{"Project Name is blank"});
        QVERIFY(hasFocus(w.get(), "cmb_proj_name"));
        QCOMPARE(lineCount(), 0);
    }

    void edgeQuantities_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QList<double>>("balances"); // G1, G2, G3 after
        QTest::addColumn<int>("lines");
        // 19 is every unit listed, 4 + 10 + 5, so each receipt ends at 0 with one line each. 0
        // changes no balance but still writes one line, against G1.
        QTest::newRow("all that is listed") << "19" << QList<double>{0, 0, 0} << 3;
        QTest::newRow("nothing") << "0" << QList<double>{4, 10, 5} << 1;
    }
    void edgeQuantities()
    {
        QFETCH(QString, qty);
        QFETCH(QList<double>, balances);
        QFETCH(int, lines);
        seed();
        auto w = open();
        enter(w.get(), qty);
        msgs->answer(true);
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts(), QStringList{"Confirm Issue of Material"});
        QCOMPARE(balance("G1"), balances.at(0));
        QCOMPARE(balance("G2"), balances.at(1));
        QCOMPARE(balance("G3"), balances.at(2));
        // G0 holds nothing and is never drawn from.
        QCOMPARE(balance("G0"), 0.0);
        QCOMPARE(lineCount(), lines);
        QCOMPARE(folder->scalar("SELECT ferm_grrno FROM mir_grrnos ORDER BY id LIMIT 1").toString(), QStringLiteral("G1"));
    }

    void sameDayIsAccepted()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("2"));
        // The dates are set after the availability check. Equal MIR and issue dates pass; only an
        // issue date before the MIR date is refused.
        w->dt_mirdt->setDate(QDate(2026, 5, 4));
        w->dt_issued->setDate(QDate(2026, 5, 4));
        msgs->answer(true);
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts(), QStringList{"Confirm Issue of Material"});
        QCOMPARE(lineCount(), 1);
    }

    void stockTakenByAnotherWindowIsNotIssued()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("9"));
        // Another program issues from G2 after this one checked availability
        // (no news of it reaches this window).
        {
            // Blocking StockEvents' signals keeps this window from hearing of the other issue, so
            // its list still shows 10 on G2.
            const QSignalBlocker otherProgram(StockEvents::instance());
            issueElsewhere(QStringLiteral("G2"), 8);
        }
        msgs->answer(true);
        // 9 needs 4 from G1 and 5 from G2, but G2 now has only 2. The issue fails after
        // confirmation and writes nothing, not even G1's 4. The one line left is the other desk's.
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts().size(), 2);
        QVERIFY(msgs->texts().at(1).contains(QStringLiteral("Nothing was issued")));
        QCOMPARE(balance("G1"), 4.0);
        QCOMPARE(balance("G2"), 2.0);
        QCOMPARE(lineCount(), 1);
        QCOMPARE(folder->scalar("SELECT count(*) FROM matl_issues WHERE ferm_mirno='MIR1'").toInt(), 0);
        // The stale list is gone; a fresh check shows what is left.
        QCOMPARE(w->LV_availability->rowCount(), 0);
        QVERIFY(!w->cmd_issue_matl->isEnabled());
        QCOMPARE(w->txt_issued_qty->text(), QStringLiteral("9"));
        QVERIFY(hasFocus(w.get(), "cmd_avail"));
    }

    void mirNumberShowsItsLines()
    {
        seed();
        // OLD has one NUT line, requested 3 and issued 2; OTHER has one BOLT line of 1. Both lines
        // draw on G1.
        folder->exec(QStringLiteral("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_mir_qty, "
                                    "ferm_issued_qty) VALUES ('OLD', 'G1', 'NUT', 3, 2), ('OTHER', 'G1', 'BOLT', 1, 1)"));
        // The stock those lines took.
        folder->exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_qty_recd, ferm_qty_accepted, "
                                    "ferm_balance_qty) VALUES ('G1', 'NUT', 2, 2, 0)"));
        // Raising G1's BOLT received to 5 accounts for its 4 left plus OTHER's 1 issued.
        folder->exec(QStringLiteral("UPDATE matl_receipts SET ferm_qty_recd=5, ferm_qty_accepted=5 WHERE ferm_grrno='G1' "
                                    "AND ferm_mat_code='BOLT'"));
        auto w = open();
        w->txt_mirno->setFocus();
        w->txt_mirno->setText(QStringLiteral("OLD"));
        // Focus moving to another box is what loads the lines of the typed MIR.
        w->txt_issued_qty->setFocus(); // leaving the MIR number
        QCOMPARE(texts(w->LV_issues, 1), QStringList{"NUT"});
        QCOMPARE(texts(w->LV_issues, 2), QStringList{"3"});
        QCOMPARE(texts(w->LV_issues, 3), QStringList{"2"});
        w->txt_mirno->setText(QStringLiteral("OTHER"));
        // A mouse click into the MIR box also reloads the lines, here those of OTHER.
        QTest::mouseClick(w->txt_mirno, Qt::LeftButton);
        QCOMPARE(texts(w->LV_issues, 1), QStringList{"BOLT"});
    }

    void issueButtonByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Administrator") << "Administrator" << true;
        QTest::newRow("Stores Staff") << "Stores Staff" << true;
        QTest::newRow("Production Staff") << "Production Staff" << false;
        QTest::newRow("Purchase Staff") << "Purchase Staff" << false;
    }
    void issueButtonByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, shown);
        seed();
        Session::setRole(role);
        auto w = open();
        // Availability is checked first, so the button would be enabled. Whether it is shown then
        // depends on the role alone, while the availability button is shown for every role.
        click(w->cmd_avail);
        QCOMPARE(w->cmd_issue_matl->isVisible(), shown);
        QCOMPARE(w->cmd_avail->isVisible(), true);
    }

    void escapeKeepsTheEntry()
    {
        seed();
        auto w = open();
        w->txt_mirno->setFocus();
        QTest::keyClicks(w->txt_mirno, QStringLiteral("MIR9"));
        // A stray Esc asks before throwing the typed MIR away; No keeps it.
        msgs->answer(false);
        QTest::keyClick(w->txt_mirno, Qt::Key_Escape);
        QCOMPARE(msgs->texts().size(), 1);
        QVERIFY(w->isVisible());
        QCOMPARE(w->txt_mirno->text(), QStringLiteral("MIR9"));
    }

    void decimalBoxFiltersKeys()
    {
        seed();
        auto w = open();
        w->txt_issued_qty->setFocus();
        // "1a.5.-2" becomes "1.52": the letter, the second point and the minus sign are refused.
        QTest::keyClicks(w->txt_issued_qty, QStringLiteral("1a.5.-2"));
        QCOMPARE(w->txt_issued_qty->text(), QStringLiteral("1.52"));
        QCOMPARE(w->txt_issued_qty->maxLength(), 8);
        // The request box takes what is typed.
        w->txt_item_qty->setFocus();
        QTest::keyClicks(w->txt_item_qty, QStringLiteral("5 pcs"));
        QCOMPARE(w->txt_item_qty->text(), QStringLiteral("5 pcs"));
    }

    // A later issue under a known MIR is booked to its project and date: the
    // screen shows them, fixed, as soon as the number is recognised.
    void knownMirShowsWhereTheIssueGoes()
    {
        seed();
        // MIR7 already has a header with its own date and project P2.
        folder->exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES ('MIR7', ?, 'P2')"),
                     {QDate(2026, 4, 1)});
        auto w = open();
        // P1 is chosen first, so a switch to P2 proves that the header's project was loaded.
        QVERIFY(Combo::select(w->cmb_proj_name, QStringLiteral("P1")));
        w->txt_mirno->setFocus();
        QTest::keyClicks(w->txt_mirno, QStringLiteral("MIR7"));
        // Tabbing out of the MIR box makes the screen recognise MIR7.
        QTest::keyClick(w->txt_mirno, Qt::Key_Tab);
        QCOMPARE(w->dt_mirdt->date(), QDate(2026, 4, 1));
        QCOMPARE(w->cmb_proj_name->currentText(), QStringLiteral("P2"));
        QVERIFY(!w->dt_mirdt->isEnabled());
        QVERIFY(!w->cmb_proj_name->isEnabled());

        QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("BOLT")));
        w->txt_item_qty->setText(QStringLiteral("3"));
        QTest::keyClicks(w->txt_issued_qty, QStringLiteral("3"));
        click(w->cmd_avail);
        // The issue date is a day after MIR7's date, so it is not refused as early.
        w->dt_issued->setDate(QDate(2026, 4, 2));
        msgs->answer(true);
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts(), QStringList{"Confirm Issue of Material"});
        // Still one header: the new line is booked under the existing MIR7 header.
        QCOMPARE(folder->scalar("SELECT count(*) FROM matl_issues").toInt(), 1);
        QCOMPARE(folder->scalar("SELECT ferm_mirno FROM mir_grrnos").toString(), QStringLiteral("MIR7"));
        QCOMPARE(texts(w->LV_issues, 1), QStringList{"BOLT"});

        // A new number is free to take its own date and project again.
        w->txt_mirno->setFocus();
        w->txt_mirno->selectAll();
        // MIR8 has no header, so leaving the box enables the date and project again.
        QTest::keyClicks(w->txt_mirno, QStringLiteral("MIR8"));
        QTest::keyClick(w->txt_mirno, Qt::Key_Tab);
        QVERIFY(w->dt_mirdt->isEnabled());
        QVERIFY(w->cmb_proj_name->isEnabled());
    }

    // A code typed that the master does not know is said to be unknown, and
    // the previous material's description does not stay beside it.
    void checkingAnUnknownMaterialSaysSo()
    {
        seed();
        auto w = open();
        QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("BOLT")));
        click(w->cmd_avail);
        QCOMPARE(w->txt_mat_desc->text(), QStringLiteral("Bolt M8x40"));
        QCOMPARE(w->LV_availability->rowCount(), 3);
        w->cmb_mat_code->lineEdit()->setFocus();
        w->cmb_mat_code->lineEdit()->selectAll();
        // BOLTX is typed into the combo's editor over the selected text, so no list entry matches.
        QTest::keyClicks(w->cmb_mat_code->lineEdit(), QStringLiteral("BOLTX"));
        click(w->cmd_avail);
        QCOMPARE(msgs->texts(), QStringList{"Material Code BOLTX does not exist. Please choose a material from the list"});
        QCOMPARE(w->txt_mat_desc->text(), QString());
        QCOMPARE(w->txt_units->text(), QString());
        // The BOLT rows shown before are cleared and the issue button is disabled, so nothing can
        // be issued against another material's rows.
        QCOMPARE(w->LV_availability->rowCount(), 0);
        QVERIFY(!w->cmd_issue_matl->isEnabled());
        QVERIFY(hasFocus(w.get(), "cmb_mat_code"));
    }

    void issueDatedFarAheadAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("kept") << true;
        QTest::newRow("dropped") << false;
    }
    void issueDatedFarAheadAsksFirst()
    {
        QFETCH(bool, yes);
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("3"));
        const QDate date = QDate::currentDate().addYears(2);
        w->dt_issued->setDate(date);
        // The first answer goes to the date question. On yes, a second yes confirms the issue
        // itself; on no, nothing is written.
        msgs->answer(yes);
        if (yes)
            msgs->answer(true);
        click(w->cmd_issue_matl);
        QCOMPARE(msgs->texts().first(), QStringLiteral("The issue date %1 is more than a year ahead. Is that right?")
                                            .arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(lineCount(), yes ? 1 : 0);
    }

    // The availability list follows stock moved by another window: it is
    // what the next issue draws from.
    void availabilityFollowsOtherWindows()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("3"));
        QCOMPARE(texts(w->LV_availability, 2), (QStringList{"4", "10", "5"}));
        // Another desk takes all 4 from G1, this time with signals not blocked, and G1 drops out
        // of the list.
        issueElsewhere(QStringLiteral("G1"), 4);
        QCOMPARE(texts(w->LV_availability, 1), (QStringList{"G2", "G3"}));
        {
            MaterialReceipts receipts(folder->db());
            ReceiptEntry r;
            r.poNo = QStringLiteral("PO1");
            r.poDate = r.receiptDate = QDate(2026, 5, 2);
            r.grrNo = QStringLiteral("G4");
            r.matCode = QStringLiteral("BOLT");
            r.qtyRecd = r.qtyAccepted = QStringLiteral("6");
            r.rate = QStringLiteral("1");
            // The new receipt G4 of 6 BOLT is added to the list after G2 and G3.
            QCOMPARE(receipts.save(r, receipts.resolve(r)), MaterialReceipts::Outcome::Saved);
        }
        QCOMPARE(texts(w->LV_availability, 2), (QStringList{"10", "5", "6"}));
        QVERIFY(w->cmd_issue_matl->isEnabled());
        // Other materials leave the list alone; the MIR shown lists its lines.
        msgs->answer(true);
        // The 3 are drawn from G2, now first in the list: 10 − 3 = 7. LV_issues lists only MIR1's
        // line, not MIR9's.
        click(w->cmd_issue_matl);
        QCOMPARE(balance("G2"), 7.0);
        QCOMPARE(texts(w->LV_issues, 3), QStringList{"3"});
    }
};

QTEST_MAIN(TestFrmIssues)
#include "tst_frm_issues.moc"
