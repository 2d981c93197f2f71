/*
 * Tests ProjectRecords on the fmrp_cust_ord table of a fresh TestFolder. Most tests fill the table
 * with the rows of kRows through fill, then compare the customer and project lists, the project
 * lookups and the closed flag with expected values. An empty folder must give empty lists and no
 * spelling. The last test writes one header twice and three product lines through ProjectRecords
 * itself, then checks replacement, case-blind lookup, renaming and removal.
 */
#include "records/projectrecords.h"
#include "support/testfolder.h"

#include <QtTest/QTest>

// Customers and projects as every area lists them: each value once under the
// store's text comparison (letter case ignored, blanks counting), spelled as
// first entered, in the order first entered.
namespace {

// One table row; a null pointer in customer or project is stored as SQL NULL, and closed holds
// "YES" or "NO".
struct Row
{
    const char *customer;
    const char *project;
    const char *closed;
};

// A QVariant built from the QString meta type alone is null, so a missing value is bound as NULL
// rather than an empty string.
void fill(TestFolder &f, const QList<Row> &rows)
{
    for (const Row &r : rows)
        f.exec(QStringLiteral("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) VALUES (?, ?, ?)"),
               {r.customer ? QVariant(QString::fromUtf8(r.customer)) : QVariant(QMetaType(QMetaType::QString)),
                r.project ? QVariant(QString::fromUtf8(r.project)) : QVariant(QMetaType(QMetaType::QString)),
                QString::fromUtf8(r.closed)});
}

// Projects entered out of name order, one customer under two spellings, a
// project id used by two customers, and a row without a customer.
const QList<Row> kRows = {
    {"Zenith Pumps", "ZP-2", "NO"},
    {"acme", "A-1", "YES"},
    {"Zenith Pumps", "zp-1", "NO"},
    {"ACME", "a-1", "NO"},
    {"Acme ", "A-3", "NO"},
    {"Borel", "ZP-2", "NO"},
    {nullptr, "X-1", "NO"},
    {"", "X-2", "NO"},
};

} // namespace

class TestProjectRecords : public QObject
{
    Q_OBJECT
private slots:
    void lists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        // "Acme " keeps its blank: another customer.
        QTest::newRow("customers") << "customers" << QStringList{"Zenith Pumps", "acme", "Acme ", "Borel"};
        // A-1 and a-1 merge, ZP-2 of two customers appears once, and X-1 and X-2 are listed
        // although their rows have no customer.
        QTest::newRow("projects") << "projects" << QStringList{"ZP-2", "A-1", "zp-1", "A-3", "X-1", "X-2"};
        // "ACME" matches the rows of acme and ACME but not "Acme ", and their A-1 and a-1 merge
        // into the first spelling.
        QTest::newRow("projects of a customer, its spelling ignored")
            << "of:ACME" << QStringList{"A-1"};
        QTest::newRow("projects of a customer, entry order") << "of:zenith pumps" << QStringList{"ZP-2", "zp-1"};
        QTest::newRow("a project id of two customers, under each")
            << "of:Borel" << QStringList{"ZP-2"};
        QTest::newRow("no such customer") << "of:Nobody" << QStringList{};
    }

    void lists()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        TestFolder f;
        fill(f, kRows);
        const ProjectRecords records(f.db());
        QStringList got;
        // The list column picks the call; for projectsOf, mid(3) strips the "of:" prefix and
        // passes the customer name.
        if (list == QLatin1String("customers"))
            got = records.customers();
        else if (list == QLatin1String("projects"))
            got = records.projects();
        else
            got = records.projectsOf(list.mid(3));
        QCOMPARE(got, expected);
    }

    void emptyStoreListsNothing()
    {
        TestFolder f;
        const ProjectRecords records(f.db());
        QCOMPARE(records.customers(), QStringList());
        QCOMPARE(records.projects(), QStringList());
        QCOMPARE(records.cities(), QStringList());
        // projectSpelling returns an empty optional when no row has the project.
        QVERIFY(!records.projectSpelling(QStringLiteral("A-1")));
    }

    // spelling is the first-entered spelling of the project, customerOf the first customer entered
    // for it, and closed is looked up for that customer and project together.
    void lookups_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("spelling"); // empty: no such project
        QTest::addColumn<QString>("customerOf");
        QTest::addColumn<bool>("closed");
        QTest::newRow("as stored") << "acme" << "A-1" << "A-1" << "acme" << true;
        QTest::newRow("another letter case finds the first spelling") << "Acme" << "a-1" << "A-1" << "acme" << true;
        QTest::newRow("open") << "Zenith Pumps" << "ZP-1" << "zp-1" << "Zenith Pumps" << false;
        QTest::newRow("two customers: the first one's") << "Borel" << "zp-2" << "ZP-2" << "Zenith Pumps" << false;
        // A trailing blank makes "A-1 " a different project, so neither lookup finds it and it is
        // not closed.
        QTest::newRow("a blank counts") << "acme" << "A-1 " << "" << "" << false;
        QTest::newRow("no such project") << "acme" << "Q-9" << "" << "" << false;
        // Borel has no A-1, so acme's closed A-1 does not make it closed for Borel.
        QTest::newRow("closed under another customer only") << "Borel" << "A-1" << "A-1" << "acme" << false;
    }

    void lookups()
    {
        QFETCH(QString, customer);
        QFETCH(QString, project);
        QFETCH(QString, spelling);
        QFETCH(QString, customerOf);
        QFETCH(bool, closed);
        TestFolder f;
        fill(f, kRows);
        const ProjectRecords records(f.db());
        // value_or maps a missing result to an empty string, matching the data columns' empty for
        // not found.
        QCOMPARE(records.projectSpelling(project).value_or(QString()), spelling);
        QCOMPARE(records.customerOf(project).value_or(QString()), customerOf);
        QCOMPARE(records.isClosed(customer, project), closed);
    }

    void headerAndLinesRoundTrip()
    {
        TestFolder f;
        const ProjectRecords records(f.db());
        ProjectHeader h;
        h.customer = QStringLiteral("Borel");
        h.projectId = QStringLiteral("B-7");
        h.date = QDate(2026, 3, 2);
        h.city = QStringLiteral("Pune");
        h.zip = QStringLiteral("411026");
        h.projectType = QStringLiteral("Conveyor");
        h.closed = true;
        records.saveHeader(h);
        h.city = QStringLiteral("Nashik");
        h.closed = false;
        records.saveHeader(h); // the same project: replaced, not added
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM fmrp_cust_ord")).toInt(), 1);
        // The lookup ignores letter case in both the customer and the project id.
        const auto back = records.project(QStringLiteral("BOREL"), QStringLiteral("b-7"));
        QVERIFY(back);
        QCOMPARE(back->city, QStringLiteral("Nashik"));
        // Fields not changed between the two saves keep their values after the replacement.
        QCOMPARE(back->zip, QStringLiteral("411026"));
        QCOMPARE(back->projectType, QStringLiteral("Conveyor"));
        QVERIFY(!back->closed);
        // Only the city of the replacing header is listed; Pune went with the row it replaced.
        QCOMPARE(records.cities(), QStringList{"Nashik"});

        records.saveLine(h.customer, h.projectId, QStringLiteral("Pump"), 2, QDate(2026, 5, 1));
        // An invalid date is accepted and read back as an invalid delivery date.
        records.saveLine(h.customer, h.projectId, QStringLiteral("Fan"), 1, QDate());
        // "pump" is the same product as "Pump": it replaces quantity and delivery, while the first
        // spelling stays, leaving two lines.
        records.saveLine(h.customer, h.projectId, QStringLiteral("pump"), 3, QDate(2026, 6, 1));
        records.renameProduct(QStringLiteral("Fan"), QStringLiteral("Fan Mk2"));
        const QVector<ProjectLine> lines = records.lines(h.customer, h.projectId);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).product, QStringLiteral("Pump"));
        QCOMPARE(lines.at(0).qty, 3.0);
        QCOMPARE(lines.at(0).delivery, QDate(2026, 6, 1));
        QCOMPARE(lines.at(1).product, QStringLiteral("Fan Mk2"));
        QVERIFY(!lines.at(1).delivery.isValid());
        // Removal ignores letter case and reports whether a line went; the second call finds none
        // and returns false.
        QVERIFY(records.removeLine(h.customer, h.projectId, QStringLiteral("PUMP")));
        QVERIFY(!records.removeLine(h.customer, h.projectId, QStringLiteral("Pump")));
        QCOMPARE(records.lines(h.customer, h.projectId).size(), 1);
    }
};

QTEST_MAIN(TestProjectRecords)
#include "tst_projectrecords.moc"
