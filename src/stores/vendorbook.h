#pragma once
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

// The firm's suppliers (table pbook), one row per vendor, keyed by the name
// stored trimmed and in upper case.
class VendorBook
{
public:
    explicit VendorBook(const QSqlDatabase &db) : m_db(db) {}

    static constexpr int maxNameLength = 50;
    // The text columns besides the name, in screen order.
    static QStringList detailColumns();
    // How a typed name is stored.
    static QString storedName(const QString &typed) { return typed.trimmed().toUpper(); }
    // The entry the name box shows until a name is typed; never a vendor.
    static QString placeholderName() { return QStringLiteral("Add New"); }
    // Why a typed name cannot be saved; nothing when it can.
    static std::optional<QString> check(const QString &typedName);

    QStringList names() const; // every name, store order
    // The list rows: name, main phone, fax, mobile, address 1, address 2,
    // city; a Null column shows as one space.
    QVector<QStringList> listRows() const;

    // The first vendor of that name (letter case ignored): every column by
    // name, Null kept as Null so the caller can leave its box alone.
    std::optional<QHash<QString, QVariant>> find(const QString &name) const;

    // Adds the vendor, or changes the one whose stored name matches the typed
    // name once trimmed (letter case ignored): the name is stored trimmed and
    // upper-cased, every detail column from `details` (missing ones empty),
    // and the update date. Returns true when a vendor was added.
    bool save(const QString &typedName, const QHash<QString, QString> &details, const QDate &updated) const;

    // Many vendors at once, for a whole address book brought in (the import):
    // one read, and writes a group of rows per statement in the caller's
    // Transaction.
    struct Stored
    {
        qint64 id = 0;                   // 0: not stored yet
        QString name;                    // as stored
        QHash<QString, QString> details; // detail column -> text; Null reads as empty
    };
    // Every vendor, store order.
    QVector<Stored> all() const;
    // Adds the vendors whose id is 0 and rewrites the rest, each as save()
    // writes one: the name stored, every detail column (missing ones empty)
    // and the update date.
    void saveAll(const QVector<Stored> &vendors, const QDate &updated) const;

private:
    QSqlDatabase m_db;
};
