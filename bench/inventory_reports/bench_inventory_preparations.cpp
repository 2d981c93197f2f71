// Report preparations of the inventory report screen on a mid-sized firm:
// 5,000 materials, 60,000 receipt rows (12 per material, one of them the
// undated opening balance) and 150,000 issue lines on 30,000 issues over
// 300 projects, all uncosted. Times issue costing up to the end of the year,
// the priced stores ledger of one quarter, the stock valuation, and the
// recosting of one project. Optional arguments scale the firm: materials,
// receipts per material, issue lines.
#include "db/db.h"
#include "base/session.h"
#include "setup/storesetup.h"
#include "inventory_reports/issuecosting.h"
#include "inventory_reports/stockvaluation.h"
#include "inventory_reports/storesledger.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int materials = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int perMaterial = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 12;
    const int lines = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 150000;

    QTemporaryDir dir;
    const QString why = StoreSetup::createDataFolder(dir.path());
    if (!why.isEmpty()) {
        out << why << "\n";
        return 1;
    }
    Session::setDataDir(dir.path());
    QSqlDatabase db, rdb;
    Db::openStore(db, QStringLiteral("bench"), Session::mainStorePath());
    Db::openStore(rdb, QStringLiteral("bench_reps"), Session::reportStorePath());

    QElapsedTimer t;
    t.start();
    {
        Transaction tx(db);
        QSqlQuery m(db), r(db), i(db), g(db);
        m.prepare(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc) VALUES (?,?)"));
        r.prepare(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, "
                                 "ferm_qty_accepted, ferm_balance_qty, ferm_amt_paid) VALUES (?,?,?,?,?,?,?)"));
        i.prepare(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) VALUES (?,?,?)"));
        g.prepare(QStringLiteral("INSERT INTO mir_grrnos (ferm_mirno, ferm_grrno, ferm_mat_code, ferm_mir_qty, "
                                 "ferm_issued_qty, ferm_issued_dt, ferm_cost) VALUES (?,?,?,?,?,?,0)"));
        const QDate jan1(2026, 1, 1);
        for (int k = 0; k < materials; ++k) {
            const QString code = QStringLiteral("MAT-%1").arg(k, 6, 10, QLatin1Char('0'));
            m.addBindValue(code);
            m.addBindValue(QStringLiteral("Material %1").arg(k));
            m.exec();
            for (int b = 0; b < perMaterial; ++b) {
                const bool opening = b == 0;
                const double qty = 20 + (k + b) % 80;
                r.addBindValue(opening ? QStringLiteral("Opening Balance") : QStringLiteral("GRR-%1-%2").arg(k).arg(b));
                r.addBindValue(code);
                r.addBindValue(opening ? QVariant() : QVariant(jan1.addDays((b * 30 + k) % 360)));
                r.addBindValue(qty);
                r.addBindValue((k + b) % 17 ? qty : 0.0);
                r.addBindValue(double((k * 7 + b) % 15));
                r.addBindValue(qty * (5 + (k * 13 + b) % 400));
                r.exec();
            }
        }
        const int issues = std::max(1, lines / 5);
        for (int n = 0; n < issues; ++n) {
            i.addBindValue(QStringLiteral("MIR-%1").arg(n));
            i.addBindValue(jan1.addDays(n % 360));
            i.addBindValue(QStringLiteral("P-%1").arg(n % 300));
            i.exec();
        }
        for (int n = 0; n < lines; ++n) {
            const int k = (n * 7919) % materials;
            const int b = 1 + n % std::max(1, perMaterial - 1);
            g.addBindValue(QStringLiteral("MIR-%1").arg(n / 5));
            g.addBindValue(QStringLiteral("GRR-%1-%2").arg(k).arg(b));
            g.addBindValue(QStringLiteral("MAT-%1").arg(k, 6, 10, QLatin1Char('0')));
            g.addBindValue(double(1 + n % 5));
            g.addBindValue(double(1 + n % 5));
            g.addBindValue(jan1.addDays((n / 5) % 360));
            g.exec();
        }
        tx.commit();
    }
    out << "firm: " << materials << " materials, " << materials * perMaterial << " receipt rows, " << lines
        << " issue lines (" << t.elapsed() << " ms to generate)\n";

    t.restart();
    const int costed = IssueCosting(db).costUpTo(QDate(2026, 12, 31));
    out << "issue costing up to the year end: " << costed << " lines in " << t.elapsed() << " ms\n";

    t.restart();
    const int again = IssueCosting(db).costUpTo(QDate(2026, 12, 31));
    out << "issue costing again (nothing new): " << again << " lines in " << t.elapsed() << " ms\n";

    t.restart();
    const int ledgerRows = StoresLedger(db, rdb).run(QDate(2026, 4, 1), QDate(2026, 6, 30));
    out << "priced stores ledger, one quarter: " << ledgerRows << " rows in " << t.elapsed() << " ms\n";

    t.restart();
    const int stockRows = StockValuation(db, rdb).run();
    out << "stock valuation: " << stockRows << " rows in " << t.elapsed() << " ms\n";

    t.restart();
    const int projectLines = IssueCosting(db).costProject(QStringLiteral("P-7"));
    out << "project recosting: " << projectLines << " lines in " << t.elapsed() << " ms\n";

    Db::closeStore(rdb);
    Db::closeStore(db);
    return 0;
}
