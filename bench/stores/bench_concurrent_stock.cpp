// Several people issuing from the same receipts and returning against the same
// issue lines at the same moment, each in a process of their own, through the
// stores logic the screens use. Counts what went through and what was refused,
// then checks per receipt that its balance plus what is still out on its issue
// lines equals what it accepted and that no balance is below 0, and that no MIR
// got two headers nor an MRN two returns; exits 1 when not.
//
// Usage: bench_concurrent_stock [--workers N=4] [--rounds N=200] [--server] [--dir DIR]
//   --server  the main store is the database tarv on the throw-away cluster of
//             scripts/pg-cluster.sh (QUELLORA_PG_HOST, _PORT, _USER, _PASSWORD,
//             _SOCKET); that database is dropped and made again
//   --dir     the data folder to prepare (it must not exist yet); a temporary
//             one otherwise. It is kept, so the stock can be looked at after.
// Prints what went through and what was refused of each kind, errors (a
// deadlock the server broke), and operations per second over the whole run.
#include "base/session.h"
#include "db/connections.h"
#include "db/db.h"
#include "db/mainstore.h"
#include "db/serverconfig.h"
#include "setup/storesetup.h"
#include "stores/materialissues.h"
#include "stores/materialreceipts.h"
#include "stores/materialreturns.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

const QString kMaterial = QStringLiteral("BOLT-M8");
// Few receipts and few hot issue lines: every worker fights over the same rows.
const QStringList kReceipts{QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")};
constexpr double kAccepted = 500;

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

// The cluster's settings, refused unless scripts/pg-cluster.sh made it: the
// database tarv is dropped.
QString clusterRefusal()
{
    if (qEnvironmentVariable("QUELLORA_PG_HOST").isEmpty() || qEnvironmentVariableIntValue("QUELLORA_PG_PORT") == 0
        || qEnvironmentVariable("QUELLORA_PG_USER").isEmpty())
        return QStringLiteral("--server needs the settings of `eval \"$(bash scripts/pg-cluster.sh start DIR)\"`");
    const QString socket = qEnvironmentVariable("QUELLORA_PG_SOCKET");
    if (socket.isEmpty() || !QFile::exists(QDir(socket).filePath(QStringLiteral("settings"))))
        return QStringLiteral("QUELLORA_PG_SOCKET names no cluster of scripts/pg-cluster.sh; "
                              "the benchmark drops the database tarv, so it runs on no other server");
    return QString();
}

QString freshServerFolder(const QString &dir)
{
    const QString host = qEnvironmentVariable("QUELLORA_PG_HOST");
    const int port = qEnvironmentVariableIntValue("QUELLORA_PG_PORT");
    const QString user = qEnvironmentVariable("QUELLORA_PG_USER");
    const QString password = qEnvironmentVariable("QUELLORA_PG_PASSWORD");
    QString error;
    {
        ServerConfig cluster;
        cluster.userId = user;
        cluster.password = password;
        cluster.server = QStringLiteral("%1:%2").arg(host).arg(port);
        QSqlDatabase admin;
        error = Connections::openServer(admin, QStringLiteral("bench_admin"), cluster, QStringLiteral("postgres"));
        if (error.isEmpty()) {
            try {
                Db::execPlain(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(ServerConfig::databaseName()));
                // The C character type: the store refuses a database that
                // folds letter case otherwise than the program does.
                Db::execPlain(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                                    "LC_COLLATE 'C' LC_CTYPE 'C'")
                                         .arg(ServerConfig::databaseName()));
            } catch (const DbError &e) {
                error = e.message();
            }
        }
        Connections::close(admin);
    }
    if (!error.isEmpty())
        return error;
    // The workers find the password where libpq looks: servername.cfg holds none.
    qputenv("PGPASSWORD", password.toUtf8());
    ServerConfig server;
    server.userId = user;
    server.password = password;
    server.server = host + QLatin1Char(':') + QString::number(port);
    return StoreSetup::createServerFolder(dir, server);
}

void addStock(const QSqlDatabase &db)
{
    Transaction tx(db, QStringLiteral("Writing the stock of the benchmark"));
    Db::insert(db, QStringLiteral("master_matl"),
               {{QStringLiteral("ferm_mat_code"), kMaterial},
                {QStringLiteral("ferm_matl_desc"), QStringLiteral("Hex bolt M8")},
                {QStringLiteral("ferm_units"), QStringLiteral("Nos")}});
    for (const QString &grr : kReceipts)
        Db::insert(db, QStringLiteral("matl_receipts"),
                   {{QStringLiteral("ferm_grrno"), grr},
                    {QStringLiteral("ferm_pono"), QStringLiteral("PO1")},
                    {QStringLiteral("ferm_mat_code"), kMaterial},
                    {QStringLiteral("ferm_recd_dt"), QDate(2026, 1, 5)},
                    {QStringLiteral("ferm_qty_recd"), kAccepted},
                    {QStringLiteral("ferm_qty_accepted"), kAccepted},
                    {QStringLiteral("ferm_balance_qty"), kAccepted},
                    {QStringLiteral("ferm_amt_paid"), kAccepted * 4}});
    tx.commit();
}

// One line per breach of the stock rule, empty when the stock is true.
QStringList breaches(const QSqlDatabase &db)
{
    QStringList out;
    const auto rows = Db::rows(
        db,
        QStringLiteral("SELECT r.ferm_grrno, r.ferm_qty_accepted, r.ferm_balance_qty, "
                       "COALESCE((SELECT SUM(l.ferm_issued_qty) FROM mir_grrnos l WHERE l.ferm_grrno=r.ferm_grrno "
                       "AND l.ferm_mat_code=r.ferm_mat_code),0), "
                       "(SELECT count(*) FROM mir_grrnos l WHERE l.ferm_grrno=r.ferm_grrno "
                       "AND l.ferm_mat_code=r.ferm_mat_code AND l.ferm_issued_qty < -0.0000005) "
                       "FROM matl_receipts r ORDER BY r.id"),
        {}, QStringLiteral("Checking the stock"));
    for (const QSqlRecord &r : rows) {
        const double accepted = r.value(1).toDouble(), balance = r.value(2).toDouble(), out_ = r.value(3).toDouble();
        const QString grr = r.value(0).toString();
        if (balance < -5e-7)
            out << QStringLiteral("%1: balance %2 below 0").arg(grr).arg(balance);
        if (std::fabs(balance + out_ - accepted) > 5e-7)
            out << QStringLiteral("%1: balance %2 + still issued %3 differs from accepted %4")
                       .arg(grr).arg(balance, 0, 'g', 15).arg(out_, 0, 'g', 15).arg(accepted);
        if (r.value(4).toInt() > 0)
            out << QStringLiteral("%1: %2 issue line(s) below 0").arg(grr).arg(r.value(4).toInt());
    }
    // One header per MIR and one return per MRN, however many saved at once.
    for (const QString &mir : Db::column(db, QStringLiteral("SELECT ferm_mirno FROM matl_issues GROUP BY ferm_mirno "
                                                            "HAVING count(*)>1"),
                                         {}, QStringLiteral("Checking the MIR headers")))
        out << QStringLiteral("MIR %1 has more than one header").arg(mir);
    for (const QString &mrn : Db::column(db, QStringLiteral("SELECT ferm_mrn FROM ferm_returns GROUP BY ferm_mrn "
                                                            "HAVING count(*)>1"),
                                         {}, QStringLiteral("Checking the returns")))
        out << QStringLiteral("MRN %1 holds more than one return").arg(mrn);
    return out;
}

struct Counts
{
    long issues = 0, returns = 0, corrections = 0, errors = 0;
    long refusedIssues = 0, refusedReturns = 0, refusedCorrections = 0;
};

// One person at work: issues of 0.1 to 12 under a MIR of their own, returns
// of part of what is out on the oldest lines, which every worker returns
// against, and now and then a receipt corrected to one more accepted (its
// balance is then worked out again from what is out on its lines).
// Rounds until `rounds` are done or, with `seconds` above 0, the time is up.
Counts work(const QString &dir, int id, int rounds, int seconds)
{
    Session::setDataDir(dir);
    QSqlDatabase db;
    const QString why = Connections::openMain(db, QStringLiteral("worker"), dir);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "worker %d: %s\n", id, qPrintable(why));
        std::exit(2);
    }
    QRandomGenerator rng(quint32(1000 + id));
    Counts c;
    {
        MaterialIssues issues(db);
        MaterialReturns returns(db);
        MaterialReceipts receipts(db);
        const QDate today(2026, 2, 1);
        QElapsedTimer clock;
        clock.start();
        for (int round = 0; round < rounds && (seconds <= 0 || clock.elapsed() < seconds * 1000LL); ++round) {
            try {
                const quint32 pick = rng.bounded(16);
                if (pick == 0) {
                    const QString grr = kReceipts.at(int(rng.bounded(quint32(kReceipts.size()))));
                    const auto now = receipts.receipt(grr, kMaterial);
                    ReceiptEntry e;
                    e.poNo = QStringLiteral("PO1");
                    e.poDate = e.receiptDate = QDate(2026, 1, 5);
                    e.grrNo = e.rememberedGrr = grr;
                    e.matCode = kMaterial;
                    e.qtyRecd = e.qtyAccepted = QString::number(now ? now->qtyAccepted + 1 : kAccepted);
                    e.rate = QStringLiteral("4");
                    const GrrMatch agreed = receipts.resolve(e);
                    if (MaterialReceipts::check(e) || MaterialReceipts::correctionRefusal(e, agreed)
                        || receipts.save(e, agreed) != MaterialReceipts::Outcome::Saved)
                        ++c.refusedCorrections;
                    else
                        ++c.corrections;
                } else if (pick < 9) {
                    IssueEntry e;
                    // A quarter of the issues go under a few MIRs every worker
                    // uses: the first two issues under one at once must write
                    // one header.
                    e.mirNo = rng.bounded(4) == 0 ? QStringLiteral("S%1").arg(rng.bounded(20))
                                                  : QStringLiteral("W%1-%2").arg(id).arg(round);
                    e.mirDate = e.issuedDate = today;
                    e.project = QStringLiteral("P1");
                    e.matCode = kMaterial;
                    e.qtyIssued = QString::number(double(1 + rng.bounded(120)) / 10.0);
                    e.qtyRequested = e.qtyIssued;
                    e.issuedTo = QStringLiteral("Worker %1").arg(id);
                    const auto listed = issues.availability(kMaterial);
                    if (MaterialIssues::check(e, listed, kMaterial)
                        || issues.issue(e, listed) != MaterialIssues::Outcome::Issued)
                        ++c.refusedIssues;
                    else
                        ++c.issues;
                } else {
                    const auto lines = Db::rows(db,
                                                QStringLiteral("SELECT ferm_mirno, ferm_grrno, ferm_issued_qty FROM mir_grrnos "
                                                               "WHERE ferm_mat_code=? AND ferm_issued_qty>0 ORDER BY id LIMIT 4"),
                                                {kMaterial}, QStringLiteral("Choosing a line to return against"));
                    if (lines.isEmpty()) {
                        ++c.refusedReturns;
                        continue;
                    }
                    const QSqlRecord &line = lines.at(int(rng.bounded(quint32(lines.size()))));
                    const double out_ = line.value(2).toDouble();
                    // At most what was out when read: another worker may
                    // return the rest first, and then this one is refused.
                    const double qty = std::max(0.1, std::round(out_ * (1 + rng.bounded(10)) / 10.0 * 10.0) / 10.0);
                    // Now and then an MRN another worker may be saving too:
                    // one return under it goes through.
                    const QString mrn = rng.bounded(4) == 0 ? QStringLiteral("RS%1").arg(rng.bounded(30))
                                                            : QStringLiteral("R%1-%2").arg(id).arg(round);
                    ReturnEntry r{mrn, line.value(0).toString(),
                                  line.value(1).toString(), kMaterial, QString::number(qty), today,
                                  QStringLiteral("Worker %1").arg(id)};
                    if (returns.check(r) || returns.save(r) != MaterialReturns::Outcome::Returned)
                        ++c.refusedReturns;
                    else
                        ++c.returns;
                }
            } catch (const DbError &e) {
                // A deadlock the server broke, or a store busy beyond its
                // timeout: the transaction was undone, the user would try again.
                ++c.errors;
                std::fprintf(stderr, "worker %d: %s\n", id, qPrintable(e.message().simplified()));
            }
        }
    }
    Connections::close(db);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString &name, const QString &fallback) {
        const int i = args.indexOf(name);
        return i > 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };

    if ((args.size() == 5 || args.size() == 6) && args.at(1) == QLatin1String("--worker")) {
        const Counts c = work(args.at(2), args.at(3).toInt(), args.at(4).toInt(),
                              args.size() == 6 ? args.at(5).toInt() : 0);
        std::printf("%ld %ld %ld %ld %ld %ld %ld\n", c.issues, c.returns, c.corrections, c.refusedIssues,
                    c.refusedReturns, c.refusedCorrections, c.errors);
        return 0;
    }

    const int workers = option(QStringLiteral("--workers"), QStringLiteral("4")).toInt();
    // --seconds: every worker goes on until the time is up, however many rounds.
    const int seconds = option(QStringLiteral("--seconds"), QStringLiteral("0")).toInt();
    const int rounds = seconds > 0 ? std::numeric_limits<int>::max()
                                   : option(QStringLiteral("--rounds"), QStringLiteral("200")).toInt();
    const bool server = args.contains(QStringLiteral("--server"));
    if (workers < 1 || rounds < 1 || seconds < 0)
        return fail(QStringLiteral(
            "usage: bench_concurrent_stock [--workers N] [--rounds N | --seconds S] [--server] [--dir DIR]"));
    QTemporaryDir tmp;
    const QString dir = option(QStringLiteral("--dir"), tmp.filePath(QStringLiteral("folder")));
    if (QFileInfo::exists(dir))
        return fail(QStringLiteral("%1 already exists").arg(dir));

    if (server) {
        if (const QString why = clusterRefusal(); !why.isEmpty())
            return fail(why);
        if (const QString why = freshServerFolder(dir); !why.isEmpty())
            return fail(why);
    } else if (const QString why = StoreSetup::createDataFolder(dir); !why.isEmpty()) {
        return fail(why);
    }
    QSqlDatabase db;
    if (const QString why = Connections::openMain(db, QStringLiteral("bench_main"), dir); !why.isEmpty())
        return fail(why);
    try {
        addStock(db);
    } catch (const DbError &e) {
        return fail(e.message());
    }

    QElapsedTimer clock;
    clock.start();
    QList<QProcess *> procs;
    for (int i = 0; i < workers; ++i) {
        auto *p = new QProcess(&app);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(app.applicationFilePath(),
                 {QStringLiteral("--worker"), dir, QString::number(i + 1), QString::number(rounds),
                  QString::number(seconds)});
        procs << p;
    }
    Counts total;
    bool workersOk = true;
    for (QProcess *p : procs) {
        if (!p->waitForFinished(-1) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            workersOk = false;
            continue;
        }
        const QStringList f = QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char(' '));
        if (f.size() != 7) {
            workersOk = false;
            continue;
        }
        total.issues += f.at(0).toLong();
        total.returns += f.at(1).toLong();
        total.corrections += f.at(2).toLong();
        total.refusedIssues += f.at(3).toLong();
        total.refusedReturns += f.at(4).toLong();
        total.refusedCorrections += f.at(5).toLong();
        total.errors += f.at(6).toLong();
    }
    const double took = clock.nsecsElapsed() / 1e9;
    const long ops = total.issues + total.returns + total.corrections;

    QStringList broken;
    try {
        broken = breaches(db);
    } catch (const DbError &e) {
        broken << e.message();
    }
    Connections::close(db);
    const QString howLong = seconds > 0 ? QStringLiteral("%1 s each").arg(seconds) : QStringLiteral("%1 rounds").arg(rounds);
    std::printf("%s: %d workers x %s: %ld issues, %ld returns, %ld receipt corrections; refused %ld issues, "
                "%ld returns, %ld corrections; %ld errors; %.2f s: %.0f operations/s\n",
                server ? "PostgreSQL" : "SQLite", workers, qPrintable(howLong), total.issues, total.returns, total.corrections,
                total.refusedIssues, total.refusedReturns, total.refusedCorrections, total.errors, took,
                ops / took);
    if (!workersOk)
        return fail(QStringLiteral("a worker did not finish its rounds"));
    if (!broken.isEmpty())
        return fail(QStringLiteral("the stores broke a rule:\n") + broken.join(QLatin1Char('\n')));
    std::printf("stock conserved: every receipt's balance plus what is out on its issue lines equals what it accepted; "
                "one header per MIR, one return per MRN\n");
    return 0;
}
