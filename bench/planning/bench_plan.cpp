// The dated material plan on the mid-sized firm the consolidation benchmark
// generates (the same seed, the same firm): 300 open program entries over 400
// products, 5,000 materials, 30,000 dated order lines on 6,000 orders (spread
// here over 40 vendors, so that lead times are learned per vendor and
// material, and each project given its customer order) and 200,000 receipt
// rows against them.
//
//   bench_plan DIR    generates the firm into DIR (once), then times five
//                     whole plans (the consolidation, gathering, planning
//                     every material and keeping the plan in the report
//                     store) and the calendar of the busiest material as the
//                     Material Plan window makes it, and prints the peak memory
#define main bench_mrp_main
#include "../planning/bench_mrp.cpp"
#undef main

#include "planning/materialplan.h"

#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        out << "usage: bench_plan DIR\n";
        return 2;
    }
    const QString dir = args.at(1);
    try {
        if (!QFileInfo(QDir(dir).filePath("tarv.mdb")).isFile()) {
            const QString why = StoreSetup::createDataFolder(dir);
            if (!why.isEmpty()) {
                out << why << "\n";
                return 1;
            }
            QSqlDatabase g;
            Connections::openFile(g, QStringLiteral("generate"), QDir(dir).filePath("tarv.mdb"));
            const double s = timed([&] { generate(g, Shape{}); });
            Connections::close(g);
            out << "Generated the firm in " << QString::number(s, 'f', 1) << " s\n";
        }
        Session::setDataDir(dir);
        QSqlDatabase db, rdb;
        Connections::openFile(db, QStringLiteral("bench"), Session::mainStorePath());
        Connections::openScratch(rdb, QStringLiteral("bench_reps"), Session::dataDir());
        {
            // The generated orders name no vendor; forty vendors take turns.
            Transaction tx(db);
            Db::exec(db, QStringLiteral("UPDATE master_pos SET ferm_vendor = 'VENDOR ' || (id % 40) "
                                        "WHERE ferm_vendor IS NULL"));
            // Nor do their project lines have customer orders: each project
            // gets its own, open.
            Db::exec(db, QStringLiteral("INSERT INTO fmrp_cust_ord (co_cust_id, co_ord_id, co_closed) "
                                        "SELECT DISTINCT i.ferm_cust_id, i.ferm_po_no, 'NO' FROM co_items i "
                                        "WHERE NOT EXISTS (SELECT 1 FROM fmrp_cust_ord o WHERE o.co_ord_id = i.ferm_po_no)"));
            tx.commit();
        }
        const int lines = Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM po_items")).toInt();
        const int receipts = Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM matl_receipts WHERE ferm_pono IS NOT NULL")).toInt();

        // Mid-year: part of the program is behind, part still ahead.
        const QDate runDate(2026, 6, 1);
        MaterialPlanResult result;
        double fastest = 1e9, slowest = 0;
        for (int i = 0; i < 5; ++i) {
            const double s = timed([&] { result = MaterialPlan(db, rdb).run(runDate); });
            fastest = std::min(fastest, s);
            slowest = std::max(slowest, s);
        }
        int late = 0;
        for (const PlannedOrder &o : result.orders)
            late += o.late ? 1 : 0;
        out << "Firm: " << lines << " order lines, " << receipts << " receipt rows against orders\n";
        out << "Whole plan (consolidation included): " << QString::number(fastest, 'f', 3) << "-"
            << QString::number(slowest, 'f', 3) << " s for " << result.orders.size() << " planned orders ("
            << late << " late), " << result.notices.size() << " notices (target 1 s)\n";

        // Where the time goes, step by step.
        {
            MaterialPlan plan(db, rdb);
            QVector<MaterialNeeds> gathered;
            MaterialPlanResult planned;
            const double consolidation = timed([&] { MrpConsolidation(db, rdb).run(); });
            const double gathering = timed([&] { gathered = plan.gather(runDate); });
            const double planning = timed([&] { planned = MaterialPlan::plan(gathered, runDate); });
            const double keeping = timed([&] { MaterialPlan::keep(rdb, planned); });
            out << "  consolidation " << QString::number(consolidation, 'f', 3) << " s, gathering "
                << QString::number(gathering, 'f', 3) << " s (" << gathered.size() << " materials), planning "
                << QString::number(planning, 'f', 3) << " s, keeping " << QString::number(keeping, 'f', 3) << " s\n";
        }

        // The calendar: what the window computes when a material is chosen,
        // for the material with the most demands and supplies.
        const QVector<MaterialNeeds> needs = MaterialPlan(db, rdb).gather(runDate);
        const MaterialNeeds *busiest = nullptr;
        for (const MaterialNeeds &n : needs)
            if (!busiest || n.demands.size() + n.supplies.size() > busiest->demands.size() + busiest->supplies.size())
                busiest = &n;
        if (busiest) {
            double calFast = 1e9, calSlow = 0;
            QVector<PlanWeek> weeks;
            for (int i = 0; i < 20; ++i) {
                const double s = timed([&] { weeks = planWeeks(planMaterial(*busiest, runDate), runDate); });
                calFast = std::min(calFast, s);
                calSlow = std::max(calSlow, s);
            }
            out << "Calendar of " << busiest->matCode << " (" << busiest->demands.size() << " demands, "
                << busiest->supplies.size() << " supplies, " << weeks.size()
                << " weeks): " << QString::number(calFast * 1000, 'f', 2) << "-" << QString::number(calSlow * 1000, 'f', 2)
                << " ms (target 100 ms)\n";
        }
        out << "Peak memory: " << QString::number(peakMegabytes(), 'f', 0) << " MB (target 300 MB)\n";
        return 0;
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
}
