// The shop-floor routing logic without its screens: operations, facilities,
// workstations, operation times and workflow steps as stored, the refusals
// of their save buttons, and rows matched by key with letter case ignored.
#include "shopfloor/facilities.h"
#include "shopfloor/shopfloorscreens.h"
#include "shopfloor/operations.h"
#include "shopfloor/operationtimes.h"
#include "shopfloor/workflow.h"
#include "shopfloor/workstations.h"
#include "base/values.h"
#include "planning/products.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// Lets OperationTimeEntry serve as a QTest data column and be read back with QFETCH in
// operationTimeChecks.
Q_DECLARE_METATYPE(OperationTimeEntry)

namespace {

// Joins each row's cells with '|', so whole tables compare as one QStringList; for example
// {Weld-1, Arc welding} becomes Weld-1|Arc welding.
QStringList joined(const QVector<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(QLatin1Char('|'));
    return out;
}

// Runs any query and renders each record in the same form as the expected strings: NULL as -,
// numbers through Values::plainNumber, and anything else through Db::text.
QStringList table(TestFolder &f, const QString &sql)
{
    QStringList out;
    for (const QSqlRecord &r : Db::rows(f.db(), sql)) {
        QStringList cells;
        for (int c = 0; c < r.count(); ++c) {
            // Figures as the lists show them, whatever form the engine gives.
            bool figure = false;
            const double d = r.value(c).toDouble(&figure);
            // NULL is tested first, so a missing value shows as - rather than being treated as a
            // number.
            cells << (r.value(c).isNull() ? QStringLiteral("-") : figure ? Values::plainNumber(d) : Db::text(r.value(c)));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Facility rows in id order, as name|location.
QStringList facilities(TestFolder &f)
{
    return table(f, QStringLiteral("SELECT tarv_facility, tarv_location FROM tarv_facilities ORDER BY id"));
}

// Columns in the same order as Workstations::texts, so one expected list checks both the table and
// rows().
QStringList stations(TestFolder &f)
{
    return table(f, QStringLiteral("SELECT tarv_facility, tarv_wstn, tarv_hrs, tarv_days, tarv_woff, tarv_woff2 "
                                   "FROM tarv_wstns ORDER BY id"));
}

// Stores stdtime before setup time, the reverse of an OperationTimeEntry's brace order: the entry
// {WLD, Fabrication, Bay 1, 5, 30, 0, 1} lists as WLD|Fabrication|Bay 1|30|5|0|1.
QStringList times(TestFolder &f)
{
    return table(f, QStringLiteral("SELECT tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_setup_time, "
                                   "tarv_wait_time, tarv_pref FROM tarv_ops2stns ORDER BY id"));
}

// Columns are item, opcode, sequence and quantity, in id order.
QStringList steps(TestFolder &f)
{
    return table(f, QStringLiteral("SELECT tarv_sub_assly, tarv_opcode, tarv_seqs, tarv_qty FROM tarv_workflow ORDER BY id"));
}

// Renders a refusal as message @focus, or an empty string when there is none, matching the refused
// columns where empty means accepted.
QString refusal(const std::optional<Refusal> &r)
{
    return r ? r->message + QStringLiteral(" @") + r->focus : QString();
}

} // namespace

class TestShopfloorLogic : public QObject
{
    Q_OBJECT
private slots:
    // Operations -----------------------------------------------------------

    void operationSavedAgainKeepsItsFirstSpelling()
    {
        TestFolder f;
        Operations ops(f.db());
        QVERIFY(ops.save(QStringLiteral("Weld-1"), QStringLiteral("Welding")));
        QVERIFY(ops.save(QStringLiteral("CUT"), QStringLiteral("Cutting")));
        // The same code in other letter case updates the row, so save returns false.
        QVERIFY(!ops.save(QStringLiteral("WELD-1"), QStringLiteral("Arc welding")));
        // Rows keep their save order, and Weld-1 keeps its first spelling with the new
        // description.
        QCOMPARE(joined(ops.rows()), (QStringList{"Weld-1|Arc welding", "CUT|Cutting"}));
        QCOMPARE(ops.codes(), (QStringList{"Weld-1", "CUT"}));
        // Looked up without letter case; value_or supplies none only when nothing is found.
        QCOMPARE(ops.description(QStringLiteral("weld-1")).value_or(QStringLiteral("none")), QStringLiteral("Arc welding"));
        // An unknown code gives no value at all.
        QVERIFY(!ops.description(QStringLiteral("Grind")));
    }

    // Reference data only: the times and steps that name the code stay.
    void operationRemovedLeavesTimesAndSteps()
    {
        TestFolder f;
        Operations ops(f.db());
        ops.save(QStringLiteral("WLD"), QStringLiteral("Welding"));
        ops.save(QStringLiteral("CUT"), QStringLiteral("Cutting"));
        // The fourth and fifth values are setup time 5 and standard time 30.
        OperationTimes(f.db()).save({"WLD", "Fabrication", "Bay 1", "5", "30", "0", "1"});
        // The braces hold item, opcode, sequence and quantity.
        Workflow(f.db()).save({"Frame", "WLD", 1, "2"});
        // Removed through a lower-case key; a second remove returns false because the row is gone.
        QVERIFY(ops.remove(QStringLiteral("wld")));
        QVERIFY(!ops.remove(QStringLiteral("WLD")));
        QCOMPARE(ops.codes(), QStringList{"CUT"});
        // The time and step rows naming WLD stay after the operation is removed.
        QCOMPARE(times(f), QStringList{"WLD|Fabrication|Bay 1|30|5|0|1"});
        QCOMPARE(steps(f), QStringList{"Frame|WLD|1|2"});
    }

    // A product's routing follows its rename, as its bill and orders do;
    // a product name another product row still carries keeps its steps.
    void productRenameCarriesItsRouting_data()
    {
        // shared: a second product row also carries the old name Pump Set.
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QStringList>("after");
        // Alone, Pump Set's two steps take the new name Pump Unit, and Frame's step is untouched.
        QTest::newRow("renamed") << false << QStringList{"Pump Unit|WLD|1|2", "Pump Unit|CUT|2|1", "Frame|WLD|1|2"};
        // With another row still named Pump Set, the steps keep that name.
        QTest::newRow("name still another row's")
            << true << QStringList{"Pump Set|WLD|1|2", "Pump Set|CUT|2|1", "Frame|WLD|1|2"};
    }
    void productRenameCarriesItsRouting()
    {
        QFETCH(bool, shared);
        QFETCH(QStringList, after);
        // A function-local static runs registerShopfloorScreens only the first time, so every data
        // row shares one registration made before the rename.
        static const bool registered = [] {
            registerShopfloorScreens();
            return true;
        }();
        Q_UNUSED(registered);
        TestFolder f;
        const Products products(f.db());
        // The id of the first Pump Set row, used below to rename that row.
        const qint64 id = products.save(QStringLiteral("Pump Set"));
        if (shared)
            products.save(QStringLiteral("Pump Set"));
        Workflow(f.db()).save({"Pump Set", "WLD", 1, "2"});
        Workflow(f.db()).save({"Pump Set", "CUT", 2, "1"});
        Workflow(f.db()).save({"Frame", "WLD", 1, "2"});
        // Saving under an existing id renames that product row.
        products.save(QStringLiteral("Pump Unit"), id);
        QCOMPARE(steps(f), after);
    }

    // Facilities -----------------------------------------------------------

    void facilitySave_data()
    {
        // edited is the name loaded on the screen; added is what save returns, true only when a
        // new row was written.
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("rows");
        // The screen passes the typed name as the edited one when nothing
        // was loaded.
        QTest::newRow("new facility") << "Forge" << "Forge" << "Hall C" << true
                                      << QStringList{"Press|Hall A", "Paint|Hall B", "Weld|Hall A", "Forge|Hall C"};
        QTest::newRow("saved again") << "Press" << "Press" << "Hall A" << false
                                     << QStringList{"Press|Hall A", "Paint|Hall B", "Weld|Hall A"};
        // PRESS at hall a matches Press at Hall A without letter case; the same row takes the new
        // spellings in place.
        QTest::newRow("other letter case: the same row") << "PRESS" << "PRESS" << "hall a" << false
                                                         << QStringList{"PRESS|hall a", "Paint|Hall B", "Weld|Hall A"};
        // The row keeps its first position and only the name changes.
        QTest::newRow("renamed in place") << "Press" << "Forge" << "Hall A" << false
                                          << QStringList{"Forge|Hall A", "Paint|Hall B", "Weld|Hall A"};
        // Press at Hall B is a new key, so a row is appended and Press at Hall A stays.
        QTest::newRow("new location adds, the old row stays")
            << "Press" << "Press" << "Hall B" << true
            << QStringList{"Press|Hall A", "Paint|Hall B", "Weld|Hall A", "Press|Hall B"};
        // Weld already stands at Hall A, so the edited Press row is dropped and Weld keeps its
        // place after Paint.
        QTest::newRow("renamed onto a facility at that location: merged")
            << "Press" << "Weld" << "Hall A" << false << QStringList{"Paint|Hall B", "Weld|Hall A"};
    }
    void facilitySave()
    {
        QFETCH(QString, edited);
        QFETCH(QString, name);
        QFETCH(QString, location);
        QFETCH(bool, added);
        QFETCH(QStringList, rows);
        TestFolder f;
        Facilities shops(f.db());
        for (const char *row : {"Press|Hall A", "Paint|Hall B", "Weld|Hall A"}) {
            const QStringList p = QString::fromLatin1(row).split(QLatin1Char('|'));
            // Each seed is new, with the edited name equal to the typed one, so each save returns
            // true.
            QVERIFY(shops.save(p[0], p[0], p[1]));
        }
        QCOMPARE(shops.save(edited, name, location), added);
        // The table and rows() must agree, both in id order.
        QCOMPARE(facilities(f), rows);
        QCOMPARE(joined(shops.rows()), rows);
    }

    void facilityNamesAndLocationsOnceEach()
    {
        TestFolder f;
        Facilities shops(f.db());
        shops.save(QStringLiteral("Press"), QStringLiteral("Press"), QStringLiteral("Hall A"));
        shops.save(QStringLiteral("Paint"), QStringLiteral("Paint"), QStringLiteral("Hall B"));
        shops.save(QStringLiteral("Press"), QStringLiteral("Press"), QStringLiteral("Hall C"));
        shops.save(QStringLiteral("Weld"), QStringLiteral("Weld"), QStringLiteral("Hall A"));
        // Press appears once although it is stored at two locations.
        QCOMPARE(shops.names(), (QStringList{"Press", "Paint", "Weld"}));
        // Hall A appears once although two facilities use it.
        QCOMPARE(shops.locations(), (QStringList{"Hall A", "Hall B", "Hall C"}));
    }

    // Workstations ---------------------------------------------------------

    void workstationChecks_data()
    {
        QTest::addColumn<QString>("facility");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("refused"); // message @ focus
        const QString more = QStringLiteral("Working Hours per Day can not be more than 24 @txt_hrs");
        const QString noFacility = QStringLiteral("There is no facility to put the workstation in: add one on "
                                                  "\"Maintain Operations Facilities\" first @cmb_shop");
        // These rows show the check order: hours, then the name, then the facility. 24 passes, and
        // blank hours pass.
        QTest::newRow("fine") << "Machining" << "Lathe" << "8" << "";
        QTest::newRow("24 hours") << "Machining" << "Lathe" << "24" << "";
        QTest::newRow("no hours") << "Machining" << "Lathe" << "" << "";
        // 25 and 24.5 are both refused, so any value above 24, fractions included, fails.
        QTest::newRow("25 hours") << "Machining" << "Lathe" << "25" << more;
        QTest::newRow("24.5 hours") << "Machining" << "Lathe" << "24.5" << more;
        QTest::newRow("hours pasted below 0") << "Machining" << "Lathe" << "-1"
                                              << "Working Hours per Day can not be less than 0 @txt_hrs";
        QTest::newRow("blank name") << "Machining" << "  " << "8" << "Workstation Name can not be blank @txt_wstn";
        // A blank name with 30 hours gets the hours message, so hours are checked first.
        QTest::newRow("hours before the name") << "Machining" << "" << "30" << more;
        QTest::newRow("no facility") << "" << "Lathe" << "8" << noFacility;
        // A blank facility and a blank name give the name message, so the facility is checked
        // last.
        QTest::newRow("the name before the facility") << " " << "" << "8"
                                                      << "Workstation Name can not be blank @txt_wstn";
    }
    void workstationChecks()
    {
        QFETCH(QString, facility);
        QFETCH(QString, name);
        QFETCH(QString, hours);
        QFETCH(QString, refused);
        // check is static and runs without a database, on facility, name, hours, days 5, Sunday
        // and Saturday.
        QCOMPARE(refusal(Workstations::check({facility, name, hours, "5", "Sunday", "Saturday"})), refused);
    }

    void workstationSave_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("facility");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("rows");
        // Rows read facility|name|hours|days|first day off|second day off; a blank second day off
        // leaves a trailing empty cell.
        const QString lathe = QStringLiteral("Machining|Lathe|8|6|Sunday|");
        const QString mill = QStringLiteral("Machining|Mill|8|6|Sunday|");
        const QString bench = QStringLiteral("Assembly|Bench|8|6|Sunday|");
        // Drill is not stored, so it is appended with the new pattern and save returns true.
        QTest::newRow("new workstation") << "Drill" << "Machining" << "Drill" << true
                                         << QStringList{lathe, mill, bench, "Machining|Drill|7.5|5|Friday|Saturday"};
        // Lathe's row takes the new hours, days and days off in place.
        QTest::newRow("saved again: the new pattern")
            << "Lathe" << "Machining" << "Lathe" << false
            << QStringList{"Machining|Lathe|7.5|5|Friday|Saturday", mill, bench};
        // The facility and the name match without letter case; the row takes the typed spellings.
        QTest::newRow("other letter case: the same row")
            << "LATHE" << "machining" << "LATHE" << false
            << QStringList{"machining|LATHE|7.5|5|Friday|Saturday", mill, bench};
        QTest::newRow("renamed in place") << "Lathe" << "Machining" << "CNC Lathe" << false
                                          << QStringList{"Machining|CNC Lathe|7.5|5|Friday|Saturday", mill, bench};
        // Mill already exists at Machining, so the Lathe row is dropped and Mill takes the new
        // values in its own place.
        QTest::newRow("renamed onto another: merged") << "Lathe" << "Machining" << "Mill" << false
                                                      << QStringList{"Machining|Mill|7.5|5|Friday|Saturday", bench};
        // The key is facility plus name, so Lathe at Assembly is new and Lathe at Machining stays.
        QTest::newRow("moved to another facility adds, the old row stays")
            << "Lathe" << "Assembly" << "Lathe" << true
            << QStringList{lathe, mill, bench, "Assembly|Lathe|7.5|5|Friday|Saturday"};
    }
    void workstationSave()
    {
        QFETCH(QString, edited);
        QFETCH(QString, facility);
        QFETCH(QString, name);
        QFETCH(bool, added);
        QFETCH(QStringList, rows);
        TestFolder f;
        Workstations ws(f.db());
        // Seeds three stations, each saved under its own name as the edited one.
        for (const auto &[fac, st] : {std::pair{"Machining", "Lathe"}, {"Machining", "Mill"}, {"Assembly", "Bench"}})
            QVERIFY(ws.save(QString::fromLatin1(st), {fac, st, "8", "6", "Sunday", ""}));
        // The new values are 7.5 hours, 5 days, Friday and Saturday.
        QCOMPARE(ws.save(edited, {facility, name, "7.5", "5", "Friday", "Saturday"}), added);
        QCOMPARE(stations(f), rows);
        QStringList listed;
        for (const Workstation &w : ws.rows())
            listed << Workstations::texts(w).join(QLatin1Char('|'));
        // rows() and the stored table must list the same rows in the same order.
        QCOMPARE(listed, rows);
    }

    void workstationFoundByFacilityAndName()
    {
        TestFolder f;
        Workstations ws(f.db());
        // Days are left blank here, to be checked below.
        ws.save(QStringLiteral("Lathe"), {"Machining", "Lathe", "7.5", "", "Sunday", "Monday"});
        ws.save(QStringLiteral("Mill"), {"Machining", "Mill", "8", "6", "Sunday", ""});
        ws.save(QStringLiteral("Lathe"), {"Assembly", "Lathe", "8", "6", "Sunday", ""});
        // Only Machining's stations, in save order; Lathe at Assembly is excluded.
        QCOMPARE(ws.names(QStringLiteral("Machining")), (QStringList{"Lathe", "Mill"}));
        // Found with both keys in other letter case.
        const std::optional<Workstation> w = ws.find(QStringLiteral("MACHINING"), QStringLiteral("lathe"));
        QVERIFY(w);
        // No days chosen: 0; the second day off is kept whatever the week.
        QCOMPARE(Workstations::texts(*w), (QStringList{"Machining", "Lathe", "7.5", "0", "Sunday", "Monday"}));
        // Mill exists only at Machining.
        QVERIFY(!ws.find(QStringLiteral("Assembly"), QStringLiteral("Mill")));
    }

    // Operation times ------------------------------------------------------

    void operationTimeChecks_data()
    {
        QTest::addColumn<OperationTimeEntry>("entry");
        QTest::addColumn<QString>("refused"); // message @ focus
        // Field order: opcode, facility, workstation, setup time, standard time, waiting time,
        // preference.
        const OperationTimeEntry fine{"WLD", "Fabrication", "Bay 1", "5", "30", "2", "1"};
        // Copies fine and replaces one field through a member pointer, so each row differs from
        // the accepted entry in exactly that field.
        auto with = [&](auto field, const QString &text) {
            OperationTimeEntry e = fine;
            e.*field = text;
            return e;
        };
        const QString noWorkstation =
            QStringLiteral("There is no workstation to map to: add one on \"Maintain Workstations\" first @cmb_wstn");
        QTest::newRow("fine") << fine << "";
        // A blank setup time is accepted, unlike a blank standard time.
        QTest::newRow("no setup time") << with(&OperationTimeEntry::setupTime, "") << "";
        QTest::newRow("blank time") << with(&OperationTimeEntry::stdTime, " ") << "Standard Time is blank!! @txt_stdtime";
        QTest::newRow("blank preference") << with(&OperationTimeEntry::preference, "")
                                          << "Best Fit preference is blank!! @txt_pref";
        OperationTimeEntry bothBlank = with(&OperationTimeEntry::stdTime, "");
        bothBlank.preference = QString();
        // With both blank, standard time is reported, so it is checked before preference.
        QTest::newRow("the time before the preference") << bothBlank << "Standard Time is blank!! @txt_stdtime";
        QTest::newRow("setup below 0") << with(&OperationTimeEntry::setupTime, "-5")
                                       << "Setup Time can not be less than 0 @txt_setup_time";
        QTest::newRow("time below 0") << with(&OperationTimeEntry::stdTime, "-0.5")
                                      << "Standard Time can not be less than 0 @txt_stdtime";
        QTest::newRow("waiting below 0") << with(&OperationTimeEntry::waitTime, "-1")
                                         << "Waiting Time can not be less than 0 @txt_lag";
        QTest::newRow("preference below 0") << with(&OperationTimeEntry::preference, "-1")
                                            << "Best Fit preference can not be less than 0 @txt_pref";
        OperationTimeEntry twoBelow = with(&OperationTimeEntry::waitTime, "-1");
        twoBelow.setupTime = QStringLiteral("-1");
        // Setup is checked before waiting time.
        QTest::newRow("setup before waiting") << twoBelow << "Setup Time can not be less than 0 @txt_setup_time";
        // A blank opcode, even a single space, refuses with focus on cmb_opcode.
        QTest::newRow("no operation")
            << with(&OperationTimeEntry::opcode, " ")
            << "There is no operation to map: add one on \"Maintain Operations\" first @cmb_opcode";
        // A blank facility or a blank workstation gives the same message, pointing at cmb_wstn.
        QTest::newRow("no facility") << with(&OperationTimeEntry::facility, "") << noWorkstation;
        QTest::newRow("no workstation") << with(&OperationTimeEntry::workstation, "") << noWorkstation;
        // With everything empty the figures are reported first, before what is mapped.
        QTest::newRow("figures before what is mapped")
            << OperationTimeEntry{"", "", "", "", "", "", ""} << "Standard Time is blank!! @txt_stdtime";
    }
    void operationTimeChecks()
    {
        QFETCH(OperationTimeEntry, entry);
        QFETCH(QString, refused);
        QCOMPARE(refusal(OperationTimes::check(entry)), refused);
    }

    void operationTimeSavedTwiceChangesOneRow()
    {
        TestFolder f;
        OperationTimes t(f.db());
        QVERIFY(t.save({"WLD", "Fabrication", "Bay 1", "5", "30", "2", "1"}));
        // Blank setup and waiting times are stored as 0, as the second expected row shows.
        QVERIFY(t.save({"WLD", "Fabrication", "Bay 2", "", "45", "", "2"}));
        QVERIFY(t.save({"CUT", "Fabrication", "Bay 1", "1", "10", "0", "1"}));
        // The same row in other letter case; a pasted fraction of a
        // preference keeps its whole part.
        QVERIFY(!t.save({"wld", "FABRICATION", "bay 1", "6", "12.5", "3", "1.9"}));
        QCOMPARE(times(f), (QStringList{"WLD|Fabrication|Bay 1|12.5|6|3|1", "WLD|Fabrication|Bay 2|45|0|0|2",
                                        "CUT|Fabrication|Bay 1|10|1|0|1"}));
        QStringList listed;
        // texts gives facility|workstation|standard time|preference for one operation's rows, in
        // save order.
        for (const OperationTime &row : t.rows(QStringLiteral("WLD")))
            listed << OperationTimes::texts(row).join(QLatin1Char('|'));
        QCOMPARE(listed, (QStringList{"Fabrication|Bay 1|12.5|1", "Fabrication|Bay 2|45|2"}));
        // All three keys are matched without letter case.
        const std::optional<OperationTime> found =
            t.find(QStringLiteral("Wld"), QStringLiteral("fabrication"), QStringLiteral("BAY 2"));
        QVERIFY(found);
        // stdTime is numeric, 45 for Bay 2.
        QCOMPARE(found->stdTime, 45.0);
    }

    void operationTimeRemovedByItsThreeKeys()
    {
        TestFolder f;
        OperationTimes t(f.db());
        t.save({"WLD", "Fabrication", "Bay 1", "5", "30", "2", "1"});
        t.save({"WLD", "Fabrication", "Bay 2", "5", "45", "2", "2"});
        t.save({"CUT", "Fabrication", "Bay 1", "5", "10", "2", "1"});
        // A wrong facility matches nothing, so remove returns false.
        QVERIFY(!t.remove(QStringLiteral("WLD"), QStringLiteral("Assembly"), QStringLiteral("Bay 1")));
        QVERIFY(t.remove(QStringLiteral("wld"), QStringLiteral("Fabrication"), QStringLiteral("bay 1")));
        // The row is already gone, so a second remove returns false.
        QVERIFY(!t.remove(QStringLiteral("WLD"), QStringLiteral("Fabrication"), QStringLiteral("Bay 1")));
        QCOMPARE(times(f), (QStringList{"WLD|Fabrication|Bay 2|45|5|2|2", "CUT|Fabrication|Bay 1|10|5|2|1"}));
    }

    // Workflow -------------------------------------------------------------

    void workflowChecks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("opcode");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refused"); // message @ focus
        // These rows show the check order: item, operation, quantity, then sequence.
        const QString noItem = QStringLiteral("There is no product or made-in-house item to route: add products or "
                                              "bills of materials first @cmb_sub_assly");
        // Both bounds are inclusive: 1 and 9999 pass, while 0 and 10000 fail.
        const QString range = QStringLiteral("Workflow Sequence must be from 1 to 9999 @cmb_sequence");
        QTest::newRow("fine") << "Frame" << "WLD" << 1 << "10" << "";
        // A quantity of 0 is accepted; only a negative one is refused.
        QTest::newRow("last sequence") << "Frame" << "WLD" << 9999 << "0" << "";
        QTest::newRow("no item") << " " << "WLD" << 1 << "10" << noItem;
        QTest::newRow("no operation") << "Frame" << "" << 1 << "10"
                                      << "There is no operation to route through: add one on \"Maintain "
                                         "Operations\" first @cmb_opcode";
        QTest::newRow("the item before the operation") << "" << "" << 1 << "" << noItem;
        QTest::newRow("empty quantity") << "Frame" << "WLD" << 1 << "" << "Quantity is blank!! @txt_qty";
        QTest::newRow("blank quantity") << "Frame" << "WLD" << 1 << "  " << "Quantity is blank!! @txt_qty";
        QTest::newRow("quantity pasted below 0") << "Frame" << "WLD" << 1 << "-3"
                                                 << "Quantity can not be less than 0 @txt_qty";
        QTest::newRow("sequence 0") << "Frame" << "WLD" << 0 << "10" << range;
        QTest::newRow("sequence 10000") << "Frame" << "WLD" << 10000 << "10" << range;
        // A blank quantity with sequence 0 gets the quantity message, so the quantity is checked
        // before the sequence.
        QTest::newRow("the quantity before the sequence") << "Frame" << "WLD" << 0 << "" << "Quantity is blank!! @txt_qty";
    }
    void workflowChecks()
    {
        QFETCH(QString, item);
        QFETCH(QString, opcode);
        QFETCH(int, sequence);
        QFETCH(QString, qty);
        QFETCH(QString, refused);
        // The braces hold item, opcode, sequence and quantity.
        QCOMPARE(refusal(Workflow::check({item, opcode, sequence, qty})), refused);
    }

    // A step is item, operation and sequence: saving one again sets its
    // quantity, another sequence adds a step.
    void workflowStepsByItemOperationAndSequence()
    {
        TestFolder f;
        Workflow w(f.db());
        QVERIFY(w.save({"Frame", "WLD", 3, "10"}));
        // The same item, operation and sequence in other letter case updates the step, so save
        // returns false; 12.7 is stored as its whole part 12, and the item keeps the spelling
        // Frame.
        QVERIFY(!w.save({"FRAME", "wld", 3, "12.7"}));
        // Another sequence, or another item below, adds a new step.
        QVERIFY(w.save({"Frame", "WLD", 5, "4"}));
        QVERIFY(w.save({"Drum", "WLD", 3, "1"}));
        QCOMPARE(steps(f), (QStringList{"Frame|WLD|3|12", "Frame|WLD|5|4", "Drum|WLD|3|1"}));
        // Found without letter case in the item.
        QVERIFY(w.exists(QStringLiteral("frame"), QStringLiteral("WLD"), 5));
        // No step exists at sequence 4.
        QVERIFY(!w.exists(QStringLiteral("Frame"), QStringLiteral("WLD"), 4));

        // Another opcode matches nothing, so remove returns false.
        QVERIFY(!w.remove(QStringLiteral("Frame"), QStringLiteral("CUT"), 3));
        // The operation is matched without letter case.
        QVERIFY(w.remove(QStringLiteral("Frame"), QStringLiteral("Wld"), 3));
        QCOMPARE(steps(f), (QStringList{"Frame|WLD|5|4", "Drum|WLD|3|1"}));
    }

    // A step written without a quantity or sequence lists a blank there.
    void workflowListsEmptyValuesAsABlank()
    {
        TestFolder f;
        // Written directly with NULL quantity and sequence, which the save path is never asked to
        // store.
        f.exec(QStringLiteral("INSERT INTO tarv_workflow (tarv_sub_assly, tarv_opcode, tarv_qty, tarv_seqs) "
                              "VALUES ('Frame', 'WLD', NULL, NULL), ('Frame', 'CUT', 2, 1), ('Drum', 'CUT', 1, 1)"));
        QStringList listed;
        // rows matches the item without letter case and excludes Drum.
        for (const WorkflowStep &s : Workflow(f.db()).rows(QStringLiteral("frame")))
            listed << Workflow::texts(s).join(QLatin1Char('|'));
        // Each NULL lists as a single space, in id order.
        QCOMPARE(listed, (QStringList{"Frame|WLD| | ", "Frame|CUT|2|1"}));
    }
};

// Runs under a core application with no GUI.
QTEST_GUILESS_MAIN(TestShopfloorLogic)
#include "tst_shopfloorlogic.moc"
