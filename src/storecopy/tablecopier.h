#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Copies the rows of the main store's tables from one store to another, on
// either engine (a folder's SQLite file to a server, a server to a backup
// file, a backup file back to a server): every row keeps its key `id` and
// every column its value, Nulls included. The rows go in through BulkInsert,
// several to a statement; a group the destination refuses is tried row by
// row, so the message names the row.
// Afterwards each table's row count is compared on both sides, and on a server
// the key's sequence is set past the largest key, so rows added later get
// fresh keys.
//
// Runs inside the caller's transactions (a snapshot of the source, one write
// transaction on the destination) and throws DbError at the first failure,
// so the caller's rollback leaves the destination as it was.
class TableCopier
{
public:
    struct Copied
    {
        QString table;         // as the program names it
        qint64 rows = 0;
        bool inSource = true;  // false: the source lacks the table (an older store)
    };

    TableCopier(const QSqlDatabase &from, const QSqlDatabase &to);

    // Copies every table of the main store the source holds, in the order of
    // the table definitions. With `emptyFirst` the destination's rows of each
    // such table are deleted first; a table the source lacks keeps its rows.
    // A source column the program does not know stops the copy before any
    // row is written: it would be lost.
    QList<Copied> copyMainStore(bool emptyFirst);

    // Tables of the source that are no table of the main store (left behind).
    QStringList foreignTables() const;

private:
    QSqlDatabase m_from;
    QSqlDatabase m_to;
};
