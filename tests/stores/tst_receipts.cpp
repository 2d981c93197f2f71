/*
 * Tests receipt handling on its own against a fresh database for each test. Data-driven rows apply
 * one edit to a valid base entry and check which fault check() reports first. Further tests cover
 * the written amount and balance, how resolve() matches a GRR number, the overwrite question, and
 * overwrites and corrections that must keep quantities already issued. Issues go through
 * MaterialIssues, and one test holds an issue open on a second connection while another thread
 * saves. cleanup verifies the stock invariant after every test before the store and folder go, in
 * that order.
 */
#include "stores/materialissues.h"
#include "stores/materialreceipts.h"

#include "db/connections.h"
#include "db/mainstore.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QThread>
#include <QtTest/QTest>
#include <memory>
#include <thread>

// The receipt logic on its own: the ten checks in order, the written columns,
// the GRR resolution and the overwrite under the write lock.
class TestReceipts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // Opened on folder's database and reset before it in cleanup.
    std::unique_ptr<MaterialReceipts> recs;

    static ReceiptEntry entry()
    {
        // With every field here, the entry passes all checks, which the "valid" row confirms.
        ReceiptEntry e;
        e.poNo = QStringLiteral("PO1");
        e.poDate = QDate(2026, 3, 10);
        e.receiptDate = QDate(2026, 3, 12);
        e.batchDate = QDate(2027, 1, 31);
        e.grrNo = QStringLiteral("G1");
        e.matCode = QStringLiteral("M1");
        e.qtyRecd = QStringLiteral("10");
        e.qtyAccepted = QStringLiteral("8");
        e.rate = QStringLiteral("5");
        e.exTax = QStringLiteral("4");
        e.salesTax = QStringLiteral("2");
        e.customs = QStringLiteral("0");
        e.octroi = QStringLiteral("1");
        e.othTax = QString();
        return e;
    }

    // Saves the entry as the screen would after a "Yes" to every question.
    MaterialReceipts::Outcome saveAnswered(const ReceiptEntry &e)
    {
        // The match is taken right before the save, so nothing can change between question and
        // write.
        return recs->save(e, recs->resolve(e));
    }

    // Issues `qty` of M1 under MIR1 from G1, as the issues screen does.
    void issueFromG1(double qty)
    {
        MaterialIssues issues(folder->db());
        const QDate on(2026, 3, 20);
        // One MIR issuing qty of M1 to P1, with the issued and requested figures equal.
        IssueEntry e{QStringLiteral("MIR1"), on, QStringLiteral("P1"), QStringLiteral("M1"), QString::number(qty),
                     QString::number(qty), QStringLiteral("Ravi"), on};
        // The only source offered is receipt G1, holding exactly the quantity issued.
        QCOMPARE(issues.issue(e, {AvailableReceipt{QStringLiteral("G1"), qty, QString()}}),
                 MaterialIssues::Outcome::Issued);
    }

    QVariant col(const QString &column, const QString &grr)
    {
        // The column name is spliced into the SQL while the GRR number is bound as a parameter; it
        // is called only with fixed column names.
        return folder->scalar(QStringLiteral("SELECT %1 FROM matl_receipts WHERE ferm_grrno=?").arg(column), {grr});
    }

private slots:
    void init()
    {
        folder = std::make_unique<TestFolder>();
        recs = std::make_unique<MaterialReceipts>(folder->db());
    }
    void cleanup()
    {
        // Checked before teardown, so every test's final database is held to the invariant.
        VERIFY_STOCK_INVARIANT(folder->db());
        recs.reset();
        folder.reset();
    }

    void checks_data()
    {
        using Edit = std::function<void(ReceiptEntry &)>;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("valid") << Edit([](ReceiptEntry &) {}) << "" << "";
        // A receipt on the order date itself passes; only an earlier date is refused.
        QTest::newRow("same day as order") << Edit([](ReceiptEntry &e) { e.receiptDate = e.poDate; }) << "" << "";
        QTest::newRow("day before order")
            << Edit([](ReceiptEntry &e) { e.receiptDate = e.poDate.addDays(-1); })
            << "Matereial Receipt date can not be less than PO Date" << "dt_receipt_dt";
        // Counted untrimmed here, unlike the blank check.
        QTest::newRow("po 51 with blank") << Edit([](ReceiptEntry &e) { e.poNo = QString(50, 'P') + ' '; })
                                          << "PO No can not be more than 50 chars in length" << "cmb_pono";
        QTest::newRow("accepted above received")
            << Edit([](ReceiptEntry &e) { e.qtyRecd = "10"; e.qtyAccepted = "12"; })
            << "Accepted quantity can not be more than received quantity" << "txt_accepted_qty";
        QTest::newRow("accepted equals received")
            << Edit([](ReceiptEntry &e) { e.qtyRecd = "10"; e.qtyAccepted = "10"; }) << "" << "";
        // An empty accepted quantity is not compared against the received one.
        QTest::newRow("accepted empty") << Edit([](ReceiptEntry &e) { e.qtyAccepted.clear(); }) << "" << "";
        QTest::newRow("grr blank") << Edit([](ReceiptEntry &e) { e.grrNo = "  "; }) << "GRR NO can not be blank"
                                   << "txt_grrno";
        // Typed in lower case, the reserved number is still refused.
        QTest::newRow("grr of opening stock")
            << Edit([](ReceiptEntry &e) { e.grrNo = "opening balance"; })
            << "The GRR No \"Opening Balance\" is kept for opening stock. Please enter a different grr no" << "txt_grrno";
        QTest::newRow("location 21") << Edit([](ReceiptEntry &e) { e.location = QString(21, 'L'); })
                                     << "Storage Location  can not be more than 20 characters long" << "cmb_location";
        // The location is trimmed before it is measured: 20 characters between blanks pass.
        QTest::newRow("location 20 padded") << Edit([](ReceiptEntry &e) { e.location = " " + QString(20, 'L') + " "; })
                                            << "" << "";
        QTest::newRow("other tax 51") << Edit([](ReceiptEntry &e) { e.othTaxDesc = QString(51, 'T'); })
                                      << "Other Tax Description  can not be more than 50 characters long"
                                      << "cmb_oth_tax_desc";
        // The accepted quantity is cleared so the earlier accepted check does not speak first.
        QTest::newRow("received blank") << Edit([](ReceiptEntry &e) { e.qtyRecd = " "; e.qtyAccepted.clear(); })
                                        << "Received quantity can not be blank" << "txt_item_qty";
        QTest::newRow("received zero") << Edit([](ReceiptEntry &e) { e.qtyRecd = "0"; e.qtyAccepted = "0"; })
                                       << "Received quantity should be more than Zero" << "txt_item_qty";
        QTest::newRow("rate blank") << Edit([](ReceiptEntry &e) { e.rate.clear(); }) << "Item Rate can not be blank"
                                    << "txt_item_rate";
        // The expected text begins with a blank and must match exactly.
        QTest::newRow("po blank") << Edit([](ReceiptEntry &e) { e.poNo = " "; }) << " PO No is blank" << "cmb_pono";
        // Several faults at once: the earliest check in the order speaks.
        QTest::newRow("date before grr")
            << Edit([](ReceiptEntry &e) { e.receiptDate = e.poDate.addDays(-1); e.grrNo.clear(); e.poNo = " "; })
            << "Matereial Receipt date can not be less than PO Date" << "dt_receipt_dt";
        // The accepted check runs before the received-blank check, so a blank received quantity
        // with 1 accepted reports the accepted fault.
        QTest::newRow("accepted before received blank")
            << Edit([](ReceiptEntry &e) { e.qtyRecd.clear(); e.qtyAccepted = "1"; })
            << "Accepted quantity can not be more than received quantity" << "txt_accepted_qty";
    }
    void checks()
    {
        QFETCH(std::function<void(ReceiptEntry &)>, edit);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        ReceiptEntry e = entry();
        edit(e);
        // check() is static and returns nothing when the entry is valid.
        const auto r = MaterialReceipts::check(e);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->focus : QString(), focus);
    }

    void writesAmountPaidAndBalance()
    {
        QCOMPARE(saveAnswered(entry()), MaterialReceipts::Outcome::Saved);
        const auto r = recs->receipt(QStringLiteral("G1"), QStringLiteral("M1"));
        QVERIFY(r);
        // 8 accepted x 5 + 4 + 2 + 0 + 1 = 47, so the rate applies to the accepted quantity, not
        // the 10 received.
        QCOMPARE(r->amountPaid, 47.0);
        // With nothing issued, the balance is the whole accepted quantity.
        QCOMPARE(r->balance, 8.0);
        QCOMPARE(r->qtyRecd, 10.0);
        QCOMPARE(r->recdDate, QDate(2026, 3, 12));
        // No batch typed: no batch date either.
        QVERIFY(col(QStringLiteral("ferm_batchdt"), QStringLiteral("G1")).isNull());
    }

    void resolveTellsSameFromOtherMaterial()
    {
        saveAnswered(entry());
        ReceiptEntry e = entry();
        QCOMPARE(recs->resolve(e).kind, GrrMatch::Kind::SameMaterial);
        e.matCode = QStringLiteral("m1"); // letter case does not make it another material
        QCOMPARE(recs->resolve(e).kind, GrrMatch::Kind::SameMaterial);
        e.matCode = QStringLiteral("M2");
        QCOMPARE(recs->resolve(e).kind, GrrMatch::Kind::OtherMaterial);
        e.grrNo = QStringLiteral("G2");
        // A GRR number with no row resolves to None.
        QCOMPARE(recs->resolve(e).kind, GrrMatch::Kind::None);
        // The remembered GRR number of a double-clicked row is looked up too.
        e.rememberedGrr = QStringLiteral("G1");
        // With the entered number G2 unknown, the match still comes back under the remembered G1.
        QCOMPARE(recs->resolve(e).grrNo, QStringLiteral("G1"));
    }

    void overwriteKeepsGrrAndBlankLocationAndBatch()
    {
        ReceiptEntry e = entry();
        e.location = QStringLiteral("RACK-7");
        e.batch = QStringLiteral("B-42");
        saveAnswered(e);

        ReceiptEntry o = entry();
        // The existing number in other letter case, now with another material.
        o.grrNo = QStringLiteral("g1");
        o.matCode = QStringLiteral("M2");
        o.qtyRecd = QStringLiteral("6");
        o.qtyAccepted = QStringLiteral("6");
        o.batchDate = QDate(2030, 1, 1);
        const GrrMatch m = recs->resolve(o);
        QCOMPARE(m.kind, GrrMatch::Kind::OtherMaterial);
        // Nothing has been issued from G1, so the overwrite is allowed.
        QCOMPARE(m.issued(), 0.0);
        QCOMPARE(recs->save(o, m), MaterialReceipts::Outcome::Saved);

        // The overwrite replaced the row; it did not add one.
        QCOMPARE(folder->scalar(QStringLiteral("SELECT count(*) FROM matl_receipts")).toInt(), 1);
        const auto r = recs->receipt(QStringLiteral("G1"), QStringLiteral("M2"));
        QVERIFY(r);
        // The stored number keeps its first spelling "G1", not the "g1" typed for the overwrite.
        QCOMPARE(r->grrNo, QStringLiteral("G1"));
        // The new 6 accepted becomes the balance, as nothing is out.
        QCOMPARE(r->balance, 6.0);
        QCOMPARE(r->location, QStringLiteral("RACK-7"));
        QCOMPARE(r->batch, QStringLiteral("B-42"));
        // The new batch date is not taken: with the batch left blank, the old row's batch and
        // batch date both stay.
        QCOMPARE(r->batchDate, QDate(2027, 1, 31));
    }

    void overwriteQuestionNamesTheReceiptAndWhatIsOut()
    {
        // The question is built from the match alone, with no database involved.
        GrrMatch m;
        m.kind = GrrMatch::Kind::OtherMaterial;
        m.grrNo = QStringLiteral("G1");
        m.poNo = QStringLiteral("PO1");
        m.matCode = QStringLiteral("M1");
        m.accepted = 8;
        QCOMPARE(MaterialReceipts::overwriteQuestion(m),
                 QStringLiteral("GRR No G1 already exists: material M1, order PO1, accepted 8. Wish to overwrite?"));
        // Once some of the receipt is out on issues, the question adds a sentence naming that
        // quantity.
        m.out = 2.5;
        QCOMPARE(MaterialReceipts::overwriteQuestion(m),
                 QStringLiteral("GRR No G1 already exists: material M1, order PO1, accepted 8. 2.5 of it is still out "
                                "on issues and stays deducted from its balance. Wish to overwrite?"));
    }

    // Issue lines keep pointing at their receipt: it can not be deleted from
    // under them, nor given another material.
    void issuedReceiptIsNeitherDeletedNorGivenAnotherMaterial()
    {
        saveAnswered(entry());
        // Before any issue the receipt may be deleted.
        QVERIFY(!recs->deleteRefusal(QStringLiteral("G1"), QStringLiteral("M1")));
        // Three issued leave G1 with 8 - 3 = 5.
        issueFromG1(3);
        QCOMPARE(recs->deleteRefusal(QStringLiteral("G1"), QStringLiteral("M1"))->message,
                 QStringLiteral("GRR No G1 can not be deleted: material M1 was issued from it under MIR MIR1"));
        QCOMPARE(recs->deleteReceipt(QStringLiteral("G1"), QStringLiteral("M1")), MaterialReceipts::Removal::IssuedFrom);

        ReceiptEntry o = entry();
        o.matCode = QStringLiteral("M2");
        const GrrMatch m = recs->resolve(o);
        QCOMPARE(m.out, 3.0);
        QCOMPARE(m.mirs, QStringList{"MIR1"});
        // The material cannot be changed while stock from the row is out.
        QVERIFY(MaterialReceipts::correctionRefusal(o, m));
        // Refused: Changed comes back and the row keeps its material and its 5 balance.
        QCOMPARE(recs->save(o, m), MaterialReceipts::Outcome::Changed);
        QCOMPARE(col(QStringLiteral("ferm_mat_code"), QStringLiteral("G1")).toString(), QStringLiteral("M1"));
        QCOMPARE(col(QStringLiteral("ferm_balance_qty"), QStringLiteral("G1")).toDouble(), 5.0);
    }

    // A correction of the double-clicked row keeps what is still out.
    void correctionKeepsWhatIsStillOut()
    {
        saveAnswered(entry());
        issueFromG1(3);
        ReceiptEntry c = entry();
        c.rememberedGrr = QStringLiteral("G1");
        // With a remembered GRR but the same figures, it is no correction.
        QVERIFY(!recs->isCorrection(c, recs->resolve(c))); // nothing changed
        c.qtyAccepted = QStringLiteral("10");
        const GrrMatch m = recs->resolve(c);
        QVERIFY(recs->isCorrection(c, m));
        QVERIFY(!MaterialReceipts::correctionRefusal(c, m));
        QCOMPARE(recs->save(c, m), MaterialReceipts::Outcome::Saved);
        // The new 10 accepted less the 3 still out gives 7.
        QCOMPARE(col(QStringLiteral("ferm_balance_qty"), QStringLiteral("G1")).toDouble(), 7.0);
        // The same figures typed afresh, without the double-click, stay refused.
        c.rememberedGrr.clear();
        c.qtyAccepted = QStringLiteral("9");
        QVERIFY(!recs->isCorrection(c, recs->resolve(c)));
        // Without the remembered GRR this counts as an overwrite of an issued row, so Changed
        // comes back and the earlier 10 stays.
        QCOMPARE(recs->save(c, recs->resolve(c)), MaterialReceipts::Outcome::Changed);
        QCOMPARE(col(QStringLiteral("ferm_qty_accepted"), QStringLiteral("G1")).toDouble(), 10.0);
    }

    void stockMovedSinceTheQuestionWritesNothing()
    {
        saveAnswered(entry());
        ReceiptEntry o = entry();
        o.matCode = QStringLiteral("M2");
        // The match is captured before the issue, as the question on screen would be.
        const GrrMatch asked = recs->resolve(o);
        // Someone issues 2 from the row while the question is on screen.
        issueFromG1(2);
        // The save compares against what was asked, finds the stock moved, and writes nothing.
        QCOMPARE(recs->save(o, asked), MaterialReceipts::Outcome::Changed);
        QVERIFY(recs->receipt(QStringLiteral("G1"), QStringLiteral("M1")));
        // Only the issue landed: 8 - 2 = 6.
        QCOMPARE(col(QStringLiteral("ferm_balance_qty"), QStringLiteral("G1")).toDouble(), 6.0);
    }

    // A correction saved while another window's issue from the row is still
    // being written waits for that issue, then sees the stock moved and
    // writes nothing. The issue is held open in a transaction of its own
    // while a second user, on a thread and connection of their own, saves the
    // correction. On a server the correction would otherwise count nothing
    // out and set the balance back to all it accepted, the issue lost.
    void correctionWaitsForAnIssueBeingWritten()
    {
        saveAnswered(entry());
        QSqlDatabase other;
        // An empty string means the second connection opened.
        QCOMPARE(Connections::openMain(other, QStringLiteral("other-window"), folder->path()), QString());
        MaterialReceipts::Outcome second = MaterialReceipts::Outcome::Saved;
        QString secondFailed;
        {
            // The issue below stays uncommitted until held.commit().
            Transaction held(other);
            const QDate on(2026, 3, 20);
            QCOMPARE(MaterialIssues(other).issue({QStringLiteral("MIR1"), on, QStringLiteral("P1"), QStringLiteral("M1"),
                                                  QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("Ravi"), on},
                                                 {AvailableReceipt{QStringLiteral("G1"), 8, QString()}}),
                     MaterialIssues::Outcome::Issued);
            // The second user opens and closes their own connection inside the thread, since a Qt
            // database connection is used only on the thread that made it.
            std::thread user([&] {
                QSqlDatabase db;
                try {
                    secondFailed = Connections::openMain(db, QStringLiteral("second-user"), folder->path());
                    if (secondFailed.isEmpty()) {
                        MaterialReceipts receipts(db);
                        ReceiptEntry c = entry();
                        c.rememberedGrr = QStringLiteral("G1");
                        c.qtyRecd = QStringLiteral("12");
                        c.qtyAccepted = QStringLiteral("10");
                        // Had this written, the balance would be 10 less whatever it counted out.
                        second = receipts.save(c, receipts.resolve(c));
                    }
                } catch (const DbError &e) {
                    // A database error is kept as text and reported on the main thread.
                    secondFailed = e.message();
                }
                Connections::close(db);
            });
            // Gives the thread time to reach its save and wait on the held transaction before the
            // commit frees it.
            QThread::msleep(300);
            held.commit();
            user.join();
        }
        Connections::close(other);
        QVERIFY2(secondFailed.isEmpty(), qPrintable(secondFailed));
        // The correction saw the 3 issued after waiting, found the stock moved, and wrote nothing.
        QCOMPARE(second, MaterialReceipts::Outcome::Changed);
        QCOMPARE(col(QStringLiteral("ferm_qty_accepted"), QStringLiteral("G1")).toDouble(), 8.0);
        // 8 accepted less 3 issued: the issue was kept.
        QCOMPARE(col(QStringLiteral("ferm_balance_qty"), QStringLiteral("G1")).toDouble(), 5.0);
    }

    void grrTakenMeanwhileWritesNothing()
    {
        ReceiptEntry e = entry();
        // At question time G1 is free.
        const GrrMatch asked = recs->resolve(e);
        QCOMPARE(asked.kind, GrrMatch::Kind::None);
        ReceiptEntry other = entry();
        other.matCode = QStringLiteral("M9");
        // Meanwhile G1 is saved for another material.
        saveAnswered(other);
        // The save sees its match is stale and writes nothing, leaving the one row.
        QCOMPARE(recs->save(e, asked), MaterialReceipts::Outcome::Changed);
        QCOMPARE(folder->scalar(QStringLiteral("SELECT count(*) FROM matl_receipts")).toInt(), 1);
    }

    void closedOrder()
    {
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_closed) VALUES ('PO1', '2026-03-10', 1)"));
        folder->exec(QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_closed) VALUES ('PO2', '2026-03-10', 0)"));
        // The order number is matched regardless of letter case.
        QVERIFY(recs->orderClosed(QStringLiteral("po1")));
        QVERIFY(!recs->orderClosed(QStringLiteral("PO2")));
        // An order with no header row is not closed.
        QVERIFY(!recs->orderClosed(QStringLiteral("NONE")));
    }

    void deleteTakesTheRowOfThatMaterialOnly()
    {
        // Two rows under one GRR number (as opening-balance rows are): the
        // delete must take the named material's row, not the first one.
        folder->exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code) VALUES ('G2', 'PO1', 'M1')"));
        folder->exec(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_pono, ferm_mat_code) VALUES ('G2', 'PO1', 'M5')"));
        QCOMPARE(recs->deleteReceipt(QStringLiteral("G2"), QStringLiteral("M5")), MaterialReceipts::Removal::Deleted);
        // The row is gone, so a second delete finds nothing.
        QCOMPARE(recs->deleteReceipt(QStringLiteral("G2"), QStringLiteral("M5")), MaterialReceipts::Removal::NotFound);
        const auto left = recs->receipts(QStringLiteral("PO1"));
        QCOMPARE(left.size(), 1);
        // Only the M1 row is left under PO1.
        QCOMPARE(left.first().matCode, QStringLiteral("M1"));
    }
};

// Runs without a GUI, since only store classes are used.
QTEST_GUILESS_MAIN(TestReceipts)
#include "tst_receipts.moc"
