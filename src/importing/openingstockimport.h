#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QVector>
#include <utility>

#include "importing/importrows.h"
#include "stores/materialmaster.h"

// The opening stock of materials in the material master: each row gives a
// material's opening balance, written as its "Opening Balance" receipt row.
// A material that has any receipt row already is refused, unless the row
// is that same opening balance imported before.
class OpeningStockImport : public KindImport
{
public:
    explicit OpeningStockImport(const QSqlDatabase &db) : m_db(db) {}
    static QVector<Importer::Column> columns();

    void check(ImportRows &rows) override;
    void write(ImportRows &rows) override;

private:
    void checkRow(ImportRows &rows, const ImportFile::Row &r);

    QSqlDatabase m_db;
    QHash<QString, QString> m_codes; // folded -> stored code
    QHash<QString, MaterialMaster::Receipts> m_receipts;
    QHash<QString, int> m_seen;
    QVector<std::pair<QString, OpeningBalance>> m_writes;
};
