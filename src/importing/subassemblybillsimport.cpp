/*
 * Gives the bills import its sub-assembly column and the parents a file may name: the
 * sub-assemblies stored bills use, plus each description this file's own rows mark as made
 * in-house, all keyed by folded text.
 */
#include "importing/subassemblybillsimport.h"

#include "db/textkey.h"

QVector<Importer::Column> SubAssemblyBillsImport::columns()
{
    return columnsAfter({QStringLiteral("Sub Assembly"), true, {QStringLiteral("Sub-Assembly"), QStringLiteral("Subassembly")}});
}

QHash<QString, QString> SubAssemblyBillsImport::parents(const ImportRows &rows) const
{
    QHash<QString, QString> out;
    for (const QString &s : Bills(m_db, Bills::Kind::SubAssembly).subAssemblyUses())
        if (!out.contains(TextKey::key(s)))
            out.insert(TextKey::key(s), s);
    // Because of this pass, a sub-assembly made in-house on one row of the file can be a parent on
    // another row of the same file before either is stored.
    for (const ImportFile::Row &r : rows.rows())
        if (TextKey::equal(rows.cell(r, Nature), Natures::madeInhouse())) {
            const QString d = rows.cell(r, Description);
            if (!d.isEmpty() && !out.contains(TextKey::key(d)))
                out.insert(TextKey::key(d), d);
        }
    return out;
}

QString SubAssemblyBillsImport::unknownParent(const QString &parent) const
{
    return QStringLiteral("Sub Assembly %1 is not made in-house in any bill").arg(parent);
}
