#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QtTest/QTest>

// Stock is conserved: per receipt row (GRR number and material), its balance
// plus what is still out on the issue lines drawn from it equals what was
// accepted; no balance and no issue line is below 0; and no issue line
// points at a receipt row that is gone.
namespace StockInvariant {

// One line per breach, empty when the stock is true.
QString breaches(const QSqlDatabase &db);

} // namespace StockInvariant

// Ends a test of anything that moves stock. Usable in cleanup(): a breach
// fails the test function that just ran.
#define VERIFY_STOCK_INVARIANT(db)                                                                              \
    do {                                                                                                        \
        const QString stockBreaches_ = StockInvariant::breaches(db);                                            \
        QVERIFY2(stockBreaches_.isEmpty(), qPrintable(QStringLiteral("stock not conserved:\n") + stockBreaches_)); \
    } while (false)
