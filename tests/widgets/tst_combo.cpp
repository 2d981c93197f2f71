/*
 * Exercises the Combo helpers on a real QComboBox. select and selectIndex must pick an entry and
 * emit activated, as a user's choice would. fillSorted must replace the entries in
 * case-insensitive order without emitting it. Each test records activated through a lambda or a
 * QSignalSpy and compares those records with the texts shown.
 */
#include "widgets/combo.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest/QTest>

class TestCombo : public QObject
{
    Q_OBJECT
private slots:
    void selectFromCodeRunsTheClickHandler()
    {
        QComboBox combo;
        combo.addItems({"Administrator", "Production Staff", "Stores Staff"});
        QStringList clicked;
        // The lambda appends the activated entry's text, so the list records both how often the
        // handler ran and for which entry.
        QObject::connect(&combo, &QComboBox::activated, &combo,
                         [&](int i) { clicked << combo.itemText(i); });

        QVERIFY(Combo::select(&combo, QStringLiteral("Stores Staff")));
        QCOMPARE(combo.currentText(), QStringLiteral("Stores Staff"));
        QCOMPARE(clicked, QStringList({"Stores Staff"}));

        // No entry equal: selection unchanged, handler not run.
        QVERIFY(!Combo::select(&combo, QStringLiteral("stores staff")));
        QVERIFY(!Combo::select(&combo, QStringLiteral("Guest")));
        QCOMPARE(combo.currentText(), QStringLiteral("Stores Staff"));
        QCOMPARE(clicked.size(), 1);

        // With Qt::CaseInsensitive the lower-case text finds "Production Staff", and the handler
        // runs a second time.
        QVERIFY(Combo::select(&combo, QStringLiteral("production staff"), Qt::CaseInsensitive));
        QCOMPARE(clicked.last(), QStringLiteral("Production Staff"));

        // The three entries sit at indexes 0 to 2, so 3 is refused; index 0 then runs the handler
        // a third time.
        QVERIFY(!Combo::selectIndex(&combo, 3));
        QVERIFY(Combo::selectIndex(&combo, 0));
        QCOMPARE(clicked, QStringList({"Stores Staff", "Production Staff", "Administrator"}));
    }

    void settingTheIndexDirectlyRunsNothing()
    {
        QComboBox combo;
        combo.addItems({"a", "b"});
        QSignalSpy spy(&combo, &QComboBox::activated);
        // Control case: QComboBox itself emits activated only for user interaction, so
        // setCurrentIndex leaves the spy at zero.
        combo.setCurrentIndex(1);
        QCOMPARE(spy.count(), 0);
    }

    void fillSortedIgnoresLetterCase()
    {
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        QSignalSpy spy(&combo, &QComboBox::activated);
        Combo::fillSorted(&combo, {"stores Staff", "Purchase Staff", "administrator", "Production Staff",
                                   "Administrator"});
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
        // "old" is gone, and the two spellings of "administrator", equal but for case, keep the
        // order they were given in.
        QCOMPARE(shown, QStringList({"administrator", "Administrator", "Production Staff", "Purchase Staff",
                                     "stores Staff"}));
        // Filling is no user choice, so activated is never emitted.
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(TestCombo)
#include "tst_combo.moc"
