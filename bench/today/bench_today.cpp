// The "Today" page on the mid-sized firm of the planning benchmarks (5,000
// materials, 300 open program entries, 30,000 order lines, 200,000 receipt
// rows): how fast it shows its panels from the last plan kept, and how long
// Refresh (the consolidation, the dated plan, keeping it, then the panels)
// takes.
//
//   bench_today DIR   DIR holds the firm bench_plan generated (bench_plan DIR
//                     makes it); times Refresh three times, the panels of each
//                     role from the kept plan five times, and the window
//                     opening on them (offscreen)
#include "base/session.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/dberror.h"
#include "today/frm_today.h"
#include "today/todaypanels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

double timed(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e9;
}

QString range(double fastest, double slowest)
{
    return QStringLiteral("%1-%2 ms").arg(fastest * 1000, 0, 'f', 0).arg(slowest * 1000, 0, 'f', 0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        out << "usage: bench_today DIR (a folder bench_plan DIR generated)\n";
        return 2;
    }
    const QString dir = args.at(1);
    if (!QFileInfo(QDir(dir).filePath(QStringLiteral("tarv.mdb"))).isFile()) {
        out << "No firm in " << dir << ": run bench_plan " << dir << " first\n";
        return 1;
    }
    try {
        Session::setDataDir(dir);
        QSqlDatabase db, rdb;
        Connections::openFile(db, QStringLiteral("bench"), Session::mainStorePath());
        Connections::openScratch(rdb, QStringLiteral("bench_reps"), Session::dataDir());
        // Mid-year, as bench_plan plans it: part of the program is behind.
        const QDate date(2026, 6, 1);
        const QString admin = QStringLiteral("Administrator");

        double fastest = 1e9, slowest = 0;
        TodayFigures f;
        for (int i = 0; i < 3; ++i) {
            const double s = timed([&] { f = TodayPanels(db, rdb).refresh(date, admin); });
            fastest = std::min(fastest, s);
            slowest = std::max(slowest, s);
        }
        out << "Refresh (consolidation, plan, keeping, panels): " << range(fastest, slowest)
            << " (target 1500 ms)\n";
        out << "  " << f.toPlace.size() << " orders to place, " << f.overdue.size() << " lines overdue, "
            << f.atRisk.size() << " project rows at risk, " << f.stores.belowReorder << " below re-order level, "
            << f.stores.valueByCategory.size() << " categories, " << f.toMend.size() << " exceptions\n";

        for (const QString &role : {admin, QStringLiteral("Purchase Staff"), QStringLiteral("Stores Staff"),
                                    QStringLiteral("Production Staff")}) {
            fastest = 1e9;
            slowest = 0;
            for (int i = 0; i < 5; ++i) {
                const double s = timed([&] { f = TodayPanels(db, rdb).figures(date, role); });
                fastest = std::min(fastest, s);
                slowest = std::max(slowest, s);
            }
            out << "Panels from the last plan, " << role << ": " << range(fastest, slowest) << " (target 300 ms)\n";
        }

        Session::setRole(admin);
        fastest = 1e9;
        slowest = 0;
        for (int i = 0; i < 3; ++i) {
            const double s = timed([&] {
                frm_today window;
                window.resize(1366, 768);
                window.show();
                QApplication::processEvents();
            });
            fastest = std::min(fastest, s);
            slowest = std::max(slowest, s);
        }
        out << "The window opened on them (Administrator): " << range(fastest, slowest) << " (target 300 ms)\n";
        Connections::close(rdb);
        Connections::close(db);
        return 0;
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
}
