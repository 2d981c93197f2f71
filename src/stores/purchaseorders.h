#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "base/refusal.h"
#include "stores/taxamounts.h"

class BackgroundReading;

// Header of a purchase order (master_pos).
struct PoHeader
{
    QString poNo;
    QDate poDate;
    QString vendor;
    bool closed = false;   // ferm_closed = 1
    QDate closedDate;      // null while never closed
};

// One line of an order (po_items): one material, its quantity, rate and the
// tax amounts (money, not percentages).
struct PoLine
{
    QString poNo;
    QString matCode;
    double qty = 0;
    double rate = 0;
    TaxAmounts taxes;

    // Quantity times rate plus the five tax amounts.
    double amount() const { return taxes.addedTo(qty * rate); }
};

// Description and unit of a material of the master.
struct MaterialInfo
{
    QString description;
    QString units;
};

// An order line as a purchase proposal reads it: its order, material and
// quantity, or the vendor and rate of its order. Codes, numbers and names as
// the store spells them.
struct OrderedLine
{
    QString poNo;
    QString matCode;
    double qty = 0;
};
struct VendorLine
{
    QString matCode;
    QString vendor;
    double rate = 0;
};
// An order line beside its order's date, vendor and state, with what was
// received against it for the material: the first receipt's date (invalid
// when none is dated) and the quantity received. What lead times are learned
// from and what a dated plan expects to arrive.
struct DatedOrderLine
{
    QString poNo;
    QDate poDate;          // invalid when the order has none
    QString vendor;
    QString matCode;
    double qty = 0;
    bool closed = false;
    QDate firstReceipt;
    double received = 0;
};

// Purchase orders and their lines: what the order and receipt screens read and
// write. No widgets; every value bound.
class PurchaseOrders
{
public:
    explicit PurchaseOrders(const QSqlDatabase &db) : m_db(db) {}

    // Drop-down contents.
    QStringList poNumbers() const;           // store order
    QStringList materialCodes() const;       // code order
    QStringList otherTaxNames() const;       // distinct names used on lines
    QStringList vendorNames() const;         // store order
    QStringList lineMaterials(const QString &poNo) const; // code order

    std::optional<PoHeader> header(const QString &poNo) const;
    QVector<PoLine> lines(const QString &poNo) const;    // store order
    std::optional<PoLine> line(const QString &poNo, const QString &matCode) const;
    std::optional<MaterialInfo> material(const QString &matCode) const;

    // Whole-store reads for purchase proposals, one query each.
    // The lines of the orders still open: a line whose order has a header not
    // marked closed (a line without a header can not be received against, a
    // closed order delivers nothing more).
    QVector<OrderedLine> openLines() const;
    // The same inside BackgroundReading's work, through its connection.
    static QVector<OrderedLine> openLines(const BackgroundReading &source);
    // Every line of an order naming a vendor, with that vendor, oldest first
    // (by order date, then the order and the line as entered): the last one
    // of a material is its newest.
    QVector<VendorLine> vendorLines() const;
    // Every line of an order with a header, oldest first (by order date,
    // then the order and the line as entered), in one read.
    QVector<DatedOrderLine> datedLines() const;
    // The rate of the newest line of the material ordered from the vendor;
    // nothing when there is none or its rate is not above 0.
    std::optional<double> lastRate(const QString &matCode, const QString &vendor) const;
    // The number of the newest order (latest date, then the last entered);
    // empty when no order has a number.
    QString newestNumber() const;
    // Every order number in use, on headers and on lines, each spelling once.
    QStringList usedNumbers() const;

    // The checks of "Save PO" and of "Save line", in the order they are made.
    static std::optional<Refusal> checkHeader(const QString &poNo);
    static std::optional<Refusal> checkLine(const QString &poNo, const QString &othTaxDesc, double qty,
                                            double rate);
    // After checkLine: no tax amount below 0 (a pasted minus would lower the
    // order's value and the price the receipts take from it).
    static std::optional<Refusal> checkAmounts(const PoLine &line);

    // Adds or changes the header. A closed mark is only ever set here, never
    // cleared; the first closed date written is kept for good.
    void saveHeader(const PoHeader &header);
    // Adds the line or replaces the values of the order's line for that
    // material (an order holds one line per material).
    void saveLine(const PoLine &line);
    // Removes the order's line for that material; false when there was none.
    bool deleteLine(const QString &poNo, const QString &matCode);

    static constexpr int maxPoNoLength = 50;
    static constexpr int maxOtherTaxLength = 50;

private:
    QSqlDatabase m_db;
};
