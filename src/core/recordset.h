#pragma once
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>

#include "core/db.h"

// A record set in the sense the screens use: open a query, walk it, read fields
// by name or position, and change, add or delete rows of one table through it.
// Rows are read at open; writes go to the store at once.
class Recordset
{
public:
    explicit Recordset(const QSqlDatabase &db) : m_db(db) {}

    // A read-only set over any query.
    void open(const QString &sql, const Db::Binds &binds = {}, const QString &what = QString());
    // An updatable set over the rows of `table` matching `where` (may be empty),
    // in `orderBy` order (may be empty: store order).
    void openTable(const QString &table, const QString &where = QString(), const Db::Binds &binds = {},
                   const QString &orderBy = QString(), const QString &what = QString());
    void close();

    bool atEnd() const { return m_pos < 0 || m_pos >= m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty() && !m_adding; }
    int count() const { return int(m_rows.size()); }
    void moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void moveFirst() { m_pos = 0; }

    QVariant field(const QString &name) const;
    QVariant field(int position) const;
    bool isNull(const QString &name) const { return field(name).isNull(); }
    QString text(const QString &name, const QString &nullText = QString()) const;
    double number(const QString &name) const { return field(name).toDouble(); }

    void addNew();
    void set(const QString &name, const QVariant &value);
    void update();        // save the current or new row
    void deleteCurrent(); // remove the current row from the store

private:
    const QSqlRecord &current() const;

    QSqlDatabase m_db;
    QString m_table;      // empty: read-only
    QVector<QSqlRecord> m_rows;
    QVector<qint64> m_rowids;
    int m_pos = -1;
    bool m_adding = false;
    Db::Fields m_pending;
};
