// Report engine on a mid-sized firm: 10,000 materials in 40 categories with
// a receipt each, rendered by the grouped "Material Category Report".
// Prints how long each step takes; targets: PDF in under 2 s, the viewer's
// first page in under 1 s. BENCH_SPLIT=1 also times building the page
// documents and painting them apart from the PDF writer. An optional first
// argument sets the number of rows.
#include "db/connections.h"
#include "db/db.h"
#include "reporting/reportengine.h"
#include "reporting/reportexporter.h"
#include "reporting/rptview.h"
#include "base/session.h"
#include "setup/storesetup.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QPainter>
#include <QPicture>

int main(int argc, char **argv)
{
    // Offscreen is only the fallback, so the benchmark runs without a display; a platform already
    // set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // The first argument sets the row count (10,000 when none is given); text that is not a number
    // becomes 0, and then no rows are written.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    // The data folder and every exported file live here and are removed when dir goes out of scope
    // at return.
    QTemporaryDir dir;
    const QString why = StoreSetup::createDataFolder(dir.path());
    if (!why.isEmpty()) {
        out << why << "\n";
        return 1;
    }
    Session::setDataDir(dir.path());
    {
        QSqlDatabase db;
        Connections::openFile(db, QStringLiteral("bench"), Session::mainStorePath());
        {
        Transaction tx(db);
        Db::exec(db, QStringLiteral("INSERT INTO Tvqep_CompanyDetails (fvq_ep_companyname, fvq_ep_address) VALUES ('Bench Engineering Pvt Ltd', '')"));
        QSqlQuery m(db), r(db);
        m.prepare(QStringLiteral("INSERT INTO master_matl (ferm_mat_code, ferm_matl_desc, ferm_units, ferm_reord_lvl, ferm_category) "
                                 "VALUES (?,?,?,?,?)"));
        r.prepare(QStringLiteral("INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, "
                                 "ferm_qty_accepted, ferm_balance_qty, ferm_amt_paid) VALUES (?,?,?,?,?,?,?)"));
        // Each row adds one material and one receipt; the whole loop runs in the single
        // transaction committed below.
        for (int i = 0; i < rows; ++i) {
            const QString code = QStringLiteral("MAT-%1").arg(i, 6, 10, QLatin1Char('0'));
            m.addBindValue(code);
            // Every third material (i = 0, 3, 6, …) gets the long description, so some rows are
            // longer than others.
            m.addBindValue(QStringLiteral("Material %1, %2").arg(i).arg(i % 3 ? QStringLiteral("standard grade")
                                                                             : QStringLiteral("special grade for heavy duty service with a longer description")));
            m.addBindValue(QStringLiteral("Nos"));
            m.addBindValue(double(i % 50));
            // i % 40 gives the forty groups, zero-padded so they sort: i = 41 gives "Category 01".
            m.addBindValue(QStringLiteral("Category %1").arg(i % 40, 2, 10, QLatin1Char('0')));
            m.exec();
            r.addBindValue(QStringLiteral("GRR-%1").arg(i));
            r.addBindValue(code);
            r.addBindValue(QDate(2026, 1, 1).addDays(i % 300));
            r.addBindValue(double(10 + i % 90));
            r.addBindValue(double(10 + i % 90));
            r.addBindValue(double(i % 70));
            // Amount is the accepted quantity times a rate of 5 to 404: for i = 1, 11 × 6 = 66.
            r.addBindValue(double((10 + i % 90) * (5 + i % 400)));
            r.exec();
        }
        tx.commit();
        }
        Connections::close(db);
    }

    QElapsedTimer t;
    t.start();
    ReportEngine engine(dir.path());
    if (!engine.run(ReportRequest(QStringLiteral("rpt_matcat")))) {
        out << engine.errorText() << "\n";
        return 1;
    }
    // runMs counts building the engine as well as running the query and layout.
    const qint64 runMs = t.elapsed();
    // Any value of BENCH_SPLIT turns this on, not only 1.
    if (qEnvironmentVariableIsSet("BENCH_SPLIT")) {
        for (int i = 0; i < engine.pageCount(); ++i)
            engine.pageDocuments(i);
        // t keeps running from the start, so subtracting runMs leaves only the document building.
        out << "  documents built:        " << t.elapsed() - runMs << " ms\n";
        QPicture pic;
        QElapsedTimer d;
        d.start();
        {
            QPainter p(&pic);
            for (int i = 0; i < engine.pageCount(); ++i)
                engine.paintPage(&p, i);
        }
        out << "  painted to a picture:   " << d.elapsed() << " ms\n";
        // After the split steps the PDF time starts afresh; without BENCH_SPLIT, t is never
        // restarted, so the PDF figure also includes query and layout.
        t.restart();
    }
    QString err;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    if (!ReportExporter::toPdf(engine, pdf, &err)) {
        out << err << "\n";
        return 1;
    }
    const qint64 pdfMs = t.elapsed();
    out << rows << " rows, " << engine.pageCount() << " pages\n";
    out << "  query and layout:       " << runMs << " ms\n";
    out << "  rendered to PDF (total): " << pdfMs << " ms  (target < 2000 ms)\n";

    t.restart();
    // The CSV and XLSX results are not checked; only their times are printed.
    ReportExporter::toCsv(engine, dir.filePath(QStringLiteral("bench.csv")), &err);
    out << "  CSV export:             " << t.elapsed() << " ms\n";
    t.restart();
    ReportExporter::toXlsx(engine, dir.filePath(QStringLiteral("bench.xlsx")), &err);
    out << "  XLSX export:            " << t.elapsed() << " ms\n";

    // The viewer from the request to its first page on screen.
    RptView view;
    view.resize(1100, 800);
    view.show();
    // Pending show events are handled before the clock starts, so opening the window is not
    // counted.
    QApplication::processEvents();
    t.restart();
    view.showReport(ReportRequest(QStringLiteral("rpt_matcat")));
    // repaint paints at once rather than queueing, so the first page is drawn before the time is
    // read.
    view.preview()->repaint();
    out << "  viewer, first page shown: " << t.elapsed() << " ms  (target < 1000 ms)\n";
    // Pages still coming in are taken in through the event loop until the view reports it is
    // complete.
    while (!view.isComplete())
        QApplication::processEvents();
    out << "  viewer, all pages taken in: " << t.elapsed() << " ms\n";
    return 0;
}
