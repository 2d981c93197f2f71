/*
 * Opens the store that a ReportRequest names on the connection "report_engine". On the scratch
 * store it may also expose the main store's tables as live.<table>. It fills company parameters
 * that were left out and runs a layout's query, with numbered ?N markers rewritten to positional
 * ones. open must come before query, because query uses the m_db and m_live that open sets up.
 * close, which the destructor also runs, releases the live tables and then the connection.
 * companyName opens a second connection of its own when the run is on the scratch store.
 */
#include "reporting/reportsource.h"
#include "reporting/livetables.h"

#include "db/connections.h"
#include "db/db.h"
#include "db/dialect.h"
#include "db/mainstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

ReportSource::ReportSource(const QString &dataDir)
    : m_dataDir(dataDir), m_connection(QStringLiteral("report_engine"))
{
}

ReportSource::~ReportSource()
{
    close();
}

void ReportSource::close()
{
    // m_live was created over m_db, so it is released before that connection is closed.
    m_live.reset();
    Connections::close(m_db);
}

QString ReportSource::open(const ReportRequest &request)
{
    // The request is kept so that companyName later knows which store this run reads.
    m_request = request;
    const QString storePath = QDir(m_dataDir).filePath(request.storeFileName());
    const QString mainPath = QDir(m_dataDir).filePath(QStringLiteral("tarv.mdb"));
    // A value here means the main store is on a server. That decides the wording of the failure
    // message and whether LiveTables is used instead of ATTACH.
    const bool onServer = Db::mainStoreServer(m_dataDir).has_value();
    // Main goes through openMain, which covers both the folder file and the server. Scratch opens
    // the file at storePath directly.
    QString openWhy = request.store() == ReportRequest::Store::Main ? Connections::openMain(m_db, m_connection, m_dataDir)
                                                                    : Connections::openFile(m_db, m_connection, storePath);
    if (!openWhy.isEmpty()) {
        // The failed connection is closed so that the next open starts over.
        Connections::close(m_db);
        const QString where = request.store() == ReportRequest::Store::Main && onServer
            ? QStringLiteral("main store on the server") : QStringLiteral("data file ") + QDir::toNativeSeparators(storePath);
        return QStringLiteral("The report %1 cannot be shown: its %2 could not be opened (%3).")
            .arg(ReportLayout::fileName(request.layout()), where, openWhy);
    }
    // A layout on the scratch store may also read the live tables as
    // live.<table>: what a computation leaves out of its rows by design
    // (undated opening stock in the ledger) can still be shown beside them.
    // Never created here: without tarv.mdb the layout names what it misses.
    // A main store on a server cannot be attached: the tables the queries
    // read from it are copied for this run instead.
    if (request.store() != ReportRequest::Store::Main && QFileInfo::exists(mainPath)) {
        QSqlQuery attach(m_db);
        // The path is bound as a value rather than pasted into the statement text, so folder names
        // with quotes go in unchanged.
        attach.prepare(QStringLiteral("ATTACH DATABASE ? AS live"));
        attach.addBindValue(mainPath);
        attach.exec();
    } else if (request.store() != ReportRequest::Store::Main && onServer) {
        // The live copy gets its own connection name, report_engine_live, so it does not clash
        // with m_db.
        m_live = std::make_unique<LiveTables>(m_db, m_dataDir, m_connection + QStringLiteral("_live"));
    }
    return QString();
}

QMap<int, QVariant> ReportSource::fillParameters(const ReportLayout &l, QMap<int, QVariant> given, QString *missing)
{
    for (const ReportParameter &p : l.parameters) {
        // A value given by the caller wins, even for a company parameter. Only absent or invalid
        // entries are treated as missing.
        if (given.value(p.position).isValid())
            continue;
        // Company parameters are filled without asking. Any other missing kind only produces the
        // message, and only for the first one: later ones find missing already non-empty.
        if (p.kind == ReportParameter::Kind::Company) {
            given.insert(p.position, companyName());
        } else if (missing && missing->isEmpty()) {
            *missing = QStringLiteral("The report %1 needs parameter %2 (%3).")
                           .arg(ReportLayout::fileName(l.source.section(QLatin1Char('/'), -1)))
                           .arg(p.position)
                           .arg(p.caption);
        }
    }
    // Parameters still missing stay absent from the map, and query binds them as empty text.
    return given;
}

QString ReportSource::companyName()
{
    // For a Main run, the report's own connection already is the main store.
    QSqlDatabase mdb = m_db;
    QSqlDatabase own;
    if (m_request.store() != ReportRequest::Store::Main) {
        // A suffixed connection name keeps this second connection apart from the report's own.
        const QString w = Connections::openMain(own, m_connection + QStringLiteral("_main"), m_dataDir);
        // If the main store cannot be opened, the result is an empty name rather than an error,
        // and the report still runs.
        if (!w.isEmpty()) {
            Connections::close(own);
            return QString();
        }
        mdb = own;
    }
    QString name;
    try {
        name = ReportRequest::readCompanyName(mdb);
    } catch (const DbError &) {
        name = QString();
    }
    // No handle of the connection may outlive it.
    mdb = QSqlDatabase();
    Connections::close(own);
    return name;
}

bool ReportSource::query(const ReportLayout &layout, const QMap<int, QVariant> &params, const QString &file,
                         QSqlQuery *query, QString *why)
{
    QString text = layout.query;
    if (m_live) {
        QString liveWhy;
        // With LiveTables, the query text is rewritten for the copied server tables before the
        // markers are counted, so bindableQuery scans the rewritten text.
        text = m_live->prepare(layout.query, params, &liveWhy);
        if (!liveWhy.isEmpty()) {
            *why = QStringLiteral("The report %1 cannot be shown: the main store on the server could not be read (%2).")
                       .arg(file, liveWhy);
            return false;
        }
    }
    QList<int> order;
    const QString sql = bindableQuery(text, &order);
    QSqlQuery &q = *query;
    q = QSqlQuery(m_db);
    // The rows are only read once, forward.
    q.setForwardOnly(true);
    bool prepared = q.prepare(sql);
    // A server store made before the layouts' functions were part of every
    // new store gets them on first need.
    const Dialect dialect(m_db);
    // The retry happens only when Dialect recognises the error as a missing function. Any other
    // prepare error goes straight to the message below.
    if (!prepared && dialect.missingFunction(q.lastError())) {
        try {
            dialect.createCompatibilityFunctions(m_db);
            // A fresh query object is prepared after the functions are created. If creating them
            // throws, q keeps the first failure, and that error is reported.
            q = QSqlQuery(m_db);
            q.setForwardOnly(true);
            prepared = q.prepare(sql);
        } catch (const DbError &) {
        }
    }
    if (!prepared) {
        *why = QStringLiteral("The query of the report layout %1 is faulty: %2").arg(file, q.lastError().text());
        return false;
    }
    // Values are bound in marker order. Example: "?2 ... ?1 ... ?2" binds parameters 2, 1, 2,
    // which is three values.
    for (int pos : order) {
        QVariant v = params.value(pos);
        // Dates are bound as yyyy-MM-dd text.
        if (v.typeId() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        // An absent or invalid parameter binds as an empty string, not as NULL.
        q.addBindValue(v.isValid() ? v : QVariant(QString()));
    }
    if (!q.exec()) {
        *why = QStringLiteral("The query of the report layout %1 failed: %2")
                   .arg(file, q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
        return false;
    }
    return true;
}

QString ReportSource::bindableQuery(const QString &sql, QList<int> *order)
{
    QString out;
    out.reserve(sql.size());
    order->clear();
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        // Example: 'it''s ?1' is copied whole. The doubled quote is copied and the scan goes on
        // inside the quotes, so ?1 here is neither rewritten nor counted.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy the quoted text as is; a doubled quote stays inside.
            out += c;
            int j = i + 1;
            while (j < n) {
                out += sql.at(j);
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        out += sql.at(++j);
                    } else {
                        break;
                    }
                }
                ++j;
            }
            // i lands on the closing quote. An unterminated quote runs to the end of the text.
            i = j;
            continue;
        }
        // A -- comment is copied up to and including its newline, so markers inside it are
        // skipped.
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                out += sql.at(i++);
            if (i < n)
                out += sql.at(i);
            continue;
        }
        // Only ? followed by digits is a marker. A bare ? is copied unchanged and adds nothing to
        // order.
        if (c == QLatin1Char('?') && i + 1 < n && sql.at(i + 1).isDigit()) {
            int j = i + 1;
            while (j < n && sql.at(j).isDigit())
                ++j;
            // Example: "a = ?12 and b = ?3" becomes "a = ? and b = ?" with order [12, 3].
            order->append(sql.mid(i + 1, j - i - 1).toInt());
            out += QLatin1Char('?');
            // j - 1, because the for loop's ++i then lands on the first character after the
            // digits.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}
