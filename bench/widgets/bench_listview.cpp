// Loads, sorts and filters a list of 100,000 rows and paints it, printing the
// time of each step. Target: each step well under half a second.
#include "widgets/listview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument makes toInt return 0, giving an empty list.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    QVector<QStringList> rows;
    rows.reserve(n);
    // Codes are scattered so sorting by code has real work: with n=100000, i=1 gives M007919 and
    // i=2 gives M015838.
    for (int i = 0; i < n; ++i)
        rows.append({QStringLiteral("M%1").arg((i * 7919) % n, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Material number %1").arg(i), QStringLiteral("Nos"),
                     QString::number(i % 977)});

    ListView list;
    list.setHeaders({"S No", "Code", "Description", "Unit", "Stock"});
    list.resize(1000, 700);
    list.show();

    QElapsedTimer t;
    // Each step prints the time since the previous step and restarts the timer, so every line
    // times that step alone.
    auto step = [&](const char *what) {
        std::printf("%-28s %7.1f ms\n", what, t.nsecsElapsed() / 1e6);
        t.restart();
    };
    t.start();
    list.setRows(rows);
    QApplication::processEvents();
    step("load and show");
    list.sortByColumn(1);
    QApplication::processEvents();
    step("sort by code");
    // No events are processed after these calls, so they time only the calls themselves.
    list.sortByColumn(0);
    step("sort by running number");
    list.setFilterText(QStringLiteral("number 99"), {1, 2});
    step("filter");
    list.setFilterText(QString());
    step("clear filter");
    // grab renders the whole widget to a pixmap, forcing a full paint offscreen.
    list.grab();
    step("paint");
    std::printf("rows: %d\n", list.rowCount());
    return 0;
}
