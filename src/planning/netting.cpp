#include "planning/netting.h"

#include "db/bulkwriter.h"
#include "db/textkey.h"
#include "stores/materialmaster.h"
#include "stores/purchaseorders.h"
#include "stores/stockrecords.h"

#include <cmath>
#include <type_traits>

namespace Netting {

double tidy(double v)
{
    // Halves to the even neighbour; sums of typed quantities only come near
    // a half by binary noise, which the nearest 1e-9 takes away first.
    const double scaled = std::nearbyint(v * 1e9) / 1e5;
    const double r = std::nearbyint(scaled) / 1e4;
    return r == 0 ? 0.0 : r; // no -0
}

double shortage(double required, double issued, double stock, double onOrder)
{
    const double left = tidy(required - issued - stock - onOrder);
    return left > 0 ? left : 0.0;
}

} // namespace Netting

QString StoresPosition::fold(const QString &s)
{
    return TextKey::key(s.trimmed());
}

StoresPosition::StoresPosition(const QSqlDatabase &db)
{
    gather(db);
}

StoresPosition::StoresPosition(const BackgroundReading &source)
{
    gather(source);
}

template<class Source>
void StoresPosition::gather(const Source &db)
{
    // The receipt rows are by far the most: stock and what each order
    // received come from one scan of them.
    const StockRecords::ReceiptTotals receipts = StockRecords::receiptTotals(db);
    for (const StockRecords::MaterialQuantity &s : receipts.stock)
        m_stock[fold(s.matCode)] += s.qty;

    // Each open order's lines of a material expect what was ordered on that
    // order less what was received against it; an order received in excess
    // expects nothing and takes nothing off another order.
    QHash<QString, double> received; // order + material
    auto pairKey = [](const QString &po, const QString &mat) { return fold(po) + QChar(0x1f) + fold(mat); };
    for (const StockRecords::OrderLineQuantity &r : receipts.received)
        received[pairKey(r.poNo, r.matCode)] += r.qty;
    QHash<QString, double> ordered;
    QHash<QString, OrderedLine> spelled; // as first written
    QVector<OrderedLine> open;
    if constexpr (std::is_same_v<Source, QSqlDatabase>) {
        open = PurchaseOrders(db).openLines();
        m_descriptions = descriptions(db);
    } else {
        open = PurchaseOrders::openLines(db);
    }
    for (const OrderedLine &l : open) {
        const QString k = pairKey(l.poNo, l.matCode);
        ordered[k] += l.qty;
        if (!spelled.contains(k))
            spelled.insert(k, l);
    }
    for (auto it = ordered.constBegin(); it != ordered.constEnd(); ++it) {
        const OrderedLine &line = spelled[it.key()];
        const double got = received.value(it.key());
        const double left = Netting::tidy(it.value() - got);
        if (left > 0)
            m_onOrder[fold(line.matCode)] += left;
        else if (left < 0)
            m_over.push_back({line.poNo, line.matCode, it.value(), got});
    }

    for (const StockRecords::ProjectQuantity &i : StockRecords::issuedToProjects(db))
        m_issued[fold(i.project)][fold(i.matCode)] += i.qty;
}

QHash<QString, QString> StoresPosition::descriptions(const QSqlDatabase &db)
{
    QHash<QString, QString> out;
    for (const MaterialSummary &m : MaterialMaster(db).summaries()) {
        const QString k = fold(m.code);
        if (!out.contains(k))
            out.insert(k, m.description);
    }
    return out;
}

double StoresPosition::issued(const QString &project, const QString &matCode) const
{
    return issuedTo(project).value(fold(matCode));
}

const QHash<QString, double> &StoresPosition::issuedTo(const QString &project) const
{
    static const QHash<QString, double> none;
    const auto it = m_issued.constFind(fold(project));
    return it == m_issued.constEnd() ? none : *it;
}
