#pragma once
#include "importing/billsimport.h"

// The bills of sub-assemblies: a file may add to the bill of a sub-assembly
// some bill makes in-house, its own rows included.
class SubAssemblyBillsImport : public BillsImport
{
public:
    explicit SubAssemblyBillsImport(const QSqlDatabase &db) : BillsImport(db, Bills::Kind::SubAssembly) {}
    static QVector<Importer::Column> columns();

protected:
    QHash<QString, QString> parents(const ImportRows &rows) const override;
    QString unknownParent(const QString &parent) const override;
};
