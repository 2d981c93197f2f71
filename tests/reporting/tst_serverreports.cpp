// Every delivered report layout gives the same figures whether the main store
// is the folder's SQLite file or the database tarv on a PostgreSQL server.
// The demonstration firm is built on SQLite, a copy of the folder is moved to
// the server with `quellora-cli migrate`, and each layout is rendered to
// CSV by the set-up tool on both folders with the same values; the files must
// agree byte for byte. Preparations (stock valuation, ledger, costing, the
// planning run) run inside `report` on each folder's own main store, so they
// are compared too. Runs against the cluster of scripts/pg-cluster.sh; skipped
// without one. It drops and recreates the database tarv.
#include "base/resources.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"
#include "support/testcluster.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace {

// The first line where two texts part, for a readable failure.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    for (int i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QStringLiteral("line %1\n  SQLite: %2\n  server: %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(la.value(i)), QString::fromUtf8(lb.value(i)));
    return QString();
}

} // namespace

class tst_serverreports : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyLayoutIsCompared();
    void sameFiguresOnBothEngines_data();
    void sameFiguresOnBothEngines();
    void storeMadeBeforeTheReportFunctions();
    void scratchLayoutReadingMainStoreTables();
    void todayIsTheDesktopsDate();

private:
    int cli(const QStringList &args, QString *output = nullptr, const QByteArray &input = QByteArray());
    // Renders `layout` on both folders and compares the files.
    void compare(const QString &layout, const QStringList &params, const QStringList &before, bool empty,
                 const QStringList &options = {});

    QTemporaryDir m_tmp;
    QString m_local;  // main store tarv.mdb
    QString m_server; // main store on the cluster
};

void tst_serverreports::initTestCase()
{
    if (const QString why = TestCluster::missing(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY2(QFile::exists(QStringLiteral(QUELLORA_CLI_PROGRAM)), QUELLORA_CLI_PROGRAM);

    // Every later connection (this test's and the set-up tool's) signs in
    // through a password file of its own.
    QVERIFY(TestCluster::usePasswordFile(m_tmp.filePath(QStringLiteral("pgpass"))));
    QCOMPARE(TestCluster::freshDatabase(), QString());

    m_local = m_tmp.filePath(QStringLiteral("local"));
    m_server = m_tmp.filePath(QStringLiteral("server"));
    QString output;
    QVERIFY2(cli({QStringLiteral("init"), m_local, QStringLiteral("--demo")}, &output) == 0, qPrintable(output));
    // The demonstration firm estimates no material; two products on the
    // project with an estimate give the material reports lines to compare.
    {
        QSqlDatabase local;
        QCOMPARE(Connections::openFile(local, QStringLiteral("estimate"), QDir(m_local).filePath(QStringLiteral("tarv.mdb"))), QString());
        for (const auto &[product, qty] : {std::pair{"Hydraulic Press HP-50", 2.0}, std::pair{"Screw Feeder SF-300", 3.0}})
            Db::insert(local, QStringLiteral("est_products"),
                       {{QStringLiteral("fvq_ep_proj_id"), QStringLiteral("GSM-HP-01")},
                        {QStringLiteral("fvq_ep_product"), QString::fromLatin1(product)},
                        {QStringLiteral("fvq_ep_qty"), qty}});
        // Empty values where layouts order rows: SQLite sorts NULL first
        // going up and last going down, a server the other way round unless
        // the layout says. A workstation of no facility and one without a
        // preference, a receipt without an amount (its price unknown), a
        // task without a module.
        for (const char *sql : {
                 "INSERT INTO tarv_ops2stns (tarv_opcode, tarv_facility, tarv_wstn, tarv_stdtime, tarv_pref) "
                 "VALUES ('OP-WLD', NULL, 'Welding Bay WB-3', 250, 0), ('OP-WLD', 'Assembly Shop', 'Welding Bay WB-4', 250, 0), "
                 "('OP-WLD', 'Assembly Shop', 'Welding Bay WB-5', 250, NULL)",
                 "INSERT INTO matl_receipts (ferm_grrno, ferm_mat_code, ferm_recd_dt, ferm_qty_recd, ferm_qty_accepted, "
                 "ferm_balance_qty, ferm_amt_paid) VALUES ('GRR/26/099', 'FS-HB-M12', '2026-03-31', 10, 10, 10, NULL)",
                 "INSERT INTO tvqep_task_values (fvq_ep_project_id, fvq_ep_task_module, fvq_ep_phase_name, fvq_ep_task_name, "
                 "fvq_ep_pers_cat, fvq_ep_optimistic, fvq_ep_mostlikely, fvq_ep_pessimistic, fvq_ep_average) "
                 "VALUES ('GSM-HP-01', NULL, 'Design', 'Design review', 'Engineering Staff', 2, 3, 5, 3.17)",
             })
            Db::execPlain(local, QString::fromLatin1(sql));
        Connections::close(local);
    }
    // The same folder again, moved to the server as a firm moves its own.
    QVERIFY(QDir().mkpath(m_server));
    for (const QString &file : QDir(m_local).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(m_local).filePath(file), QDir(m_server).filePath(file)));
    QVERIFY2(cli({QStringLiteral("migrate"), m_server, QStringLiteral("--to-server"), TestCluster::server(),
                  QStringLiteral("--user"), TestCluster::user()},
                 &output, "\n")
                 == 0,
             qPrintable(output));
    QVERIFY(Db::mainStoreServer(m_server).has_value());
}

int tst_serverreports::cli(const QStringList &args, QString *output, const QByteArray &input)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUELLORA_CLI_PROGRAM), args);
    if (!p.waitForStarted())
        return -1;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return -2;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

namespace {

// A layout, the values given to `report` (dates as YYYY-MM-DD), and a set-up
// tool command run first on both folders.
struct Case
{
    QString layout;
    QStringList params;
    QStringList before;
    // The consolidation lists no made-in-house item (it explodes them), and
    // the demonstration firm's data need no mending, so those layouts are
    // compared empty.
    bool empty = false;
};

QList<Case> cases()
{
    const QStringList none;
    const QStringList year{QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31")};
    const QStringList quarter{QStringLiteral("2026-02-01"), QStringLiteral("2026-04-30")};
    const QStringList estimate{QStringLiteral("estimate-material"), QStringLiteral("--project"), QStringLiteral("GSM-HP-01")};
    QList<Case> out = {
        // Main store. Text values in other letter case than stored: the
        // server compares them without case as SQLite does.
        {"HML_rpt", none, {}},
        {"rpt_reord", none, {}},
        {"rpt_catwise", {"fasteners"}, {}},
        {"rpt_matcat", none, {}},
        {"rpt_matcat_summary", none, {}},
        {"rpt_source", none, {}},
        {"rpt_ved", none, {}},
        {"rpt_consumption", year, {}},
        {"rpt_grr", year, {}},
        {"rpt_vendor", year + QStringList{"hydrotech systems"}, {}},
        {"rpt_po_recpts", quarter, {}},
        {"rpt_tax_paid", year, {}},
        {"rpt_nonmoving_items", {"30"}, {}},
        {"rpt_mir_register", quarter, {}},
        {"prj_cost_rpt", {"DCL-BC-01"}, {}},
        {"rpt_bom", {"Belt Conveyor BC-600"}, {}},
        {"rpt_bom_assly", {"Drive Unit"}, {}},
        {"rpt_prod_pgm", year, {}},
        {"rpt_routing", {"Drive Pulley Assembly"}, {}},
        {"rpt_cost_est", {"GSM-HP-01"}, {}},
        {"rpt_eff_est", {"GSM-HP-01"}, {}},
        {"rpt_eff_est_sub", {"GSM-HP-01"}, {}},
        {"rpt_matl_est", {"GSM-HP-01"}, estimate},
        {"rpt_matl_est_sub", {"GSM-HP-01"}, estimate},
        {"rpt_est_actual", {"GSM-HP-01"}, estimate},
        // Scratch store, filled by the layout's computation from the main
        // store; the ledger layouts also read main-store tables beside it.
        {"Stock_Report", none, {}},
        {"psl_rpt", quarter, {}},
        {"rpt_psl_summary", quarter, {}},
        {"rpt_item_consumption", quarter + QStringList{"BR-6205"}, {}},
    };
    for (const char *l : {"rpt_mrp_bn", "rpt_mrp_bn-bo", "rpt_mrp_bn-sc", "rpt_mrp_dtld", "rpt_mrp_dtld-bo", "rpt_mrp_dtld-sc",
                          "rpt_mrp_summary", "rpt_mrp_summary-bo", "rpt_mrp_summary-sc", "rpt_need_proc"})
        out.append({QString::fromLatin1(l), none, {}});
    for (const char *l : {"rpt_mrp_bn-mi", "rpt_mrp_dtld-mi", "rpt_mrp_summary-mi", "rpt_mrp_exc"})
        out.append({QString::fromLatin1(l), none, {}, true});
    // The dated plan, made for today by the layouts' own computation.
    for (const char *l : {"rpt_plan", "rpt_plan_notices"})
        out.append({QString::fromLatin1(l), none, {}});
    // The workstation load, computed for its run date by its own computation.
    out.append({QStringLiteral("rpt_wstn_load"), {QStringLiteral("2026-12-14")}, {}});
    return out;
}

} // namespace

void tst_serverreports::everyLayoutIsCompared()
{
    // A layout added later gets a row in the table, or this fails.
    initQuelloraResources();
    QSet<QString> compared;
    for (const Case &c : cases())
        compared.insert(c.layout + QStringLiteral(".rpt"));
    const QStringList builtIn = QDir(QStringLiteral(":/reports")).entryList({QStringLiteral("*.rpt")}, QDir::Files);
    QVERIFY(!builtIn.isEmpty());
    QStringList missing;
    for (const QString &file : builtIn)
        if (!compared.contains(file))
            missing << file;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("Not compared: ") + missing.join(QStringLiteral(", "))));
}

void tst_serverreports::sameFiguresOnBothEngines_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<bool>("empty");
    for (const Case &c : cases())
        QTest::newRow(qPrintable(c.layout)) << c.layout << c.params << c.before << c.empty;
}

void tst_serverreports::sameFiguresOnBothEngines()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, params);
    QFETCH(QStringList, before);
    QFETCH(bool, empty);
    compare(layout, params, before, empty);
}

void tst_serverreports::storeMadeBeforeTheReportFunctions()
{
    // A server store made before the layouts' functions were part of every
    // new store: the first report that needs one adds them.
    QSqlDatabase server;
    QCOMPARE(Connections::openMain(server, QStringLiteral("older"), m_server), QString());
    for (const char *f : {"strftime(text, date)", "julianday(date)", "date(text, text)"})
        Db::execPlain(server, QStringLiteral("DROP FUNCTION %1").arg(QString::fromLatin1(f)));
    compare(QStringLiteral("rpt_nonmoving_items"), {QStringLiteral("30")}, {}, false);
    compare(QStringLiteral("rpt_prod_pgm"), {QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31")}, {}, false);
    QCOMPARE(Db::scalar(server, QStringLiteral("SELECT to_regprocedure('strftime(text, date)') IS NOT NULL")).toBool(), true);
    Connections::close(server);
}

void tst_serverreports::scratchLayoutReadingMainStoreTables()
{
    // A firm's own layout on the report store: a part of its WITH list that
    // reads only main-store tables (run on the server), one that also reads
    // a report-store table and the main query naming main-store tables
    // directly (both given copies of those tables), with a date value and
    // text matched without letter case.
    const QByteArray layout =
        "[report]\ntitle = Receipts per material\n"
        "[parameters]\n1 = from date From\n2 = code text Code\n"
        "[query]\n"
        "WITH recent AS (\n"
        "    SELECT ferm_mat_code AS code, COUNT(*) AS receipts, SUM(ferm_qty_accepted) AS accepted\n"
        "    FROM live.matl_receipts WHERE ferm_recd_dt >= ?1 GROUP BY ferm_mat_code\n"
        "), -- a remark (with a bracket\n"
        "mixed AS (\n"
        "    SELECT r.ferm_mat_code AS code, COUNT(d.rep_mat_code) AS scratch_rows\n"
        "    FROM live.matl_receipts r LEFT JOIN dummy_report d ON d.rep_mat_code = r.ferm_mat_code\n"
        "    GROUP BY r.ferm_mat_code\n"
        ")\n"
        "SELECT m.ferm_mat_code, m.ferm_matl_desc, COALESCE(c.receipts, 0) AS receipts, c.accepted, x.scratch_rows,\n"
        "       m.ferm_mat_code LIKE ?2 || '%' AS chosen\n"
        "FROM live.master_matl m LEFT JOIN recent c ON c.code = m.ferm_mat_code\n"
        "LEFT JOIN mixed x ON x.code = m.ferm_mat_code\n"
        "ORDER BY m.ferm_mat_code\n"
        "[columns]\n"
        "ferm_mat_code | Code\nferm_matl_desc | Material\nreceipts | Receipts | 10 | right | 0 | sum\n"
        "accepted | Accepted | 10 | right | 0.00 | sum\nscratch_rows | Scratch\nchosen | Chosen\n";
    for (const QString &folder : {m_local, m_server}) {
        QVERIFY(QDir(folder).mkpath(QStringLiteral("reports")));
        QFile f(QDir(folder).filePath(QStringLiteral("reports/rpt_livecheck.rpt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(layout);
    }
    compare(QStringLiteral("rpt_livecheck"), {QStringLiteral("2026-03-01"), QStringLiteral("br-")}, {}, false,
            {QStringLiteral("--scratch")});
}

void tst_serverreports::todayIsTheDesktopsDate()
{
    // A desktop far from the server's zone: "today" in a report (days held
    // in stock) is the desktop's date, as with a store in the folder.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Pacific/Kiritimati");
    QSqlDatabase server;
    QCOMPARE(Connections::openMain(server, QStringLiteral("zone"), m_server), QString());
    QCOMPARE(Db::scalar(server, QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
             QStringLiteral("Pacific/Kiritimati"));
    const QDate there = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Pacific/Kiritimati")).date();
    QCOMPARE(Db::scalar(server, QStringLiteral("SELECT CAST(date('now', 'localtime') AS text)")).toString(),
             there.toString(Qt::ISODate));
    Connections::close(server);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

void tst_serverreports::compare(const QString &layout, const QStringList &params, const QStringList &before, bool empty,
                                const QStringList &options)
{
    QByteArray csv[2];
    int rows[2] = {-1, -1};
    const QString folders[2] = {m_local, m_server};
    for (int k = 0; k < 2; ++k) {
        QString output;
        if (!before.isEmpty()) {
            QStringList args{before.first(), folders[k]};
            args += before.mid(1);
            QVERIFY2(cli(args, &output) == 0, qPrintable(folders[k] + QStringLiteral(": ") + output));
        }
        const QString out = m_tmp.filePath(QStringLiteral("%1-%2.csv").arg(layout).arg(k));
        QStringList args{QStringLiteral("report"), folders[k], layout};
        for (const QString &p : params)
            args << QStringLiteral("--param") << p;
        args << options << QStringLiteral("--csv") << out;
        QVERIFY2(cli(args, &output) == 0, qPrintable((k ? QStringLiteral("server: ") : QStringLiteral("SQLite: ")) + output));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) row\\(s\\)")).match(output);
        QVERIFY2(m.hasMatch(), qPrintable(output));
        rows[k] = m.captured(1).toInt();
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        csv[k] = f.readAll();
    }
    // Two empty reports prove nothing, except where the firm has no such rows.
    QVERIFY2(empty ? rows[0] == 0 : rows[0] > 0,
             qPrintable(QStringLiteral("%1 shows %2 rows of the demonstration firm").arg(layout).arg(rows[0])));
    QCOMPARE(rows[1], rows[0]);
    QVERIFY2(csv[0] == csv[1], qPrintable(firstDifference(csv[0], csv[1])));
}

QTEST_GUILESS_MAIN(tst_serverreports)
#include "tst_serverreports.moc"
