#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// What the stock enquiry asks of the stores: the material codes, the two
// figures of a material, and finding materials by a word of their
// description. Reads only.
class StockEnquiry
{
public:
    explicit StockEnquiry(const QSqlDatabase &db) : m_db(db) {}

    // A material found by a search, with the running number it was listed
    // under; the number stays with it while the result is narrowed.
    struct Hit
    {
        int number = 0;
        QString code;
        QString description;
        bool operator==(const Hit &) const = default;
    };

    // Every material code, in the order the materials were added.
    QStringList codes() const;

    // Stock of the material; nothing when it has never had a receipt row.
    std::optional<double> quantityInStock(const QString &code) const;
    // Still to come on its orders, never below 0.
    double quantityOnOrder(const QString &code) const;

    // Materials whose description contains `word`, ignoring letter case,
    // numbered from 1 in the order the materials were added. "%", "_" and
    // quotes in the word are matched as themselves.
    QVector<Hit> search(const QString &word) const;

    // Narrows an earlier result to the hits whose description contains
    // `word` with exactly these letters (case counts), sorted by
    // description, descending.
    static QVector<Hit> narrow(const QVector<Hit> &hits, const QString &word);

private:
    QSqlDatabase m_db;
};
