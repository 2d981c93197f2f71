/*
 * Tests the Material Returns screen, frm_returns, against a new TestFolder database for each test.
 * Most tests build their data with seed(). init and cleanup give each test slot its own folder and
 * ScriptedMessages, and cleanup checks the stock invariant before dropping them. Tests drive the
 * screen by its control names through ScreenDriver and Combo, and answer its questions through
 * ScriptedMessages. They then read mir_grrnos, matl_receipts and ferm_returns directly, to check
 * how a save moved stock between the issue line and the receipt shelf. The MIR → GRR → material
 * cascade of combos, the refusals and where they put focus are the main things checked.
 */
#include "widgets/combo.h"
#include "db/db.h"
#include "widgets/listview.h"
#include "base/session.h"
#include "stores/frm_returns.h"
#include "stores/materialissues.h"
#include "support/fixtures.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"
#include "admin/userslogic.h"
#include "shell/staffdirectory.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

// "Material Returns" driven by its control names. The fixture: employees Ravi
// and Anil; BOLT received on G1 (10 accepted) and G2 (4 accepted), NUT on G1
// (6 accepted); MIR1 issued 12 BOLT (10 from G1, 2 from G2) and 5 NUT.
static QStringList texts(QComboBox *c)
{
    // Collects the item texts in list order, so that a combo's whole set of choices can be
    // compared in one QCOMPARE.
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

class TestFrmReturns : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // Holds the scripted answers and the messages the screen showed; init makes a new one for each
    // test.
    std::unique_ptr<ScriptedMessages> msgs;
    // Used as both the MIR date and the issue date of every fixture issue, including MIR2 in
    // choicesFollowIssuesSavedElsewhere.
    const QDate issuedOn{2026, 4, 1};

    // Received, accepted and balance are all set to qty, so each receipt starts with its whole
    // quantity on the shelf.
    void addReceipt(const QString &grr, const QString &mat, double qty)
    {
        Fixtures::add(*folder, Fixtures::Receipt{.grr = grr, .material = mat, .received = qty, .accepted = qty,
                                                 .balance = qty});
    }

    // Issues under MIR1 for project P1 to Ravi, with requested and issued both set to qty. The
    // draw follows the availability list of the material. A failing QCOMPARE here returns from
    // this helper only, so the caller carries on.
    void issue(const QString &mat, const QString &qty)
    {
        MaterialIssues issues(folder->db());
        IssueEntry e{QStringLiteral("MIR1"), issuedOn, QStringLiteral("P1"), mat, qty, qty, QStringLiteral("Ravi"),
                     issuedOn};
        const auto listed = issues.availability(mat);
        QCOMPARE(issues.issue(e, listed), MaterialIssues::Outcome::Issued);
    }

    // Worked stock after seeding: BOLT 12 takes G1's 10 and 2 of G2's 4, leaving G1 BOLT at 0 and
    // G2 BOLT at 2. NUT 5 comes from G1's 6, leaving 1 there with 5 issued.
    void seed()
    {
        // NUT is inserted before BOLT, yet the load test expects BOLT as the first material listed
        // for G1.
        folder->exec(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES "
                                    "('NUT', 'Hex nut M8'), ('BOLT', 'Bolt M8x40')"));
        // Ravi, with the lower id, is the employee cmb_ret_by shows when the screen opens.
        folder->exec(QStringLiteral("INSERT INTO emp_table (ferm_empid, ferm_emp_name) VALUES (1, 'Ravi'), (2, 'Anil')"));
        addReceipt(QStringLiteral("G1"), QStringLiteral("BOLT"), 10);
        addReceipt(QStringLiteral("G2"), QStringLiteral("BOLT"), 4);
        addReceipt(QStringLiteral("G1"), QStringLiteral("NUT"), 6);
        issue(QStringLiteral("BOLT"), QStringLiteral("12"));
        issue(QStringLiteral("NUT"), QStringLiteral("5"));
    }

    // The returned pointer owns the shown screen, so the screen goes away at the end of the test.
    std::unique_ptr<frm_returns> open()
    {
        auto w = std::make_unique<frm_returns>();
        show(w.get());
        return w;
    }

    // True when focus is on the named control or on a child of it. For example, an editable
    // combo's line edit counts as the combo. Returns false when nothing in the window has focus.
    static bool hasFocus(QWidget *w, const char *name)
    {
        QWidget *f = w->focusWidget();
        QWidget *c = control<QWidget>(w, name);
        return f && (f == c || c->isAncestorOf(f));
    }

    // Keyed on both GRR and material because G1 holds BOLT and NUT in separate rows.
    double balance(const QString &grr, const QString &mat)
    {
        return folder->scalar(QStringLiteral("SELECT ferm_balance_qty FROM matl_receipts WHERE ferm_grrno=? "
                                             "AND ferm_mat_code=?"),
                              {grr, mat})
            .toDouble();
    }
    // The issued quantity on MIR1's line for that receipt and material; a saved return lowers it
    // by the returned amount.
    double issued(const QString &grr, const QString &mat)
    {
        return folder->scalar(QStringLiteral("SELECT ferm_issued_qty FROM mir_grrnos WHERE ferm_grrno=? "
                                             "AND ferm_mat_code=?"),
                              {grr, mat})
            .toDouble();
    }
    int returnCount() { return folder->scalar(QStringLiteral("SELECT count(*) FROM ferm_returns")).toInt(); }

    // A return of `qty` of NUT from G1 under `mrn`.
    static void enter(frm_returns *w, const QString &mrn, const QString &qty)
    {
        // MIR, GRR and material are chosen in that order because each choice refills the combo
        // after it.
        w->txt_mrn->setText(mrn);
        QVERIFY(Combo::select(w->cmb_mirno, QStringLiteral("MIR1")));
        QVERIFY(Combo::select(w->cmb_grrno, QStringLiteral("G1")));
        QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("NUT")));
        w->txt_qty->setText(qty);
    }

private slots:
    // The program hands the users' reader over when it registers admin.
    void initTestCase() { StaffDirectory::provide(&UsersLogic::employeeNames); }

    // No role is set, so each test opens the screen without a role left over from an earlier one.
    void init()
    {
        Session::setRole(QString());
        folder = std::make_unique<TestFolder>();
        msgs = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        // Runs before folder is reset, because the check needs the database.
        VERIFY_STOCK_INVARIANT(folder->db());
        msgs.reset();
        folder.reset();
    }

    void loadFillsTheCascadeAndRenamesLabels()
    {
        seed();
        // Clearing these three labels first leaves each old label with only the new text inserted
        // below.
        folder->exec(QStringLiteral("DELETE FROM fmrp_lables WHERE old_label IN ('GRR No', 'MRN No', 'MIR No')"));
        folder->exec(QStringLiteral("INSERT INTO fmrp_lables (old_label, new_label) VALUES ('GRR No', 'Rcpt'), "
                                    "('MRN No', 'Ret No'), ('MIR No', 'Req No')"));
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Material Returns"));
        // Label1 to Label3 show the replacement texts from fmrp_lables rather than the defaults.
        QCOMPARE(control<QLabel>(w.get(), "Label1")->text(), QStringLiteral("Ret No"));
        QCOMPARE(control<QLabel>(w.get(), "Label2")->text(), QStringLiteral("Req No"));
        QCOMPARE(control<QLabel>(w.get(), "Label3")->text(), QStringLiteral("Rcpt"));
        QCOMPARE(w->txt_mrn->maxLength(), 25);
        QCOMPARE(w->txt_mrn->toolTip(), QStringLiteral("Material Return Note Number"));
        QCOMPARE(w->cmb_mirno->toolTip(), QStringLiteral("Material Issue Requisition Number"));
        QCOMPARE(w->cmb_grrno->toolTip(), QStringLiteral("Goods Receipt Register Number"));
        QCOMPARE(w->txt_qty->maxLength(), 8);
        QCOMPARE(w->dt_retdt->date(), QDate::currentDate());
        // Ravi is the first employee, so he is the default returner.
        QCOMPARE(w->cmb_ret_by->currentText(), QStringLiteral("Ravi"));
        QCOMPARE(w->cmd_save->text(), QStringLiteral("q"));
        QVERIFY(!w->txt_mat_desc->isEnabled());
        // The first MIR cascades into its first receipt and that receipt's materials.
        QCOMPARE(w->cmb_mirno->currentText(), QStringLiteral("MIR1"));
        // MIR1 drew BOLT from G1 and G2, so both receipts are offered.
        QCOMPARE(w->cmb_grrno->count(), 2);
        QCOMPARE(w->cmb_grrno->currentText(), QStringLiteral("G1"));
        // G1 gave both BOLT and NUT under MIR1, so both materials are offered for it.
        QCOMPARE(w->cmb_mat_code->count(), 2);
        QCOMPARE(w->cmb_mat_code->itemText(0), QStringLiteral("BOLT"));
        QCOMPARE(w->txt_mat_desc->toPlainText(), QStringLiteral("Bolt M8x40"));
        QCOMPARE(w->LV_returns->headers(),
                 (QStringList{"S No", "MRN No", "MIR NO", "GRR NO", "Matl Code", "Quantity Returned", "Date Returned",
                              "Returned By"}));
        QVERIFY(!w->LV_returns->header()->sectionsClickable());
    }

    void choosingAReceiptRefillsTheMaterials()
    {
        seed();
        auto w = open();
        QVERIFY(Combo::select(w->cmb_grrno, QStringLiteral("G2")));
        // Only BOLT was issued from G2, so the material list shrinks to one.
        QCOMPARE(w->cmb_mat_code->count(), 1);
        QCOMPARE(w->cmb_mat_code->currentText(), QStringLiteral("BOLT"));
        QVERIFY(Combo::select(w->cmb_grrno, QStringLiteral("G1")));
        QVERIFY(Combo::select(w->cmb_mat_code, QStringLiteral("NUT")));
        // The read-only description follows the chosen material.
        QCOMPARE(w->txt_mat_desc->toPlainText(), QStringLiteral("Hex nut M8"));
    }

    void saveReturnsStockAndShowsTheMrn()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("MRN7"), QStringLiteral("3"));
        w->dt_retdt->setDate(QDate(2026, 4, 3));
        QVERIFY(Combo::select(w->cmb_ret_by, QStringLiteral("Anil")));
        msgs->answer(true);
        click(w->cmd_save);
        QCOMPARE(msgs->texts(), QStringList{"Are you sure to save this return of material?"});
        QCOMPARE(msgs->shown.first().kind, ScriptedMessages::Kind::YesNo);
        // NUT had 5 issued from G1 and 1 left on the shelf. Returning 3 gives 5 − 3 = 2 issued and
        // 1 + 3 = 4 on the shelf.
        QCOMPARE(issued("G1", "NUT"), 2.0);
        QCOMPARE(balance("G1", "NUT"), 4.0);
        QCOMPARE(balance("G1", "BOLT"), 0.0); // same GRR number, other material
        // A save clears the MRN and quantity for the next return, and lists the saved row with its
        // date as dd/MM/yyyy.
        QCOMPARE(w->txt_mrn->text(), QString());
        QCOMPARE(w->txt_qty->text(), QString());
        QCOMPARE(w->LV_returns->rowCount(), 1);
        QCOMPARE(w->LV_returns->rowTexts(0),
                 (QStringList{"1", "MRN7", "MIR1", "G1", "NUT", "3", "03/04/2026", "Anil"}));
    }

    void leavingTheMrnShowsItsReturns()
    {
        seed();
        // The return row is written straight to the table, so only the MRN lookup can make it
        // appear on screen.
        folder->exec(QStringLiteral("INSERT INTO ferm_returns (ferm_mrn, ferm_mirno, ferm_grrno, ferm_mat_code, ferm_qty, "
                                    "ferm_ret_dt, ferm_ret_by) VALUES ('MRN3', 'MIR1', 'G2', 'BOLT', 1.5, ?, 'Ravi')"),
                     {QDate(2026, 4, 5)});
        auto w = open();
        w->txt_mrn->setFocus();
        QTest::keyClicks(w->txt_mrn, QStringLiteral("MRN3"));
        // Moving focus away from the MRN box is what loads that MRN's returns into the list.
        w->txt_qty->setFocus();
        QCOMPARE(w->LV_returns->rowCount(), 1);
        QCOMPARE(w->LV_returns->rowTexts(0),
                 (QStringList{"1", "MRN3", "MIR1", "G2", "BOLT", "1.5", "05/04/2026", "Ravi"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("mrn");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An MRN of spaces counts as blank, and it is reported before the empty quantity.
        QTest::newRow("mrn blank") << "  " << "" << "MRN box is blank" << "txt_mrn";
        QTest::newRow("quantity blank") << "MRN1" << "" << "Quantity Returned is blank" << "txt_qty";
        // G1 issued only 5 NUT, so 6 is refused.
        QTest::newRow("more than issued") << "MRN1" << "6" << "Quantity being returned is more than issued quantity"
                                          << "txt_qty";
    }
    void refusals()
    {
        QFETCH(QString, mrn);
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        seed();
        auto w = open();
        enter(w.get(), mrn, qty);
        click(w->cmd_save);
        QCOMPARE(msgs->texts(), QStringList{message});
        // Refusals use the information icon and send focus to the control at fault.
        QCOMPARE(msgs->shown.first().icon, MsgIcon::Information);
        QVERIFY(hasFocus(w.get(), focus.toLatin1().constData()));
        QCOMPARE(returnCount(), 0);
        // Nothing is written: no return row, and MIR1's NUT line still shows 5 issued.
        QCOMPARE(issued("G1", "NUT"), 5.0);
        QCOMPARE(w->txt_qty->text(), qty); // nothing typed is lost
    }

    void returningExactlyTheIssueIsAccepted()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("MRN1"), QStringLiteral("5"));
        msgs->answer(true);
        click(w->cmd_save);
        QCOMPARE(msgs->texts(), QStringList{"Are you sure to save this return of material?"});
        // Returning the full 5 is allowed, so only more than the issue is refused. Issued falls to
        // 0 and the shelf goes from 1 to 6.
        QCOMPARE(issued("G1", "NUT"), 0.0);
        QCOMPARE(balance("G1", "NUT"), 6.0);
    }

    void answeringNoChangesNothing()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("MRN1"), QStringLiteral("3"));
        // Answering No to the confirmation must leave the tables and the typed values alone.
        msgs->answer(false);
        click(w->cmd_save);
        QCOMPARE(msgs->texts(), QStringList{"Are you sure to save this return of material?"});
        QCOMPARE(returnCount(), 0);
        QCOMPARE(issued("G1", "NUT"), 5.0);
        QCOMPARE(balance("G1", "NUT"), 1.0);
        QCOMPARE(w->txt_mrn->text(), QStringLiteral("MRN1"));
        QCOMPARE(w->txt_qty->text(), QStringLiteral("3"));
    }

    void aSecondSaveUnderTheMrnIsRefused()
    {
        seed();
        auto w = open();
        enter(w.get(), QStringLiteral("MRN1"), QStringLiteral("2"));
        msgs->answer(true);
        click(w->cmd_save);
        // Clears the first save's confirmation so that the next comparison sees only the second
        // save's messages.
        msgs->clear();
        // The MRN and quantity have to be entered again because the first save cleared them.
        enter(w.get(), QStringLiteral("MRN1"), QStringLiteral("1"));
        click(w->cmd_save);
        QCOMPARE(msgs->texts(),
                 QStringList{"A return is already recorded under MRN No MRN1. Please enter a new MRN No"});
        QVERIFY(hasFocus(w.get(), "txt_mrn"));
        QCOMPARE(returnCount(), 1);
        // Stock stays where the first return of 2 left it: 5 − 2 issued and 1 + 2 on the shelf.
        QCOMPARE(issued("G1", "NUT"), 3.0);
        QCOMPARE(balance("G1", "NUT"), 3.0);
    }

    void withoutIssuesEverythingIsEmpty()
    {
        // Only an employee is present, with no receipts or issues, so the cascade has nothing to
        // offer.
        folder->exec(QStringLiteral("INSERT INTO emp_table (ferm_empid, ferm_emp_name) VALUES (1, 'Ravi')"));
        auto w = open();
        QCOMPARE(w->cmb_mirno->count(), 0);
        QCOMPARE(w->cmb_grrno->count(), 0);
        QCOMPARE(w->cmb_mat_code->count(), 0);
        w->txt_mrn->setText(QStringLiteral("MRN1"));
        w->txt_qty->setText(QStringLiteral("1"));
        click(w->cmd_save);
        // MRN and quantity are filled in, so the blank MIR is the check that fires.
        QCOMPARE(msgs->texts(), QStringList{"MIR No is blank"});
        QVERIFY(hasFocus(w.get(), "cmb_mirno"));
        QCOMPARE(returnCount(), 0);
    }

    void quantityBoxTakesOnlyADecimal()
    {
        seed();
        auto w = open();
        w->txt_qty->setFocus();
        // Traced keystrokes: 1 kept, a dropped, the first dot kept, 2 kept, the second dot
        // dropped, 5 kept, minus dropped, giving 1.25.
        QTest::keyClicks(w->txt_qty, QStringLiteral("1a.2.5-"));
        QCOMPARE(w->txt_qty->text(), QStringLiteral("1.25"));
    }

    // Issues saved in another window show up in the choices at once; what
    // was chosen stays chosen.
    void choicesFollowIssuesSavedElsewhere()
    {
        seed();
        // G3 gets 2 NUT with nothing issued from it yet, so G3 is not among MIR1's receipts at
        // first.
        addReceipt(QStringLiteral("G3"), QStringLiteral("NUT"), 2);
        auto w = open();
        enter(w.get(), QStringLiteral("R1"), QStringLiteral("1"));
        QCOMPARE(texts(w->cmb_mirno), QStringList{"MIR1"});
        QCOMPARE(texts(w->cmb_grrno), (QStringList{"G1", "G2"}));

        // A separate MaterialIssues on the same database stands in for the other window. BOLT has
        // 2 left on G2, so MIR2's single BOLT comes from there.
        MaterialIssues issues(folder->db());
        IssueEntry e{QStringLiteral("MIR2"), issuedOn, QStringLiteral("P1"), QStringLiteral("BOLT"), QStringLiteral("1"),
                     QStringLiteral("1"), QStringLiteral("Anil"), issuedOn};
        QCOMPARE(issues.issue(e, issues.availability(e.matCode)), MaterialIssues::Outcome::Issued);
        QCOMPARE(texts(w->cmb_mirno), (QStringList{"MIR1", "MIR2"}));
        // MIR1 takes the last NUT from G1, then from G3.
        issue(QStringLiteral("NUT"), QStringLiteral("2"));
        // MIR1 now has NUT from G3 too, and G3 joins its receipt list without the screen being
        // reopened.
        QCOMPARE(texts(w->cmb_grrno), (QStringList{"G1", "G2", "G3"}));
        // The refresh keeps the current MIR, GRR and material choices, and the typed quantity.
        QCOMPARE(w->cmb_mirno->currentText(), QStringLiteral("MIR1"));
        QCOMPARE(w->cmb_grrno->currentText(), QStringLiteral("G1"));
        QCOMPARE(w->cmb_mat_code->currentText(), QStringLiteral("NUT"));
        QCOMPARE(w->txt_qty->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestFrmReturns)
#include "tst_frm_returns.moc"
