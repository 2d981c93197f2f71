// Report preparations of the inventory report screen on a year of a
// mid-sized firm: 5,000 materials, 200,000 receipt rows (40 per material, one
// of them the undated opening balance), 300,000 issue lines on 60,000 issues
// over 300 projects, all uncosted, and 2,000 returns. Times costing every
// line of the year, a one-year ledger with its costing (on uncosted lines, as
// the Reports screen runs it), a quarter's ledger, the stock valuation and the
// recosting of one project, and prints the peak memory. Optional arguments
// scale the firm: materials, receipts per material, issue lines, returns.
#include "db/connections.h"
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

#include <sys/resource.h>

namespace {
// User processor time of this process so far, in ms: on a shared
// machine it says more about the work than the wall clock does.
qint64 cpuMs()
{
    // Counts user time only; time spent in the kernel is left out. Seconds and microseconds are
    // both brought to milliseconds, and the sub-millisecond remainder is truncated.
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_utime.tv_sec) * 1000 + u.ru_utime.tv_usec / 1000;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The four optional positional arguments scale the firm. An argument that is not a number
    // reads as toInt's 0.
    const int materials = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int perMaterial = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 40;
    const int lines = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 300000;
    const int returns = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 2000;

    QTemporaryDir dir;
    const QString why = StoreSetup::createDataFolder(dir.path());
    if (!why.isEmpty()) {
        out << why << "\n";
        return 1;
    }
    Session::setDataDir(dir.path());
    QSqlDatabase db, rdb;
    Connections::openFile(db, QStringLiteral("bench"), Session::mainStorePath());
    // The main store is opened on `db`, and a scratch database in the same data folder is opened
    // on `rdb`. The ledger and valuation are given both connections.
    Connections::openScratch(rdb, QStringLiteral("bench_reps"), Session::dataDir());

    QElapsedTimer t;
    // All generation runs in one transaction, committed once every row is in, and its elapsed time
    // is printed as the generation time.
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
                // Receipt 0 of each material is its opening balance, with the fixed number
                // "Opening Balance" and a null date. Receipts 1 and up get GRR-k-b numbers.
                const bool opening = b == 0;
                const double qty = 20 + (k + b) % 80;
                r.addBindValue(opening ? QStringLiteral("Opening Balance") : QStringLiteral("GRR-%1-%2").arg(k).arg(b));
                r.addBindValue(code);
                // Dated receipts fall (b * 9 + k) % 360 days after jan1. For k = 3 and b = 2, that
                // is 21 days after it.
                r.addBindValue(opening ? QVariant() : QVariant(jan1.addDays((b * 9 + k) % 360)));
                r.addBindValue(qty);
                // Accepted quantity is 0 whenever k + b is a multiple of 17, and otherwise the
                // full received quantity. For example, k = 10 and b = 7 gives an accepted quantity
                // of 0.
                r.addBindValue((k + b) % 17 ? qty : 0.0);
                // The balance is (k * 7 + b) % 15, independent of the received quantity. The
                // amount paid is qty * (5 + (k * 13 + b) % 400).
                r.addBindValue(double((k * 7 + b) % 15));
                r.addBindValue(qty * (5 + (k * 13 + b) % 400));
                r.exec();
            }
        }
        // Issue lines are grouped five to an issue, so line n belongs to MIR-(n / 5). There is at
        // least one issue even when `lines` is under 5.
        const int issues = std::max(1, lines / 5);
        for (int n = 0; n < issues; ++n) {
            i.addBindValue(QStringLiteral("MIR-%1").arg(n));
            i.addBindValue(jan1.addDays(n % 360));
            i.addBindValue(QStringLiteral("P-%1").arg(n % 300));
            i.exec();
        }
        for (int n = 0; n < lines; ++n) {
            // Line n draws on material (n * 7919) % materials and receipt 1 + n % (perMaterial -
            // 1), so receipt 0, the opening balance, is never named. For example, n = 3 gives
            // MAT-003757, GRR-3757-4 and MIR-0.
            const int k = (n * 7919) % materials;
            const int b = 1 + n % std::max(1, perMaterial - 1);
            g.addBindValue(QStringLiteral("MIR-%1").arg(n / 5));
            g.addBindValue(QStringLiteral("GRR-%1-%2").arg(k).arg(b));
            g.addBindValue(QStringLiteral("MAT-%1").arg(k, 6, 10, QLatin1Char('0')));
            // Requested and issued quantities are equal, from 1 to 5. The cost column is set to 0
            // in the SQL, so every line starts uncosted.
            g.addBindValue(double(1 + n % 5));
            g.addBindValue(double(1 + n % 5));
            g.addBindValue(jan1.addDays((n / 5) % 360));
            g.exec();
        }
        // Returns put part of an issue line back on its receipt.
        QSqlQuery ret(db), lower(db), raise(db);
        ret.prepare(QStringLiteral("INSERT INTO ferm_returns (ferm_mrn, ferm_mirno, ferm_grrno, ferm_mat_code, ferm_qty, "
                                   "ferm_ret_dt) VALUES (?,?,?,?,1,?)"));
        // Several issue lines can share an issue, receipt and material. The id subquery with LIMIT
        // 1 therefore lowers only one of them, while `raise` adds 1 to every receipt row with that
        // number and code.
        lower.prepare(QStringLiteral("UPDATE mir_grrnos SET ferm_issued_qty = ferm_issued_qty - 1 "
                                     "WHERE id = (SELECT id FROM mir_grrnos WHERE ferm_mirno=? AND ferm_grrno=? "
                                     "AND ferm_mat_code=? LIMIT 1)"));
        raise.prepare(QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty = ferm_balance_qty + 1 "
                                     "WHERE ferm_grrno=? AND ferm_mat_code=?"));
        // Line (n * 149) % lines goes through the same material and receipt formulas as the
        // generator, so each return names an issue line that exists. It takes back 1 unit, dated
        // one day after that issue.
        for (int n = 0; n < returns; ++n) {
            const int line = (n * 149) % lines;
            const int k = (line * 7919) % materials;
            const int b = 1 + line % std::max(1, perMaterial - 1);
            const QString mir = QStringLiteral("MIR-%1").arg(line / 5), grr = QStringLiteral("GRR-%1-%2").arg(k).arg(b),
                          code = QStringLiteral("MAT-%1").arg(k, 6, 10, QLatin1Char('0'));
            ret.addBindValue(QStringLiteral("MRN-%1").arg(n));
            ret.addBindValue(mir);
            ret.addBindValue(grr);
            ret.addBindValue(code);
            ret.addBindValue(jan1.addDays((line / 5) % 360 + 1));
            ret.exec();
            // Both updates bind positionally. Only `lower` has an issue-number placeholder, so the
            // issue number is bound for it alone, ahead of the receipt and code.
            for (QSqlQuery *q : {&lower, &raise}) {
                if (q == &lower)
                    q->addBindValue(mir);
                q->addBindValue(grr);
                q->addBindValue(code);
                q->exec();
            }
        }
        tx.commit();
    }
    out << "firm: " << materials << " materials, " << materials * perMaterial << " receipt rows, " << lines
        << " issue lines, " << returns << " returns (" << t.elapsed() << " ms to generate)\n";

    const QDate yearEnd(2026, 12, 31);
    t.restart();
    qint64 cpu = cpuMs();
    const int costed = IssueCosting(db).costUpTo(yearEnd);
    out << "issue costing, every line of the year: " << costed << " lines in " << t.elapsed() << " ms, processor " << cpuMs() - cpu << " ms (target 1500)\n";

    t.restart();
    cpu = cpuMs();
    // This second costing run is expected to find nothing new, so it times the check on its own.
    // Its processor time is not printed.
    const int again = IssueCosting(db).costUpTo(yearEnd);
    out << "issue costing again (nothing new): " << again << " lines in " << t.elapsed() << " ms\n";

    // The Reports screen's ledger: issue costing up to the period's end, then
    // the ledger, on a year whose lines are not costed yet.
    Db::exec(db, QStringLiteral("UPDATE mir_grrnos SET ferm_cost = 0"));
    t.restart();
    cpu = cpuMs();
    int yearCosted = 0;
    const int yearRows = StoresLedger(db, rdb).costAndRun(QDate(2026, 1, 1), yearEnd, &yearCosted);
    out << "priced stores ledger, one year with its costing: " << yearRows << " rows, " << yearCosted
        << " lines costed, in " << t.elapsed() << " ms, processor " << cpuMs() - cpu << " ms (target 2000)\n";

    t.restart();
    cpu = cpuMs();
    int quarterCosted = 0;
    // The quarter's ledger runs right after the year's, with no reset of ferm_cost in between.
    const int ledgerRows = StoresLedger(db, rdb).costAndRun(QDate(2026, 4, 1), QDate(2026, 6, 30), &quarterCosted);
    out << "priced stores ledger, one quarter with its costing: " << ledgerRows << " rows, " << quarterCosted
        << " lines costed, in " << t.elapsed() << " ms, processor " << cpuMs() - cpu << " ms (target 1000)\n";

    t.restart();
    cpu = cpuMs();
    const int stockRows = StockValuation(db, rdb).run();
    out << "stock valuation: " << stockRows << " rows in " << t.elapsed() << " ms, processor " << cpuMs() - cpu << " ms (target 300)\n";

    t.restart();
    cpu = cpuMs();
    // Project ids run from P-0 to P-299, from n % 300 in the generator, so P-7 has issues.
    const int projectLines = IssueCosting(db).costProject(QStringLiteral("P-7"));
    out << "project recosting: " << projectLines << " lines in " << t.elapsed() << " ms\n";

    rusage usage {};
    // ru_maxrss is in kilobytes on Linux, hence the division by 1024. It is the peak of the whole
    // process, generation included.
    getrusage(RUSAGE_SELF, &usage);
    out << "peak memory: " << usage.ru_maxrss / 1024 << " MB (target 300)\n";

    Connections::close(rdb);
    Connections::close(db);
    // Always returns 0: the targets are printed, not enforced.
    return 0;
}
