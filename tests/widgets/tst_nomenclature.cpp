/*
 * Checks that Nomenclature::apply renames captions from the fmrp_lables table: each row's
 * new_label replaces the text of every listed control whose key equals its old_label. Each test
 * empties the table, inserts only its own rows, then makes one apply call against folder.db(). The
 * data rows fix the matching rules: case and trailing blanks count, a later row for the same key
 * wins, and unknown keys or an empty table leave the caption as it was.
 */
#include "widgets/nomenclature.h"
#include "support/testfolder.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using Rows = QList<QPair<QString, QString>>;
// Lets addColumn and QFETCH carry a list of (old_label, new_label) pairs as one column of test
// data.
Q_DECLARE_METATYPE(Rows)

class TestNomenclature : public QObject
{
    Q_OBJECT
private slots:
    void captionsFromTheTable_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("expected");
        // Every row keeps the key "Product Name" on the label, so only the table contents change
        // from row to row.
        QTest::newRow("exact key") << Rows{{"Product Name", "Item Name"}} << "Item Name";
        // Two rows share the key "Product Name" with "Other" between them; the label ends up with
        // "Second", the value of the last one inserted.
        QTest::newRow("later row wins")
            << Rows{{"Product Name", "First"}, {"Other", "x"}, {"Product Name", "Second"}} << "Second";
        // "design" is the label's own starting text, so this expectation means the caption was
        // left alone.
        QTest::newRow("lower-case key renames nothing") << Rows{{"product name", "Item Name"}} << "design";
        QTest::newRow("trailing blank renames nothing") << Rows{{"Product Name ", "Item Name"}} << "design";
        QTest::newRow("unknown key skipped") << Rows{{"Vendor", "Supplier"}} << "design";
        QTest::newRow("no rows") << Rows{} << "design";
    }
    void captionsFromTheTable()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, expected);
        TestFolder folder;
        // Emptied first so that rows the folder already holds cannot rename the label and upset
        // the "renames nothing" rows.
        folder.exec(QStringLiteral("delete from fmrp_lables"));
        for (const auto &r : rows)
            folder.exec(QStringLiteral("insert into fmrp_lables (old_label, new_label) values (?, ?)"),
                        {r.first, r.second});
        QLabel label(QStringLiteral("design"));
        // Only one key is passed, so rows for any other key are never applied.
        Nomenclature::apply(folder.db(), {{QStringLiteral("Product Name"), &label}});
        QCOMPARE(label.text(), expected);
    }

    void everyKindOfCaptionAndOneKeyOnSeveralControls()
    {
        TestFolder folder;
        folder.exec(QStringLiteral("delete from fmrp_lables"));
        folder.exec(QStringLiteral("insert into fmrp_lables (old_label, new_label) values "
                                   "('Save', 'Store'), ('Vendor Master', 'Suppliers'), "
                                   "('Exit', 'Quit'), ('Name of Vendor', 'Supplier')"));
        QWidget window;
        window.setWindowTitle(QStringLiteral("Vendor Master"));
        QPushButton save(QStringLiteral("Save"), &window);
        QGroupBox frame(QStringLiteral("Vendor Master"), &window);
        QAction exitAction(QStringLiteral("Exit"), &window);
        QLabel name(QStringLiteral("Name of Vendor"), &window);
        QLabel name2(QStringLiteral("Name of Vendor"), &window);
        // Covers a button, a group box title, an action and two labels sharing one key.
        const int applied = Nomenclature::apply(folder.db(), {{"Save", &save},
                                                              {"Vendor Master", &frame},
                                                              {"Exit", &exitAction},
                                                              {"Name of Vendor", &name},
                                                              {"Name of Vendor", &name2}});
        // Counts controls renamed, not table rows: four rows give five because "Name of Vendor" is
        // listed twice.
        QCOMPARE(applied, 5);
        QCOMPARE(save.text(), QStringLiteral("Store"));
        QCOMPARE(frame.title(), QStringLiteral("Suppliers"));
        QCOMPARE(exitAction.text(), QStringLiteral("Quit"));
        QCOMPARE(name.text(), QStringLiteral("Supplier"));
        QCOMPARE(name2.text(), QStringLiteral("Supplier"));
        // Window captions never follow the nomenclature.
        QCOMPARE(window.windowTitle(), QStringLiteral("Vendor Master"));
    }
};

// The test builds widgets, so it needs the QApplication that QTEST_MAIN creates when QtWidgets is
// included.
QTEST_MAIN(TestNomenclature)
#include "tst_nomenclature.moc"
