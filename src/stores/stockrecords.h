#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class BackgroundReading;

// The stock model: stock is held per receipt row of matl_receipts (identified
// by GRR number and material code), never as one figure per material.
namespace StockRecords {

// The GRR number every opening-balance row carries.
inline QString openingBalanceGrr() { return QStringLiteral("Opening Balance"); }

// Unit price of a receipt row: amount paid over the accepted quantity, or over
// the received quantity when nothing was accepted. A row with neither is
// priced 0 rather than dividing by zero.
double receiptPrice(double amountPaid, double qtyAccepted, double qtyReceived);

// Price of the receipt row (grrNo, matCode); 0 when there is no such row.
double receiptPrice(const QSqlDatabase &db, const QString &grrNo, const QString &matCode);

// Sum of the balances of all receipt rows of the material, opening balance
// included.
double quantityInStock(const QSqlDatabase &db, const QString &matCode);
// The same, or nothing when the material has no receipt row at all (a
// material never received differs from one whose stock is used up).
std::optional<double> recordedStock(const QSqlDatabase &db, const QString &matCode);

// What is still to come on the material's order lines, closed orders
// included: each line's ordered quantity less everything received against
// that order for the material, added over all lines. A receipt beyond its
// line therefore lowers what counts as outstanding on the other lines; a
// total below zero is 0.
double quantityOnOrder(const QSqlDatabase &db, const QString &matCode);

// Sum of the received quantities of the receipt rows booked against the order
// line (poNo, matCode).
double quantityReceivedAgainst(const QSqlDatabase &db, const QString &poNo, const QString &matCode);

// A quantity of a material, or of one order's line for it, with the code and
// order number as the store spells them (the first spelling met when the
// store grouped several that differ in letter case).
struct MaterialQuantity
{
    QString matCode;
    double qty = 0;
};
struct OrderLineQuantity
{
    QString poNo;
    QString matCode;
    double qty = 0;
};

// The balances of the receipt rows of every material received, in one read:
// quantityInStock() over the whole store. A material without receipt rows is
// not listed.
QVector<MaterialQuantity> stockOfAll(const QSqlDatabase &db);

// What was received against each order line, in one read:
// quantityReceivedAgainst() for every order and material that has receipt
// rows booked against it.
QVector<OrderLineQuantity> receivedAgainstAll(const QSqlDatabase &db);

// The stock of every material received and what was received against each
// order line (receipt rows without an order aside), in one scan of the
// receipt rows: stockOfAll() and receivedAgainstAll() together, for a run
// that needs both (the consolidation run reads them on a second connection
// while it explodes the bills). Codes and orders are grouped as the store
// matches them (TextKey), each spelled as first met; in no particular order.
struct ReceiptTotals
{
    QVector<MaterialQuantity> stock;
    QVector<OrderLineQuantity> received;
};
ReceiptTotals receiptTotals(const QSqlDatabase &db);
// The same inside BackgroundReading's work, through its connection.
ReceiptTotals receiptTotals(const BackgroundReading &source);

// What is out with a project: the issued quantities of the issue lines of its
// MIRs, per material (a return lowers the line it comes back from, so this is
// issued less returned). Project and code as the store spells them.
struct ProjectQuantity
{
    QString project;
    QString matCode;
    double qty = 0;
};
QVector<ProjectQuantity> issuedToProjects(const QSqlDatabase &db);
QVector<ProjectQuantity> issuedToProjects(const BackgroundReading &source);

// The unit price of the material's newest receipt (latest date, receipts
// without a date last, then the higher GRR number), to 2 decimals: the
// amount paid over the accepted quantity, or over the received quantity when
// nothing was accepted. 0 without a receipt, and when the newest receipt has
// neither quantity above 0 or no amount paid.
double newestReceiptPrice(const QSqlDatabase &db, const QString &matCode);
// The same for many materials at once, in one pass over the receipt rows
// (far cheaper than ranking each material's receipts in the store): the
// prices in the order of `matCodes`, codes matched as the store matches them
// (TextKey).
QVector<double> newestReceiptPrices(const QSqlDatabase &db, const QStringList &matCodes);

// Takes `qty` out of the receipt row's balance, as an issue does. Refused
// (false, nothing changed) when the row is missing or holds less than `qty`:
// the balance is tested by the update itself, so two windows drawing from the
// same row at once can never take it below zero. Balances are kept to a
// millionth, so 0.3 less 0.1 leaves 0.2 that a later issue of 0.2 can take.
bool drawFrom(const QSqlDatabase &db, const QString &grrNo, const QString &matCode, double qty);

// Puts `qty` back on the receipt row's balance, as a return does. False when
// there is no such row, or when the balance would rise above what the row
// accepted (stock that never arrived).
bool putBack(const QSqlDatabase &db, const QString &grrNo, const QString &matCode, double qty);

// What went to a project: per material, the quantity issued to it (after
// returns) and its cost, each issue line valued at the price of the receipt
// row it was drawn from, as the Project Consumption report costs it; a line
// whose receipt row is gone keeps its stamped cost. Materials in the order
// first issued, spelled as first met; nothing is written.
struct MaterialConsumption
{
    QString matCode;
    double qty = 0;
    double cost = 0;
};
QVector<MaterialConsumption> issuedToProject(const QSqlDatabase &db, const QString &project);

} // namespace StockRecords
