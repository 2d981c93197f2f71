#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QVector>

#include "importing/importrows.h"
#include "stores/vendorbook.h"

// A vendor list: each row adds a vendor or changes the stored one of that
// name (stored trimmed and in capitals, as "Maintain Vendors" stores it); a
// blank cell keeps what the vendor holds.
class VendorsImport : public KindImport
{
public:
    explicit VendorsImport(const QSqlDatabase &db) : m_db(db) {}
    static QVector<Importer::Column> columns();

    void check(ImportRows &rows) override;
    void write(ImportRows &rows) override;

private:
    void checkRow(ImportRows &rows, const ImportFile::Row &r);

    QSqlDatabase m_db;
    QHash<QString, VendorBook::Stored> m_stored; // folded stored name -> the first vendor of it
    QHash<QString, int> m_seen;
    QVector<VendorBook::Stored> m_writes;
};
