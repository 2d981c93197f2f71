#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QVector>
#include <memory>

#include "importing/importrows.h"
#include "planning/bills.h"
#include "stores/materialmaster.h"

// What the two kinds of bill file share: each row adds an item to a bill or
// replaces the stored item of its number, checked as the bill screens check
// a save, the loop check seeing the rows above it. ProductBillsImport and
// SubAssemblyBillsImport say whose bills a file may hold.
class BillsImport : public KindImport
{
public:
    void check(ImportRows &rows) override;
    void write(ImportRows &rows) override;

protected:
    BillsImport(const QSqlDatabase &db, Bills::Kind kind) : m_db(db), m_kind(kind) {}
    // The columns of a bill file after its first, which names the bill.
    static QVector<Importer::Column> columnsAfter(const Importer::Column &parent);

    // The bills the file may add to, folded name -> stored spelling.
    virtual QHash<QString, QString> parents(const ImportRows &rows) const = 0;
    // The problem of a row naming a bill the file may not add to.
    virtual QString unknownParent(const QString &parent) const = 0;

    QSqlDatabase m_db;
    // The columns, in the order columnsAfter() lists them.
    enum Col { Parent, ItemNo, Code, Description, Quantity, Nature };

private:
    static int columnOfFocus(const QString &focus);
    void checkRow(ImportRows &rows, const ImportFile::Row &r);

    Bills::Kind m_kind;
    QHash<QString, QString> m_parents;
    QHash<QString, Material> m_materials; // folded code -> the first material of it
    std::unique_ptr<BillBatch> m_batch;
    QHash<QString, int> m_seen;
};
