#pragma once
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// A layout on the report store may read main-store tables as live.<table>.
// With the main store in the folder that is the file attached as `live`. With
// the main store on a server the report connection cannot reach it, so for
// one report run:
// - a part of the query's WITH list that reads only main-store tables runs on
//   the server, and its rows (usually few: the part filters and totals) become
//   a temporary table of the report connection under the part's name;
// - the main-store tables the rest of the query still names are copied into
//   an in-memory database attached as `live`, only the columns the query
//   mentions (every column where it selects `*`).
// Copies compare text without letter case as the store's own tables do, and
// keep dates as YYYY-MM-DD text as the folder's store does.
class LiveTables
{
public:
    // `scratch`: the report connection; the main store of `dataDir` is opened
    // on a connection for `purpose` when first needed and closed with the object.
    LiveTables(const QSqlDatabase &scratch, const QString &dataDir, const QString &purpose);
    ~LiveTables();
    LiveTables(const LiveTables &) = delete;
    LiveTables &operator=(const LiveTables &) = delete;

    // The query to run on the report store in place of `query`, whose ?N take
    // `params`; empty with `why` set when the main store could not be read.
    QString prepare(const QString &query, const QMap<int, QVariant> &params, QString *why);

    // The main-store tables the queries read as live.<table>, in lower case.
    static QStringList named(const QStringList &queries);
    // The columns of `available` that the queries mention, in that order; all
    // of them when a query selects `*`.
    static QStringList columnsUsed(const QStringList &queries, const QStringList &available);

    // One part of a query's WITH list: `name [(columns)] AS (body)`.
    struct Part
    {
        QString name;
        QStringList columns; // as listed after the name; usually none
        QString body;
        QString text;        // the whole part as written
    };
    // Splits the WITH list off `query`: its parts, whether it said RECURSIVE,
    // and what follows the list. False when the query has no WITH list.
    static bool splitWith(const QString &query, QList<Part> *parts, bool *recursive, QString *rest);

private:
    bool openMain(QString *why);
    // Runs `part` on the server; its rows become the temporary table of its
    // name. False when the part cannot run there (it also reads what only
    // the report store has): the part then stays in the query.
    bool runOnServer(const Part &part, const QMap<int, QVariant> &params, QString *why);
    bool copyTables(const QString &query, QString *why);

    QSqlDatabase m_scratch;
    QSqlDatabase m_main;
    QString m_dataDir;
    QString m_purpose;
    bool m_attached = false;
    QSet<QString> m_copied;
};
