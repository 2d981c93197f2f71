// The workstation load: operations of the planned made-in-house items on
// their best-suited workstations, set-up once per project line, standard time
// per piece, back-scheduled week by week from the need date, late load in the
// run date's week, capacity from the working pattern, notices for what cannot
// be loaded, alternatives for an overloaded week; gathered from a small firm;
// and `quellora-cli load`.
#include "cli/clitool.h"
#include "base/dates.h"
#include "db/db.h"
#include "planning/mrpfirm.h"
#include "shopfloor/frm_load.h"
#include "shopfloor/workstationload.h"
#include "support/screendriver.h"
#include "support/scriptedmessages.h"
#include "support/stockinvariant.h"
#include "support/testfolder.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

Q_DECLARE_METATYPE(Workstation)

namespace {

// A Wednesday: its week starts on 2027-01-04.
const QDate kRun(2027, 1, 6);

Workstation station(const char *name, double hours, int days, const char *off, const char *off2 = "")
{
    return {QStringLiteral("Shop"), QString::fromLatin1(name), hours, days, QString::fromLatin1(off),
            QString::fromLatin1(off2)};
}

OperationTime opTime(const char *op, const char *name, double setup, double std, double wait, int pref)
{
    return {QString::fromLatin1(op), QStringLiteral("Shop"), QString::fromLatin1(name), std, setup, wait, pref};
}

WorkflowStep step(const char *item, const char *op, int sequence)
{
    return {QString::fromLatin1(item), QString::fromLatin1(op), 1, sequence};
}

// Saw: 48 h a week; Weld: a five-day week, 40 h; Weld2: 48 h. Cutting on the
// saw; welding best on Weld (stored second; then 50 h to cool, longer than
// its weekend), else on Weld2; grinding on Weld2 (then 10 h, within its
// Sunday); painting nowhere.
LoadInput shop()
{
    LoadInput in;
    in.runDate = kRun;
    in.stations = {station("Saw", 8, 6, "Sunday"), station("Weld", 8, 5, "Saturday", "Sunday"),
                   station("Weld2", 8, 6, "Sunday")};
    in.times = {opTime("CUT", "Saw", 30, 15, 0, 1), opTime("WLD", "Weld2", 0, 60, 0, 2),
                opTime("WLD", "Weld", 60, 120, 3000, 1),
                opTime("GRD", "Weld2", 0, 30, 600, 1)};
    return in;
}

// "P1:Frame:4@2027-01-25"
LoadRequirement need(const QString &text)
{
    const QStringList parts = text.section('@', 0, 0).split(':');
    return {QStringLiteral("C1"), parts.at(0), QStringLiteral("Pump"), parts.at(1), parts.at(2).toDouble(),
            QDate::fromString(text.section('@', 1), Qt::ISODate)};
}

// "Shop / Saw|2027-01-18|2.50|48.00|P1;P2", a trailing "|late" when its
// load was scheduled before the run date's week.
QStringList weekTexts(const LoadResult &r)
{
    QStringList out;
    for (const StationWeek &w : r.weeks) {
        bool late = false;
        for (int i : w.entries)
            late = late || r.entries.at(i).late;
        out << QStringList{WorkstationLoad::stationText(w.facility, w.workstation), WorkstationLoad::dateText(w.week),
                           WorkstationLoad::hoursText(w.loadHours), WorkstationLoad::hoursText(w.capacityHours),
                           w.projects.join(';')}
                       .join('|')
                   + (late ? QStringLiteral("|late") : QString());
    }
    return out;
}

QStringList noticeTexts(const LoadResult &r)
{
    QStringList out;
    for (const LoadNotice &n : r.notices)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(n.kind == LoadNotice::Kind::NoWorkflow ? "no-workflow" : "no-workstation", n.item, n.opcode,
                        n.projects.join(';'));
    return out;
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A pump of a bought-out motor, 2 made-in-house frames cut from plate and a
// guard holding one more frame; each frame carries 2 brackets made in-house
// without a bill. The pump is assembled, the frame cut and welded; the guard
// and the brackets have no workflow. P1 needs 4 pumps, its program starting
// 2027-01-25.
void smallFirm(TestFolder &tf)
{
    MrpFirm firm{tf};
    firm.material("M1", "Plate").material("M2", "Motor");
    firm.bom("Pump", kBought, "M2", 1).bom("Pump", kMade, "Frame", 2).bom("Pump", kMade, "Guard", 1);
    firm.assly("Frame", kBought, "M1", 3).assly("Frame", kMade, "Bracket", 2);
    firm.assly("Guard", kMade, "Frame", 1).assly("Guard", kBought, "M1", 1);
    firm.customerOrder("C1", "P1", false).line("C1", "P1", "Pump", 4).program("P1", QDate(2027, 1, 25));
    tf.exec("INSERT INTO tarv_wstns (tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, tarv_woff2) "
            "VALUES ('Shop','Saw',8,6,'Sunday',''), ('Shop','Bench',8,5,'Saturday','Sunday')");
    tf.exec("INSERT INTO tarv_ops2stns (tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, "
            "tarv_wait_time, tarv_pref) VALUES ('CUT','Shop','Saw',15,30,0,1), ('ASM','Shop','Bench',120,0,0,1)");
    tf.exec("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty) "
            "VALUES ('Frame','CUT',10,1), ('Frame','WLD',20,1), ('Pump','ASM',10,1)");
}

} // namespace

class tst_workstationload : public QObject
{
    Q_OBJECT
private slots:
    void cases_data();
    void cases();
    void capacity_data();
    void capacity();
    void alternativesForAnOverloadedWeek();
    void gatheredFromAFirm();
    void cliWritesTheLoad();
    void cliRefuses();
    void screenShowsTheOverloadedWeek();
};

void tst_workstationload::cases_data()
{
    QTest::addColumn<QStringList>("routing"); // "Frame:CUT:10"
    QTest::addColumn<QStringList>("needs");
    QTest::addColumn<QStringList>("weeks");
    QTest::addColumn<QStringList>("notices");

    // Monday 2027-01-25: the last operation runs in the week ending that
    // Monday, the week of 2027-01-18.
    QTest::newRow("set-up once per project line")
        << QStringList{"Frame:CUT:10"} << QStringList{"P1:Frame:4@2027-01-25", "P2:Frame:2@2027-01-25"}
        // (30 + 15 x 4) / 60 = 1.5 and (30 + 15 x 2) / 60 = 1.
        << QStringList{"Shop / Saw|2027-01-18|2.50|48.00|P1;P2"} << QStringList{};
    QTest::newRow("standard time times quantity")
        << QStringList{"Frame:CUT:10"} << QStringList{"P1:Frame:10@2027-01-25"}
        << QStringList{"Shop / Saw|2027-01-18|3.00|48.00|P1"} << QStringList{};
    // A Thursday: the week ending before it is the week before.
    QTest::newRow("need date within a week")
        << QStringList{"Frame:CUT:10"} << QStringList{"P1:Frame:10@2027-01-28"}
        << QStringList{"Shop / Saw|2027-01-18|3.00|48.00|P1"} << QStringList{};
    // A Sunday: the saw's week of 01-25 ends on Saturday night.
    QTest::newRow("need date on the day off")
        << QStringList{"Frame:CUT:10"} << QStringList{"P1:Frame:10@2027-01-31"}
        << QStringList{"Shop / Saw|2027-01-25|3.00|48.00|P1"} << QStringList{};
    // The weld's week of 01-25 ends on Friday night; 50 h of cooling would
    // take until Monday 02:00, so welding runs a week earlier.
    QTest::newRow("weekly offs: a five-day week")
        << QStringList{"Frame:WLD:10"} << QStringList{"P1:Frame:1@2027-02-01"}
        << QStringList{"Shop / Weld|2027-01-18|3.00|40.00|P1"} << QStringList{};
    // Ten hours of waiting pass on Sunday: the week before the need date.
    QTest::newRow("a waiting time within the days off")
        << QStringList{"Frame:GRD:10"} << QStringList{"P1:Frame:2@2027-01-25"}
        << QStringList{"Shop / Weld2|2027-01-18|1.00|48.00|P1"} << QStringList{};
    QTest::newRow("item without a workflow")
        << QStringList{"Frame:CUT:10"} << QStringList{"P1:Gear:2@2027-01-25", "P2:Gear:1@2027-01-25"}
        << QStringList{} << QStringList{"no-workflow:Gear::P1;P2"};
    QTest::newRow("operation without a workstation")
        << QStringList{"Frame:CUT:10", "Frame:PNT:20"} << QStringList{"P1:Frame:2@2027-01-25"}
        << QStringList{"Shop / Saw|2027-01-18|1.00|48.00|P1"} << QStringList{"no-workstation:Frame:PNT:P1"};
    // Needed on the run date: the week before it is over, so the load is
    // late and counts in the run date's week.
    QTest::newRow("late operation")
        << QStringList{"Frame:CUT:10"} << QStringList{"P1:Frame:2@2027-01-06"}
        << QStringList{"Shop / Saw|2027-01-04|1.00|48.00|P1|late"} << QStringList{};
    QTest::newRow("preferred workstation chosen")
        << QStringList{"Frame:WLD:10"} << QStringList{"P1:Frame:2@2027-01-25"}
        << QStringList{"Shop / Weld|2027-01-11|5.00|40.00|P1"} << QStringList{};
    // Welding and its 50 h of cooling must be over by Monday 01-25: the week
    // of 01-11; cutting then in the week ending before 01-11 starts.
    QTest::newRow("back-scheduling over two operations with a waiting time")
        << QStringList{"Frame:CUT:10", "Frame:WLD:20"} << QStringList{"P1:Frame:1@2027-01-25"}
        << QStringList{"Shop / Saw|2027-01-04|0.75|48.00|P1", "Shop / Weld|2027-01-11|3.00|40.00|P1"}
        << QStringList{};
    // The operations are taken by sequence, not by the order stored.
    QTest::newRow("sequence, not storage order")
        << QStringList{"Frame:WLD:20", "Frame:CUT:10"} << QStringList{"P1:Frame:1@2027-01-25"}
        << QStringList{"Shop / Saw|2027-01-04|0.75|48.00|P1", "Shop / Weld|2027-01-11|3.00|40.00|P1"}
        << QStringList{};
    // Cutting falls before the run date's week: late, while welding is not.
    QTest::newRow("only the earlier operation late")
        << QStringList{"Frame:CUT:10", "Frame:WLD:20"} << QStringList{"P1:Frame:1@2027-01-18"}
        << QStringList{"Shop / Saw|2027-01-04|0.75|48.00|P1|late", "Shop / Weld|2027-01-04|3.00|40.00|P1"}
        << QStringList{};
}

void tst_workstationload::cases()
{
    QFETCH(QStringList, routing);
    QFETCH(QStringList, needs);
    QFETCH(QStringList, weeks);
    QFETCH(QStringList, notices);
    LoadInput in = shop();
    for (const QString &r : routing) {
        const QStringList p = r.split(':');
        in.steps.push_back({p.at(0), p.at(1), 1, p.at(2).toInt()});
    }
    for (const QString &n : needs)
        in.requirements.push_back(need(n));
    const LoadResult r = WorkstationLoad::compute(in);
    QCOMPARE(weekTexts(r), weeks);
    QCOMPARE(noticeTexts(r), notices);
}

void tst_workstationload::capacity_data()
{
    QTest::addColumn<Workstation>("w");
    QTest::addColumn<int>("days");
    QTest::addColumn<double>("hours");
    QTest::newRow("six days, Sunday off") << station("A", 8, 6, "Sunday") << 6 << 48.0;
    QTest::newRow("five days, two days off") << station("A", 7.5, 5, "Saturday", "Sunday") << 5 << 37.5;
    // The second day off stays in the store for a six-day week, unused.
    QTest::newRow("six days keep a stale second day off") << station("A", 8, 6, "Sunday", "Saturday") << 6 << 48.0;
    QTest::newRow("no days chosen: the days off count")
        << station("A", 10, 0, "Sunday", "Friday") << 5 << 50.0;
    QTest::newRow("both days off the same day") << station("A", 8, 5, "Sunday", "Sunday") << 5 << 40.0;
    QTest::newRow("no hours") << station("A", 0, 6, "Sunday") << 6 << 0.0;
}

void tst_workstationload::capacity()
{
    QFETCH(Workstation, w);
    QFETCH(int, days);
    QFETCH(double, hours);
    QCOMPARE(WorkstationLoad::workingDays(w), days);
    QCOMPARE(WorkstationLoad::capacityHours(w), hours);
}

void tst_workstationload::alternativesForAnOverloadedWeek()
{
    LoadInput in = shop();
    in.steps = {step("Frame", "WLD", 10), step("Shaft", "WLD", 10), step("Shaft", "CUT", 5)};
    // 14 frames: 1 + 28 = 29 h; 6 shafts: 1 + 12 = 13 h; 42 h on a 40 h Weld.
    in.requirements = {need("P1:Frame:14@2027-01-25"), need("P2:Shaft:6@2027-01-25")};
    const LoadResult r = WorkstationLoad::compute(in);
    QCOMPARE(weekTexts(r), (QStringList{"Shop / Saw|2027-01-04|2.00|48.00|P2", "Shop / Weld|2027-01-11|42.00|40.00|P1;P2"}));
    const QVector<const StationWeek *> weld = r.weeksOf("shop", "WELD");
    QCOMPARE(weld.size(), 1);
    QVERIFY(weld.first()->overloaded());
    QVERIFY(!r.weeksOf("Shop", "Saw").first()->overloaded());
    // Each welding job could go to Weld2, idle that week: 14 h and 6 h there.
    QStringList alternatives;
    for (const LoadAlternative &a : r.alternatives)
        alternatives << QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(r.entries.at(a.entry).item, a.workstation, WorkstationLoad::hoursText(a.hours),
                                 WorkstationLoad::hoursText(a.loadHours), WorkstationLoad::hoursText(a.capacityHours));
    QCOMPARE(alternatives, (QStringList{"Frame:Weld2:14.00:0.00:48.00", "Shaft:Weld2:6.00:0.00:48.00"}));

    // With Weld2 busy that week, its load shows beside it; the saw's week,
    // within capacity, offers none though the saw's cutting could go to Weld2.
    in.times.push_back(opTime("CUT", "Weld2", 0, 60, 0, 2));
    in.requirements.push_back(need("P4:Plate:2@2027-01-18"));
    in.steps.push_back(step("Plate", "WLD2", 10));
    in.times.push_back(opTime("WLD2", "Weld2", 60, 60, 0, 1));
    const LoadResult busy = WorkstationLoad::compute(in);
    QVERIFY(busy.weeksOf("Shop", "Weld2").size() == 1);
    QCOMPARE(busy.weeksOf("Shop", "Weld2").first()->week, QDate(2027, 1, 11));
    QCOMPARE(busy.alternatives.size(), 2);
    QCOMPARE(WorkstationLoad::hoursText(busy.alternatives.first().loadHours), QStringLiteral("3.00"));
    for (const LoadAlternative &a : busy.alternatives)
        QCOMPARE(busy.entries.at(a.entry).opcode, QStringLiteral("WLD"));
}

void tst_workstationload::gatheredFromAFirm()
{
    TestFolder tf;
    smallFirm(tf);
    const LoadResult r = WorkstationLoadRun(tf.db(), tf.rdb()).run(kRun);
    QVERIFY(!r.nothingToPlan);
    // 4 pumps assembled in the week before 01-25: 8 h on the bench; 12
    // frames (8 in the pumps, 4 in their guards) cut that week too:
    // (30 + 15 x 12) / 60 = 3.5 h. Welding has no workstation.
    QCOMPARE(weekTexts(r), (QStringList{"Shop / Bench|2027-01-18|8.00|40.00|P1",
                                        "Shop / Saw|2027-01-18|3.50|48.00|P1"}));
    QCOMPARE(noticeTexts(r), (QStringList{"no-workflow:Bracket::P1", "no-workflow:Guard::P1",
                                          "no-workstation:Frame:WLD:P1"}));
    // Kept for the layout.
    QCOMPARE(Db::scalar(tf.rdb(), "SELECT count(*) FROM rep_load").toInt(), 2);
    QCOMPARE(Db::scalar(tf.rdb(), "SELECT fload_projects FROM rep_load WHERE fload_wstn='Saw'").toString(),
             QStringLiteral("P1"));
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_workstationload::cliWritesTheLoad()
{
    TestFolder tf;
    smallFirm(tf);
    // A project needed before the run date: its assembly is late, in the run date's week.
    MrpFirm(tf).customerOrder("C2", "P2", false).line("C2", "P2", "Pump", 1).program("P2", QDate(2027, 1, 1));
    const QString csv = tf.path() + "/load.csv";
    QCOMPARE(Cli::run({"quellora-cli", "load", tf.path(), "--date", "2027-01-06", "--csv", csv}), 0);
    QCOMPARE(fileText(csv), QStringLiteral("workstation,week,load_hours,capacity_hours,projects\n"
                                           "Shop / Bench,2027-01-04,2.00,40.00,P2\n"
                                           "Shop / Bench,2027-01-18,8.00,40.00,P1\n"
                                           "Shop / Saw,2027-01-04,1.25,48.00,P2\n"
                                           "Shop / Saw,2027-01-18,3.50,48.00,P1\n"));
    VERIFY_STOCK_INVARIANT(tf.db());
}

void tst_workstationload::cliRefuses()
{
    TestFolder tf;
    const QString csv = tf.path() + "/load.csv";
    QCOMPARE(Cli::run({"quellora-cli", "load", tf.path()}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "load", tf.path(), "--csv", csv, "--date", "2027-02-30"}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "load", tf.path(), "--csv", csv, "--notices", csv}), 2);
    QCOMPARE(Cli::run({"quellora-cli", "load", tf.path() + "/nowhere", "--csv", csv}), 1);
    QVERIFY(!QFile::exists(csv));
}

namespace {

QStringList row(QTableWidget *t, int r)
{
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(r, c) ? t->item(r, c)->text() : QString());
    return out;
}

bool red(QTableWidget *t, int r)
{
    return t->item(r, 0)->foreground().color() == QColor(0xc6, 0x28, 0x28);
}

} // namespace

void tst_workstationload::screenShowsTheOverloadedWeek()
{
    TestFolder tf;
    smallFirm(tf);
    // 18 more pumps for P2 in the same week: 44 h of assembly on a 40 h bench.
    MrpFirm(tf).customerOrder("C2", "P2", false).line("C2", "P2", "Pump", 18).program("P2", QDate(2027, 1, 25));
    // A slower second bench could take assembly.
    tf.exec("INSERT INTO tarv_wstns (tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, tarv_woff2) "
            "VALUES ('Shop','Bench 2',8,5,'Saturday','Sunday')");
    tf.exec("INSERT INTO tarv_ops2stns (tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, "
            "tarv_wait_time, tarv_pref) VALUES ('ASM','Shop','Bench 2',150,0,0,2)");
    Values::setFirmDateForm(QStringLiteral("yyyy-MM-dd"));
    ScriptedMessages msgs;
    frm_load w;
    ScreenDriver::show(&w);
    QCOMPARE(w.windowTitle(), QStringLiteral("Workstation Load"));
    // Another run date, then Refresh.
    w.dtp_run->setDate(kRun);
    ScreenDriver::click(w.cmd_refresh);

    // The bench, overloaded, comes first and red; the saw copes.
    QCOMPARE(w.grd_stations->rowCount(), 3);
    QCOMPARE(row(w.grd_stations, 0), (QStringList{"Saw", "Shop", "48.00", "17.50", "0"}));
    QCOMPARE(row(w.grd_stations, 1), (QStringList{"Bench", "Shop", "40.00", "44.00", "1"}));
    QVERIFY(!red(w.grd_stations, 0));
    QVERIFY(red(w.grd_stations, 1));
    QCOMPARE(w.grd_stations->currentRow(), 1);
    QCOMPARE(w.lbl_summary->text(), QStringLiteral("1 workstation(s) over capacity in 1 week(s)"));

    // Week by week from the run date's; the week of 01-18 red, in the chart too.
    QCOMPARE(w.grd_weeks->rowCount(), 8);
    QCOMPARE(row(w.grd_weeks, 0), (QStringList{"2027-01-04", "0.00", "40.00", "40.00", ""}));
    QCOMPARE(row(w.grd_weeks, 2), (QStringList{"2027-01-18", "44.00", "40.00", "-4.00", "P1, P2"}));
    QVERIFY(red(w.grd_weeks, 2));
    QVERIFY(!red(w.grd_weeks, 1));
    QCOMPARE(w.chart_load->weeks().size(), 8);
    QCOMPARE(w.chart_load->weeks().at(2).load, 44.0);

    // A double-click on a week lists its operations, each with the other
    // bench and that bench's own load that week.
    w.grd_week_detail->setRowCount(0);
    const QRect cell = w.grd_weeks->visualItemRect(w.grd_weeks->item(2, 0));
    QTest::mouseClick(w.grd_weeks->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w.grd_weeks->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(w.grd_week_detail->rowCount(), 2);
    QCOMPARE(row(w.grd_week_detail, 0),
             (QStringList{"P1", "Pump", "Pump", "ASM", "10", "4", "8.00",
                          "Bench 2: 10.00 h there, its week 0.00 of 40.00 h", "2027-01-25", "2027-01-18"}));
    QCOMPARE(row(w.grd_week_detail, 1).mid(0, 7), (QStringList{"P2", "Pump", "Pump", "ASM", "10", "18", "36.00"}));
    QCOMPARE(w.lbl_week->text(), QStringLiteral("Bench, week of 2027-01-18: 44.00 h of 40.00 h, OVERLOADED"));
    // What cannot be loaded is listed, not left out.
    QCOMPARE(w.lst_notices->count(), 3);
    QVERIFY(msgs.texts().isEmpty());
    Values::setFirmDateForm(QString());
    VERIFY_STOCK_INVARIANT(tf.db());
}

QTEST_MAIN(tst_workstationload)
#include "tst_workstationload.moc"
