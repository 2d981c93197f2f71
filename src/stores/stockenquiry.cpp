/*
 * Answers the stock enquiry: it lists material codes, takes the stock and on-order figures from
 * StockRecords, and searches descriptions in the store, after which narrow filters and re-sorts an
 * earlier result in memory without touching the store.
 */
#include "stores/stockenquiry.h"

#include "db/db.h"
#include "stores/stockrecords.h"
#include "db/textkey.h"

#include <algorithm>

QStringList StockEnquiry::codes() const
{
    return Db::column(m_db, QStringLiteral("SELECT ferm_mat_code FROM master_matl ORDER BY id"), {},
                      QStringLiteral("Reading the material codes"));
}

std::optional<double> StockEnquiry::quantityInStock(const QString &code) const
{
    return StockRecords::recordedStock(m_db, code);
}

double StockEnquiry::quantityOnOrder(const QString &code) const
{
    return StockRecords::quantityOnOrder(m_db, code);
}

QVector<StockEnquiry::Hit> StockEnquiry::search(const QString &word) const
{
    // The word is a literal text: its own "%" and "_" must not act as
    // wildcards, so they (and the escape character) are escaped.
    QString literal = word;
    // The backslash is escaped first, so the escapes added for % and _ are not doubled; "50%"
    // becomes "50\%". The pattern is then wrapped in % to match anywhere in the description.
    literal.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    const auto rows = Db::rows(m_db,
                               QStringLiteral("SELECT ferm_mat_code, ferm_matl_desc FROM master_matl "
                                              "WHERE ferm_matl_desc LIKE ? ESCAPE '\\' ORDER BY id"),
                               {QLatin1Char('%') + literal + QLatin1Char('%')},
                               QStringLiteral("Searching the material descriptions"));
    QVector<Hit> hits;
    hits.reserve(rows.size());
    for (const auto &r : rows)
        hits.append({int(hits.size()) + 1, Db::text(r.value(0)), Db::text(r.value(1))});
    return hits;
}

QVector<StockEnquiry::Hit> StockEnquiry::narrow(const QVector<Hit> &hits, const QString &word)
{
    QVector<Hit> kept;
    // The match is case-sensitive: "Bolt" does not keep a "BOLT" description.
    std::copy_if(hits.begin(), hits.end(), std::back_inserter(kept),
                 [&](const Hit &h) { return h.description.contains(word, Qt::CaseSensitive); });
    // A stable sort, so equal descriptions keep their earlier order and their numbers.
    std::stable_sort(kept.begin(), kept.end(), [](const Hit &a, const Hit &b) {
        return TextKey::compare(a.description, b.description) > 0;
    });
    return kept;
}
