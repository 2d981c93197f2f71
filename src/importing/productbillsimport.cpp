/*
 * Gives the bills import its product column, the products a file may name as a bill's parent
 * (keyed by folded text), and the message for any other product.
 */
#include "importing/productbillsimport.h"

#include "db/textkey.h"

QVector<Importer::Column> ProductBillsImport::columns()
{
    return columnsAfter({QStringLiteral("Product"), true, {QStringLiteral("Product Name")}});
}

QHash<QString, QString> ProductBillsImport::parents(const ImportRows &) const
{
    QHash<QString, QString> out;
    // When several stored products fold to one key, the first one listed keeps it.
    for (const QString &p : Bills(m_db, Bills::Kind::Product).products())
        if (!out.contains(TextKey::key(p)))
            out.insert(TextKey::key(p), p);
    return out;
}

QString ProductBillsImport::unknownParent(const QString &parent) const
{
    return QStringLiteral("Product %1 is not in \"Maintain Products\"").arg(parent);
}
