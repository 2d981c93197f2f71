// What the consolidation run nets a requirement against: what was issued to
// the project, the stock, and what open orders still expect; how totals are
// added and rounded, how items are grouped and described, how deep bills are
// walked and which project lines are planned. Each case is a small firm a
// planner could have, with the figures a buyer may act on.
#include "cli/clitool.h"
#include "planning/mrpconsolidation.h"
#include "planning/replenishment.h"
#include "stores/materialissues.h"
#include "stores/purchaseorders.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"
#include "mrpfirm.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlRecord>
#include <QtTest/QTest>

namespace {

using Build = void (*)(MrpFirm &);

// Renders one cell for comparison: SQL NULL prints as "-", so an empty column can be told apart
// from an empty string.
QString cell(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("-");
    // Anything that converts to a number, other than a text value, prints with up to 12
    // significant digits, so a total of 0.005 + 0.005 reads "0.01" whatever its stored type. Text
    // stays as written, so a code such as "10" or a description is never reformatted.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && v.typeId() != QMetaType::QString)
        return QString::number(d, 'g', 12);
    return v.toString();
}

// Each result row joined with "|" in column order, so a whole table compares as one string list; a
// failing query stops the test run at once and names the SQL.
QStringList rows(const QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(sql));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << cell(q.value(i));
        out << cells.join('|');
    }
    return out;
}

// code|desc|nature|required|stock|on order|issued
const char *const kBottlenecks = "SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_nature, fmrp_tot_qty, fmrp_stores_qty, "
                                 "fmrp_po_qty, fmrp_issue_qty FROM rep_mrp_bn ORDER BY rowid";

// One pump of a bill holding `qty` of the bought-out material M.
void pumpNeeding(MrpFirm &f, double qty, int pumps = 1, const QString &project = QStringLiteral("P1"))
{
    // Registers M, then adds a bill row of `qty` M to "Pump"; one line of `pumps` pumps and an
    // open entry for `project` make the pump planned, so the requirement is qty x pumps.
    f.material("M", "Mild steel plate").bom("Pump", kBought, "M", qty);
    f.line("C1", project, "Pump", pumps).program(project, QDate(2026, 1, 5));
}

// The rows of an exported CSV, each split into its fields.
QList<QStringList> csvRows(const QString &path)
{
    // A file that cannot be opened stops the run rather than yielding no rows, which would let the
    // comparisons below pass on empty hashes.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QList<QStringList> out;
    // Blank lines are dropped; each line is split on its own, so a field cannot span lines.
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        QStringList fields;
        QString field;
        bool quoted = false;
        for (int i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            // Inside quotes, a doubled quote is one literal quote and the scan skips the second
            // character.
            if (quoted && c == '"' && i + 1 < line.size() && line.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A lone quote only toggles whether commas separate fields; it is not kept in the
                // field.
                quoted = !quoted;
            } else if (c == ',' && !quoted) {
                fields << field;
                field.clear();
            } else if (c != '\r') {
                field += c;
            }
        }
        // The last field has no comma after it and is appended when the line ends.
        fields << field;
        out << fields;
    }
    return out;
}

// Material code -> shortage of an exported report or proposal: the rows
// under the heading row that names `codeColumn`, the shortage in
// `shortageColumn`. A blank shortage is 0.
QHash<QString, double> shortages(const QString &path, const QString &codeColumn, const QString &shortageColumn)
{
    QHash<QString, double> out;
    int code = -1, shortage = -1;
    for (const QStringList &row : csvRows(path)) {
        // Until a heading is found, each row is tried as the heading: indexOf gives -1 when the
        // name is absent, so rows above the heading (a title, say) are skipped.
        if (code < 0) {
            code = int(row.indexOf(codeColumn));
            shortage = int(row.indexOf(shortageColumn));
            continue;
        }
        // Rows too short for either column, and rows with a blank code such as totals or
        // sub-contracted items, are left out.
        if (row.size() <= std::max(code, shortage) || row.at(code).trimmed().isEmpty())
            continue;
        // Thousands separators are removed before conversion; a blank shortage converts to 0. A
        // code seen twice keeps its last figure.
        out.insert(row.at(code), QString(row.at(shortage)).remove(',').toDouble());
    }
    return out;
}

} // namespace

// Lets QTest data columns carry the firm-building function pointer.
Q_DECLARE_METATYPE(Build)

class tst_mrp_netting : public QObject
{
    Q_OBJECT
private slots:
    void faults_data();
    void faults();
    void demonstrationFirmAgreesEverywhere();
    void issuingAndClosingAsAPlannerWould();
    void exceptionsNameProjectProductAndItem();
};

// Each row builds a firm, names a query and its expected rows, and the proposal's shortage of M.
void tst_mrp_netting::faults_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("expected");
    // The proposal's shortage of M; -1: M is not proposed at all.
    QTest::addColumn<double>("shortage");

    // Needs 8, none in stock, 5 still expected on the open order: shortage 8 - 0 - 5 = 3.
    QTest::newRow("on order: ordered, never received")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 8);
               f.order("PO-1", "M", 5);
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|8|0|5|0"} << 3.0;
    QTest::newRow("on order: a closed order counts nothing")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 8);
               f.order("PO-1", "M", 5, true).receipt("Opening Balance", QString(), "M", 2, 2);
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|8|2|0|0"} << 6.0;
    // Ordered 10, received 12 on a closed order: what is expected stays 0 rather than -2; the 2
    // left in stock give 8 - 2 = 6.
    QTest::newRow("on order: an over-received closed order is not below 0")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 8);
               f.order("PO-1", "M", 10, true).receipt("G1", "PO-1", "M", 12, 2).issue("MIR-9", "P9", "M", 10, "G1");
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|8|2|0|0"} << 6.0;
    // PO-1 got 7 of 5; the 2 extra do not reduce PO-2's 4: shortage 10 - 0 - 4 = 6.
    QTest::newRow("on order: an order received in excess covers no other order")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 10);
               f.order("PO-1", "M", 5).receipt("G1", "PO-1", "M", 7, 0).order("PO-2", "M", 4);
               f.issue("MIR-9", "P9", "M", 7, "G1");
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|10|0|4|0"} << 6.0;
    // Two lines of PO-1 (3 + 2) with 1 received leave 4 on order: shortage 10 - 4 = 6.
    QTest::newRow("on order: two lines of one open order")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 10);
               f.order("PO-1", "M", 3).orderLine("PO-1", "M", 2).receipt("G1", "PO-1", "M", 1, 0);
               f.issue("MIR-9", "P9", "M", 1, "G1");
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|10|0|4|0"} << 6.0;

    // Need 22 is met by 10 issued plus 12 in stock, so M has no shortage and is not proposed (-1).
    QTest::newRow("issued: part of the project's need was issued")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 22);
               f.receipt("G1", QString(), "M", 22, 12).issue("MIR-1", "P1", "M", 10, "G1");
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|22|12|0|10"} << -1.0;
    // P1 needs 5 and P2 needs 2 x 5 = 10, total 15; of the 8 issued to P1 only its 5 count, and
    // the 3 issued to unplanned P9 count for nothing: 15 - 5 = 10.
    QTest::newRow("issued: an over-issue covers nothing elsewhere")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 5);
               f.line("C2", "P2", "Pump", 2).program("P2", QDate(2026, 1, 6));
               f.receipt("G1", QString(), "M", 11, 0).issue("MIR-1", "P1", "M", 8, "G1");
               f.issue("MIR-2", "P9", "M", 3, "G1"); // a project not planned
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|15|0|0|5"} << 10.0;
    QTest::newRow("issued: the figure per material")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 22);
               f.receipt("G1", QString(), "M", 22, 12).issue("MIR-1", "P1", "M", 10, "G1");
           })
        << "SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_stores_qty, fmrp_po_qty, fmrp_issue_qty FROM rep_mrp_qty"
        << QStringList{"M|Mild steel plate|12|0|10"} << -1.0;

    // Two rows of 0.005 make 0.01 a pump; P1 needs 0.01, P2 3 x 0.01 = 0.03, and the proposal sees
    // 0.04, rounded once from the exact sum.
    QTest::newRow("totals: visits added exactly, rounded once")
        << Build([](MrpFirm &f) {
               f.material("M", "Solder").bom("Pump", kBought, "M", 0.005).bom("Pump", kBought, "M", 0.005);
               f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
               f.line("C2", "P2", "Pump", 3).program("P2", QDate(2026, 1, 6));
           })
        << "SELECT fvq_ep_proj_id, fmrp_unit_qty, fmrp_tot_qty FROM rep_mrp ORDER BY rowid"
        << QStringList{"P1|0.01|0.01", "P2|0.01|0.03"} << 0.04;

    // Items without a code group by nature and description, letter case aside: the two
    // sub-contracted rows make 3 + 1 = 4 under the first spelling, apart from the made-in-house 2.
    QTest::newRow("grouping: items without a code by description and nature")
        << Build([](MrpFirm &f) {
               f.bom("Pump", kMade, "Cable Set", 2).bom("Pump", kSub, "Cable Set", 3).bom("Pump", kSub, "cable set", 1);
               f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
           })
        << "SELECT fmrp_mat_code, fmrp_mat_desc, fmrp_nature, fmrp_tot_qty FROM rep_mrp_bn ORDER BY rowid"
        << QStringList{"-|Cable Set|Made Inhouse|2", "-|Cable Set|Sub-contracted|4"} << -1.0;

    // The bill row is saved with an empty description; all three scratch tables are expected to
    // show the master's text.
    QTest::newRow("descriptions: from the material master")
        << Build([](MrpFirm &f) {
               f.material("E", "Induction motor 5 HP");
               // Saved before the master had a description for it.
               f.tf.exec("INSERT INTO fmrp_bom (fmrp_product, fmrp_itemno, fmrp_matcode, fmrp_item_desc, fmrp_qty, "
                         "fmrp_nature) VALUES ('Pump', '10', 'E', '', 1, 'Bought-out')");
               f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
           })
        << "SELECT b.fmrp_mat_desc, m.fmrp_item_desc, q.fmrp_mat_desc FROM rep_mrp_bn b, rep_mrp m, rep_mrp_qty q"
        << QStringList{"Induction motor 5 HP|Induction motor 5 HP|Induction motor 5 HP"} << -1.0;

    // Six levels deep: 2 x 3 x 0.5 x 2 x 1 x 100 = 600; the columns hold only the first three
    // sub-assemblies.
    QTest::newRow("depth: a bill below the third level is exploded")
        << Build([](MrpFirm &f) {
               f.material("M", "Mild steel plate");
               f.bom("Pump", kMade, "A", 2);
               f.assly("A", kMade, "S", 3);
               f.assly("S", kMade, "T", 0.5);
               f.assly("T", kMade, "U", 2);
               f.assly("U", kMade, "V", 1);
               f.assly("V", kBought, "M", 100);
               f.line("C1", "P1", "Pump", 1).program("P1", QDate(2026, 1, 5));
           })
        << "SELECT fmrp_assly, fmrp_sub_assly, fmrp_sub_sub_assly, fmrp_mat_code, fmrp_tot_qty FROM rep_mrp"
        << QStringList{"A|S|T|M|600"} << 600.0;

    // C1's closed order drops its line; only C2's 2 pumps x 4 = 8 remain under P1.
    QTest::newRow("closed projects: a closed customer order is not planned")
        << Build([](MrpFirm &f) {
               pumpNeeding(f, 4);
               f.customerOrder("C1", "P1", true);
               // Another customer's order under the same project id is open.
               f.line("C2", "P1", "Pump", 2).customerOrder("C2", "P1", false);
           })
        << kBottlenecks << QStringList{"M|Mild steel plate|Bought-out|8|0|0|0"} << 8.0;
}

void tst_mrp_netting::faults()
{
    QFETCH(Build, build);
    QFETCH(QString, sql);
    QFETCH(QStringList, expected);
    QFETCH(double, shortage);
    TestFolder tf;
    MrpFirm f{tf};
    build(f);
    // The proposal is produced by the same call that fills the scratch tables queried next.
    const QVector<ProposalLine> proposal = Replenishment(tf.db(), tf.rdb()).runAndPropose();
    QCOMPARE(rows(tf.rdb(), sql), expected);
    // Stays -1 when no proposal line is for M, matching rows that expect M unproposed.
    double proposed = -1;
    for (const ProposalLine &l : proposal)
        if (l.matCode == QStringLiteral("M"))
            proposed = l.shortage;
    QCOMPARE(proposed, shortage);
    VERIFY_STOCK_INVARIANT(tf.db());
}

// On the demonstration firm, To be Procured, All Bottle-Necks and the
// proposal give every material the same shortage.
void tst_mrp_netting::demonstrationFirmAgreesEverywhere()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("demo");
    // Builds a fresh demonstration folder, so the three exports below see the same data.
    QCOMPARE(Cli::run({"quellora-cli", "init", folder, "--demo"}), 0);
    const QString need = dir.filePath("need.csv"), bn = dir.filePath("bn.csv"), proposal = dir.filePath("propose.csv");
    QCOMPARE(Cli::run({"quellora-cli", "report", folder, "rpt_need_proc", "--scratch", "--csv", need}), 0);
    QCOMPARE(Cli::run({"quellora-cli", "report", folder, "rpt_mrp_bn", "--scratch", "--csv", bn}), 0);
    QCOMPARE(Cli::run({"quellora-cli", "propose", folder, "--csv", proposal}), 0);
    // The proposal's export heads its code column "Matl Code", unlike the two reports.
    const QHash<QString, double> toProcure = shortages(need, "Material Code", "Shortage");
    const QHash<QString, double> bottlenecks = shortages(bn, "Material Code", "Shortage");
    const QHash<QString, double> proposed = shortages(proposal, "Matl Code", "Shortage");
    QVERIFY(!bottlenecks.isEmpty());
    QVERIFY2(!proposed.isEmpty(), "the demonstration firm should be short of something");
    for (auto it = bottlenecks.constBegin(); it != bottlenecks.constEnd(); ++it) {
        // value() gives 0 for a missing code, so a bottleneck absent from To be Procured passes
        // only when its shortage is 0.
        QCOMPARE(toProcure.value(it.key()), it.value());
        // The proposal lists bought-out materials only, all coded.
        if (proposed.contains(it.key()) || it.value() == 0)
            QCOMPARE(proposed.value(it.key()), it.value());
    }
    for (auto it = proposed.constBegin(); it != proposed.constEnd(); ++it)
        QCOMPARE(bottlenecks.value(it.key(), -1), it.value());
    for (auto it = toProcure.constBegin(); it != toProcure.constEnd(); ++it)
        QCOMPARE(bottlenecks.value(it.key(), -1), it.value());
}

// A planner issues part of a project's material and re-runs: the shortage
// stays. The buyer closes an order: what it still expected no longer counts.
void tst_mrp_netting::issuingAndClosingAsAPlannerWould()
{
    TestFolder tf;
    MrpFirm f{tf};
    pumpNeeding(f, 22);
    // Need 22, stock 12, 4 on order: shortage 22 - 12 - 4 = 6.
    f.receipt("G1", QString(), "M", 12, 12);
    f.order("PO-1", "M", 4);
    auto shortageOfM = [&] {
        for (const ProposalLine &l : Replenishment(tf.db(), tf.rdb()).runAndPropose())
            if (l.matCode == QStringLiteral("M"))
                return l.shortage;
        // Returns 0 when M is not proposed at all.
        return 0.0;
    };
    QCOMPARE(shortageOfM(), 6.0);

    MaterialIssues issues(tf.db());
    const IssueEntry e{"MIR-1", QDate(2026, 2, 1), "P1", "M", "10", "10", "Ravi", QDate(2026, 2, 1)};
    const QVector<AvailableReceipt> listed = issues.availability("M");
    // The entry is checked against the receipts just listed before issuing; check is expected to
    // yield nothing for this entry.
    QVERIFY(!MaterialIssues::check(e, listed, "M"));
    QCOMPARE(issues.issue(e, listed), MaterialIssues::Outcome::Issued);
    // The 10 issued to P1 leave stock at 2 and count as issued: 22 - 10 - 2 - 4 = 6, unchanged.
    QCOMPARE(shortageOfM(), 6.0);
    QCOMPARE(rows(tf.rdb(), "SELECT fmrp_issue_qty, fmrp_stores_qty, fmrp_po_qty, fmrp_shortage FROM rep_mrp_bn"),
             QStringList{"10|2|4|6"});

    PurchaseOrders orders(tf.db());
    // PO-1 was written above, so its header is present to dereference.
    PoHeader closed = *orders.header("PO-1");
    closed.closed = true;
    closed.closedDate = QDate(2026, 2, 2);
    orders.saveHeader(closed);
    // Closing the order drops its 4 expected: 22 - 10 - 2 = 10.
    QCOMPARE(shortageOfM(), 10.0);
    QCOMPARE(rows(tf.rdb(), "SELECT fmrp_po_qty, fmrp_shortage FROM rep_mrp_bn"), QStringList{"0|10"});
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_mrp_netting::exceptionsNameProjectProductAndItem()
{
    TestFolder tf;
    MrpFirm f{tf};
    pumpNeeding(f, 2);
    // "Guard" is made in-house without a bill of its own, and "Painting" has quantity 0.
    f.bom("Pump", kMade, "Guard", 1).bom("Pump", kSub, "Painting", 0);
    f.line("C1", "P1", "Fan", 1);                                        // no bill
    f.line("C3", "P3", "Pump", 1).program("P3", QDate(2026, 1, 7)).customerOrder("C3", "P3", true);
    // Ordered 5, received 7.
    f.order("PO-1", "M", 5).receipt("G1", "PO-1", "M", 7, 7);            // received beyond
    const MrpConsolidation::Result r = MrpConsolidation(tf.db(), tf.rdb()).run();
    // The exceptions are expected in the order of their number: closed project first, the bill
    // faults of P1, the product without a bill, then the over-received order line.
    QCOMPARE(rows(tf.rdb(), "SELECT fmrp_exc_kind, fvq_ep_proj_id, fmrp_product, fmrp_item_desc FROM rep_mrp_exc "
                            "ORDER BY fmrp_exc_no"),
             (QStringList{"Closed project in the open program|P3|-|-",
                          "Made in-house item without a bill|P1|Pump|Guard",
                          "Bill row without a quantity|P1|Pump|Painting",
                          "Product without a bill|P1|Fan|-",
                          "Order line received beyond its quantity|-|-|M"}));
    QCOMPARE(r.exceptions.size(), 5);
    // Element 1 is the made-in-house item without a bill, as the list above shows.
    QCOMPARE(MrpConsolidation::describe(r.exceptions.at(1)),
             QStringLiteral("Project P1, product Pump, item Guard: made in-house without a bill of its own; planned by name"));
    QCOMPARE(Cli::run({"quellora-cli", "mrp", tf.path(), "--exceptions"}), 0);
    // The option misspelt is refused with code 2, while the correct spelling above exits 0.
    QCOMPARE(Cli::run({"quellora-cli", "mrp", tf.path(), "--exception"}), 2);
}

QTEST_MAIN(tst_mrp_netting)
#include "tst_mrp_netting.moc"
