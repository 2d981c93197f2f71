// Replenishment proposals: which bought-out materials are short and by how
// much, whom to order from, the numbering of new orders, and the draft orders
// made in one transaction, which a second proposal then counts as on order.
#include "cli/clitool.h"
#include "planning/leadtimes.h"
#include "planning/replenishment.h"
#include "replenishmentfirm.h"
#include "stores/purchaseorders.h"
#include "support/stockinvariant.h"

#include <QFile>
#include <QtTest/QTest>

namespace {

// Runs the requirement calculation and the proposal in one call on both of the test folder's
// connections.
QVector<ProposalLine> run(TestFolder &tf)
{
    return Replenishment(tf.db(), tf.rdb()).runAndPropose();
}

// Returns the first line with the code, or nullptr. Callers dereference the result without
// checking, so the code must be present.
const ProposalLine *find(const QVector<ProposalLine> &lines, const QString &code)
{
    for (const ProposalLine &l : lines)
        if (l.matCode == code)
            return &l;
    return nullptr;
}

// Takes the lines by value and ticks exactly the listed codes, unticking every other line.
QVector<ProposalLine> ticked(QVector<ProposalLine> lines, const QStringList &codes)
{
    for (ProposalLine &l : lines)
        l.ticked = codes.contains(l.matCode);
    return lines;
}

// The table name is pasted into the SQL, so only literal names are passed.
int count(TestFolder &tf, const char *table)
{
    return tf.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
}

} // namespace

class tst_replenishment : public QObject
{
    Q_OBJECT
private slots:
    void proposalFigures();
    void onOrder_data();
    void onOrder();
    void quantityBelowShortage_data();
    void quantityBelowShortage();
    void numbering_data();
    void numbering();
    void suggestedPattern_data();
    void suggestedPattern();
    void createsOneDraftOrderPerVendor();
    void secondProposalLeavesOutWhatWasOrdered();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void failureHalfWayWritesNothing();
    void cliPrintsAndWritesTheProposal();
    void datedByOrderBy_data();
    void datedByOrderBy();
    void undatedLinesLast();
};

void tst_replenishment::proposalFigures()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    const QVector<ProposalLine> lines = run(tf);

    // Grouped by vendor (alphabetical), materials in code order; lines
    // without a vendor last. M4 and M5 are covered, machining is not bought.
    struct Expect
    {
        const char *code;
        double required, stock, onOrder, shortage;
        const char *vendor;
        double rate;
    };
    // Each row's shortage is required minus stock minus on order. For M1, 10 − 4 − 3 = 3.
    const Expect expected[] = {
        {"M1", 10, 4, 3, 3, "Acme Steels", 50},
        {"M6", 8, 0, 5, 3, "Acme Steels", 1.5},
        {"M2", 40, 0, 0, 40, "Bolt House", 2},
        {"M3", 4, 0, 0, 4, "", 0},
        {"M7", 4, 0, 0, 4, "", 0},
    };
    QCOMPARE(lines.size(), int(std::size(expected)));
    for (int i = 0; i < lines.size(); ++i) {
        const ProposalLine &l = lines.at(i);
        const Expect &e = expected[i];
        QCOMPARE(l.matCode, QLatin1String(e.code));
        QCOMPARE(l.required, e.required);
        QCOMPARE(l.stock, e.stock);
        QCOMPARE(l.onOrder, e.onOrder);
        QCOMPARE(l.shortage, e.shortage);
        // The shortage rule is checked on every line, not only against the table above.
        QCOMPARE(l.shortage, l.required - l.stock - l.onOrder);
        QCOMPARE(l.vendor, QLatin1String(e.vendor));
        QCOMPARE(l.rate, e.rate);
        // The proposed quantity starts at the shortage, and nothing is ticked until the buyer does
        // it.
        QCOMPARE(l.quantity, l.shortage);
        QVERIFY(!l.ticked);
    }
    const ProposalLine *plate = find(lines, "M1");
    QCOMPARE(plate->description, QStringLiteral("Mild steel plate"));
    QCOMPARE(plate->units, QStringLiteral("Kg"));
    QCOMPARE(plate->reorderLevel.toDouble(), 5.0);
    // Never ordered: kept for the buyer to complete.
    const ProposalLine *gasket = find(lines, "M3");
    QVERIFY(gasket->vendor.isEmpty());
    QCOMPARE(gasket->rate, 0.0);
}

// What a material still expects from one order line of 10.
void tst_replenishment::onOrder_data()
{
    QTest::addColumn<double>("received");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("header");
    QTest::addColumn<double>("onOrder");
    QTest::newRow("open, nothing received") << 0.0 << false << true << 10.0;
    QTest::newRow("open, part received") << 4.0 << false << true << 6.0;
    QTest::newRow("received in excess") << 13.0 << false << true << 0.0;
    QTest::newRow("closed short") << 4.0 << true << true << 0.0;
    QTest::newRow("line without an order") << 0.0 << false << false << 0.0;
}

void tst_replenishment::onOrder()
{
    QFETCH(double, received);
    QFETCH(bool, closed);
    QFETCH(bool, header);
    QFETCH(double, onOrder);
    TestFolder tf;
    // One material with no opening stock; the shortage check below shows the one program entry
    // requires 30 of it.
    ReplenishmentFirm::material(tf, "Q", "Copper rod", "Kg", 0);
    ReplenishmentFirm::bill(tf, 10, "Q", "Copper rod", 30);
    tf.exec("INSERT INTO co_items (ferm_cust_id, ferm_po_no, ferm_product, ferm_item_qty) VALUES ('C1','P1','Pump',1)");
    tf.exec("INSERT INTO fmrp_prod_pgm (fmrp_product, fmrp_prod_dt, fmrp_closed) VALUES ('P1','2026-03-01','NO')");
    // Without a header the order line has no order behind it, and it counts as nothing on order.
    if (header)
        ReplenishmentFirm::order(tf, "PO-1", QDate(2026, 1, 1), "", closed);
    ReplenishmentFirm::line(tf, "PO-1", "Q", 10, 7);
    // The received quantity is booked against PO-1 and becomes the material's stock.
    if (received > 0)
        Fixtures::add(tf, Fixtures::Receipt{"G1", "Q", received, received, received, 7 * received, QDate(2026, 1, 5), "PO-1"});

    const QVector<ProposalLine> lines = run(tf);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().stock, received);
    QCOMPARE(lines.first().onOrder, onOrder);
    // With 4 received, 6 is still on order, so the shortage is 30 − 4 − 6 = 20. Receiving 13
    // against 10 gives 0 on order, never a negative figure.
    QCOMPARE(lines.first().shortage, 30 - received - onOrder);
}

void tst_replenishment::quantityBelowShortage_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("asks");
    // Zero and a negative quantity are refused with the same message. A quantity below the
    // shortage is allowed but asks first; the shortage itself or more is accepted silently.
    QTest::newRow("zero") << 0.0 << true << false;
    QTest::newRow("pasted minus") << -3.0 << true << false;
    QTest::newRow("below the shortage") << 2.99 << false << true;
    QTest::newRow("the shortage") << 3.0 << false << false;
    QTest::newRow("more") << 25.0 << false << false;
}

void tst_replenishment::quantityBelowShortage()
{
    QFETCH(double, qty);
    QFETCH(bool, refused);
    QFETCH(bool, asks);
    ProposalLine l;
    l.matCode = QStringLiteral("M1");
    l.units = QStringLiteral("Kg");
    l.shortage = 3;
    // Returns a refusal only for quantities that are not positive; otherwise it is empty.
    const auto r = Replenishment::checkQuantity(qty);
    QCOMPARE(bool(r), refused);
    if (r)
        QCOMPARE(r->message, QStringLiteral("Order quantity can not be zero"));
    else
        QCOMPARE(Replenishment::belowShortage(l, qty), asks);
    if (asks)
        QCOMPARE(Replenishment::belowShortageQuestion(l, qty), QStringLiteral("M1 is short by 3 Kg. Order only 2.99?"));
}

void tst_replenishment::numbering_data()
{
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("next");
    // The next number is one above the highest number matching the pattern, zero-padded to the
    // width of the # run. Numbers in another shape, or in another year's prefix, are ignored.
    QTest::newRow("first of the year") << QStringList{"PO-2025-040", "A17"} << "PO-2026-###" << "PO-2026-001";
    // Letter case is ignored when matching, so the lowercase 010 is the highest and gives 011.
    QTest::newRow("after the highest, letter case aside")
        << QStringList{"PO-2026-007", "po-2026-010", "PO-2026-009"} << "PO-2026-###" << "PO-2026-011";
    QTest::newRow("other shapes ignored") << QStringList{"PO-2026-12A", "PO-2026-", "PO-2026-0x3"} << "PO-2026-###"
                                          << "PO-2026-001";
    // A number used only on an order line also counts as taken.
    QTest::newRow("a line's number counts") << QStringList{"line:PO-2026-004"} << "PO-2026-###" << "PO-2026-005";
    // When the width is exceeded, the number grows past it instead of wrapping: 999 is followed by
    // 1000.
    QTest::newRow("beyond the width") << QStringList{"PO-2026-999"} << "PO-2026-###" << "PO-2026-1000";
    QTest::newRow("number in the middle") << QStringList{"7/26/B"} << "#/26/B" << "8/26/B";
}

void tst_replenishment::numbering()
{
    QFETCH(QStringList, used);
    QFETCH(QString, pattern);
    QFETCH(QString, next);
    TestFolder tf;
    for (const QString &u : used) {
        // A "line:" entry creates only an order line with that number, with no header.
        if (u.startsWith("line:"))
            ReplenishmentFirm::line(tf, u.mid(5), "M1", 1, 1);
        else
            ReplenishmentFirm::order(tf, u, QDate(2026, 1, 1), "Acme Steels");
    }
    // The pattern must pass the check first; an empty result means it is accepted.
    QVERIFY(!Replenishment::checkPattern(pattern));
    QCOMPARE(Replenishment(tf.db(), tf.rdb()).nextNumber(pattern), next);
}

// The newest order (by date) shows the firm's numbering.
void tst_replenishment::suggestedPattern_data()
{
    QTest::addColumn<QStringList>("orders"); // oldest first
    QTest::addColumn<QString>("pattern");
    // With no usable order, the default pattern is built from the year of the date passed.
    QTest::newRow("no order yet") << QStringList{} << "PO-2026-###";
    QTest::newRow("the newest one's digits") << QStringList{"A-7", "PO/26/006"} << "PO/26/###";
    // Only the last run of digits becomes #, one # per digit, so 0042 gives four.
    QTest::newRow("the last run of digits") << QStringList{"2026/PUR/0042/B"} << "2026/PUR/####/B";
    // The newest order has no digits, so the default is used even though an older order has some.
    QTest::newRow("no digits") << QStringList{"PO-14", "OPEN-ORDER"} << "PO-2026-###";
}

void tst_replenishment::suggestedPattern()
{
    QFETCH(QStringList, orders);
    QFETCH(QString, pattern);
    TestFolder tf;
    for (int i = 0; i < orders.size(); ++i)
        ReplenishmentFirm::order(tf, orders.at(i), QDate(2026, 1, 1).addDays(i), "Acme Steels");
    QCOMPARE(Replenishment(tf.db(), tf.rdb()).suggestedPattern(QDate(2026, 5, 1)), pattern);
}

void tst_replenishment::createsOneDraftOrderPerVendor()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    // An existing order with number 004 makes the new orders continue at 005.
    ReplenishmentFirm::order(tf, "PO-2026-004", QDate(2026, 1, 2), "Acme Steels");
    // M7 is not ticked and is left out. The indices below follow the proposal's order M1, M6, M2,
    // M3.
    QVector<ProposalLine> lines = ticked(run(tf), {"M1", "M6", "M2", "M3"});
    lines[2].quantity = 45; // M2: more than the shortage
    // M3 had no vendor; giving it one puts it on that vendor's order.
    lines[3].vendor = QStringLiteral("Bolt House");
    lines[3].rate = 12.5;
    const QDate day(2026, 3, 14);

    const Replenishment::Created made = Replenishment(tf.db(), tf.rdb()).create(lines, "PO-2026-###", day);
    QVERIFY(!made.refusal);
    // Four ticked lines make two orders, one per vendor, numbered in vendor order: 005 for the
    // first vendor alphabetically, 006 for the second.
    QCOMPARE(made.orders.size(), 2);

    // Seen through the purchase order logic, as the order screen sees them.
    PurchaseOrders po(tf.db());
    QVERIFY(po.poNumbers().contains("PO-2026-005"));
    QVERIFY(po.poNumbers().contains("PO-2026-006"));
    const auto acme = po.header("PO-2026-005");
    QVERIFY(acme);
    QCOMPARE(acme->vendor, QStringLiteral("Acme Steels"));
    QCOMPARE(acme->poDate, day);
    QVERIFY(!acme->closed);
    const QVector<PoLine> acmeLines = po.lines("PO-2026-005");
    QCOMPARE(acmeLines.size(), 2);
    QCOMPARE(acmeLines.at(0).matCode, QStringLiteral("M1"));
    QCOMPARE(acmeLines.at(0).qty, 3.0);
    QCOMPARE(acmeLines.at(0).rate, 50.0);
    QCOMPARE(acmeLines.at(1).matCode, QStringLiteral("M6"));
    QCOMPARE(acmeLines.at(1).rate, 1.5);
    for (const PoLine &l : acmeLines) {
        // Draft lines are written with no taxes.
        QCOMPARE(l.taxes.sum(), 0.0);
        QVERIFY(l.taxes.otherName.isEmpty());
    }
    QCOMPARE(po.header("PO-2026-006")->vendor, QStringLiteral("Bolt House"));
    const QVector<PoLine> bolts = po.lines("PO-2026-006");
    QCOMPARE(bolts.size(), 2);
    QCOMPARE(bolts.at(0).matCode, QStringLiteral("M2"));
    QCOMPARE(bolts.at(0).qty, 45.0);
    QCOMPARE(bolts.at(1).matCode, QStringLiteral("M3"));
    QCOMPARE(bolts.at(1).rate, 12.5);
    // The amount is quantity times rate: M3's shortage of 4 × 12.5 = 50.
    QCOMPARE(tf.scalar("SELECT ferm_item_amt FROM po_items WHERE ferm_po_no='PO-2026-006' AND ferm_mat_code='M3'")
                 .toDouble(),
             50.0);
    // Stock is untouched by ordering.
    QVERIFY(StockInvariant::breaches(tf.db()).isEmpty());
}

void tst_replenishment::secondProposalLeavesOutWhatWasOrdered()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    QVector<ProposalLine> lines = ticked(run(tf), {"M1", "M2", "M3"});
    // Index 3 is M3; the unticked M6 at index 1 is left in the list.
    lines[3].vendor = QStringLiteral("Acme Steels"); // M3
    lines[3].rate = 8;
    QVERIFY(!Replenishment(tf.db(), tf.rdb()).create(lines, "PO-2026-###", QDate(2026, 3, 14)).refusal);

    // M3 was never received: the run has no order figure for it, yet it is
    // on order now and must not be proposed again.
    for (const QVector<ProposalLine> &again : {Replenishment(tf.db(), tf.rdb()).propose(), run(tf)}) {
        QStringList codes;
        for (const ProposalLine &l : again)
            codes << l.matCode;
        QCOMPARE(codes, (QStringList{"M6", "M7"}));
    }
}

void tst_replenishment::refusalsWriteNothing_data()
{
    QTest::addColumn<QStringList>("tick");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("line");
    // The last column is the index of the line the refusal points at, or -1 when the refusal is
    // about the whole request.
    QTest::newRow("nothing ticked") << QStringList{} << "PO-###" << Replenishment::nothingTickedText() << -1;
    QTest::newRow("no running number") << QStringList{"M1"} << "PO-2026" << QString("The PO number pattern needs one run of # for the running number, e.g. PO-2026-###") << -1;
    QTest::newRow("two running numbers") << QStringList{"M1"} << "PO-##-##" << QString("The PO number pattern needs one run of # for the running number, e.g. PO-2026-###") << -1;
    // M3 is at index 3 of the proposal and has no vendor, so the refusal points at it.
    QTest::newRow("never ordered, no vendor") << QStringList{"M1", "M3"} << "PO-###" << "Choose a vendor for M3" << 3;
    // 48 letters plus a three-digit number is refused as too long before anything is written.
    QTest::newRow("number too long") << QStringList{"M1"} << QString(48, 'P') + "###" << "PO No is too long" << -1;
}

void tst_replenishment::refusalsWriteNothing()
{
    QFETCH(QStringList, tick);
    QFETCH(QString, pattern);
    QFETCH(QString, message);
    QFETCH(int, line);
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    // Counted before the call, so the checks below prove no row was added.
    const int headers = count(tf, "master_pos"), poLines = count(tf, "po_items");
    const auto made = Replenishment(tf.db(), tf.rdb()).create(ticked(run(tf), tick), pattern, QDate(2026, 3, 14));
    QVERIFY(made.refusal);
    QCOMPARE(made.refusal->message, message);
    QCOMPARE(made.line, line);
    QVERIFY(made.orders.isEmpty());
    QCOMPARE(count(tf, "master_pos"), headers);
    QCOMPARE(count(tf, "po_items"), poLines);
}

void tst_replenishment::failureHalfWayWritesNothing()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    const int headers = count(tf, "master_pos"), poLines = count(tf, "po_items");
    // The second order's line fails after the first order is written.
    Fixtures::refuseRows(tf, QStringLiteral("po_items"), QStringLiteral("NEW.ferm_mat_code = 'M2'"));
    // A write failure throws DbError instead of returning a refusal. The unchanged counts
    // afterwards show the first order was undone along with it.
    QVERIFY_THROWS_EXCEPTION(DbError, Replenishment(tf.db(), tf.rdb())
                                          .create(ticked(run(tf), {"M1", "M2"}), "PO-###", QDate(2026, 3, 14)));
    QCOMPARE(count(tf, "master_pos"), headers);
    QCOMPARE(count(tf, "po_items"), poLines);
}

void tst_replenishment::cliPrintsAndWritesTheProposal()
{
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    const int headers = count(tf, "master_pos");
    const QString csv = tf.path() + "/proposal.csv";
    // Exit code 0 on success, with the proposal written to the CSV file.
    QCOMPARE(Cli::run({"quellora-cli", "propose", tf.path(), "--csv", csv}), 0);
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList rows = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // The vendor column is empty for lines with no vendor, and the rate column is left blank for
    // them rather than 0.
    QCOMPARE(rows, (QStringList{
                       "Vendor,Matl Code,Description,Units,Required,Issued,In Stock,On Order,Shortage,Reorder Level,Rate",
                       "Acme Steels,M1,Mild steel plate,Kg,10,0,4,3,3,5,50",
                       "Acme Steels,M6,Washer,Nos,8,0,0,5,3,0,1.5",
                       "Bolt House,M2,Hex bolt M10,Nos,40,0,0,0,40,100,2",
                       ",M3,Gasket,Nos,4,0,0,0,4,0,",
                       ",M7,Bearing,Nos,4,0,0,0,4,2,",
                   }));
    // Without --csv the command still succeeds, and proposing writes no orders.
    QCOMPARE(Cli::run({"quellora-cli", "propose", tf.path()}), 0);
    QCOMPARE(count(tf, "master_pos"), headers);
    // A missing folder argument or an unknown option gives exit code 2; a folder that does not
    // exist gives 1.
    QCOMPARE(Cli::run({"quellora-cli", "propose"}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "propose", tf.path(), "--pdf", csv}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "propose", tf.path() + "/nowhere"}), 1);
}

void tst_replenishment::datedByOrderBy_data()
{
    QTest::addColumn<QDate>("runDate");
    QTest::addColumn<QStringList>("setByHand"); // "code=days"
    QTest::addColumn<QStringList>("codes");     // in the order the buyer sees them
    QTest::addColumn<QStringList>("orderBy");
    QTest::addColumn<QStringList>("late");
    // The program starts on 2026-03-01. Learned lead times: M1 from Acme 10
    // days, M6 from Acme 9; M2 Bolt House's 9 over all its materials; M3 (no
    // vendor) and M7 (no history) the firm's median, 9.
    QTest::newRow("needed before the run date: all due on it, all late")
        << QDate(2026, 12, 14) << QStringList{} << QStringList{"M1", "M6", "M2", "M3", "M7"}
        << QStringList{"2026-12-04", "2026-12-05", "2026-12-05", "2026-12-05", "2026-12-05"}
        << QStringList{"M1", "M6", "M2", "M3", "M7"};
    // The run date falls before the program start, so lines are due at the start. M3 with 20 days
    // must be ordered 20 days before it, before the run date, so it is late. M2 with 2 days moves
    // to the end. A line whose order-by day equals the run date, like M6 and M7, is not late.
    QTest::newRow("lead times set by hand move lines; late ones first")
        << QDate(2026, 2, 20) << QStringList{"M3=20", "M2=2"} << QStringList{"M3", "M1", "M6", "M7", "M2"}
        << QStringList{"2026-02-09", "2026-02-19", "2026-02-20", "2026-02-20", "2026-02-27"}
        << QStringList{"M3", "M1"};
}

void tst_replenishment::datedByOrderBy()
{
    QFETCH(QDate, runDate);
    QFETCH(QStringList, setByHand);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, orderBy);
    QFETCH(QStringList, late);
    TestFolder tf;
    ReplenishmentFirm::build(tf);
    // Each entry is split at '=' into a material code and a number of days.
    for (const QString &s : setByHand)
        LeadTimeSettings(tf.db()).set(s.section('=', 0, 0), s.section('=', 1).toInt());
    Replenishment logic(tf.db(), tf.rdb());
    // The run must come first, because proposeDated dates the proposal left by it.
    logic.runAndPropose();
    const QVector<ProposalLine> lines = logic.proposeDated(runDate);
    QStringList gotCodes, gotOrderBy, gotLate;
    for (const ProposalLine &l : lines) {
        gotCodes << l.matCode;
        gotOrderBy << l.orderBy.toString(Qt::ISODate);
        if (l.late)
            gotLate << l.matCode;
        // Every line is due on the later of the run date and the program start.
        QCOMPARE(l.due, std::max(runDate, QDate(2026, 3, 1)));
    }
    QCOMPARE(gotCodes, codes);
    QCOMPARE(gotOrderBy, orderBy);
    QCOMPARE(gotLate, late);
    // The figures are the undated proposal's.
    QCOMPARE(lines.size(), logic.propose().size());
    // Dating leaves the proposal's figures alone, M1 keeping its shortage of 3.
    QCOMPARE(find(lines, "M1")->shortage, 3.0);
}

void tst_replenishment::undatedLinesLast()
{
    // A line the dated plan orders nothing of keeps its place after the dated ones.
    auto line = [](const char *code, QDate orderBy, bool late) {
        ProposalLine l;
        l.matCode = QString::fromLatin1(code);
        l.orderBy = orderBy;
        // The due day is only filled in for dated lines, to make them look like dated output.
        l.due = orderBy.isValid() ? orderBy.addDays(5) : QDate();
        l.late = late;
        return l;
    };
    QVector<ProposalLine> lines{line("A", {}, false), line("B", QDate(2026, 5, 2), false),
                                line("C", QDate(2026, 5, 1), true), line("D", {}, false),
                                line("E", QDate(2026, 5, 2), false)};
    Replenishment::sortByOrderBy(lines);
    QStringList got;
    for (const ProposalLine &l : lines)
        got << l.matCode;
    // The earliest order-by day comes first, equal days keep their input order (B before E), and
    // undated lines follow in their input order.
    QCOMPARE(got, (QStringList{"C", "B", "E", "A", "D"}));
}

QTEST_MAIN(tst_replenishment)
#include "tst_replenishment.moc"
