#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

#include "importing/importrows.h"
#include "stores/materialmaster.h"

// A material list: each row adds a material or changes the stored one of
// that code, checked as "Maintain Materials" checks a save; units and
// categories take their lists' spelling, and are added to the lists when
// the user lets the import create them.
class MaterialsImport : public KindImport
{
public:
    explicit MaterialsImport(const QSqlDatabase &db) : m_db(db) {}
    static QVector<Importer::Column> columns();

    void check(ImportRows &rows) override;
    void write(ImportRows &rows) override;

private:
    // A unit or category list: folded name -> its spelling, and what the
    // import adds to it.
    struct Lookup
    {
        QHash<QString, QString> names;
        QStringList created;
    };
    void checkRow(ImportRows &rows, const ImportFile::Row &r);
    // The list's spelling of a unit or category named in a row.
    QString lookUp(ImportRows &rows, const ImportFile::Row &r, int column, Lookup &list, int length,
                   const QString &what, const QString &screen) const;

    QSqlDatabase m_db;
    QHash<QString, StoredMaterial> m_stored; // folded code -> the first row of the code
    Lookup m_units, m_categories;
    QHash<QString, int> m_seen; // folded code -> row number
    QVector<StoredMaterial> m_writes;
};
