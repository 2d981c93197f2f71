// How a screen shows a long job: what each form of the display shows while
// the job reports, and what is left once it has finished.
#include "widgets/progressdisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>
#include <QtTest/QTest>

class tst_progressdisplay : public QObject
{
    Q_OBJECT
private slots:
    void captionAndCount();
    void countGoesOnFromEarlierRuns();
    void statusLine_data();
    void statusLine();
};

void tst_progressdisplay::captionAndCount()
{
    QWidget screen;
    auto *caption = new QLabel(&screen);
    auto *count = new QLineEdit(&screen);
    screen.show();
    caption->hide();
    count->hide();
    ProgressDisplay shown(caption, count);
    shown.report(QStringLiteral("Computing Stock..."), 1);
    QVERIFY(caption->isVisible() && count->isVisible());
    shown.report(QStringLiteral("Computing Stock..."), 500);
    QCOMPARE(caption->text() + '|' + count->text(), QStringLiteral("Computing Stock...|500"));
    shown.finish();
    // Hidden, the last figures kept.
    QVERIFY(!caption->isVisible() && !count->isVisible());
    QCOMPARE(count->text(), QStringLiteral("500"));
}

void tst_progressdisplay::countGoesOnFromEarlierRuns()
{
    QWidget screen;
    auto *count = new QLineEdit(&screen);
    screen.show();
    ProgressDisplay shown(nullptr, count);
    shown.countFrom(1200);
    shown.report(QString(), 34);
    QCOMPARE(count->text(), QStringLiteral("1234"));
}

void tst_progressdisplay::statusLine_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("line");
    QTest::newRow("total known") << 10 << "Writing materials: 3 of 10";
    QTest::newRow("total unknown") << 0 << "Writing materials 3";
}

void tst_progressdisplay::statusLine()
{
    QFETCH(int, total);
    QFETCH(QString, line);
    QWidget screen;
    auto *status = new QLabel(&screen);
    auto *bar = new QProgressBar(&screen);
    screen.show();
    bar->hide();
    ProgressDisplay shown = ProgressDisplay::onStatusLine(status, bar);
    shown.report(QStringLiteral("Writing materials"), 3, total);
    QCOMPARE(status->text(), line);
    QVERIFY(bar->isVisible());
    if (total > 0)
        QCOMPARE(bar->value(), 3);
    else
        QCOMPARE(bar->maximum(), 0); // busy, without a figure
    shown.finish();
    // The bar goes; the line stays for the screen to write the outcome.
    QVERIFY(!bar->isVisible());
    QVERIFY(status->isVisible());
}

QTEST_MAIN(tst_progressdisplay)
#include "tst_progressdisplay.moc"
