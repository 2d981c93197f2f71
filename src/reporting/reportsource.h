#pragma once
#include "reporting/reportlayout.h"
#include "reporting/reportrequest.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

class LiveTables;
class QSqlQuery;

// Where a report's rows come from: the store a request names (the main store,
// in the folder or on a server, or the folder's scratch store), opened on a
// connection of its own for one run. A layout on the scratch store may read
// the main store's tables as live.<table>: the folder's tarv.mdb attached, or
// what LiveTables brings over from a server.
class ReportSource
{
public:
    explicit ReportSource(const QString &dataDir);
    ~ReportSource(); // closes the store
    ReportSource(const ReportSource &) = delete;
    ReportSource &operator=(const ReportSource &) = delete;

    // Opens the store `request` reads; empty when it could, else the message
    // naming the report and the store.
    QString open(const ReportRequest &request);
    // Lets go of the store; no query of it may outlive this.
    void close();

    // The values of `layout`'s parameters: those given, and for company
    // parameters left out, the firm's name from the company details, as every
    // report screen would pass it. `missing` receives the message for the
    // first other parameter without a value, unless it already holds one.
    QMap<int, QVariant> fillParameters(const ReportLayout &layout, QMap<int, QVariant> given, QString *missing);

    // Runs the layout's query with the parameters bound in place of ?1, ?2 ...
    // (`file` names the layout in messages). False with `why` when it cannot.
    bool query(const ReportLayout &layout, const QMap<int, QVariant> &params, const QString &file, QSqlQuery *query,
               QString *why);

    // Rewrites ?1, ?2 ... into plain positional markers and lists which
    // parameter each marker takes. Text in quotes and comments is left alone.
    static QString bindableQuery(const QString &sql, QList<int> *order);

private:
    QString companyName();

    QString m_dataDir;
    QString m_connection;
    ReportRequest m_request;
    QSqlDatabase m_db;
    // During a run on the report store of a folder whose main store is on a
    // server: what the layout reads of the main store.
    std::unique_ptr<LiveTables> m_live;
};
