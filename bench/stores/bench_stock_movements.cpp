// Times receipts and issues saved one by one, each in its own transaction as
// the screens save them, with the main store syncing every commit
// (synchronous=FULL, what the program uses) and, for comparison, NORMAL.
// Usage: bench_stock_movements [count=300] [folder for the store=temporary]
// The folder matters: a store on tmpfs never waits for the disk.
#include "base/session.h"
#include "db/db.h"
#include "db/mrpclass.h"
#include "setup/storesetup.h"
#include "stores/materialissues.h"
#include "stores/materialreceipts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Average milliseconds per saved receipt and per issue, for one synchronous setting.
struct Timing
{
    double receiptMs = 0;
    double issueMs = 0;
};

// Each call builds a new store, so the FULL and NORMAL runs never share files. It seeds data
// outside the timed loops, then times n receipts followed by n issues, each saved in its own
// transaction.
Timing run(const QString &base, const char *sync, int n)
{
    // QTemporaryDir replaces the XXXXXX and deletes the folder when run returns, so the disk being
    // timed is the one under base.
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench-XXXXXX")));
    const QString why = StoreSetup::createDataFolder(dir.path());
    if (!why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        // run returns a Timing and has no failure value, so it ends the process here.
        std::exit(1);
    }
    Session::setDataDir(dir.path());
    MRPClass mrp;
    mrp.Conopen();
    Db::exec(mrp.cn, QStringLiteral("PRAGMA synchronous=%1").arg(QLatin1String(sync)));
    {
        // The fifty materials and one order go in a single commit, so seeding costs one sync, not
        // fifty-one.
        Transaction tx(mrp.cn);
        for (int i = 0; i < 50; ++i)
            Db::exec(mrp.cn, QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units) VALUES (?,?,?)"),
                     {QStringLiteral("M%1").arg(i), QStringLiteral("Material %1").arg(i), QStringLiteral("Nos")});
        Db::exec(mrp.cn, QStringLiteral("INSERT INTO master_pos (ferm_pono, ferm_podt, ferm_vendor) VALUES ('PO1', ?, 'ACME')"),
                 {QDate(2026, 1, 1)});
        tx.commit();
    }

    MaterialReceipts receipts(mrp.cn);
    QElapsedTimer t;
    t.start();
    // With n=300, GRR numbers run G0 to G299 and codes cycle M0 to M49, six receipts of 10 each
    // per material.
    for (int i = 0; i < n; ++i) {
        ReceiptEntry e;
        e.poNo = QStringLiteral("PO1");
        e.poDate = e.receiptDate = QDate(2026, 1, 2);
        e.grrNo = QStringLiteral("G%1").arg(i);
        e.matCode = QStringLiteral("M%1").arg(i % 50);
        e.qtyRecd = e.qtyAccepted = QStringLiteral("10");
        e.rate = QStringLiteral("2.5");
        receipts.save(e, receipts.resolve(e));
    }
    Timing out;
    out.receiptMs = t.nsecsElapsed() / 1e6 / n;

    MaterialIssues issues(mrp.cn);
    t.restart();
    for (int i = 0; i < n; ++i) {
        IssueEntry e;
        // Five issue lines share each MIR number: n=300 gives MIR0 to MIR59.
        e.mirNo = QStringLiteral("MIR%1").arg(i / 5);
        e.mirDate = e.issuedDate = QDate(2026, 1, 3);
        e.project = QStringLiteral("P1");
        e.matCode = QStringLiteral("M%1").arg(i % 50);
        e.qtyRequested = e.qtyIssued = QStringLiteral("3");
        e.issuedTo = QStringLiteral("Ravi");
        // Each material is issued 3 as often as it received 10, so the availability checked here
        // never runs out.
        issues.issue(e, issues.availability(e.matCode));
    }
    out.issueMs = t.nsecsElapsed() / 1e6 / n;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    // FULL runs first, then NORMAL, each on its own new store under base.
    const Timing full = run(base, "FULL", n);
    const Timing normal = run(base, "NORMAL", n);
    std::printf("%d receipts and %d issues, one transaction each, store in %s\n", n, n, qPrintable(base));
    std::printf("                 synchronous=FULL  synchronous=NORMAL\n");
    std::printf("receipt (ms)     %16.3f  %18.3f\n", full.receiptMs, normal.receiptMs);
    std::printf("issue (ms)       %16.3f  %18.3f\n", full.issueMs, normal.issueMs);
    return 0;
}
