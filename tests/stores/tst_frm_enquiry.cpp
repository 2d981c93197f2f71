/*
 * Drives the stock enquiry screen through its named controls and checks what it shows against a
 * small stores folder built for each test. The tests cover the stock and on-order figures of the
 * current material, the keyword search that first reads the material master and then narrows its
 * own result, picking a material by double-click, sorting by header, and figures that follow
 * receipts and issues saved through MaterialReceipts and MaterialIssues. Each test creates its
 * TestFolder before opening the screen, and the screen fills its drop-down when it opens.
 * ScriptedMessages collects any message box, so a test can check that none was shown.
 */
#include "widgets/listview.h"
#include "stores/frm_enquiry.h"
#include "support/fixtures.h"
#include "support/screendriver.h"
#include "stores/materialissues.h"
#include "stores/materialreceipts.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QtTest/QTest>
#include <memory>

using namespace ScreenDriver;

class TestFrmEnquiry : public QObject
{
    Q_OBJECT

    struct Screen
    {
        // Tests declare the Screen after their TestFolder, so the screen is destroyed before the
        // folder it reads.
        std::unique_ptr<frm_enquiry> w;
        QComboBox *code;
        QLineEdit *qty, *poQty, *search;
        QPushButton *searchButton;
        ListView *list;

        // Selecting all before typing makes the word replace whatever the box held. An empty word
        // is sent as one Backspace, which deletes that selection and leaves the box empty. byEnter
        // chooses between Return in the box and a click on the search button, so both routes are
        // exercised.
        void find(const QString &word, bool byEnter = true)
        {
            search->setFocus();
            search->selectAll();
            if (word.isEmpty())
                QTest::keyClick(search, Qt::Key_Backspace);
            else
                QTest::keyClicks(search, word);
            if (byEnter)
                QTest::keyClick(search, Qt::Key_Return);
            else
                click(searchButton);
        }
        // Both boxes are returned as text, so an empty box stays distinct from "0".
        QStringList figures() const { return {qty->text(), poQty->text()}; }
    };

    // Each control is looked up by object name; the Screen is returned with its unique_ptr moved
    // out.
    static Screen open()
    {
        Screen s;
        s.w = std::make_unique<frm_enquiry>();
        show(s.w.get());
        QWidget *w = s.w.get();
        s.code = control<QComboBox>(w, "cmb_mat_code");
        s.qty = control<QLineEdit>(w, "txt_qty");
        s.poQty = control<QLineEdit>(w, "txt_po_qty");
        s.search = control<QLineEdit>(w, "txt_search");
        s.searchButton = control<QPushButton>(w, "cmd_search");
        s.list = control<ListView>(w, "LV_matl");
        return s;
    }

    static void material(TestFolder &f, const QString &code, const QString &desc)
    {
        f.exec("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)", {code, desc});
    }
    // Received and accepted are set equal and the balance is given separately, so received less
    // balance is what has gone out of the receipt.
    static void receipt(TestFolder &f, const QString &grr, const QString &po, const QString &mat, double recd,
                        double balance)
    {
        Fixtures::add(f, Fixtures::Receipt{.grr = grr, .material = mat, .received = recd, .accepted = recd,
                                           .balance = balance, .po = po});
    }
    static void orderLine(TestFolder &f, const QString &po, const QString &mat, double qty)
    {
        f.exec("INSERT INTO po_items (ferm_po_no, ferm_mat_code, ferm_item_qty) VALUES (?,?,?)", {po, mat, qty});
    }

    // ZINC has stock 10 and 3 on order; BOLT nothing at all; PIPE stock
    // used up and an order over-received.
    static void stores(TestFolder &f)
    {
        material(f, "ZINC", "Zinc ingot");
        material(f, "BOLT", "Bolt M8 steel");
        material(f, "PIPE", "Steel pipe 2in");
        // ZINC's stock is the sum of its balances, 4 + 0 + 6 = 10. The expected 3 on order is P1's
        // 10 and P2's 5 ordered, less the 12 received on P1. G2's 6 came on P3, which has no order
        // line, and is not taken off. PIPE works out the same way to 10 − 12 = −2.
        receipt(f, "Opening Balance", QString(), "ZINC", 4, 4);
        receipt(f, "G1", "P1", "ZINC", 12, 0);
        receipt(f, "G2", "P3", "ZINC", 6, 6);
        orderLine(f, "P1", "ZINC", 10);
        orderLine(f, "P2", "ZINC", 5);
        receipt(f, "G3", "P9", "PIPE", 12, 0);
        orderLine(f, "P9", "PIPE", 10);
        // Where the used-up stock went.
        f.exec("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_issued_qty) VALUES "
               "('MIR0', 'G1', 'ZINC', 12), ('MIR0', 'G3', 'PIPE', 12)");
    }

    // Takes the text of every QLabel under the widget at any depth, so captions can be checked
    // without knowing their object names.
    static QStringList labels(QWidget *w)
    {
        QStringList out;
        for (auto *l : w->findChildren<QLabel *>())
            out << l->text();
        return out;
    }

private slots:
    void loadShowsTheFirstMaterialsFigures()
    {
        TestFolder f;
        stores(f);
        ScriptedMessages msgs;
        Screen s = open();
        QCOMPARE(s.w->windowTitle(), QStringLiteral("Stock Enquiry"));
        // Stored order, not sorted.
        QCOMPARE(s.code->count(), 3);
        // BOLT sits between ZINC and PIPE because that is the order stores() inserted them;
        // sorted, BOLT would come first.
        QCOMPARE(s.code->itemText(0), QStringLiteral("ZINC"));
        QCOMPARE(s.code->itemText(2), QStringLiteral("PIPE"));
        QCOMPARE(s.code->currentText(), QStringLiteral("ZINC"));
        // The first material is current on load, so its figures are filled in without any choice
        // being made.
        QCOMPARE(s.figures(), (QStringList{"10", "3"}));
        QVERIFY(!s.code->isEditable());
        QVERIFY(!s.qty->isEnabled());
        QVERIFY(!s.poQty->isEnabled());
        QCOMPARE(s.search->maxLength(), 15);
        QCOMPARE(s.list->headers(), (QStringList{"S No", "Material Code", "Material Description"}));
        QCOMPARE(s.w->findChild<QGroupBox *>("Frame1")->title(), QStringLiteral("Material Enquiry"));
        // The title is compared exactly, including the double space.
        QCOMPARE(s.w->findChild<QGroupBox *>("Frame2")->title(), QStringLiteral("Get Material  Code"));
        const QStringList captions = labels(s.w.get());
        for (const char *c : {"Material Code", "Quantity in Stock", "Qty on Order", "Enter one key word to search",
                              "Material List"})
            QVERIFY2(captions.contains(QLatin1String(c)), c);
        QCOMPARE(msgs.shown.size(), 0);
    }

    void choosingAMaterialShowsItsFigures_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("figures");
        // Never received: the stock box stays empty; no order lines: 0.
        QTest::newRow("nothing recorded") << 1 << QStringList{"", "0"};
        // Used up shows 0; an over-received order shows 0, not -2.
        QTest::newRow("used up, over-received") << 2 << QStringList{"0", "0"};
        QTest::newRow("back to the first") << 0 << QStringList{"10", "3"};
    }
    void choosingAMaterialShowsItsFigures()
    {
        QFETCH(int, index);
        QFETCH(QStringList, figures);
        TestFolder f;
        stores(f);
        Screen s = open();
        // Three Up presses reach index 0 from any of the three entries, because at most two are
        // needed. Then `index` Down presses land on the wanted row. The current entry is changed
        // by keys, as a user changes it, and not by setCurrentIndex.
        s.code->setFocus();
        // Walk the list with the arrow keys, as a user picks an entry.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(s.code, Qt::Key_Up);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(s.code, Qt::Key_Down);
        // Proves the keys really moved the selection before the figures are compared.
        QCOMPARE(s.code->currentIndex(), index);
        QCOMPARE(s.figures(), figures);
    }

    void emptyMasterShowsEmptyBoxes()
    {
        TestFolder f;
        ScriptedMessages msgs;
        Screen s = open();
        QCOMPARE(s.code->count(), 0);
        // With no material at all, both boxes stay empty. A material that has simply never been
        // ordered shows "0" on order.
        QCOMPARE(s.figures(), (QStringList{"", ""}));
        s.find("steel");
        QCOMPARE(s.list->rowCount(), 0);
        QCOMPARE(msgs.shown.size(), 0);
    }

    void searchThenNarrowThenStartAgain()
    {
        TestFolder f;
        // "steel" in some letter case appears in M1, M2, M4, M5 and M6. "pipe" in lower case
        // appears only in M1, M4 and M6, because M5 spells it PIPE.
        material(f, "M1", "Steel pipe 2in");
        material(f, "M2", "STEEL ROD");
        material(f, "M3", "Copper pipe");
        material(f, "M4", "stainless steel pipe");
        material(f, "M5", "Steel PIPE 1in");
        material(f, "M6", "Steel pipe 1in");
        ScriptedMessages msgs;
        Screen s = open();

        // A first word searches the master in any letter case.
        s.find("steel");
        QCOMPARE(texts(s.list, 1), (QStringList{"M1", "M2", "M4", "M5", "M6"}));
        QCOMPARE(texts(s.list, 0), (QStringList{"1", "2", "3", "4", "5"}));

        // A further word narrows the list, letters exactly as typed, sorted
        // by description descending, each row keeping its number.
        s.find("pipe", false);
        // The descending order ignores letter case: "Steel pipe 2in" (M1), then "Steel pipe 1in"
        // (M6), then "stainless steel pipe" (M4). Numbers 1, 5 and 3 are the numbers these rows
        // had in the first result.
        QCOMPARE(texts(s.list, 1), (QStringList{"M1", "M6", "M4"}));
        QCOMPARE(texts(s.list, 0), (QStringList{"1", "5", "3"}));

        // Copper pipe was never in the result: narrowing does not read the master.
        s.find("Copper");
        QCOMPARE(s.list->rowCount(), 0);

        // An empty word clears; the next word searches the whole master again.
        s.find("pipe");
        QCOMPARE(texts(s.list, 1), (QStringList{"M1", "M3", "M4", "M5", "M6"}));
        // A word made only of spaces counts as empty and clears the list.
        s.find("   ");
        QCOMPARE(s.list->rowCount(), 0);
        // The list was empty, so "rod" is looked up in the master regardless of case and finds
        // "STEEL ROD".
        s.find("rod");
        QCOMPARE(texts(s.list, 1), (QStringList{"M2"}));
        QCOMPARE(msgs.shown.size(), 0);
    }

    void typedWildcardsAndQuotesMatchThemselves_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("codes");
        // Read as LIKE wildcards, "%" would match every description and "0_5" would also match
        // "Washer 10x50" through "0x5". Each must match only literally, and the quote must match
        // the apostrophe in "Oak's wood".
        QTest::newRow("percent") << "%" << QStringList{"M1"};
        QTest::newRow("underscore") << "0_5" << QStringList{"M2"};
        QTest::newRow("quote") << "k's" << QStringList{"M4"};
    }
    void typedWildcardsAndQuotesMatchThemselves()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, codes);
        TestFolder f;
        material(f, "M1", "100% cotton waste");
        material(f, "M2", "Solder 50_50");
        material(f, "M3", "Washer 10x50");
        material(f, "M4", "Oak's wood");
        ScriptedMessages msgs;
        Screen s = open();
        s.find(word);
        QCOMPARE(texts(s.list, 1), codes);
        QCOMPARE(msgs.shown.size(), 0);
    }

    void enterSearchesOnceFromAnyBox()
    {
        TestFolder f;
        stores(f);
        Screen s = open();
        // Once only: a second run would narrow "steel" to the exact letters
        // and lose "Steel pipe 2in".
        s.find("steel");
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT", "PIPE"}));
        // Clearing the list means the next Return starts again from the master and does not narrow
        // the old result.
        s.find(QString());
        QCOMPARE(s.list->rowCount(), 0);
        s.search->setText("steel");
        s.code->setFocus();
        // Return pressed in the material box runs the search too, and the current material stays
        // ZINC.
        QTest::keyClick(s.code, Qt::Key_Return);
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT", "PIPE"}));
        QCOMPARE(s.code->currentText(), QStringLiteral("ZINC"));
    }

    void doubleClickPicksTheMaterial()
    {
        TestFolder f;
        stores(f);
        Screen s = open();
        s.find("steel");
        QCOMPARE(texts(s.list, 1), (QStringList{"BOLT", "PIPE"}));
        // Row 0 is BOLT ("Bolt M8 steel"). BOLT was never received, so its stock box is empty; it
        // has no order lines, so on order is 0.
        doubleClickRow(s.list, 0);
        QCOMPARE(s.code->currentText(), QStringLiteral("BOLT"));
        QCOMPARE(s.figures(), (QStringList{"", "0"}));
    }

    void doubleClickOnAnUnlistedCodeKeepsTheFigures()
    {
        TestFolder f;
        stores(f);
        Screen s = open();
        // Added after the screen filled its drop-down.
        material(f, "ROD", "Steel rod");
        s.find("rod");
        QCOMPARE(texts(s.list, 1), (QStringList{"ROD"}));
        // ROD is in the search result, which was read from the master, but not in the drop-down.
        // The double-click therefore finds no entry to select, and ZINC stays with its figures.
        doubleClickRow(s.list, 0);
        QCOMPARE(s.code->currentText(), QStringLiteral("ZINC"));
        QCOMPARE(s.figures(), (QStringList{"10", "3"}));
    }

    void headerClickSortsAscendingByText()
    {
        TestFolder f;
        // Codes C01 to C11 get descriptions from "Pipe k" down to "Pipe a" (C01: 'a' + 10 = 'k';
        // C11: 'a'). Sorting by description therefore reverses the code order.
        for (int i = 1; i <= 11; ++i)
            material(f, QString("C%1").arg(i, 2, 10, QLatin1Char('0')), QString("Pipe %1").arg(QChar('a' + 11 - i)));
        Screen s = open();
        s.find("pipe");
        // The click lands 5 pixels into the header of the number column. Sorting is by text, so
        // the numbers come out as 1, 10, 11, 2 and not in numeric order.
        QTest::mouseClick(s.list->header()->viewport(), Qt::LeftButton, {},
                          QPoint(s.list->header()->sectionViewportPosition(0) + 5, 5));
        QCOMPARE(texts(s.list, 0).mid(0, 4), (QStringList{"1", "10", "11", "2"}));
        QTest::mouseClick(s.list->header()->viewport(), Qt::LeftButton, {},
                          QPoint(s.list->header()->sectionViewportPosition(2) + 5, 5));
        // Sorting the description column puts "Pipe a" first, and its row brings code C11 with it.
        QCOMPARE(texts(s.list, 2).first(), QStringLiteral("Pipe a"));
        QCOMPARE(texts(s.list, 1).first(), QStringLiteral("C11"));
    }

    // Figures shown follow a receipt and an issue saved in another window,
    // without the material being picked again.
    void figuresFollowStockMovedElsewhere()
    {
        TestFolder f;
        stores(f);
        ScriptedMessages msgs;
        Screen s = open();
        QCOMPARE(s.figures(), (QStringList{"10", "3"}));

        // A receipt of 2 ZINC on P2, saved outside the screen: stock becomes 10 + 2 = 12 and on
        // order 3 − 2 = 1.
        MaterialReceipts receipts(f.db());
        ReceiptEntry r;
        r.poNo = QStringLiteral("P2");
        r.poDate = r.receiptDate = QDate(2026, 5, 2);
        r.grrNo = QStringLiteral("G7");
        r.matCode = QStringLiteral("ZINC");
        r.qtyRecd = r.qtyAccepted = QStringLiteral("2");
        r.rate = QStringLiteral("1");
        QCOMPARE(receipts.save(r, receipts.resolve(r)), MaterialReceipts::Outcome::Saved);
        QCOMPARE(s.figures(), (QStringList{"12", "1"}));

        // An issue of 5 ZINC: stock becomes 12 − 5 = 7, while on order stays at 1.
        MaterialIssues issues(f.db());
        IssueEntry e;
        e.mirNo = QStringLiteral("MIR1");
        e.mirDate = e.issuedDate = QDate(2026, 5, 3);
        e.project = QStringLiteral("P1");
        e.matCode = QStringLiteral("ZINC");
        e.qtyRequested = e.qtyIssued = QStringLiteral("5");
        e.issuedTo = QStringLiteral("Ravi");
        QCOMPARE(issues.issue(e, issues.availability(e.matCode)), MaterialIssues::Outcome::Issued);
        QCOMPARE(s.figures(), (QStringList{"7", "1"}));
        // Neither save raised a message box.
        QCOMPARE(msgs.texts(), QStringList());
        VERIFY_STOCK_INVARIANT(f.db());
    }
};

// QTEST_MAIN, not the GUI-less main, because these tests create and show widgets.
QTEST_MAIN(TestFrmEnquiry)
#include "tst_frm_enquiry.moc"
