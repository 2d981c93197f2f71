#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One of the two small lookup lists of the stores: units of measure
// (units_matl.feru_units) or material categories (matl_category.ferm_cats).
// The description is the key; materials keep a copy of the text, so nothing
// here ever touches master_matl.
class MaterialLookup
{
public:
    static MaterialLookup units(const QSqlDatabase &db);
    static MaterialLookup categories(const QSqlDatabase &db);

    // Every description in the order entered.
    QStringList all() const;
    // Every description, alphabetical (letter case ignored).
    QStringList sorted() const;

    // Adds the description, or rewrites the row whose description equals it
    // (letter case ignored) with the text as typed, so no second row arises.
    // Returns true when a row was added.
    bool save(const QString &description) const;
    // Adds descriptions none of the rows holds yet (the caller has looked,
    // letter case ignored), a group of rows per statement, in the caller's
    // Transaction: the units and categories an import brings.
    void addAll(const QStringList &descriptions) const;
    // Deletes the row whose description equals the text; false when none did.
    bool remove(const QString &description) const;

    int maxLength() const { return m_maxLength; }

private:
    MaterialLookup(const QSqlDatabase &db, const QString &table, const QString &column, int maxLength);
    QSqlDatabase m_db;
    QString m_table;
    QString m_column;
    int m_maxLength;
};
