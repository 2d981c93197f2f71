// An accountant reconciles the priced stores ledger with the Stock Report:
// for a period ending after the last movement the ledger's closing quantity
// and value of every material equal the stock on hand and its value,
// whatever the period's start, opening stock entered without a date and
// receipts where nothing was accepted included.
#include "inventory_reports/issuecosting.h"
#include "inventory_reports/stockvaluation.h"
#include "inventory_reports/storesledger.h"
#include "reporting/reportengine.h"
#include "support/reportfixture.h"
#include "support/testfolder.h"

#include <QMap>
#include <QtTest/QTest>
#include <cmath>

namespace {

struct Figures
{
    qint64 qty = 0;   // hundredths, as printed
    qint64 value = 0;
    bool operator==(const Figures &o) const { return qty == o.qty && value == o.value; }
};

qint64 cents(const QVariant &v)
{
    return std::llround(v.toDouble() * 100);
}

QString shown(const QMap<QString, Figures> &m)
{
    QStringList out;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        out << QStringLiteral("%1 %2/%3").arg(it.key()).arg(it->qty / 100.0).arg(it->value / 100.0);
    return out.join(QStringLiteral("; "));
}

ReportEngine *render(TestFolder &tf, ReportEngine &engine, const QString &layout, const QVariantList &params)
{
    ReportRequest req(layout, ReportRequest::Store::Scratch);
    for (const QVariant &p : params)
        req.addParameter(p);
    if (!engine.run(req))
        qWarning("%s", qPrintable(engine.errorText()));
    Q_UNUSED(tf);
    return &engine;
}

// The Stock Report's quantity and value per material.
QMap<QString, Figures> stockReport(TestFolder &tf)
{
    StockValuation(tf.db(), tf.rdb()).run();
    ReportEngine engine(tf.path());
    render(tf, engine, QStringLiteral("\\Stock_Report.rpt"), {QStringLiteral("Co")});
    QMap<QString, Figures> out;
    for (const ReportEngine::Band &b : engine.bands())
        if (b.kind == ReportEngine::Band::Kind::Detail)
            out.insert(b.values.at(0).toString(), {cents(b.values.at(2)), cents(b.values.at(4))});
    return out;
}

// The ledger's closing figures per material, from the summary and from the
// last running balance of the full ledger, which must agree.
QMap<QString, Figures> ledgerClosing(TestFolder &tf, const QDate &from, const QDate &to, QString *disagree)
{
    IssueCosting(tf.db()).costUpTo(to);
    StoresLedger(tf.db(), tf.rdb()).run(from, to);
    const QVariantList params{QStringLiteral("Co"), from, to};
    ReportEngine summary(tf.path());
    render(tf, summary, QStringLiteral("\\rpt_psl_summary.rpt"), params);
    QMap<QString, Figures> out;
    for (const ReportEngine::Band &b : summary.bands())
        if (b.kind == ReportEngine::Band::Kind::Detail) {
            const Figures f{cents(b.values.at(8)), cents(b.values.at(9))};
            // Opening + received - issued is the closing figure.
            if (cents(b.values.at(2)) + cents(b.values.at(4)) - cents(b.values.at(6)) != f.qty
                || cents(b.values.at(3)) + cents(b.values.at(5)) - cents(b.values.at(7)) != f.value)
                *disagree += QStringLiteral("summary row %1 does not add up; ").arg(b.values.at(0).toString());
            if (f.qty != 0 || f.value != 0)
                out.insert(b.values.at(0).toString(), f);
        }

    ReportEngine ledger(tf.path());
    render(tf, ledger, QStringLiteral("\\psl_rpt.rpt"), params);
    QMap<QString, Figures> running;
    QString code;
    for (const ReportEngine::Band &b : ledger.bands()) {
        if (b.kind == ReportEngine::Band::Kind::GroupHeader)
            code = b.cells.value(0).section(QStringLiteral("  "), 0, 0);
        else if (b.kind == ReportEngine::Band::Kind::Detail)
            running[code] = {cents(b.values.at(7)), cents(b.values.at(8))};
    }
    for (auto it = running.begin(); it != running.end();)
        it = (it->qty == 0 && it->value == 0) ? running.erase(it) : std::next(it);
    if (!(running == out))
        *disagree += QStringLiteral("ledger closes at %1; summary at %2").arg(shown(running), shown(out));
    return out;
}

// Per receipt, balance plus what is still out on its issue lines equals what
// was accepted, and no balance is below 0.
QString stockConserved(TestFolder &tf)
{
    const auto rows = Db::rows(tf.db(), QStringLiteral(
        "SELECT r.ferm_grrno, r.ferm_mat_code FROM matl_receipts r "
        "WHERE r.ferm_balance_qty < 0 OR abs(r.ferm_balance_qty + COALESCE((SELECT SUM(g.ferm_issued_qty) "
        "FROM mir_grrnos g WHERE g.ferm_grrno = r.ferm_grrno AND g.ferm_mat_code = r.ferm_mat_code), 0) "
        "- r.ferm_qty_accepted) > 1e-9"));
    QStringList bad;
    for (const QSqlRecord &r : rows)
        bad << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
    return bad.join(QStringLiteral(", "));
}

const QDate kTo(2026, 12, 31);

} // namespace

class tst_reconciliation : public QObject
{
    Q_OBJECT
private slots:
    void ledgerClosesAtTheStockReport_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("issuesFromOpeningStock");
        // The bearing's receipt GRR-004 (nothing accepted, 12000 paid) falls
        // in the period, or before it from 21 November on; the cable's and
        // the shaft's opening stock has no date. The last movement is on 26
        // November; the period ends with the year.
        for (bool fromStock : {false, true}) {
            const char *tag = fromStock ? ", issues from opening stock" : "";
            QTest::addRow("whole history%s", tag) << QDate(2026, 1, 1) << fromStock;
            QTest::addRow("from October%s", tag) << QDate(2026, 10, 1) << fromStock;
            QTest::addRow("from 21 November%s", tag) << QDate(2026, 11, 21) << fromStock;
            QTest::addRow("from the last movement's day%s", tag) << QDate(2026, 11, 26) << fromStock;
            QTest::addRow("last day only%s", tag) << kTo << fromStock;
        }
    }
    void ledgerClosesAtTheStockReport()
    {
        QFETCH(QDate, from);
        QFETCH(bool, issuesFromOpeningStock);
        TestFolder tf;
        ReportFixture::fill(tf);
        if (issuesFromOpeningStock) {
            // 50 of the cable's undated opening stock went out before every
            // period above but the first, 20 more in late November.
            tf.exec(QStringLiteral("INSERT INTO matl_issues (ferm_mirno, ferm_mirdt, ferm_project_id) "
                                   "VALUES ('MIR-04', ?, 'P-100')"), {QDate(2026, 9, 15)});
            ReportFixture::issueLine(tf, QStringLiteral("MIR-04"), QStringLiteral("Opening Balance"),
                                     QStringLiteral("E-CABLE-01"), 50, QDate(2026, 9, 15));
            ReportFixture::issueLine(tf, QStringLiteral("MIR-04"), QStringLiteral("Opening Balance"),
                                     QStringLiteral("E-CABLE-01"), 20, QDate(2026, 11, 26));
            tf.exec(QStringLiteral("UPDATE matl_receipts SET ferm_balance_qty = 230 "
                                   "WHERE ferm_grrno = 'Opening Balance' AND ferm_mat_code = 'E-CABLE-01'"));
        }
        QString disagree;
        const QMap<QString, Figures> ledger = ledgerClosing(tf, from, kTo, &disagree);
        QVERIFY2(disagree.isEmpty(), qPrintable(disagree));
        const QMap<QString, Figures> stock = stockReport(tf);
        QVERIFY(stock.size() >= 6);
        QVERIFY2(ledger == stock, qPrintable(QStringLiteral("ledger %1\nstock  %2").arg(shown(ledger), shown(stock))));
        // The figures an accountant looks at first.
        QCOMPARE(ledger.value(QStringLiteral("M-BEARING-6205")).value, 775000);
        QCOMPARE(ledger.value(QStringLiteral("E-CABLE-01")).qty, issuesFromOpeningStock ? 33000 : 40000);
        QVERIFY2(stockConserved(tf).isEmpty(), qPrintable(stockConserved(tf)));
    }
};

QTEST_MAIN(tst_reconciliation)
#include "tst_reconciliation.moc"
