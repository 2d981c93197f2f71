#pragma once
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

// Where a lead time comes from, strongest first.
enum class LeadSource {
    Set,            // typed by a planner for the material
    VendorMaterial, // that vendor's past orders of that material
    Vendor,         // that vendor's past orders of any material
    Firm,           // every past order of the firm
    Default,        // no history at all
};

// The word a lead source is written as in exports ("set", "vendor-material",
// "vendor", "firm", "default") and the phrase a screen shows.
QString leadSourceWord(LeadSource source);
QString leadSourceText(LeadSource source);

struct LeadTime
{
    int days = 0;
    LeadSource source = LeadSource::Default;
};

// One past order line that was received: its vendor, material, the order's
// date and the date the material first arrived against that order.
struct LeadSample
{
    QString vendor;
    QString matCode;
    QDate ordered;
    QDate firstReceipt;
};

// Lead times learned from the firm's own orders. Each sample gives the days
// from ordering to the first receipt; a vendor's lead time for a material is
// the median of its samples (of an even count, the larger of the two middle
// values: a planner would rather order a day early than a day late). Without
// samples for the pair it is the vendor's median over all its materials, then
// the firm's median over all samples, then 14 days. A lead time set by hand
// for the material comes before all of them. Vendors and codes are matched as
// the store matches them (TextKey). Pure: no store.
class LeadTimes
{
public:
    static constexpr int defaultDays = 14;

    LeadTimes() = default;
    // Samples without both dates are left out; a receipt dated before its
    // order (only an import can hold one) counts as 0 days.
    explicit LeadTimes(const QVector<LeadSample> &samples, const QHash<QString, int> &setByHand = {});

    // The lead time of `vendor` for `matCode`; an empty vendor has no
    // history of its own (firm, then default).
    LeadTime of(const QString &vendor, const QString &matCode) const;
    // The same without the hand-set value: what the history alone says.
    LeadTime learned(const QString &vendor, const QString &matCode) const;

    // The median with the larger middle value; nullopt for no values.
    static std::optional<int> median(QVector<int> days);

private:
    QHash<QString, int> m_pair;   // vendor key + '\n' + material key -> days
    QHash<QString, int> m_vendor; // vendor key -> days
    std::optional<int> m_firm;
    QHash<QString, int> m_set;    // material key -> days
};

// The lead times set by hand (fmrp_lead_time), one per material. A store made
// before the table existed has none set; the first one set creates it.
class LeadTimeSettings
{
public:
    explicit LeadTimeSettings(const QSqlDatabase &db) : m_db(db) {}

    // Material key (TextKey) -> days.
    QHash<QString, int> all() const;
    std::optional<int> of(const QString &matCode) const;
    // Sets the material's lead time, or clears it (nullopt: learned again).
    void set(const QString &matCode, std::optional<int> days) const;

    // Refused: below 0 or above maxDays.
    static std::optional<QString> check(int days);
    static constexpr int maxDays = 3650;

private:
    bool exists() const;
    QSqlDatabase m_db;
};

// The samples of every received order line, read through the stores' order
// logic.
QVector<LeadSample> leadSamples(const QSqlDatabase &db);
