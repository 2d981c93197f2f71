// Opens the material master on a store of 20,000 materials and prints how
// long it takes until the window is shown with its list and code drop-down
// filled. Target: under 300 ms. Also times a search keystroke.
#include "db/db.h"
#include "db/mrpclass.h"
#include "base/session.h"
#include "setup/storesetup.h"
#include "stores/frm_matls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTreeView>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

static double cpuTimeMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;

    QTemporaryDir dir;
    const QString why = StoreSetup::createDataFolder(dir.path());
    if (!why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 1;
    }
    Session::setDataDir(dir.path());
    {
        MRPClass fill;
        fill.Conopen();
        const QStringList units = {"Nos", "Kgs", "Mtrs", "Ltrs", "Sets", "Pairs"};
        const QStringList cats = {"Raw Material", "Fasteners", "Electrical", "Consumables", "Packing"};
        Transaction tx(fill.cn);
        for (const QString &u : units)
            Db::exec(fill.cn, "INSERT INTO units_matl (feru_units) VALUES (?)", {u});
        for (const QString &c : cats)
            Db::exec(fill.cn, "INSERT INTO matl_category (ferm_cats) VALUES (?)", {c});
        QSqlQuery q(fill.cn);
        q.prepare("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_ord_qty, "
                  "ferm_safe_stk, ferm_category, ferm_ved, ferm_iil) VALUES (?,?,?,?,?,?,?,?,?)");
        for (int i = 0; i < n; ++i) {
            q.addBindValue(QStringLiteral("M%1").arg((i * 7919) % n, 6, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Material number %1, grade %2").arg(i).arg(i % 13));
            q.addBindValue(units.at(i % units.size()));
            q.addBindValue(i % 500);
            q.addBindValue(i % 1000 + 0.5);
            q.addBindValue(i % 50);
            q.addBindValue(cats.at(i % cats.size()));
            q.addBindValue(QStringLiteral("Not a Spare Part"));
            q.addBindValue(QStringLiteral("Local"));
            q.exec();
        }
        tx.commit();
    }

    // The main window is always up before a screen opens, so the style and
    // font set-up that the first window of a run pays is paid here first.
    {
        QWidget frame;
        auto *label = new QLabel(QStringLiteral("Quellora"), &frame);
        auto *list = new QTreeView(&frame);
        auto *combo = new QComboBox(&frame);
        combo->addItem(QStringLiteral("x"));
        label->move(0, 0);
        list->move(0, 20);
        combo->move(0, 40);
        frame.resize(400, 300);
        frame.show();
        QApplication::processEvents();
    }

    QElapsedTimer t;
    const double cpuStart = cpuTimeMs();
    t.start();
    auto *w = new frm_matls;
    w->resize(1200, 800);
    w->show();
    QApplication::processEvents();
    const double openMs = t.nsecsElapsed() / 1e6;
    const double cpuMs = cpuTimeMs() - cpuStart;
    std::printf("open frm_matls with %d materials: %7.1f ms (target < 300 ms) %s\n", n, openMs,
                openMs < 300 ? "OK" : "TOO SLOW");
    // On a busy machine the wall time includes waiting for a core.
    std::printf("  of which on the processor:        %7.1f ms\n", cpuMs);

    t.restart();
    w->findChild<QLineEdit *>("txt_search")->setText(QStringLiteral("grade 7"));
    QApplication::processEvents();
    std::printf("search keystroke:                   %7.1f ms\n", t.nsecsElapsed() / 1e6);
    delete w;
    return openMs < 300 ? 0 : 1;
}
