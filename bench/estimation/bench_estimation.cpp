// The material estimate of a project of 10 products on the mid-sized firm
// the consolidation benchmark generates (the same seed, the same firm):
// 400 products of 30 bill rows, 1,500 sub-assemblies over three levels,
// 200,000 receipt rows. Forty other projects are estimated first, so the
// pricing of every line of the table has other projects' lines to price.
//
//   bench_estimation DIR    generates the firm into DIR (once), then times
//                           five estimates of the same project and prints
//                           the fastest and the slowest
#define main bench_mrp_main
#include "../planning/bench_mrp.cpp"
#undef main

#include "estimation/materialestimation.h"
#include "db/connections.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        out << "usage: bench_estimation DIR\n";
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
            const double s = timed([&] { generate(g); });
            Connections::close(g);
            out << "Generated the firm in " << QString::number(s, 'f', 1) << " s\n";
        }
        QSqlDatabase db;
        Connections::openFile(db, QStringLiteral("bench"), QDir(dir).filePath("tarv.mdb"));
        {
            Transaction tx(db);
            Db::exec(db, QStringLiteral("DELETE FROM est_products WHERE fvq_ep_proj_id LIKE 'EST-%'"));
            for (int p = 0; p <= 40; ++p)
                for (int i = 0; i < 10; ++i)
                    Db::exec(db, QStringLiteral("INSERT INTO est_products (fvq_ep_proj_id, fvq_ep_product, fvq_ep_qty) VALUES (?, ?, ?)"),
                             {QStringLiteral("EST-%1").arg(p, 2, 10, QLatin1Char('0')),
                              QStringLiteral("Product %1").arg((p * 37 + i * 11) % 400), 1 + (i % 4)});
            tx.commit();
        }
        MaterialEstimation est(db);
        for (int p = 1; p <= 40; ++p)
            est.run(QStringLiteral("EST-%1").arg(p, 2, 10, QLatin1Char('0')));
        const int tableLines = Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM matl_estimation")).toInt();
        double fastest = 1e9, slowest = 0;
        MaterialEstimation::Result r;
        for (int i = 0; i < 5; ++i) {
            const double s = timed([&] { est.run(QStringLiteral("EST-00"), &r); });
            fastest = std::min(fastest, s);
            slowest = std::max(slowest, s);
        }
        out << "Estimate of 10 products: " << r.lines << " lines written, " << r.steps << " bill rows walked, "
            << tableLines << " lines of " << 41 << " projects in the table priced\n"
            << "  fastest " << QString::number(fastest, 'f', 3) << " s, slowest "
            << QString::number(slowest, 'f', 3) << " s (target: under 0.5 s)\n";
        Connections::close(db);
        return slowest < 0.5 ? 0 : 1;
    } catch (const DbError &e) {
        out << e.message() << "\n";
        return 1;
    }
}
