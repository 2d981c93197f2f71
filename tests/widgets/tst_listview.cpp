/*
 * Tests ListView, a table view over RowModel whose first column, unless setHeaders is passed
 * false, holds a running number in load order. Rows from setRows or appendRow keep that number
 * through sorting and filtering. Header clicks sort ascending, as text and ignoring case, with
 * ties left in load order. setFilterText hides rows with no match in the chosen columns. A
 * double-click on a row emits rowActivated with the row's index and its texts, number included.
 * Other tests cover null display through cellText, alignment, column widths, tooltips and a load
 * of 100000 rows in one model reset.
 */
#include "widgets/listview.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

// Twelve one-column rows in reverse alphabetical order: row 1 is "item l" and row 12 is "item a".
QVector<QStringList> twelveRows()
{
    QVector<QStringList> rows;
    for (int i = 1; i <= 12; ++i)
        rows.append({QStringLiteral("item %1").arg(QChar('a' + (12 - i)))});
    return rows;
}

// Reads column c of each row the view shows, in its current order, so sorting and filtering show
// in the result.
QStringList column(const ListView &list, int c)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.text(r, c);
    return out;
}

} // namespace

class TestListView : public QObject
{
    Q_OBJECT
private slots:
    void runningNumbersFollowLoadOrder()
    {
        ListView list;
        list.setHeaders({QStringLiteral("Sl. NO"), QStringLiteral("Label")});
        // Each data row has one text fewer than the headers; the list adds the running number in
        // front.
        list.setRows({{QStringLiteral("Zeta")}, {QStringLiteral("Alpha")}});
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.rowTexts(0), QStringList({QStringLiteral("1"), QStringLiteral("Zeta")}));
        QCOMPARE(list.rowTexts(1), QStringList({QStringLiteral("2"), QStringLiteral("Alpha")}));
        QCOMPARE(list.rowModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sl. NO"));
        // A row past the end gives an empty list.
        QVERIFY(list.rowTexts(2).isEmpty());
    }

    void headerClickSortsRunningNumbersAsText()
    {
        ListView list;
        list.setHeaders({QStringLiteral("S No"), QStringLiteral("Name")});
        list.setRows(twelveRows());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Loaded in reverse alphabetical order, so the first sort must move rows.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionViewportPosition(1) + 5, list.header()->height() / 2));
        // "item a" was loaded twelfth, so its number 12 moves to the top with it.
        QCOMPARE(column(list, 1).first(), QStringLiteral("item a"));
        QCOMPARE(column(list, 0).first(), QStringLiteral("12"));
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionViewportPosition(0) + 5, list.header()->height() / 2));
        // Numbers sort as text, so "10" to "12" come before "2".
        QCOMPARE(column(list, 0),
                 QStringList({"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
        // A second click on the same header sorts ascending again, not descending.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionViewportPosition(0) + 5, list.header()->height() / 2));
        QCOMPARE(column(list, 0).first(), QStringLiteral("1"));
        // The row's texts travel with it.
        QCOMPARE(list.rowTexts(1), QStringList({QStringLiteral("10"), QStringLiteral("item c")}));
    }

    void sortIgnoresLetterCaseAndKeepsTies()
    {
        ListView list;
        list.setHeaders({QStringLiteral("S No"), QStringLiteral("Name"), QStringLiteral("Unit")});
        // Rows 1 and 3 differ only in letter case.
        list.setRows({{"bolt", "Nos"}, {"Anchor", "kg"}, {"BOLT", "m"}, {"apple", "l"}});
        list.sortByColumn(1);
        QCOMPARE(column(list, 1), QStringList({"Anchor", "apple", "bolt", "BOLT"}));
        // "bolt" and "BOLT" tie when case is ignored and keep load order, numbers 1 then 3.
        QCOMPARE(column(list, 0), QStringList({"2", "4", "1", "3"}));
    }

    void doubleClickEmitsTheRowTexts()
    {
        ListView list;
        list.setHeaders({QStringLiteral("S No"), QStringLiteral("Code"), QStringLiteral("Name")});
        list.setRows({{"M1", "Bolt"}, {"M2", "Nut"}});
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy spy(&list, &ListView::rowActivated);
        // The cell of row 1, column 2, holds "Nut".
        const QRect second = list.visualRect(list.model()->index(1, 2));
        // As a real double-click: the first click, then the second one.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second.center());
        // The click followed by the double-click gives exactly one emission.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
        // The texts start with the running number "2", then the data columns.
        QCOMPARE(spy.at(0).at(1).toStringList(), QStringList({"2", "M2", "Nut"}));

        // Below the last row there is no row to edit.
        spy.clear();
        // Five pixels above the bottom of the view lies below both rows.
        const QPoint below(20, list.viewport()->height() - 5);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(spy.count(), 0);
    }

    void doubleClickOnEmptyListDoesNothing()
    {
        ListView list;
        list.setHeaders({QStringLiteral("S No"), QStringLiteral("Name")});
        list.setRows({{"a"}});
        // clear empties a loaded list, so the click, double-click and Return find no row.
        list.clear();
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy spy(&list, &ListView::rowActivated);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(list.currentRowTexts().isEmpty());
    }

    void filterMatchesChosenColumnsIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("codes");
        // Column 0 holds the number, 1 the code, 2 the name and 3 the unit; an empty column list
        // matches in all columns.
        QTest::newRow("empty shows all") << QString() << QList<int>{1, 2} << QStringList{"M1", "M2", "X9"};
        QTest::newRow("code, other case") << "m" << QList<int>{1, 2} << QStringList{"M1", "M2"};
        QTest::newRow("description") << "NUT" << QList<int>{1, 2} << QStringList{"M2"};
        // "kg" stands only in the unit column, 3, which is not chosen.
        QTest::newRow("column not chosen") << "kg" << QList<int>{1, 2} << QStringList{};
        QTest::newRow("all columns") << "kg" << QList<int>{} << QStringList{"X9"};
        // "3" appears only as X9's running number, and column 0 is not chosen, so no row shows.
        QTest::newRow("running number not chosen") << "3" << QList<int>{1, 2} << QStringList{};
    }
    void filterMatchesChosenColumnsIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, codes);
        ListView list;
        list.setHeaders({"S No", "Code", "Name", "Unit"});
        list.setRows({{"M1", "Bolt", "Nos"}, {"M2", "Hex nut", "Nos"}, {"X9", "Wire", "kg"}});
        list.setFilterText(text, columns);
        QCOMPARE(column(list, 1), codes);
        // Running numbers stay those of the load order.
        if (codes == QStringList{"X9"})
            QCOMPARE(list.rowTexts(0).first(), QStringLiteral("3"));
    }

    void newRowsAreFilteredAndNumberedToo()
    {
        ListView list;
        list.setHeaders({"S No", "Name"});
        list.setRows({{"Bolt"}});
        list.setFilterText(QStringLiteral("bo"));
        // "Nut" gets number 2 but stays hidden by the filter "bo".
        list.appendRow({"Nut"});
        list.appendRow({"Bolt M8"});
        QCOMPARE(column(list, 1), QStringList({"Bolt", "Bolt M8"}));
        // "Bolt M8" shows as the second row yet keeps its number 3 from the load order.
        QCOMPARE(list.rowTexts(1).first(), QStringLiteral("3"));
        list.setFilterText(QString());
        // With the filter cleared, all three rows show again, hidden one included.
        QCOMPARE(list.rowCount(), 3);
    }

    void nullShowsAsTheScreenSays_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("nullText");
        QTest::addColumn<QString>("expected");
        // cellText gives nullText only for a null QVariant: an empty string stays empty, and 2640
        // becomes "2640".
        QTest::newRow("null as blank") << QVariant() << " " << " ";
        QTest::newRow("null as empty") << QVariant() << "" << "";
        QTest::newRow("empty text stays empty") << QVariant(QString("")) << " " << "";
        QTest::newRow("number") << QVariant(2640) << " " << "2640";
    }
    void nullShowsAsTheScreenSays()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, nullText);
        QFETCH(QString, expected);
        QCOMPARE(ListView::cellText(value, nullText), expected);
    }

    void unnumberedListKeepsDataColumns()
    {
        ListView list;
        // With false there is no number column, so column 0 is data and sorting by it reorders the
        // data.
        list.setHeaders({"Code", "Name"}, false);
        list.setRows({{"B", "two"}, {"A", "one"}});
        list.sortByColumn(0);
        QCOMPARE(list.rowTexts(0), QStringList({"A", "one"}));
    }

    // Figures stand under their headings, and a column shows its longest
    // text whole ("Belt Conveyor BC-1200 x 30 m"), however narrow the screen
    // set it; a wide column is never narrowed, and the last takes the rest.
    void headingsOverFiguresAndColumnsFitTheirTexts()
    {
        ListView list;
        list.resize(900, 300);
        list.setHeaders({QStringLiteral("S No"), QStringLiteral("Product"), QStringLiteral("Other Tax Amt"),
                         QStringLiteral("Remarks")});
        list.setNumericColumns({2});
        // Columns 1 and 2 are set narrower than their texts, 40 and 30, and must still be widened
        // to fit.
        list.setColumnWidths({0, 40, 30, 0});
        const int wideFirst = 400;
        // Column 0 is set wider than its texts need and must keep its 400.
        list.setColumnWidth(0, wideFirst);
        const QString longText = QStringLiteral("Belt Conveyor BC-1200 x 30 m");
        list.setRows({{longText, QStringLiteral("12.50"), QStringLiteral("x")}, {QStringLiteral("Pump"), QStringLiteral("3.00"), QString()}});
        RowModel *m = list.rowModel();
        // Numeric column 2 is right-aligned in heading and cells; the other columns stay
        // left-aligned.
        QCOMPARE(m->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        // horizontalAdvance measures the pixel width in the list's font, so the column shows the
        // long text whole.
        QVERIFY(list.columnWidth(1) >= list.fontMetrics().horizontalAdvance(longText));
        QVERIFY(list.columnWidth(2) >= list.fontMetrics().horizontalAdvance(QStringLiteral("Other Tax Amt")));
        QCOMPARE(list.columnWidth(0), wideFirst);
    }

    void toolTipOverRows()
    {
        ListView list;
        list.setHeaders({"S No", "Name"});
        list.setRows({{"a"}});
        list.setRowToolTip(QStringLiteral("Double Click to Edit"));
        // The tooltip goes on each cell through ToolTipRole and on the view itself.
        QCOMPARE(list.model()->index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Double Click to Edit"));
        QCOMPARE(list.toolTip(), QStringLiteral("Double Click to Edit"));
    }

    void hundredThousandRowsLoadInOneReset()
    {
        QVector<QStringList> rows;
        rows.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            rows.append({QString::number(i), QStringLiteral("material %1").arg(i)});
        ListView list;
        list.setHeaders({"S No", "Code", "Name"});
        // A single reset must load all rows: no rowsInserted and one modelReset, not one insertion
        // per row.
        QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(list.model(), &QAbstractItemModel::modelReset);
        list.setRows(rows);
        QCOMPARE(list.rowCount(), 100000);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 1);
        // The number is the load position counted from 1, so row 99999 shows "100000", not its
        // code "99999".
        QCOMPARE(list.rowTexts(99999).first(), QStringLiteral("100000"));
    }
};

QTEST_MAIN(TestListView)
#include "tst_listview.moc"
