#pragma once
#include "importing/billsimport.h"

// The bills of products: a file may add to the bill of any product of
// "Maintain Products".
class ProductBillsImport : public BillsImport
{
public:
    explicit ProductBillsImport(const QSqlDatabase &db) : BillsImport(db, Bills::Kind::Product) {}
    static QVector<Importer::Column> columns();

protected:
    QHash<QString, QString> parents(const ImportRows &rows) const override;
    QString unknownParent(const QString &parent) const override;
};
