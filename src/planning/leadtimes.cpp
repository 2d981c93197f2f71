/*
 * Works out purchase lead times from the firm's received order lines and keeps the ones a planner
 * sets by hand in fmrp_lead_time. The LeadTimes constructor turns each usable sample into a day
 * count and collects it three ways: per vendor and material, per vendor, and over the whole firm.
 * It then keeps only the median of each group. of() looks at the hand-set value of the material
 * first and otherwise falls to learned(), which tries pair, vendor, firm and default in turn.
 * LeadTimeSettings checks that its table exists before each read, and set() creates the table when
 * the first value is stored.
 */
#include "planning/leadtimes.h"

#include "db/db.h"
#include "db/dialect.h"
#include "db/textkey.h"
#include "schema/schema.h"
#include "schema/tables.h"
#include "stores/purchaseorders.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

const QString kTable = QStringLiteral("fmrp_lead_time");

// Both parts go through TextKey, so a pair is found however the store spells the vendor or code;
// learned() builds its lookup key the same way.
QString pairKey(const QString &vendor, const QString &matCode)
{
    return TextKey::key(vendor) + QLatin1Char('\n') + TextKey::key(matCode);
}

} // namespace

// Default breaks out to the final return, so any value not named in the switch is written as
// "default" too.
QString leadSourceWord(LeadSource source)
{
    switch (source) {
    case LeadSource::Set: return QStringLiteral("set");
    case LeadSource::VendorMaterial: return QStringLiteral("vendor-material");
    case LeadSource::Vendor: return QStringLiteral("vendor");
    case LeadSource::Firm: return QStringLiteral("firm");
    case LeadSource::Default: break;
    }
    return QStringLiteral("default");
}

QString leadSourceText(LeadSource source)
{
    switch (source) {
    case LeadSource::Set: return QStringLiteral("Set by hand");
    case LeadSource::VendorMaterial: return QStringLiteral("Vendor's orders of this material");
    case LeadSource::Vendor: return QStringLiteral("Vendor's orders of all materials");
    case LeadSource::Firm: return QStringLiteral("All orders of the firm");
    case LeadSource::Default: break;
    }
    // The phrase repeats LeadTimes::defaultDays, so the two must change together.
    return QStringLiteral("No history: 14 days");
}

// The vector is taken by value because nth_element reorders it. For {3, 9, 5, 7}, mid is index 4/2
// = 2, which holds 7 once the others sit on each side: the larger middle value.
std::optional<int> LeadTimes::median(QVector<int> days)
{
    if (days.isEmpty())
        return std::nullopt;
    const auto mid = days.begin() + days.size() / 2;
    std::nth_element(days.begin(), mid, days.end());
    return *mid;
}

LeadTimes::LeadTimes(const QVector<LeadSample> &samples, const QHash<QString, int> &setByHand) : m_set(setByHand)
{
    QHash<QString, QVector<int>> pair, vendor;
    QVector<int> firm;
    for (const LeadSample &s : samples) {
        if (!s.ordered.isValid() || !s.firstReceipt.isValid())
            continue;
        // The difference is clamped at 0, so a negative span still counts as a sample rather than
        // being dropped.
        const int days = int(std::max<qint64>(0, s.ordered.daysTo(s.firstReceipt)));
        // Every dated sample counts for the firm, even one without a vendor; only samples with a
        // vendor feed the pair and vendor groups.
        firm.push_back(days);
        if (s.vendor.trimmed().isEmpty())
            continue;
        pair[pairKey(s.vendor, s.matCode)].push_back(days);
        vendor[TextKey::key(s.vendor)].push_back(days);
    }
    // Dereferencing is sound here because each group was created by a push_back, so it holds at
    // least one value.
    for (auto it = pair.cbegin(); it != pair.cend(); ++it)
        m_pair.insert(it.key(), *median(it.value()));
    for (auto it = vendor.cbegin(); it != vendor.cend(); ++it)
        m_vendor.insert(it.key(), *median(it.value()));
    m_firm = median(firm);
}

LeadTime LeadTimes::learned(const QString &vendor, const QString &matCode) const
{
    // A blank vendor never matches a pair or vendor entry, so it goes straight to the firm's
    // median.
    if (!vendor.trimmed().isEmpty()) {
        if (auto it = m_pair.constFind(pairKey(vendor, matCode)); it != m_pair.constEnd())
            return {*it, LeadSource::VendorMaterial};
        if (auto it = m_vendor.constFind(TextKey::key(vendor)); it != m_vendor.constEnd())
            return {*it, LeadSource::Vendor};
    }
    if (m_firm)
        return {*m_firm, LeadSource::Firm};
    return {defaultDays, LeadSource::Default};
}

LeadTime LeadTimes::of(const QString &vendor, const QString &matCode) const
{
    // The hand-set value is keyed by material alone, so it wins for every vendor.
    if (auto it = m_set.constFind(TextKey::key(matCode)); it != m_set.constEnd())
        return {*it, LeadSource::Set};
    return learned(vendor, matCode);
}

// Lines with no first receipt are dropped here; a line with an invalid order date is still passed
// on and is skipped by the LeadTimes constructor.
QVector<LeadSample> leadSamples(const QSqlDatabase &db)
{
    QVector<LeadSample> out;
    for (const DatedOrderLine &l : PurchaseOrders(db).datedLines())
        if (l.firstReceipt.isValid())
            out.push_back({l.vendor, l.matCode, l.poDate, l.firstReceipt});
    return out;
}

bool LeadTimeSettings::exists() const
{
    // The table name is compared case-insensitively, as engines may report it in either case.
    return Dialect(m_db).tables(m_db).contains(kTable, Qt::CaseInsensitive);
}

QHash<QString, int> LeadTimeSettings::all() const
{
    QHash<QString, int> out;
    if (!exists())
        return out;
    // The first row of a material wins, as the save below changes only it.
    QSqlQuery q = Db::exec(m_db, QStringLiteral("SELECT fmrp_mat_code, fmrp_lead_days FROM fmrp_lead_time "
                                                "WHERE fmrp_lead_days IS NOT NULL ORDER BY id DESC"),
                           {}, QStringLiteral("Reading the lead times set by hand"));
    // Rows arrive newest id first and insert replaces, so the row with the lowest id of each
    // material is the one left.
    while (q.next())
        out.insert(TextKey::key(q.value(0).toString()), q.value(1).toInt());
    return out;
}

std::optional<int> LeadTimeSettings::of(const QString &matCode) const
{
    if (!exists())
        return std::nullopt;
    // Ordering by id with LIMIT 1 picks the same row that all() keeps; the code is matched by SQL
    // equality as given.
    const QVariant v = Db::scalar(m_db, QStringLiteral("SELECT fmrp_lead_days FROM fmrp_lead_time "
                                                       "WHERE fmrp_mat_code=? AND fmrp_lead_days IS NOT NULL "
                                                       "ORDER BY id LIMIT 1"),
                                  {matCode}, QStringLiteral("Reading the material's lead time"));
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

// Returns the message to show when refused and nullopt when accepted; both 0 and maxDays are
// accepted.
std::optional<QString> LeadTimeSettings::check(int days)
{
    if (days < 0 || days > maxDays)
        return QStringLiteral("A lead time is a number of days from 0 to %1").arg(maxDays);
    return std::nullopt;
}

void LeadTimeSettings::set(const QString &matCode, std::optional<int> days) const
{
    const QString doing = QStringLiteral("Saving the material's lead time");
    Transaction tx(m_db, doing);
    if (!exists()) {
        // Clearing a value on a store without the table has nothing to remove, so it returns
        // before anything is created.
        if (!days)
            return;
        for (const Schema::Table &t : Schema::leadTimeTables()) {
            // Each table is changed on a copy, so the schema's own definitions keep their rowKey
            // setting.
            Schema::Table keyed = t;
            keyed.rowKey = true;
            for (const QString &sql : Schema::createStatements(keyed, Dialect(m_db)))
                Db::execPlain(m_db, sql, doing);
        }
    }
    // A value upserts the row keyed by the material code; clearing deletes every row of that code,
    // so the learned lead time applies again.
    if (days)
        Db::upsert(m_db, kTable, {{QStringLiteral("fmrp_mat_code"), matCode}},
                   {{QStringLiteral("fmrp_lead_days"), *days}}, doing);
    else
        Db::exec(m_db, QStringLiteral("DELETE FROM fmrp_lead_time WHERE fmrp_mat_code=?"), {matCode}, doing);
    tx.commit();
}
